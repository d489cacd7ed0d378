/*
 * Makes a widget from a class name given as text, as a child of the given container, and finds
 * widgets again by the start of their name. addControl() checks the name before it builds
 * anything, so a refused name leaves no widget behind. Upper and lower case count as equal in
 * class names, control names and prefixes.
 */
#include "controlfactory.h"

#include "fpedit.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbevents.h"
#include "vbkeys.h"

#include <QWidget>

namespace adapters {

QWidget* addControl(QWidget* container, const QString& className, const QString& name) {
    // The name has to be free in the whole form, not just in the container; without a form the
    // container's own controls are searched.
    QWidget* form = formOf(container);
    for (QWidget* existing : controlsOf(form ? form : container))
        if (existing->objectName().compare(name, Qt::CaseInsensitive) == 0) raiseControlError(727);
    const QString kind = className.toLower();
    QWidget* w = nullptr;
    if (kind == QLatin1String("vb.checkbox")) w = new VbCheck(container);
    else if (kind == QLatin1String("vb.combobox")) w = new VbCombo(container);
    else if (kind == QLatin1String("vb.listbox")) w = new VbList(container);
    else if (kind == QLatin1String("vb.textbox")) w = new VbTextBox(container);
    else if (kind == QLatin1String("vb.label")) w = new VbLabel(container);
    else if (kind == QLatin1String("vb.commandbutton")) w = new VbButton(container);
    else if (kind == QLatin1String("vb.optionbutton")) w = new VbOption(container);
    else if (kind == QLatin1String("editlib.fplonginteger")) w = new FpLongInteger(container);
    else if (kind == QLatin1String("editlib.fpdatetime")) w = new FpDateTime(container);
    else if (kind == QLatin1String("editlib.fptext")) w = new FpText(container);
    else if (kind == QLatin1String("editlib.fpmask")) w = new FpMask(container);
    else if (kind == QLatin1String("editlib.fpdoublesingle")) w = new FpDoubleSingle(container);
    else raiseControlError(711);
    w->setObjectName(name);
    // Hidden explicitly, so that showing the parent later does not show this widget with it.
    w->hide();
    return w;
}

QList<QWidget*> controlsNamed(const QWidget* window, const QString& prefix) {
    QList<QWidget*> out;
    for (QWidget* w : controlsOf(window))
        if (w->objectName().startsWith(prefix, Qt::CaseInsensitive)) out.append(w);
    return out;
}

}  // namespace adapters
