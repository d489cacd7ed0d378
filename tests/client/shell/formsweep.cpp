/*
 * Builds the program's forms, lays them out as designed and reports captions that do not fit and
 * controls that overlap or leave their parent. A form goes through showAsDesigned first, because
 * captionsCut and overlaps read the sizes and visibility it has at that moment. Both walk the form
 * and its tab pages through onEveryPage, gather failures as text that starts with form and control
 * name, and drop those whose start stands in the tables of designed exceptions. SandboxSession
 * opens a real link to a scripted register and fills the global session, so that loadAsOpened can
 * run a form's own loading against it.
 */
#include "formsweep.h"

#include "captionfit.h"
#include "gridfit.h"

#include "AddTengi.h"
#include "FastMynd.h"
#include "FrmFasteign.h"
#include "FrmFasteignNotaein.h"
#include "FrmMhlEiningarVQ.h"
#include "FrmStofnaLodir2.h"
#include "FrmTekklisti.h"
#include "InsEig.h"
#include "LodUppgjor.h"
#include "flokkar.h"
#include "frmAdferd.h"
#include "frmAfgrESK.h"
#include "frmAfhenda.h"
#include "frmAfhendingar.h"
#include "frmAfhlst.h"
#include "frmAllarFasteignir.h"
#include "frmAthugasemd.h"
#include "frmBRein.h"
#include "frmBSaga.h"
#include "frmBrFnum.h"
#include "frmBrowser.h"
#include "frmBstig.h"
#include "frmByggSkjol.h"
#include "frmEignaskipting.h"
#include "frmEydaFast.h"
#include "frmEydaMhl.h"
#include "frmEydaStofnhl.h"
#include "frmFasteignSaga.h"
#include "frmFasteignir.h"
#include "frmFyrirspurnir.h"
#include "frmGotur.h"
#include "frmHeiti2.h"
#include "frmHnit.h"
#include "frmHopur.h"
#include "frmLHeiti.h"
#include "frmLand.h"
#include "frmLandRett.h"
#include "frmLeit.h"
#include "frmNotk.h"
#include "frmNotkunareining.h"
#include "frmNyFasteign.h"
#include "frmNyRein.h"
#include "frmNyRein2.h"
#include "frmNyhaed.h"
#include "frmPrentun.h"
#include "frmPrt.h"
#include "frmSBygg.h"
#include "frmSHlun.h"
#include "frmSMhl.h"
#include "frmSPlan.h"
#include "frmSamanburdurVQVEignir.h"
#include "frmSamruni.h"
#include "frmSenda.h"
#include "frmSia.h"
#include "frmSiaEmnr.h"
#include "frmSiaLod.h"
#include "frmSiaSvfn.h"
#include "frmSiaTeg.h"
#include "frmSkilabod.h"
#include "frmSkodaBstig.h"
#include "frmStillingar.h"
#include "frmStofn2.h"
#include "frmTengi.h"
#include "frmTengjaFasteign.h"
#include "frmTilkynning.h"
#include "frmUm.h"
#include "frmUppgj.h"
#include "frmVHeiti.h"
#include "frmVLand.h"
#include "frmVLand2.h"
#include "frmVMhl.h"
#include "frmVeljaUppruna.h"
#include "frmVidhengi.h"
#include "frmVilla.h"
#include "frmVillulisti.h"
#include "frmadg.h"
#include "frmfjoldi.h"
#include "frmfluttmats.h"
#include "frmskjalalisti.h"
#include "frmskodun.h"
#include "frmskyring.h"
#include "frmskyrslur.h"
#include "frmsplash.h"
#include "ist120.h"
#include "mat.h"
#include "qvrhaetta.h"
#include "tengiPros.h"
#include "velja.h"

#include "korvall.h"
#include "mainframe.h"
#include "parts.h"
#include "sandboxscript.h"
#include "scopedenv.h"
#include "scriptedpeer.h"
#include "session.h"
#include "shellhooks.h"
#include "standinmainwindow.h"
#include "testlink.h"

#include "spreadgrid.h"
#include "vbkeys.h"
#include "spreadmodel.h"
#include "vbcontrols.h"
#include "messageservice.h"
#include "vberror.h"
#include "vbform.h"
#include "vbtab.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <algorithm>
#include <functional>

namespace sweep {

// The list is built once and shared by its callers. Each maker returns a new form that the caller
// owns; the picture program puts it in a unique_ptr and uses the name for the picture's file. A
// new form is swept when it has a row here, and its header must be included above.
const std::vector<FormMaker>& everyForm() {
    static const std::vector<FormMaker> forms{
        {"frmFlokkar", [] { return new core::frmFlokkar; }},
        {"frmBSaga", [] { return new core::frmBSaga; }},
        {"frmBstig", [] { return new core::frmBstig; }},
        {"frmNotk", [] { return new core::frmNotk; }},
        {"frmSamanburdurVQVEignir", [] { return new core::frmSamanburdurVQVEignir; }},
        {"frmSkilabod", [] { return new core::frmSkilabod; }},
        {"frmVilla", [] { return new core::frmVilla; }},
        {"frmVillulisti", [] { return new core::frmVillulisti; }},
        {"frmist120", [] { return new core::frmist120; }},
        {"frmVelja", [] { return new core::frmVelja; }},
        {"frmMStilla", [] { return new core::frmMStilla; }},
        {"FrmTekklisti", [] { return new delivery::FrmTekklisti; }},
        {"frmAfhenda", [] { return new delivery::frmAfhenda; }},
        {"frmAfhlst", [] { return new delivery::frmAfhlst; }},
        {"frmAthugasemd", [] { return new delivery::frmAthugasemd; }},
        {"AddTengi", [] { return new owners::AddTengi; }},
        {"InsEig", [] { return new owners::InsEig; }},
        {"LodUppgjor", [] { return new owners::LodUppgjor; }},
        {"frmAdferd", [] { return new owners::frmAdferd; }},
        {"frmAfgrESK", [] { return new owners::frmAfgrESK; }},
        {"frmEignaskipting", [] { return new owners::frmEignaskipting; }},
        {"frmTengi", [] { return new owners::frmTengi; }},
        {"frmUppgj", [] { return new owners::frmUppgj; }},
        {"tengiPros", [] { return new owners::tengiPros; }},
        {"FrmStofnaLodir2", [] { return new parcels::FrmStofnaLodir2; }},
        {"frmBrowser", [] { return new parcels::frmBrowser; }},
        {"frmEydaStofnhl", [] { return new parcels::frmEydaStofnhl; }},
        {"frmGotur", [] { return new parcels::frmGotur; }},
        {"frmHeiti2", [] { return new parcels::frmHeiti2; }},
        {"frmHnit", [] { return new parcels::frmHnit; }},
        {"frmSamruni", [] { return new parcels::frmSamruni; }},
        {"frmStofn2", [] { return new parcels::frmStofn2; }},
        {"FastMynd", [] { return new properties::FastMynd; }},
        {"FrmFasteign", [] { return new properties::FrmFasteign; }},
        {"FrmFasteigno", [] { return new properties::FrmFasteigno; }},
        {"FrmFasteignNotaein", [] { return new properties::FrmFasteignNotaein; }},
        {"frmAllarFasteignir", [] { return new properties::frmAllarFasteignir; }},
        {"frmBrFnum", [] { return new properties::frmBrFnum; }},
        {"frmEydaFast", [] { return new properties::frmEydaFast; }},
        {"frmFasteignSaga", [] { return new properties::frmFasteignSaga; }},
        {"frmFasteignir", [] { return new properties::frmFasteignir; }},
        {"frmNotkunareining", [] { return new properties::frmNotkunareining; }},
        {"frmNyFasteign", [] { return new properties::frmNyFasteign; }},
        {"frmVeljaUppruna", [] { return new properties::frmVeljaUppruna; }},
        {"frmfjoldi", [] { return new properties::frmfjoldi; }},
        {"frmTengjaFasteign", [] { return new properties::frmTengjaFasteign; }},
        {"frmNyRein", [] { return new registration::frmNyRein; }},
        {"frmNyRein2", [] { return new registration::frmNyRein2; }},
        {"frmskyring", [] { return new registration::frmskyring; }},
        {"frmAfhendingar", [] { return new reports::frmAfhendingar; }},
        {"frmFyrirspurnir", [] { return new reports::frmFyrirspurnir; }},
        {"frmPrentun", [] { return new reports::frmPrentun; }},
        {"frmPrt", [] { return new reports::frmPrt; }},
        {"frmSkodaBstig", [] { return new reports::frmSkodaBstig; }},
        {"frmskodun", [] { return new reports::frmskodun; }},
        {"frmskyrslur", [] { return new reports::frmskyrslur; }},
        {"frmHopur", [] { return new search::frmHopur; }},
        {"frmLHeiti", [] { return new search::frmLHeiti; }},
        {"frmLeit", [] { return new search::frmLeit; }},
        {"frmLeit2", [] { return new search::frmLeit2; }},
        {"frmSenda", [] { return new search::frmSenda; }},
        {"frmSia", [] { return new search::frmSia; }},
        {"frmSiaEmnr", [] { return new search::frmSiaEmnr; }},
        {"frmSiaLod", [] { return new search::frmSiaLod; }},
        {"frmSiaSvfn", [] { return new search::frmSiaSvfn; }},
        {"frmSiaTeg", [] { return new search::frmSiaTeg; }},
        {"frmTilkynning", [] { return new search::frmTilkynning; }},
        {"frmVHeiti", [] { return new search::frmVHeiti; }},
        {"frmVHeiti2", [] { return new search::frmVHeiti2; }},
        {"frmVLand", [] { return new search::frmVLand; }},
        {"frmVLand2", [] { return new search::frmVLand2; }},
        {"frmStillingar", [] { return new shell::frmStillingar; }},
        {"frmUm", [] { return new shell::frmUm; }},
        {"frmAdg", [] { return new shell::frmAdg; }},
        {"frmSplash", [] { return new shell::frmSplash; }},
        {"Mat", [] { return new shell::Mat; }},
        {"qvrHaetta", [] { return new shell::qvrHaetta; }},
        {"FrmMhlEiningarVQ", [] { return new structurelist::FrmMhlEiningarVQ; }},
        {"frmEydaMhl", [] { return new structurelist::frmEydaMhl; }},
        {"frmVMhl", [] { return new structurelist::frmVMhl; }},
        {"frmfluttmats", [] { return new structurelist::frmfluttmats; }},
        {"frmLand", [] { return new structures::frmLand; }},
        {"frmLandRett", [] { return new structures::frmLandRett; }},
        {"frmSBygg", [] { return new structures::frmSBygg; }},
        {"frmSHlun", [] { return new structures::frmSHlun; }},
        {"frmSMhl", [] { return new structures::frmSMhl; }},
        {"frmSPlan", [] { return new structures::frmSPlan; }},
        {"frmBRein", [] { return new units::frmBRein; }},
        {"frmNyhaed", [] { return new units::frmNyhaed; }},
        {"frmByggSkjol", [] { return new web::frmByggSkjol; }},
        {"frmVidhengi", [] { return new web::frmVidhengi; }},
        {"frmskjalalisti", [] { return new web::frmskjalalisti; }},
    };
    return forms;
}

// With no rows here, captionsCut reports each cut it finds. A row's control is compared with the
// start of the failure text, so it has to be written as form/control, the way nameOf writes it.
const std::vector<DesignedCut>& designedCuts() {
    static const std::vector<DesignedCut> cuts{
    };
    return cuts;
}

// Each row is the start of a failure text from checkOverlaps, so a change of wording there must be
// made here too. The rows ending in "pokes out of" fit whatever parent follows. An overlap is
// reported once, with the control that comes first in shownControls named first, so a row fits one
// order of the pair; the frmVilla buttons are listed in both.
const std::vector<DesignedStack>& designedStacks() {
    static const std::vector<DesignedStack> stacks{
        {"frmVilla/butBod(2) overlaps frmVilla/butBod(5)", "the two confirm buttons lie on each other; the opener shows one"},
        {"frmVilla/butBod(5) overlaps frmVilla/butBod(2)", "the two confirm buttons lie on each other; the opener shows one"},
        {"frmAfhenda/Command1(1) overlaps frmAfhenda/Command1(2)", "the hand-over buttons share one place; each mode shows one"},
        {"frmTengjaFasteign/cmdSameina overlaps frmTengjaFasteign/cmdSameinaJ", "the two merge buttons share one place; the mode shows one"},
        {"frmSMhl/Label9 overlaps frmSMhl/Label8", "the kind field and the usage field share a place; the structure's kind shows one"},
        {"frmSMhl/txtIGerd overlaps frmSMhl/txtPNotk", "the kind field and the usage field share a place; the structure's kind shows one"},
        {"frmVLand/lblFlokkar overlaps frmVLand/lblLodir", "the filter captions as designed: the first, a short text, ends under the second"},
        {"frmVLand/lblFlokkar overlaps frmVLand/sprLand", "the filter captions show above the grid of the delivered list, which moves it down; other lists cover them"},
        {"frmVLand/lblLodir overlaps frmVLand/sprLand", "the filter captions show above the grid of the delivered list, which moves it down; other lists cover them"},
        {"frmfluttmats/pnlListi pokes out of", "the merge preview and the fields the staging reads lie below the window, never seen"},
        {"frmfluttmats/Label6 pokes out of", "the merge preview and the fields the staging reads lie below the window, never seen"},
        {"frmfluttmats/Label7 pokes out of", "the merge preview and the fields the staging reads lie below the window, never seen"},
        {"frmfluttmats/cobSkjol pokes out of", "the merge preview and the fields the staging reads lie below the window, never seen"},
        {"frmfluttmats/txtAthugasemd pokes out of", "the merge preview and the fields the staging reads lie below the window, never seen"},
        {"Mat/lbleidbeiningar overlaps Mat/labSveit",
         "on a screen narrower than the toolbar's design the main window opens maximised and the municipality box moves "
         "over the guide link's end"},
    };
    return stacks;
}

namespace {

// the path a failure is named by: the form and the nearest named control
QString nameOf(const QWidget* form, const QWidget* w) {
    // Climbs from the control to the first ancestor with an object name, so an unnamed inner
    // widget is reported under the control that holds it. When the climb reaches the form without
    // finding a name, the result is the form's name with "/?".
    const QWidget* named = w;
    while (named && named != form && named->objectName().isEmpty()) named = named->parentWidget();
    return form->objectName() + u'/' + (named && named != form ? named->objectName() : QStringLiteral("?"));
}

// Compares by prefix: a row for form/Label1 would also let through form/Label10, unless the row
// goes on with the colon that follows the name in the failure.
bool designedCut(const QString& failure) {
    return std::any_of(designedCuts().begin(), designedCuts().end(),
                       [&](const DesignedCut& c) { return failure.startsWith(QString::fromUtf8(c.control)); });
}

// Width of the widest line, since lines parted by a line break are drawn below one another: for
// widths of 40 and 65 the answer is 65, not 105.
int advance(const QFontMetrics& fm, const QString& text) {
    int most = 0;
    for (const QString& line : text.split(u'\n')) most = std::max(most, fm.horizontalAdvance(line));
    return most;
}

// Both numbers are pixels, for example "Vista" needs 52 px, has 45. They are widths unless the
// caller adds " high" after the text.
QString cut(const QString& text, int needed, int has) {
    return QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(has);
}

// labelCut does the measuring; an empty answer from it means the label's text fits.
void checkLabel(QLabel* l, QStringList& out, const QString& name) {
    if (const QString c = labelCut(l); !c.isEmpty()) out << name + QStringLiteral(": ") + c;
}

// Asks the style how much room it leaves for the caption, then compares the width and, if that
// fits, the height. One button therefore gives at most one failure. The text measured is the one
// captionShown returns, while the style is handed the button's raw text.
void checkButton(QAbstractButton* b, QStringList& out, const QString& name) {
    const QString text = adapters::captionShown(b->text());
    if (text.isEmpty()) return;
    const QFontMetrics fm(b->font());
    QStyle* style = b->style();
    QRect room;
    int iconRoom = 0;
    if (auto* push = qobject_cast<QPushButton*>(b)) {
        QStyleOptionButton opt;
        // The option is filled by hand because the button's own initStyleOption is protected. The
        // state, font and rectangle come from initFrom; the text has to be set separately.
        opt.initFrom(push);
        opt.text = b->text();
        room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        // The icon is drawn in the same contents rectangle as the text, so its width and a gap of
        // 4 pixels count as needed room: a 50 px text with a 16 px icon needs 70.
        if (!push->icon().isNull()) iconRoom = push->iconSize().width() + 4;
    } else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const bool check = qobject_cast<QCheckBox*>(b);
        // The contents rectangle leaves out the box or the round mark, so only the part where the
        // caption is drawn counts as room.
        room = style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
    } else {
        // Other kinds of button are not measured.
        return;
    }
    const int w = advance(fm, text) + iconRoom;
    // The height is compared with the whole button, not with the style's contents rectangle. Two
    // lines in a font 15 px high need 30, so a button 25 px high is reported as "needs 30 px, has
    // 25 high".
    const int lines = int(text.count(u'\n')) + 1;
    if (w > room.width()) out << name + QStringLiteral(": ") + cut(text, w, room.width());
    else if (lines * fm.height() > b->height())
        out << name + QStringLiteral(": ") + cut(text, lines * fm.height(), b->height()) + QStringLiteral(" high");
}

// Fails when the title's rectangle, as the style places it, ends to the right of the box, or when
// the text alone is wider than the box. The second test does not depend on how the style sizes or
// places the title.
void checkFrame(QGroupBox* g, QStringList& out, const QString& name) {
    const QString text = adapters::captionShown(g->title());
    if (text.isEmpty()) return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.lineWidth = 1;
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    const int w = QFontMetrics(g->font()).horizontalAdvance(text);
    if (label.right() > g->width() || w > g->width()) out << name + QStringLiteral(": ") + cut(text, label.right(), g->width());
}

void checkTabs(QTabWidget* t, QStringList& out, const QString& name) {
    // the strip's captions whole, side by side, within the control
    const int need = t->tabBar()->sizeHint().width();
    // The strip is judged as a whole, so there is one failure for it, with the captions joined by
    // a bar: a strip that wants 420 px in a control of 400 is reported once, not per tab.
    if (need > t->width()) {
        QStringList captions;
        for (int i = 0; i < t->count(); ++i) captions << adapters::captionShown(t->tabText(i));
        out << name + QStringLiteral(": tabs ") + cut(captions.join(u'|'), need, t->width());
    }
}

// the visible controls under root, checked as they lie now
void checkShown(adapters::VbForm* form, QWidget* root, QStringList& out) {
    // findChildren leaves out root itself, so it is put in front.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // isVisibleTo asks whether the control would show if the form did, so controls on a tab
        // page that is not the current one drop out here. They get their turn when onEveryPage
        // moves to that page.
        if (w == form || !w->isVisibleTo(form) || w->width() <= 0 || w->height() <= 0) continue;
        const QString name = nameOf(form, w);
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label lying directly in a button is not checked as a label; the button has its own
            // check.
            if (l->parentWidget() && qobject_cast<QAbstractButton*>(l->parentWidget())) continue;
            checkLabel(l, out, name);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->objectName().startsWith(u"qt_")) continue;   // the parts of Qt's own widgets
            checkButton(b, out, name);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            checkFrame(g, out, name);
        } else if (auto* t = qobject_cast<adapters::VbTab*>(w)) {
            checkTabs(t, out, name);
        } else if (auto* s = qobject_cast<adapters::SpreadGrid*>(w)) {
            out << gridTextCuts(s, name);
        }
    }
}

// Brings the geometry up to date before it is measured. Layouts are otherwise recalculated when a
// posted event is handled, so reading sizes right after a show or a page change could give the old
// ones. The form's own layout comes after the inner ones, and the events that follow from both are
// then worked off.
void settle(QWidget* form) {
    for (QLayout* l : form->findChildren<QLayout*>()) l->activate();
    if (form->layout()) form->layout()->activate();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// check on the form as it lies, then on each further page of each of its tab strips, the controls as they
// lie on that page
void onEveryPage(adapters::VbForm* form, const std::function<void(QWidget* root)>& check) {
    // The first call covers the form with the pages now in front. A strip that is not visible then
    // is passed over in the loop.
    check(form);
    for (adapters::VbTab* tab : form->findChildren<adapters::VbTab*>()) {
        if (!tab->isVisibleTo(form)) continue;
        const int shown = tab->currentIndex();
        // Keeps code tied to the strip's signals from running while the pages are turned for
        // measuring. The tab bar inside is an object of its own and is not blocked, so the page
        // itself still changes.
        const bool blocked = tab->blockSignals(true);
        for (int i = 0; i < tab->count(); ++i) {
            if (i == shown) continue;
            tab->setCurrentIndex(i);
            settle(form);
            // The root is the page alone, so the controls around the strip are not gone through
            // again for each page.
            check(tab->widget(i));
        }
        // The first page is put back while the signals are still blocked, so that change goes
        // unnoticed too. The earlier blocking state is restored rather than simply switched off,
        // in case the strip was blocked already.
        tab->setCurrentIndex(shown);
        tab->blockSignals(blocked);
        settle(form);
    }
}

// The controls under root that stand on their own (not the parts of another control), visible, with a size.
QList<QWidget*> shownControls(adapters::VbForm* form, QWidget* root) {
    QList<QWidget*> out;
    // the grids keep no place in the controls' creation order, so they are gathered apart
    QList<QWidget*> candidates = adapters::controlsOf(form);
    for (adapters::SpreadGrid* g : form->findChildren<adapters::SpreadGrid*>())
        if (adapters::formOf(g) == static_cast<QWidget*>(form)) candidates << g;
    for (QWidget* w : candidates) {
        if (!w->isVisibleTo(form) || w->width() <= 0 || w->height() <= 0) continue;
        // isAncestorOf is false for a widget and itself, hence the separate comparison with root.
        if (w != root && !root->isAncestorOf(w)) continue;
        // a control inside another control that is no container is one of its parts
        bool part = false;
        // Looks at every ancestor up to the form. Frames, panels, tabs and picture boxes are
        // containers, and a widget of kind Other does not decide either, so the climb goes on past
        // them. The first ancestor of another kind makes the control one of its parts, to be left
        // out because it lies on its owner on purpose.
        for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
            const adapters::ControlKind k = adapters::controlKind(p);
            if (k != adapters::ControlKind::Other && k != adapters::ControlKind::Frame && k != adapters::ControlKind::Panel &&
                k != adapters::ControlKind::Tab && k != adapters::ControlKind::PictureBox) {
                part = true;
                break;
            }
        }
        if (!part) out << w;
    }
    return out;
}

// Serves all the failures of checkOverlaps, the overlaps as well as the controls that poke out or
// start too high, with the same comparison by prefix as designedCut.
bool designedStack(const QString& failure) {
    return std::any_of(designedStacks().begin(), designedStacks().end(),
                       [&](const DesignedStack& s) { return failure.startsWith(QString::fromUtf8(s.overlap)); });
}

// a control array's element by its index too
QString elementName(const QWidget* form, const QWidget* w) {
    // A negative index means that the control is in no array. An array element becomes, for
    // instance, frmVilla/butBod(2), which tells it from its siblings of the same name.
    const int index = adapters::indexOf(w);
    return index < 0 ? nameOf(form, w) : nameOf(form, w) + QStringLiteral("(%1)").arg(index);
}

void checkOverlaps(adapters::VbForm* form, QWidget* root, QStringList& out) {
    // Compares each control with its parent's area and then with the controls after it in the
    // list, so a pair is met once on a page.
    const QList<QWidget*> controls = shownControls(form, root);
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* a = controls[i];
        QWidget* parent = a->parentWidget();
        const QString name = elementName(form, a);
        // a pixel of slack for twips that round either way
        if (!parent->rect().adjusted(-1, -1, 1, 1).contains(a->geometry()))
            out << name + QStringLiteral(" pokes out of ") + nameOf(form, parent);
        // A control can lie within the frame's rectangle and still cover its title, so its top is
        // also held against the top of the frame's inside.
        if (auto* frame = qobject_cast<adapters::VbFrame*>(parent); frame && a->y() < frame->insideRect().top())
            out << name + QStringLiteral(" starts above the inside of ") + nameOf(form, frame);
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* b = controls[j];
            // Geometry is given in the parent's coordinates, so only controls with the same parent
            // can be compared.
            if (b->parentWidget() != parent) continue;
            const QRect both = a->geometry().intersected(b->geometry());
            // A shared strip one pixel wide or high is let pass as rounding. A control at x 0, 100
            // wide, and one at x 99 share one column and pass; with the second at 98 they share
            // two and are reported, if they also share more than one row.
            if (both.width() > 1 && both.height() > 1)
                out << name + QStringLiteral(" overlaps ") + elementName(form, b);
        }
    }
}

}  // namespace

QStringList overlaps(adapters::VbForm* form) {
    QStringList out;
    onEveryPage(form, [&](QWidget* root) { checkOverlaps(form, root, out); });
    // Unnamed controls can give the same text, since they share a name, and such repeats are
    // reduced to one.
    out.removeDuplicates();
    out.removeIf(designedStack);
    return out;
}

void showAsDesigned(adapters::VbForm* form) {
    // With this attribute set, Qt would treat the form as shown without putting it on the screen.
    form->setAttribute(Qt::WA_DontShowOnScreen, false);
    form->QWidget::show();
    settle(form);
    // The form's own resize code may move controls according to the size it has, so the layout is
    // settled before it runs and once more after it.
    vb::handler([form] { form->Form_Resize(); });
    settle(form);
}

// The register's script answers every request; the link is opened as the start-up opens it, through the
// connector and a Korvall.ini for the peer in a Windows folder of the run's own.
struct SandboxSession::Parts {
    // The responder keeps a pointer to this object and reads peer when a request arrives, not
    // while the options are made, since peer is still being built then. Parts must therefore stay
    // at one address, which the unique_ptr in SandboxSession sees to.
    talvpeer::ScriptedPeer::Options options() {
        talvpeer::ScriptedPeer::Options o;
        o.keyAgreement = kEncryptedLink;
        o.responder = [this](const talvpeer::Frame& request, talvpeer::Step& answer) {
            sandbox::answer(script, request, peer->port(), peer->portServerPort(), answer);
            return true;
        };
        return o;
    }
    // The order of the members matters. The script is ready before the peer that answers from it
    // and outlives it, and the folder exists before WINDIR is pointed at it.
    sandbox::Script script = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    std::unique_ptr<talvpeer::ScriptedPeer> peer = std::make_unique<talvpeer::ScriptedPeer>(options());
    QTemporaryDir dir;
    ScopedEnv windir{"WINDIR", QFile::encodeName(dir.path())};
    StandInMainWindow main;
};

SandboxSession::SandboxSession() : m(std::make_unique<Parts>()) {}

// Closes the link while the peer still exists, as the members are destroyed after this body. The
// handle is set to 0 because the session is global and outlives this object; a value of 0 or less
// means no link.
SandboxSession::~SandboxSession() {
    core::Session& s = core::session();
    if (s.gTengi > 0) {
        core::Svarhaus status;
        core::lokaFR(s.gTengi, status);
        s.gTengi = 0;
    }
}

bool SandboxSession::open() {
    // The session is shared by the whole program, so values left by an earlier run are cleared
    // before anything is set.
    core::session() = {};
    core::Session& s = core::session();
    s.gBeidniFlagg = 40;
    // Has to be written before opnaFR, which finds the peer's address through this file in the
    // folder WINDIR names.
    m->peer->writeSettings(QFile::encodeName(m->dir.filePath(QStringLiteral("Korvall.ini"))).toStdString());
    QString hello = QStringLiteral("gestir"), answer;
    {
        core::IdleTimerPause pause;
        s.gTengi = core::opnaFR(core::mainFrame(), QString::fromLatin1(talvpeer::kMainService), hello, answer, s.gSvarhaus);
    }
    // On failure the session stays without user, parcel or rights and the parts are not connected,
    // so the caller must look at the result before loading forms.
    if (s.gTengi <= 0) return false;
    s.gNotandaNr = 7;
    s.gNotandi = QStringLiteral("sandur");
    // The parcel number stands here plain and on the next line with an L before it; change the two
    // together.
    s.gLandnr = QStringLiteral("123456");
    s.gBirtLandnr = QStringLiteral("L123456");
    s.gSvaedisnr = QStringLiteral("000000");
    s.gLodarheiti = QStringLiteral("Aðalgata 1");
    // every right and the edit mode: the controls they show are laid out too
    s.gBreytingarhamur = 1;
    // The flags are set through their addresses. A right added to the session needs its address
    // here, or the controls that depend on it may stay hidden and unmeasured.
    for (bool* right : {&s.gRettStadfestaStofnhluta, &s.gRettTengingEigna, &s.gRettStadfestaMannvirki,
                        &s.gRettBreytaMannvirki, &s.gRettBreytaStofnhluta, &s.gRettAfhendaQvr, &s.gRettAfhendaSyslara,
                        &s.gRettSkraGjaldendur, &s.gRettUthlMatsnr, &s.gRettBreytaGjaldendum, &s.gRettBreytaLod,
                        &s.gRettSkodaVinnugrunn, &s.gRettSkrSkraningartoflu, &s.gRettFlytjaMilliLoda,
                        &s.gRettGjaldtaka, &s.gRettLandupplysingar, &s.gRettTeikn})
        *right = true;
    shell::connectParts();
    return true;
}

// Returns true if the form is still loaded afterwards. A form may end the program from its loading
// code, which arrives here as ProgramEnded, or unload and even delete itself; the QPointer notices
// the deletion, and it is tested before the form is touched.
bool loadAsOpened(adapters::VbForm* form) {
    QPointer<adapters::VbForm> kept(form);
    try {
        form->Load();
    } catch (const adapters::ProgramEnded&) {
        return false;
    }
    QCoreApplication::processEvents();
    return kept && kept->isLoaded();
}

// Judges the form as it lies now, so it has to be shown and settled beforehand. A cut caption on a
// page behind another is found as well, because the check is repeated on each page of the visible
// strips.
QStringList captionsCut(adapters::VbForm* form) {
    QStringList out;
    onEveryPage(form, [&](QWidget* root) { checkShown(form, root, out); });
    out.removeDuplicates();
    out.removeIf(designedCut);
    return out;
}

}  // namespace sweep
