/*
 * Decides which rows of the parcel list and of the notice list are hidden, from the current state
 * of the filter dialogs. Both passes read the municipality bounds once, switch repainting off,
 * then show each row again before testing it, so the outcome depends only on the present settings
 * and not on an earlier pass. The parcel list combines class, land use, municipality and state;
 * the notice list combines land use, kind, municipality and office, with a narrower rule for a
 * session flagged gByggingarfulltrui. The remaining functions store filter settings and find the
 * list window by name.
 */
#include "siur.h"

#include "krokar.h"

#include "frmSia.h"
#include "frmSiaEmnr.h"
#include "frmSiaLod.h"
#include "frmSiaSvfn.h"
#include "frmSiaTeg.h"
#include "session.h"
#include "settingsfiles.h"
#include "spreadgrid.h"
#include "usersettings.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbform.h"
#include "wholenumber.h"

#include <optional>

namespace search {
namespace {

constexpr int kMunicipalityColumn = 1;
constexpr int kStateColumn = 3;
constexpr int kUseColumn = 11;
constexpr int kClassColumn = 16;

constexpr int kNoticeMunicipality = 6;
constexpr int kNoticeOffice = 7;
constexpr int kNoticeKind = 9;
constexpr int kNoticeUse = 11;

// Switches a grid's repainting off for a pass and on again however the pass ends.
class RedrawOff {
public:
    explicit RedrawOff(adapters::SpreadGrid& grid) : m_grid(grid) { m_grid.setRedraw(false); }
    ~RedrawOff() { m_grid.setRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;
private:
    adapters::SpreadGrid& m_grid;
};

// A land-use text as a whole number; nullopt when it is no number.
std::optional<int> notkunarnumer(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return vb::CInt(v);
}

// The first four characters of the "from" and "to" municipality entries.
struct Svfnbil {
    QString fra, til;
};
Svfnbil svfnbil() {
    frmSiaSvfn* f = frmSiaSvfn::instance();
    return {vb::Left(f->cmbFsvfn->Text(), 4), vb::Left(f->cmbTsvfn->Text(), 4)};
}
// A bound left empty (a new user has stored none, so neither list has an entry chosen) is open.
bool utanSvfnbils(const Svfnbil& bil, const QString& cell) {
    // Bounds are compared as text on four characters and both ends are included: with "1000" to
    // "1604", a cell starting "1604" stays and one starting "2000" is hidden.
    const QString svfn = vb::Left(cell, 4);
    const bool undir = !bil.fra.trimmed().isEmpty() && bil.fra > svfn;
    const bool yfir = !bil.til.trimmed().isEmpty() && bil.til < svfn;
    return undir || yfir;
}

// The kind codes each notice-type box governs, in box order.
const QStringList& tegundirReits(int i) {
    static const QStringList kinds[5] = {{QStringLiteral("ESK")},
                                         {QStringLiteral("SAL"), QStringLiteral("EYL")},
                                         {QStringLiteral("FOK"), QStringLiteral("BYG")},
                                         {QStringLiteral("MAT")},
                                         {QStringLiteral("BSL")}};
    return kinds[i];
}

}  // namespace

QString lesaSiu(const QString& key, const QString& deflt) {
    // A setting stored as an empty string counts as missing and gives the default.
    const QString value = adapters::GetSetting(kSiurSection, key);
    return value.isEmpty() ? deflt : value;
}

void vistaSiu(const QString& key, const QString& value) { adapters::SaveSetting(kSiurSection, key, value); }

int flaggGildi(const QString& flag, int deflt) {
    bool ok = false;
    // Every non-zero number becomes 1, so "-1" and "7" both give 1, while text such as "True"
    // gives deflt unchanged.
    const int v = flag.trimmed().toInt(&ok);
    if (!ok) return deflt;
    return v == 0 ? 0 : 1;
}

Landeignalisti finnaLandeignalista() {
    Landeignalisti l;
    l.form = adapters::findForm(QStringLiteral("frmVLand"));
    // The window is looked up, not loaded, so callers must be ready for a result whose pointers
    // are all null.
    if (!l.form) return l;
    l.sprLand = l.form->findChild<adapters::SpreadGrid*>(QStringLiteral("sprLand"));
    l.labSvfn = l.form->findChild<adapters::VbLabel*>(QStringLiteral("labSvfn"));
    l.lblFlokkar = l.form->findChild<adapters::VbLabel*>(QStringLiteral("lblFlokkar"));
    l.lblLodir = l.form->findChild<adapters::VbLabel*>(QStringLiteral("lblLodir"));
    // Boxes are keyed by control index, which must match the positions of the governs array in
    // stadaFelur.
    for (adapters::VbCheck* box : l.form->findChildren<adapters::VbCheck*>(QStringLiteral("chkstodur")))
        l.chkstodur.insert(adapters::indexOf(box), box);
    return l;
}

void setjaFyrirsogn(const Landeignalisti& listi, int col, const QString& text) {
    if (!listi.sprLand) return;
    listi.sprLand->SetText(col, 0, text);
    // This switches repainting on unconditionally, so a call in the middle of a RedrawOff pass
    // would end the suppression early.
    listi.sprLand->setRedraw(true);
}

// True when the unchecked box for this class hides it; the box tagged ANN also covers rows with no
// class. virk is set when an unchecked box for another class is passed, and is never cleared here,
// so the caller must start it at false. A match returns at once, leaving later boxes unread.
bool flokkurFelur(const QString& flokkur, bool* virk) {
    for (adapters::VbCheck* box : frmSia::instance()->ChkFlokkur.elements()) {
        const QString tag = box->Tag();
        if (tag.isEmpty() || box->Value() != 0) continue;
        if (tag == flokkur || (tag == u"ANN" && flokkur.isEmpty())) return true;
        if (virk) *virk = true;
    }
    return false;
}

bool lodartegundVirk() {
    frmSiaLod* f = frmSiaLod::instance();
    // With none or all four boxes checked the filter counts as off, so clearing every box hides
    // nothing.
    const int checked = f->ChkIbudir->Value() + f->ChkIdnadur->Value() + f->chksumar->Value() + f->chkjardir->Value();
    return checked > 0 && checked < 4;
}

bool lodartegundFelur(const QString& notkun) {
    if (!lodartegundVirk()) return false;
    const std::optional<int> n = notkunarnumer(notkun);
    if (!n) return false;
    frmSiaLod* f = frmSiaLod::instance();
    // Uses outside 10 to 69 fall to the last box: 15 is tested against ChkIbudir, 45 against
    // ChkIdnadur, 65 against chksumar, and 5 or 80 against chkjardir. Text that is no number was
    // let through above.
    adapters::VbCheck* box = *n >= 10 && *n <= 19 ? f->ChkIbudir
                             : *n >= 20 && *n <= 59 ? f->ChkIdnadur
                             : *n >= 60 && *n <= 69 ? f->chksumar
                                                    : f->chkjardir;
    return box->Value() == 0;
}

bool stadaFelur(const Landeignalisti& listi, int row) {
    adapters::SpreadGrid& grid = *listi.sprLand;
    // The picture and colour are read without naming a cell, so the row and column must be set
    // first; the grid's current cell is left moved.
    grid.setRow(row);
    grid.setCol(kStateColumn);
    const QString mynd = grid.PictureKey();
    const long litur = grid.ForeColor();
    auto colour = [&](int code) { return litur == adapters::QBColor(code); };
    // The conditions may overlap, so a row can belong to several boxes, and one unchecked box
    // among them is enough to hide it.
    const bool governs[7] = {
        mynd == u"sysl",
        mynd == u"Syslfra" || mynd == u"qvrfra",
        colour(5),
        mynd == u"qvr" && colour(2),
        colour(4),
        colour(6),
        colour(7),
    };
    for (int i = 0; i < 7; ++i) {
        adapters::VbCheck* box = listi.chkstodur.value(i);
        if (box && box->Value() == 0 && governs[i]) return true;
    }
    return false;
}

void SynaSiustodu() {
    const Landeignalisti listi = finnaLandeignalista();
    if (!listi.sprLand) return;
    adapters::SpreadGrid& grid = *listi.sprLand;
    // The dialogs load before the pass, so their load requests never run with repainting off.
    frmSia::instance();
    frmSiaLod::instance();
    const Svfnbil bil = svfnbil();
    adapters::VbCheck* fyrsti = listi.chkstodur.value(0);
    // State boxes filter only while the first of them is visible; otherwise their values are
    // ignored.
    const bool stodur = fyrsti && adapters::Visible(fyrsti);
    RedrawOff off(grid);
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        for (int r = 1; r <= grid.MaxRows(); ++r) {
            grid.setRowHidden(r, false);
            bool falin = flokkurFelur(grid.GetText(kClassColumn, r));
            falin = lodartegundFelur(grid.GetText(kUseColumn, r)) || falin;
            falin = utanSvfnbils(bil, grid.GetText(kMunicipalityColumn, r)) || falin;
            if (stodur) falin = stadaFelur(listi, r) || falin;
            if (falin) grid.setRowHidden(r, true);
        }
    });
}

SiurHooks& siurHooks() {
    static SiurHooks hooks;
    return hooks;
}

void SiaTilkynningar() {
    adapters::VbForm* form = adapters::findForm(QStringLiteral("frmTilkynning"));
    if (!form) {
        if (siurHooks().hladaTilkynningum)
            siurHooks().hladaTilkynningum();
        else
            core::ekkiTengt("frmTilkynning");
        // The hook returns nothing, so the window has to be looked up again to learn whether it
        // now exists.
        form = adapters::findForm(QStringLiteral("frmTilkynning"));
        if (!form) return;
    }
    auto* grid = form->findChild<adapters::SpreadGrid*>(QStringLiteral("SprTilkynningar"));
    auto* imSia = form->findChild<adapters::VbImage*>(QStringLiteral("imSia"));
    if (!grid) return;

    const bool fulltrui = core::session().gByggingarfulltrui;
    frmSiaTeg* teg = frmSiaTeg::instance();
    // This overwrites the dialog's own boxes, leaving just the first (ESK) checked for this kind
    // of session.
    if (fulltrui)
        for (int i = 0; i < 5; ++i) teg->Check1(i)->setValue(i == 0 ? 1 : 0);
    frmSiaLod* lod = frmSiaLod::instance();
    const Svfnbil bil = svfnbil();
    frmSiaEmnr* emnr = frmSiaEmnr::instance();
    const int fraEmb = embaettisnumer(emnr->cbfra->Text());
    const int tilEmb = embaettisnumer(emnr->cbtil->Text());

    RedrawOff off(*grid);
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        for (int r = 1; r <= grid->MaxRows(); ++r) {
            const int n = core::wholeNumber32(grid->GetText(kNoticeUse, r));
            grid->setRowHidden(r, false);
            bool falin = false;
            // Land use matters only when at least one of the two boxes is cleared. Use 15 or 65 is
            // hidden if only ChkIdnadur is checked, any other number if only ChkIbudir is; with
            // both cleared nothing is hidden.
            if (!fulltrui && (lod->ChkIbudir->Value() == 0 || lod->ChkIdnadur->Value() == 0)) {
                const bool ibudir = (n >= 10 && n <= 19) || (n >= 60 && n <= 69);
                falin = ibudir ? lod->ChkIdnadur->Value() == 1 : lod->ChkIbudir->Value() == 1;
            }
            const QString kind = grid->GetText(kNoticeKind, r);
            bool afTegund = false;
            for (int i = 0; i < 5 && !afTegund; ++i)
                afTegund = teg->Check1(i)->Value() == 0 && tegundirReits(i).contains(kind);
            if (afTegund || (fulltrui && kind != u"ESK")) falin = true;
            if (!falin && !fulltrui) falin = utanSvfnbils(bil, grid->GetText(kNoticeMunicipality, r));
            if (!falin && !fulltrui) {
                const int m = core::wholeNumber32(grid->GetText(kNoticeOffice, r));
                // Both ends of the office range are included, and a "from" above "to" hides every
                // row that reaches this test.
                falin = fraEmb > m || tilEmb < m;
            }
            if (falin) {
                grid->setRowHidden(r, true);
                // The image is shown as soon as one row is hidden; this pass never hides it again.
                if (imSia) adapters::setVisible(imSia, true);
            }
        }
    });
}

}  // namespace search
