/*
 * Creates the main window's menu bar from one table and runs each item's command from another.
 * build() walks kTree, makes the items and stores them in the members that slot() finds by name;
 * wire() then connects each click to run(), which looks the name up in commands(). The item name
 * ties kTree, slot() and commands() together, so a new item needs the same spelling in all three;
 * the report array alone bypasses slot(). One MatMenus belongs to each frame and is reached
 * through a property on it. The commands act on the active window, the current parcel row or the
 * open query list, and return quietly or with a message when there is none.
 */
#include "matmenus.h"

#include "krokar.h"

#include "frmStofn2.h"
#include "frmAfhlst.h"
#include "frmAthugasemd.h"
#include "FrmMhlEiningarVQ.h"
#include "landeignalisti.h"

#include "bodbox.h"
#include "byggingarsaga.h"
#include "commondialog.h"
#include "directprinter.h"
#include "formroutines.h"
#include "frmStillingar.h"
#include "frmUm.h"
#include "frmBrFnum.h"
#include "frmEignaskipting.h"
#include "frmNyRein.h"
#include "fpedit.h"
#include "FrmTekklisti.h"
#include "mat.h"
#include "mdiframe.h"
#include "qvrhaetta.h"
#include "session.h"
#include "settingsfiles.h"
#include "keyedlistview.h"
#include "shellstate.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vberror.h"
#include "vbmenu.h"
#include "skyrslur.h"
#include "spreadgrid.h"
#include "toflur.h"
#include "usersettings.h"
#include "vbcontrol.h"
#include "yfirlit.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

namespace shell {
namespace {

// Each value is a bit of its own, so a row can combine them, as in Hidden | Disabled.
enum DesignFlag : unsigned {
    Hidden = 1,
    Disabled = 2,
    Checked = 4,
    ReportArray = 8,
    WindowList = 16,
};

// The defaulted fields stand last so that a plain row can stop after its level.
struct ItemDesign {
    const char* name;
    const char* caption;
    int level;              // 0 a top-level menu
    unsigned flags = 0;
    const char* shortcut = nullptr;
    int helpContext = 0;
};

// The tree in design order.
const ItemDesign kTree[] = {
    {"mnugs", "&Skrár", 0},
    {"mnuOpna", "&Opna", 1},
    {"mnuLoka", "&Loka", 1},
    {"mnuPrinter", "&Stilla prentara", 1},
    {"mnuPrint", "&Prenta", 1},
    {"mnuAfhend", "Skoða afhendingar", 1},
    {"mnuBreyttBstig", "Skoða Breytingar á byggingarstigi", 1},
    {"mnuStadaBstigs", "Skoða stöðu byggingarstigs í VQ", 1},
    {"mnustillingar", "Stillingar", 1},
    {"mnuReport", "Ekkert", 1, ReportArray},
    {"lina2", "-", 1},
    {"mnuHae", "H&ætta", 1, 0, "Ctrl+H"},
    {"mnuAnnad", "&Annað", 0},
    {"mnuLina", "Hnappa&lína", 1, Checked},
    {"mnuBackColor", "Litur á &hnappalínu", 1},
    {"mnuShadowColor", "Litur á &dálkaskýringum", 1},
    {"mnuGluggar", "&Gluggar", 0, WindowList},
    {"mnuCascade", "&Raða gluggum", 1},
    {"mnuArrange", "Raða &táknmyndum", 1},
    {"mnuSyslumTilkynning", "&Tilkynningar", 0, Hidden},
    {"mnuHjalp", "&Hjálp", 0},
    {"mnuEfni", "Efnisyfirlit", 1, Disabled, nullptr, 1},
    {"mnuLeitaAd", "Leita að ...", 1, Disabled},
    {"mnuHelpOnHelp", "Hjálp við hjálpina", 1, Disabled, nullptr, 5},
    {"mnuBil", "-", 1},
    {"mnuUm", "Um ...", 1},
    {"mnuTalvorn", "Talvorn", 0, Hidden | Disabled},
    {"mnuBsaga", "Byggingsaga", 1},
    {"mnuAfhendingar", "Afhendingar", 0, Hidden | Disabled},
    {"mnuNyLod", "Ný landeign", 1, Hidden | Disabled},
    {"mnuBreytaLod", "Breyta landeign", 1},
    {"mnuAfhendingarlisti", "Afhendingarlisti", 1},
    {"mnuFravisa", "Frávísa landeign", 1},
    {"mnuAthVinnugrunn", "Ath. vinnugrunn", 1},
    {"mnuSiur", "Síur", 1},
    {"mnuSiaflokka", "Flokkar", 2},
    {"mnuSiaSvfn", "Sveitarfélög", 2},
    {"mnuSiaLod", "Tegund landeigna", 2},
    {"mnusamþykkt", "Merkja sem samþykkt, fyrirhuguð breyting", 1, Hidden | Disabled},
    {"mnuRaunbreyting", "Merkja sem raunbreytingu", 1, Hidden | Disabled},
    {"mnuVidhengi", "Viðhengi", 1},
    {"mnuSkodaVidhengi", "Skoða viðhengi", 2},
    {"mnuSetjaInnVidhengi", "Setja inn viðhengi", 2},
    {"mnuskraesk", "Skrá Esk prósentur", 2, Hidden},
    {"mnuSkraTeiknESK", "Skjalaskráning", 1},
    {"mnuLoftmynd", "Skoða loftmynd", 1},
    {"mnuSaekjaTeikn", "Sækja teikningar", 1},
    {"mnuBstig", "Breyta byggingarstigi", 1},
    {"mnuMstig", "Beiðni um breytt matsstig", 1},
    {"mnuAth", "Skrá/Skoða athugasemdir", 1},
    {"mnuBaetaIBidskra", "Setja í biðskrá sýsla", 1, Hidden},
    {"mnuFaurtekid", "Sjá úrteknar landeignir", 1},
    {"mnuuppruni", "Sjá uppruna landeignar", 1},
    {"mnuskodaskonnud", "Skoða þinglýst skjöl", 1},
    {"mnutekklisti", "Skoða tékklista", 1, Hidden},
    {"mnuBrFnum", "BreytaFnum", 0, Hidden | Disabled},
    {"mnuBreytaFnum", "Skipta út fastanúmeri", 1},
    {"mnuTilkynningSiur", "Síur", 0, Hidden | Disabled},
    {"mnuTegSiur", "Tegundir", 1},
    {"mnuSiaEmnr", "Embætti", 1},
    {"mnusnið", "Snið", 0, Hidden},
    {"mnuSamtala", "Samtala", 1},
    {"mnuthus", "Þúsundir", 1},
    {"mnubreytastafang", "breyta staðföngum", 0, Hidden},
    {"mnubreytastadfangi", "Breyta staðfangi", 1},
    {"mnuEydamatseiningum", "Eyða matseiningum", 1},
};

// ---- what each item runs
using Run = std::function<void(MatMenus&, int index)>;
// What a click leads to. The index handed to run is the element number for the report array and -1
// for other items.
struct Command {
    Run run;            // empty: the item has no command
    bool wired = true;  // false: a command of a part of the program that is not here yet
};

// Wraps a method of MatMenus. The object comes in only at the call, so the shared table holds no
// pointer to a particular instance.
Command own(void (MatMenus::*f)()) {
    return {[f](MatMenus& m, int) { (m.*f)(); }};
}
// Wraps a free function of another part, which needs neither the menus object nor the index.
Command call(void (*f)()) {
    return {[f](MatMenus&, int) { f(); }};
}
Command none() { return {}; }
// The stage window for the current parcel row, in construction-stage (1) or assessment-stage (2) mode.
void opnaStigaglugga(int teg) {
    const search::ValinLandeign v = search::lesaLandeignarlinu();
    // The row is read at the moment of the click. Its key goes through FjarlaegjaForstaf first,
    // while the name is passed as read.
    structurelist::OpnaMhlEiningar(core::FjarlaegjaForstaf(v.landnr), v.heiti, teg);
}

const std::map<QString, Command>& commands() {
    // Built once, on the first call, and constant from then on; it is shared by all instances.
    static const std::map<QString, Command> table = [] {
        std::map<QString, Command> t;
        const std::vector<std::pair<const char*, Command>> rows = {
            {"mnugs", none()},
            {"mnuOpna", own(&MatMenus::mnuOpna_Click)},
            {"mnuLoka", own(&MatMenus::mnuLoka_Click)},
            {"mnuPrinter", own(&MatMenus::mnuPrinter_Click)},
            {"mnuPrint", own(&MatMenus::mnuPrint_Click)},
            {"mnuAfhend", call(&core::opnaAfhendingar)},
            {"mnuBreyttBstig", call(&core::opnaBreyttByggingarstig)},
            {"mnuStadaBstigs", call(&core::opnaStoduByggingarstigs)},
            {"mnustillingar", own(&MatMenus::mnustillingar_Click)},
            {"mnuReport", {[](MatMenus& m, int i) { m.mnuReport_Click(i); }}},
            {"lina2", none()},
            {"mnuHae", own(&MatMenus::mnuHae_Click)},
            {"mnuAnnad", none()},
            {"mnuLina", own(&MatMenus::mnuLina_Click)},
            {"mnuBackColor", own(&MatMenus::mnuBackColor_Click)},
            {"mnuShadowColor", own(&MatMenus::mnuShadowColor_Click)},
            {"mnuGluggar", none()},
            {"mnuCascade", own(&MatMenus::mnuCascade_Click)},
            {"mnuArrange", own(&MatMenus::mnuArrange_Click)},
            {"mnuSyslumTilkynning", own(&MatMenus::mnuSyslumTilkynning_Click)},
            {"mnuHjalp", none()},
            {"mnuEfni", none()},
            {"mnuLeitaAd", none()},
            {"mnuHelpOnHelp", none()},
            {"mnuBil", none()},
            {"mnuUm", own(&MatMenus::mnuUm_Click)},
            {"mnuTalvorn", none()},
            {"mnuBsaga", call(&structures::FaByggingarsogu)},
            {"mnuAfhendingar", none()},
            {"mnuNyLod", call(&parcels::mnuNyLod_Click)},
            {"mnuBreytaLod", call(&parcels::mnuBreytaLod_Click)},
            {"mnuAfhendingarlisti", {[](MatMenus&, int) {
                 // Reads the row when the command runs, not when the table is built, so it follows
                 // the user's current selection.
                 const search::ValinLandeign v = search::lesaLandeignarlinu();
                 delivery::FyllaAfhendingalista(core::FjarlaegjaForstaf(v.landnr), v.heiti);
             }}},
            {"mnuFravisa", own(&MatMenus::mnuFravisa_Click)},
            {"mnuAthVinnugrunn", own(&MatMenus::mnuAthVinnugrunn_Click)},
            {"mnuSiur", none()},
            {"mnuSiaflokka", own(&MatMenus::mnuSiaflokka_Click)},
            {"mnuSiaSvfn", own(&MatMenus::mnuSiaSvfn_Click)},
            {"mnuSiaLod", own(&MatMenus::mnuSiaLod_Click)},
            {"mnusamþykkt", none()},
            {"mnuRaunbreyting", none()},
            {"mnuVidhengi", none()},
            {"mnuSkodaVidhengi", own(&MatMenus::mnuSkodaVidhengi_Click)},
            {"mnuSetjaInnVidhengi", own(&MatMenus::mnuSetjaInnVidhengi_Click)},
            {"mnuskraesk", call(&owners::mnuskraesk_Click)},
            {"mnuSkraTeiknESK", own(&MatMenus::mnuSkraTeiknESK_Click)},
            {"mnuLoftmynd", own(&MatMenus::mnuLoftmynd_Click)},
            {"mnuSaekjaTeikn", own(&MatMenus::mnuSaekjaTeikn_Click)},
            {"mnuBstig", {[](MatMenus&, int) { opnaStigaglugga(1); }}},
            {"mnuMstig", {[](MatMenus&, int) { opnaStigaglugga(2); }}},
            {"mnuAth", call(&delivery::mnuAth_Click)},
            {"mnuBaetaIBidskra", own(&MatMenus::mnuBaetaIBidskra_Click)},
            {"mnuFaurtekid", own(&MatMenus::mnuFaurtekid_Click)},
            {"mnuuppruni", own(&MatMenus::mnuuppruni_Click)},
            {"mnuskodaskonnud", own(&MatMenus::mnuskodaskonnud_Click)},
            {"mnutekklisti", {[](MatMenus&, int) {
                 // Here the key is passed as it stands, unlike in mnuAfhendingarlisti, which sends
                 // it through FjarlaegjaForstaf.
                 delivery::SynaTekklista(search::lesaLandeignarlinu().landnr);
             }}},
            {"mnuBrFnum", none()},
            {"mnuBreytaFnum", own(&MatMenus::mnuBreytaFnum_Click)},
            {"mnuTilkynningSiur", none()},
            {"mnuTegSiur", own(&MatMenus::mnuTegSiur_Click)},
            {"mnuSiaEmnr", own(&MatMenus::mnuSiaEmnr_Click)},
            {"mnusnið", none()},
            {"mnuSamtala", own(&MatMenus::mnuSamtala_Click)},
            {"mnuthus", own(&MatMenus::mnuthus_Click)},
            {"mnubreytastafang", none()},
            {"mnubreytastadfangi", call(&owners::mnubreytastadfangi_Click)},
            {"mnuEydamatseiningum", call(&owners::mnuEydamatseiningum_Click)},
        };
        // The names must be read as UTF-8: "mnusnið" and "mnusamþykkt" hold letters that would
        // otherwise become another key than the one run() asks for. If a name stood twice, emplace
        // would keep the first row.
        for (const auto& [name, command] : rows) t.emplace(QString::fromUtf8(name), command);
        return t;
    }();
    return table;
}

constexpr const char* kMenusProperty = "talvornMatMenus";

}  // namespace

// Returns the hook by reference, so the same call serves to set it and to run it. Until it is set
// it is empty and tests false.
std::function<void()>& MatMenus::showPrinterDialog() {
    static std::function<void()> hook;
    return hook;
}

// Can be called again without harm: a frame that has its menus gets the same object back, so items
// are neither built nor connected twice.
MatMenus* MatMenus::install(adapters::MdiFrame& frame) {
    if (MatMenus* there = of(frame)) return there;
    auto* menus = new MatMenus(frame);
    // Stored as QObject*, a type that QVariant knows without registration. The object is a child
    // of the frame, so the property does not outlive what it points at by more than the frame's
    // own destruction.
    frame.setProperty(kMenusProperty, QVariant::fromValue<QObject*>(menus));
    return menus;
}

MatMenus* MatMenus::of(const adapters::MdiFrame& frame) {
    // A frame without the property gives an empty variant, a null pointer from it and so nullptr
    // from the cast.
    return qobject_cast<MatMenus*>(frame.property(kMenusProperty).value<QObject*>());
}

MatMenus::MatMenus(adapters::MdiFrame& frame) : QObject(&frame), m_frame(frame) {
    setObjectName(QStringLiteral("MatMenus"));
    // Shares the main window's dialog when there is one. Mat names its dialog before it installs
    // the menus; a frame without one gets a dialog of its own.
    m_dialog = frame.findChild<adapters::CommonDialog*>(QStringLiteral("CMDialog1"));
    if (!m_dialog) m_dialog = new adapters::CommonDialog(&frame);
    // Must come before wire(), which connects the very items that build() puts into the members.
    build();
    wire();
}

// Returns the member pointer itself by reference, so build() can write through it and wire() can
// read the same place.
adapters::VbMenu*& MatMenus::slot(const QString& n) {
    static adapters::VbMenu* unused = nullptr;
    // Made anew on each call because it holds addresses inside this object; a static map would
    // keep pointing at the first instance. It is used about twice for each item, while the menus
    // are set up.
    const std::map<QString, adapters::VbMenu**> byName = {
        {"mnugs", &mnugs}, {"mnuOpna", &mnuOpna}, {"mnuLoka", &mnuLoka}, {"mnuPrinter", &mnuPrinter},
        {"mnuPrint", &mnuPrint}, {"mnuAfhend", &mnuAfhend}, {"mnuBreyttBstig", &mnuBreyttBstig},
        {"mnuStadaBstigs", &mnuStadaBstigs}, {"mnustillingar", &mnustillingar}, {"lina2", &lina2},
        {"mnuHae", &mnuHae}, {"mnuAnnad", &mnuAnnad}, {"mnuLina", &mnuLina}, {"mnuBackColor", &mnuBackColor},
        {"mnuShadowColor", &mnuShadowColor}, {"mnuGluggar", &mnuGluggar}, {"mnuCascade", &mnuCascade},
        {"mnuArrange", &mnuArrange}, {"mnuSyslumTilkynning", &mnuSyslumTilkynning}, {"mnuHjalp", &mnuHjalp},
        {"mnuEfni", &mnuEfni}, {"mnuLeitaAd", &mnuLeitaAd}, {"mnuHelpOnHelp", &mnuHelpOnHelp}, {"mnuBil", &mnuBil},
        {"mnuUm", &mnuUm}, {"mnuTalvorn", &mnuTalvorn}, {"mnuBsaga", &mnuBsaga}, {"mnuAfhendingar", &mnuAfhendingar},
        {"mnuNyLod", &mnuNyLod}, {"mnuBreytaLod", &mnuBreytaLod}, {"mnuAfhendingarlisti", &mnuAfhendingarlisti},
        {"mnuFravisa", &mnuFravisa}, {"mnuAthVinnugrunn", &mnuAthVinnugrunn}, {"mnuSiur", &mnuSiur},
        {"mnuSiaflokka", &mnuSiaflokka}, {"mnuSiaSvfn", &mnuSiaSvfn}, {"mnuSiaLod", &mnuSiaLod},
        {"mnusamþykkt", &mnusamþykkt}, {"mnuRaunbreyting", &mnuRaunbreyting}, {"mnuVidhengi", &mnuVidhengi},
        {"mnuSkodaVidhengi", &mnuSkodaVidhengi}, {"mnuSetjaInnVidhengi", &mnuSetjaInnVidhengi},
        {"mnuskraesk", &mnuskraesk}, {"mnuSkraTeiknESK", &mnuSkraTeiknESK}, {"mnuLoftmynd", &mnuLoftmynd},
        {"mnuSaekjaTeikn", &mnuSaekjaTeikn}, {"mnuBstig", &mnuBstig}, {"mnuMstig", &mnuMstig}, {"mnuAth", &mnuAth},
        {"mnuBaetaIBidskra", &mnuBaetaIBidskra}, {"mnuFaurtekid", &mnuFaurtekid}, {"mnuuppruni", &mnuuppruni},
        {"mnuskodaskonnud", &mnuskodaskonnud}, {"mnutekklisti", &mnutekklisti}, {"mnuBrFnum", &mnuBrFnum},
        {"mnuBreytaFnum", &mnuBreytaFnum}, {"mnuTilkynningSiur", &mnuTilkynningSiur}, {"mnuTegSiur", &mnuTegSiur},
        {"mnuSiaEmnr", &mnuSiaEmnr}, {"mnusnið", &mnusnið}, {"mnuSamtala", &mnuSamtala}, {"mnuthus", &mnuthus},
        {"mnubreytastafang", &mnubreytastafang}, {"mnubreytastadfangi", &mnubreytastadfangi},
        {"mnuEydamatseiningum", &mnuEydamatseiningum},
    };
    const auto it = byName.find(n);
    if (it == byName.end()) {
        // An unknown name gets a spare pointer, cleared each time so that nothing stored by an
        // earlier call shows through. A name in kTree that lacks a row here would thus be lost
        // between build() and wire().
        unused = nullptr;
        return unused;
    }
    return *it->second;
}

void MatMenus::build() {
    adapters::VbMenuBar* bar = m_frame.menus();
    // Holds the latest item made at each level, which is the parent for the rows that follow.
    // Example: mnuSiur at level 1 goes into parents[1], so mnuSiaflokka at level 2 lands under it,
    // until mnuVidhengi takes over that place.
    adapters::VbMenu* parents[3] = {};
    for (const ItemDesign& d : kTree) {
        const QString name = QString::fromUtf8(d.name);
        const QString caption = QString::fromUtf8(d.caption);
        // The table must therefore begin at level 0, go down only one level at a time and stay
        // within levels 0 to 2.
        adapters::VbMenu* m = d.level == 0 ? bar->addMenu(name, caption) : parents[d.level - 1]->addItem(name, caption);
        parents[d.level] = m;
        if (d.flags & Hidden) m->setVisible(false);
        if (d.flags & Disabled) m->setEnabled(false);
        if (d.flags & Checked) m->setChecked(true);
        if (d.shortcut) m->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
        if (d.helpContext) m->setHelpContextID(d.helpContext);
        // The report item becomes element 0 of the array and has no slot; item() and wire() reach
        // it through the array as well.
        if (d.flags & ReportArray) mnuReport.add(m, 0);
        else slot(name) = m;
        if (d.flags & WindowList) {
            adapters::MdiFrame* frame = &m_frame;
            // The menu gets three functions instead of a fixed list: the open windows, how to
            // bring one to the front, and which is active. The list can thus follow the windows as
            // they come and go.
            m->setWindowList(
                [frame] {
                    QList<QWidget*> out;
                    for (adapters::VbForm* f : frame->childForms()) out.append(f);
                    return out;
                },
                [frame](QWidget* w) {
                    // The list deals in plain widgets, so the form has to be recovered from the
                    // pointer; a widget that is no form is ignored.
                    if (auto* f = qobject_cast<adapters::VbForm*>(w)) frame->activateChild(f);
                },
                [frame]() -> QWidget* { return frame->ActiveForm(); });
        }
    }
}

void MatMenus::wire() {
    // the query lists' right press offers the column commands
    core::queryHooks().showColumnMenu = [self = QPointer<MatMenus>(this)](QWidget*) {
        // The hook is global and may outlive this object. The QPointer turns null when the menus
        // are deleted, and a right press then does nothing.
        if (self) adapters::popupMenu(self->mnusnið);
    };
    for (const ItemDesign& d : kTree) {
        const QString name = QString::fromUtf8(d.name);
        // The array is connected separately below, since its clicks must carry an element number.
        if (d.flags & ReportArray) continue;
        adapters::VbMenu* m = slot(name);
        // The name is captured by value, because the loop's variable is gone when the click comes.
        // Headings are connected as well; run() finds no command for them.
        connect(m, &adapters::VbMenu::Click, this, [this, name] { run(name, -1); });
    }
    mnuReport.wire([this](adapters::VbMenu* m, int index) {
        connect(m, &adapters::VbMenu::Click, this, [this, index] { run(QStringLiteral("mnuReport"), index); });
    });
}

// The single way from a click to a command. A name without a row, or a row without a function such
// as a heading or a separator, is passed over in silence.
void MatMenus::run(const QString& name, int index) {
    const auto it = commands().find(name);
    if (it == commands().end() || !it->second.run) return;
    it->second.run(*this, index);
}

adapters::VbMenu* MatMenus::item(const QString& name) const {
    // The array is asked for its element 0 here, and the menu bar is asked for the other names.
    if (name == u"mnuReport") return mnuReport.find(0);
    return m_frame.menus()->menu(name);
}

QStringList MatMenus::itemNames() const {
    QStringList out;
    // Gives the names in design order, the report item and the separators included.
    for (const ItemDesign& d : kTree) out << QString::fromUtf8(d.name);
    return out;
}

bool MatMenus::isWired(const QString& name) const {
    const auto it = commands().find(name);
    // Tells whether the name has a row whose wired flag is true. Items without a command answer
    // true as well, since the flag is true by default; a name that has no row answers false.
    return it != commands().end() && it->second.wired;
}

// ---- commands

void MatMenus::mnuOpna_Click() {
    const QList<adapters::VbForm*> forms = adapters::Forms();
    // Goes from the end of the list and leaves out the frame itself, as its unload would shut the
    // program down. The result is the same as with the toolbar's button 3: a cleared work area
    // with the search window opened on it.
    for (qsizetype i = forms.size() - 1; i >= 0; --i)
        if (forms[i] != &m_frame && forms[i]->isLoaded()) forms[i]->Unload();
    if (matHooks().showSearchWindow) matHooks().showSearchWindow();
}

void MatMenus::mnuLoka_Click() {
    adapters::VbForm* child = m_frame.ActiveForm();
    if (!child) {
        core::BirtaBodBox(QStringLiteral("Allir gluggar lokaðir"), 0);
        return;
    }
    child->Unload();
}

void MatMenus::mnuPrinter_Click() {
    // The first pair of brackets fetches the hook and the second runs it. The printer is set up
    // and the common dialog shown afterwards in either case.
    if (showPrinterDialog()) showPrinterDialog()();
    adapters::DirectPrinter& printer = adapters::Printer();
    // The trimmed copy serves only the tests below; setPrinter gets the setting as stored.
    const QString name = core::session().gPrentari.trimmed();
    // a missing setting reads "unknown"; such a name leaves the printer as it is
    if (!name.isEmpty() && !name.startsWith(QLatin1String("un"))) printer.setPrinter(core::session().gPrentari);
    printer.setTrackDefault(true);
    m_dialog->ShowPrinter();
}

// Calls the same routine with the same user as the toolbar's button 0.
void MatMenus::mnuPrint_Click() { core::PrentaToflu(&m_frame, core::session().gNotandi); }

void MatMenus::mnustillingar_Click() {
    frmStillingar::showModeless();
}

void MatMenus::mnuHae_Click() { qvrHaetta::showModeless(); }

// The parcel of the list's current row: its key in column 18, passed as it stands, and its number as shown.
void MatMenus::mnuuppruni_Click() {
    const search::ValinLandeign v = search::lesaLandeignarlinu();
    // An empty key means that no parcel row is current, and the command then does nothing.
    if (v.landnr.isEmpty()) return;
    core::PrentaUppruna(v.landnr, v.birtLandnr);
}

void MatMenus::mnuFaurtekid_Click() {
    // Follows the same rule as mnuuppruni_Click, with the raw key for the lookup and the shown
    // number beside it, but prints the other report.
    const search::ValinLandeign v = search::lesaLandeignarlinu();
    if (v.landnr.isEmpty()) return;
    core::PrentaUrtoku(v.landnr, v.birtLandnr);
}

// The query of the chosen report entry, in a window of its own.
void MatMenus::mnuReport_Click(int index) {
    Mat* mat = Mat::instance();
    // The menu index is also the position in the report collection, so the two must be filled in
    // the same order. While the collection is empty, a click on the placeholder "Ekkert" ends
    // here, because index 0 is not below size 0.
    if (!mat || index < 0 || index >= int(mat->colSkyrslur().allt().size())) return;
    const QString entry = mat->colSkyrslur().allt()[size_t(index)]->Gildi();
    // The query window belongs to another part; until that has set its hook, the name of the
    // window goes to ekkiTengt and nothing opens.
    if (!core::queryHooks().openQuery) return core::ekkiTengt("frmFyrirspurnir");
    // One entry string carries all three arguments as its fields 1 to 3.
    core::queryHooks().openQuery(core::SaekjaSvid(entry, 1), core::SaekjaSvid(entry, 2), core::SaekjaSvid(entry, 3));
}

// The property number of the registration table's active ownership row, for a unit that is no sub-unit.
void MatMenus::mnuBreytaFnum_Click() {
    registration::frmNyRein* table = registration::frmNyRein::ifLoaded();
    // The command works on the table as the user has it open and never opens one itself.
    if (!table) return;
    adapters::SpreadGrid* g = table->sprEignir;
    const int row = g->ActiveRow();
    // A row is refused only when both tests fail: "0" in column 9 is enough to let it through, and
    // so is "1" in column 16.
    if (g->GetText(9, row) != QStringLiteral("0") && g->GetText(16, row) != QStringLiteral("1")) {
        core::BirtaBodBox(QStringLiteral("Ekki hægt að breyta fastanúmeri á undireign!"), 16);
        return;
    }
    properties::frmBrFnum* change = properties::frmBrFnum::instance();
    // Filled in before Show(1), which is VB's modal form: code after it would wait until the
    // window is closed.
    change->txtGfnum->setText(g->GetText(1, row));
    change->Show(1);
}

// Marks or unmarks the right-clicked column of the query list for totals.
void MatMenus::mnuSamtala_Click() {
    core::QueryWindow* q = core::gFyrirspurnarform();
    // gDalkur is the column under the right click, counted from 1; 0 says that there is none.
    if (!q || q->gDalkur == 0) return;
    adapters::KeyedListView& list = q->resultList();
    if (!list.SelectedItem() || list.listItems().Count() == 0) return;
    // Columns count from 1 and a row's sub-items from one less, so column 3 is sub-item 2.
    const int sub = q->gDalkur - 1;
    const QString header = list.columnHeaders().Item(q->gDalkur)->Text();
    // The mark lives in the cells and nowhere else: 65280 is 00FF00h, pure green. The first row
    // speaks for the whole column, which holds because the loop below always colours every row
    // alike.
    const bool marked = list.listItems().Item(1)->ListSubItems(sub).ForeColor() == 65280;
    const QString question = (marked ? QStringLiteral("Taka samtölu af dálk ") : QStringLiteral("Setja samtölu á dálk ")) + header;
    // In VB's message box numbers, 4 asks with Yes and No, and 6 is the answer Yes. Any other
    // answer leaves the column as it was.
    if (core::BirtaBodBox(question, 4) != 6) return;
    for (int i = 1; i <= list.listItems().Count(); ++i) list.listItems().Item(i)->ListSubItems(sub).setForeColor(marked ? 0 : 65280);
    // One repaint after the loop shows the new colours of the whole column.
    list.viewport()->update();
}

// Thousands separators on or off in the right-clicked column of the query list.
void MatMenus::mnuthus_Click() {
    core::QueryWindow* q = core::gFyrirspurnarform();
    if (!q || q->gDalkur == 0) return;
    adapters::KeyedListView& list = q->resultList();
    if (!list.SelectedItem()) return;
    const int sub = q->gDalkur - 1;
    const core::Session& s = core::session();
    // Both settings must hold at least one character; just the first of each is used.
    const QChar dec = s.gTugamerki.at(0), grp = s.gTugaskil.at(0);
    try {
        const QString second = list.listItems().Item(2)->SubItems(sub);
        const int comma = int(second.indexOf(dec));
        // The second row decides the decimals for the whole column, with 10 as the upper limit.
        // With a decimal comma, "1.234,50" has 8 characters and the comma at index 5, so 8 - 5 - 1
        // = 2 decimals. A text without a comma gives 0.
        const int decimals = comma < 0 ? 0 : std::min(10, int(second.size()) - comma - 1);
        // The state is kept as a tag on the cells; the first row is asked, and the loop below
        // gives all rows the same tag.
        const bool on = list.listItems().Item(1)->ListSubItems(sub).Tag() == QStringLiteral("Þ");
        // The pattern is always in VB's own notation, with a comma for thousands and a point for
        // decimals, whatever the user's signs are. Two decimals make it "##,###.00" when the
        // separators go on.
        QString pattern = on ? QStringLiteral("########") : QStringLiteral("##,###");
        if (decimals > 0) pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        const QString tag = on ? QString() : QStringLiteral("Þ");
        for (int i = 1; i <= list.listItems().Count(); ++i) {
            adapters::ListSubItem cell = list.listItems().Item(i)->ListSubItems(sub);
            // The text is read back to a number with the user's signs and written again with the
            // same signs. With a decimal comma and one decimal, "1234,5" becomes "1.234,5", and a
            // second click turns it back.
            cell.setText(vb::Format(vb::CDbl(cell.Text(), dec, grp), pattern, dec, grp));
            cell.setTag(tag);
        }
    } catch (const vb::Error&) {
        // A cell that cannot be read as a number ends the loop here; the rows before it keep their
        // new text.
        core::BirtaBodBox(QStringLiteral("Villa við að setja forsnið"), 0, QStringLiteral("Villa"));
    }
}

void MatMenus::mnuLina_Click() { core::SkiptaLinu(&m_frame); }

void MatMenus::mnuBackColor_Click() {
    ShellState& st = shellState();
    // The present colour goes in first, and flag 1 is the common dialog's way of opening on that
    // colour.
    m_dialog->setColor(st.gHnappalitur);
    m_dialog->setFlags(1);
    m_dialog->ShowColor();
    // Read back, stored and applied without asking whether the user changed it, so choosing
    // nothing new simply writes the same value again.
    st.gHnappalitur = m_dialog->Color();
    adapters::SaveSetting(QStringLiteral("Litir"), QStringLiteral("Back"), QString::number(st.gHnappalitur));
    litaHnappalinu(m_frame, st.gHnappalitur);
}

void MatMenus::mnuShadowColor_Click() {
    // Works like mnuBackColor_Click, but this colour lives in the core session and goes to the
    // grids instead of the toolbar.
    core::Session& st = core::session();
    m_dialog->setColor(st.gSkuggalitur);
    m_dialog->setFlags(1);
    m_dialog->ShowColor();
    st.gSkuggalitur = m_dialog->Color();
    adapters::SaveSetting(QStringLiteral("Litir"), QStringLiteral("Shadow"), QString::number(st.gSkuggalitur));
    litaDalkaskyringar(st.gSkuggalitur);
}

// The numbers are VB's arrangement constants: 0 cascades the windows, and 3 in mnuArrange_Click
// lines up the icons.
void MatMenus::mnuCascade_Click() { m_frame.Arrange(0); }
void MatMenus::mnuArrange_Click() { m_frame.Arrange(3); }

void MatMenus::mnuSyslumTilkynning_Click() {
    // The notice list belongs to another part; while its hook is unset the item does nothing.
    if (matHooks().showNoticeList) matHooks().showNoticeList();
}

void MatMenus::mnuUm_Click() { frmUm::showModal(); }

// Paints the toolbar, the status strip and the containers on them. The controls are found by the
// object names that Mat gives them, so renaming one there takes it out of this list without an
// error. The labels lbleidbeiningar and labSveit are not listed: their back style 0 lets the
// panel's colour through.
void litaHnappalinu(adapters::MdiFrame& frame, long litur) {
    for (const char* name : {"PicToolBar", "Panel3D1", "Frame1", "picVerkefni", "frVinnufj"})
        if (auto* w = frame.findChild<QWidget*>(QString::fromLatin1(name))) adapters::setBackColor(w, litur);
}

// Reaches every grid that exists at this moment, since findChildren searches each top-level window
// to its full depth, work windows inside the frame included. A grid created later is not touched
// by this call and has to take its colour from the session.
void litaDalkaskyringar(long litur) {
    for (QWidget* window : QApplication::topLevelWidgets())
        for (adapters::SpreadGrid* grid : window->findChildren<adapters::SpreadGrid*>()) grid->setShadowColor(litur);
}

}  // namespace shell
