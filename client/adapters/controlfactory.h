#pragma once
// Controls created at run time by class name ("VB.CheckBox", "VB.ComboBox", "VB.ListBox", "VB.TextBox",
// "VB.Label", "VB.CommandButton", "VB.OptionButton", "EditLib.fpLongInteger", "EditLib.fpDateTime",
// "EditLib.fpText", "EditLib.fpMask", "EditLib.fpDoubleSingle"), created hidden as before; and the
// walk over a window's controls by name prefix, in the order they were created.
#include <QList>
#include <QString>

class QWidget;

namespace adapters {

// Raises 711 for a class it does not know and 727 when the window already has a control of that name.
QWidget* addControl(QWidget* container, const QString& className, const QString& name);

QList<QWidget*> controlsNamed(const QWidget* window, const QString& prefix);

}  // namespace adapters
