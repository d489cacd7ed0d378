/*
 * Fills the unit grid and the property and owner grid of the parcel overview from server replies,
 * and runs two commands on the selected units. Each fill clears its grid, sends one request and
 * turns the records into rows one by one; vb::Steps wraps statements that may fail on bad data, so
 * that one bad value does not end the fill. Leit_Faste tags its rows with a kind letter in column
 * 15, which the colouring pass reads back afterwards. After a change both commands have the unit
 * grid fetched again.
 */
#include "yfirlit.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "frmTengi.h"
#include "krokar.h"
#include "messageservice.h"
#include "propertyhooks.h"
#include "requesttext.h"
#include "session.h"
#include "settingsfiles.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "uppflettingar.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "velja.h"
#include "vinnsla.h"

namespace owners {

using adapters::SpreadGrid;

namespace {

constexpr int kUnitOverview = 328;
constexpr int kPropertiesAndOwners = 539;
constexpr int kSetAddress = 889;
constexpr int kOwnerRecordLength = 420;

constexpr long kDarkBlue = adapters::RGB(0, 0, 128);
constexpr long kDarkRed = adapters::RGB(128, 0, 0);

// A number of a reply field, which the server may write with either decimal sign; run-time error 13
// when it is none.
double tala(const QString& t) { return vb::CDbl(core::SetjaKommu(t)); }
// Asked before tala where a field may be empty or plain text, since tala raises an error on those.
bool erTala(const QString& t) { return vb::IsNumeric(core::SetjaKommu(t)); }

// SetText is given its position, but the font goes to the grid's current cell, so row and column
// are set before the bold.
void boldCell(SpreadGrid& g, int col, int row, const QString& text, bool bold) {
    g.SetText(col, row, text);
    if (!bold) return;
    g.setCol(col);
    g.setRow(row);
    g.setFontBold(true);
}

// Owner-kind letter of an owner number: the entry at its first digit, a non-digit counting as 0.
QString eigandaTegund(const QString& eigandanr) {
    // An empty number gives a null QChar, which is no digit, so it takes entry 0 as a letter does;
    // "3120" takes entry 3.
    const QChar c = eigandanr.isEmpty() ? QChar() : eigandanr.at(0);
    const int i = c.isDigit() ? c.digitValue() : 0;
    return core::session().gEigandaTegundir[static_cast<size_t>(i)];
}

struct Totals {
    long mat = 0;       // assessments of the units, rounded after each addition
    long bruni = 0;     // fire-insurance values, the same
    double hektarar = 0;
    int eignir = 0;
};

// The numeric statements of a row run each as a step of the fill: a value that is not a number shows
// the error box, and the fill goes on with the next statement.
void propertyRow(SpreadGrid& g, int r, const QString& rec, vb::Steps& steps) {
    auto f = [&](int n) { return core::SaekjaSvid(rec, n); };
    boldCell(g, 1, r, QStringLiteral("F") + f(2), true);
    boldCell(g, 2, r, f(11), true);
    boldCell(g, 3, r, f(3), true);
    // Column 4 is not written in a session with gByggingarfulltrui set.
    if (!core::session().gByggingarfulltrui) boldCell(g, 4, r, f(9) + u' ' + f(4), true);
    // Later steps read these cells back: columns 15 and 17 choose the row's colours, and column 16
    // of row 1 gives Leit_Faste the key for labHeiti.
    g.SetText(15, r, QStringLiteral("F"));
    g.SetText(16, r, f(2));
    g.SetText(17, r, f(5));
    g.SetText(18, r, f(10));
    steps.run([&] {
        const double staerd = tala(f(6));
        // A size of zero or less leaves both the size and its unit unwritten.
        if (staerd > 0) {
            boldCell(g, 5, r, vb::Format(staerd, QStringLiteral("##,###.0")), true);
            boldCell(g, 6, r, QStringLiteral("m²"), true);
        }
    });
    steps.run([&] { boldCell(g, 7, r, vb::Format(tala(f(8)), QStringLiteral("##,###,###")), true); });
    steps.run([&] { boldCell(g, 8, r, vb::Format(tala(f(7)), QStringLiteral("##,###,###")), true); });
}

void nRow(SpreadGrid& g, int r, const QString& rec, vb::Steps& steps) {
    auto f = [&](int n) { return core::SaekjaSvid(rec, n); };
    g.SetText(1, r, QStringLiteral("N") + f(2));
    g.setCol(1);
    g.setRow(r);
    g.setTypeHAlign(1);
    g.SetText(2, r, f(5));
    g.SetText(4, r, f(7));
    g.SetText(15, r, QStringLiteral("N"));
    g.SetText(16, r, f(4));
    steps.run([&] { boldCell(g, 5, r, vb::Format(tala(f(3)), QStringLiteral("##,###.0")), true); });
}

void unitRow(SpreadGrid& g, int r, const QString& rec, Totals& t, vb::Steps& steps) {
    core::Session& s = core::session();
    auto f = [&](int n) { return core::SaekjaSvid(rec, n); };
    const bool adal = f(24) == u"1";
    // A unit with 1 in field 24 also sets the session's parcel key; if a reply holds several such
    // units, the last one stays.
    if (adal) s.gLandeignarlykill = f(3);
    // Fields 18 and 19 both go into t.mat, each as its own step, so that a bad number in one still
    // lets the other count.
    steps.run([&] { t.mat = vb::CLng(t.mat + tala(f(18))); });
    steps.run([&] { t.mat = vb::CLng(t.mat + tala(f(19))); });
    steps.run([&] { t.bruni = vb::CLng(t.bruni + tala(f(17))); });
    g.SetText(15, r, adal ? QStringLiteral("A") : QStringLiteral("U"));
    g.SetText(2, r, f(25));
    g.SetText(3, r, f(4) + u'-' + vb::Right(core::SaekjaSvidOhreinsad(rec, 7), 4));
    g.SetText(4, r, f(8));
    g.SetText(14, r, f(2));
    g.SetText(16, r, f(21));
    g.SetText(17, r, f(22));
    // Tested before converting, so an empty or non-numeric size is skipped without an error box.
    if (erTala(f(11)) && tala(f(11)) > 0) {
        g.SetText(5, r, vb::Format(tala(f(11)), QStringLiteral("##,###.0")));
        g.SetText(6, r, f(12) == u"m2" ? QStringLiteral("m²") : f(12));
        // Only sizes given in ha enter the hectare total: 2.5 ha adds 2.5, while 800 m2 adds
        // nothing.
        if (f(12) == u"ha") t.hektarar += tala(f(11));
    }
    steps.run([&] { g.SetText(8, r, vb::Format(tala(f(17)), QStringLiteral("##,###,###"))); });
}

void ownerRow(SpreadGrid& g, int r, const QString& rec) {
    auto f = [&](int n) { return core::SaekjaSvid(rec, n); };
    // Shown in two parts: 0123456789 becomes 012345-6789.
    const QString kt = f(3);
    g.SetText(1, r, vb::Left(kt, 6) + u'-' + vb::Right(kt, 4));
    g.SetText(2, r, f(4));
    g.SetText(3, r, f(2));
    g.SetText(5, r, f(5));
    g.SetText(7, r, f(9));
    g.SetText(8, r, f(11));
    g.SetText(9, r, f(7));
    g.SetText(10, r, f(8));
    g.SetText(11, r, f(10));
    g.SetText(12, r, f(6));
    g.SetText(13, r, f(12));
    g.SetText(14, r, f(13));
    g.SetText(15, r, QStringLiteral("E"));
    g.SetText(16, r, eigandaTegund(f(2)));
}

// Works from the finished row, so it must run after the row functions. An owner gets dark blue
// text, a property or unit dark red, and another kind such as N stays black. The yellow background
// is kept for a property whose column 17 is 2.
void rowColour(SpreadGrid& g, int r) {
    const QString teg = g.GetText(15, r);
    long back = adapters::vbcolor::White;
    long fore = adapters::vbcolor::Black;
    if (teg == u"E") {
        fore = kDarkBlue;
    } else if (teg == u"F" || teg == u"A" || teg == u"U") {
        fore = kDarkRed;
        if (teg == u"F" && g.GetText(17, r) == u"2") back = adapters::vbcolor::Yellow;
    }
    g.setRow(r);
    // Column -1 addresses the whole row.
    g.setCol(-1);
    g.setBackColor(back);
    g.setForeColor(fore);
}

}  // namespace

void fasteYfirlit(const QString& landnr) {
    SpreadGrid& g = *frmTengi::instance()->sprFaste;
    vb::Steps steps(vb::passOver);
    const QString lykill = vb::Trim(landnr);
    // The clearing comes before the request, so a failed one leaves the grid without the units of
    // an earlier parcel.
    core::HreinsaToflu(&g);
    const int svar = core::SendaBeidni(kUnitOverview, core::RequestText::bare({core::raw(lykill)}), core::session().gBeidniFlagg);
    core::SkrifaLogg(QStringLiteral("Byrja fasteYfirlit"));
    if (svar == 0) {
        QString rec;
        int lest = core::getRec(rec, 350);
        core::SkrifaLogg(QStringLiteral("getRec:(") + rec + u')');
        g.setRedraw(false);
        int row = 1;
        // A record starting with & ends the list just as a non-zero getRec does, and must not
        // become a row.
        while (lest == 0 && !rec.startsWith(u'&')) {
            auto f = [&](int n) { return core::SaekjaSvid(rec, n); };
            steps.run([&] { g.SetText(1, row, f(1)); });
            // Puts a blank after the second character: 0101 becomes 01 01.
            g.SetText(2, row, vb::Left(f(2), 2) + u' ' + vb::Mid(f(2), 3));
            g.SetText(3, row, f(3) + u' ' + f(4));
            g.SetText(4, row, f(5));
            g.SetText(5, row, f(6) + f(7));
            g.SetText(6, row, f(8));
            g.SetText(7, row, f(9));
            // Pairs of grid column and reply field: {11, 26} puts field 26 into column 11.
            // setValue works on the current cell, so row and column are set for each pair, and
            // each value is its own step.
            const int values[][2] = {{8, 16}, {9, 10}, {10, 11}, {11, 26}, {12, 13}, {13, 14}};
            for (const auto& v : values) {
                g.setRow(row);
                g.setCol(v[0]);
                steps.run([&] { g.setValue(f(v[1])); });
            }
            g.SetText(14, row, f(18));
            g.SetText(15, row, f(19));
            steps.run([&] { core::VeljaKodaIReit(&g, row, 16, f(20)); });
            steps.run([&] { core::VeljaKodaIReit(&g, row, 17, f(21)); });
            steps.run([&] { core::VeljaKodaIReit(&g, row, 18, f(22)); });
            // An empty code is turned into one blank, so that the cell's list is searched for a
            // blank and not for an empty text.
            steps.run([&] { core::VeljaKodaIReit(&g, row, 19, f(23).isEmpty() ? QStringLiteral(" ") : f(23)); });
            g.SetText(20, row, f(24));
            g.SetText(21, row, f(25));
            steps.run([&] { g.SetText(g.MaxCols(), row, f(17)); });
            if (g.MaxRows() < row + 1) g.setMaxRows(row + 10);
            ++row;
            lest = core::getRec(rec, 220);
            if (lest < 0) break;
        }
        core::SkrifaLogg(QStringLiteral("búið"));
        // row is one past the last unit here, so one empty row stays at the end.
        g.setMaxRows(row);
        g.setRedraw(true);
    }
    // Stands outside the if, so the hourglass goes away after a failed request too.
    core::FelaStundaglas();
}

// Walks the reply of request 539 and hands each record, by its kind in field 1, to the function
// that writes that row; a kind other than F0, N or F is taken as an owner. The functions run
// numeric statements as steps of their own inside the step here, so a bad number costs only its
// own statement.
void Leit_Faste(const QString& lykill, frmTengi& form) {
    core::Session& s = core::session();
    SpreadGrid& g = *form.FastSpread;
    vb::Steps steps(vb::report);
    Totals t;
    int rows = 0;
    core::HreinsaToflu(&g);
    // Called on each way out: it stores the row count in gEigandaRod and turns drawing on, which
    // the fill has turned off.
    auto finish = [&] {
        g.setCol(1);
        s.gEigandaRod = rows;
        g.setRedraw(true);
    };
    if (core::SendaBeidni(kPropertiesAndOwners, core::RequestText::bare({core::raw(lykill)}), s.gBeidniFlagg) != 0) {
        adapters::messages().beep();
        core::SetjaStodu(QStringLiteral("Færsla fannst ekki"));
        finish();
        return;
    }
    g.setRedraw(false);
    // Row and column -1 address the whole grid. Bold is taken off here because the row functions
    // only switch it on.
    g.setRow(-1);
    g.setCol(-1);
    g.setFontBold(false);
    g.setMaxRows(1000);
    QString rec;
    int lest = core::getRec(rec, kOwnerRecordLength);
    // A first record of &&&& holds no data, so the fill ends with a row count of 0.
    if (core::SaekjaSvid(rec, 1) == u"&&&&") {
        finish();
        return;
    }
    while (lest == 0) {
        const QString teg = core::SaekjaSvid(rec, 1);
        ++rows;
        // a parcel with more rows than the grid was prepared for grows it
        if (rows >= g.MaxRows()) g.setMaxRows(rows + 1000);
        if (teg == u"F0") {
            ++t.eignir;
            steps.run([&] { propertyRow(g, rows, rec, steps); });
            // The first property of the reply supplies labHeinum; later ones leave it as it is.
            if (t.eignir == 1) form.labHeinum->setCaption(core::SaekjaSvid(rec, 5));
        } else if (teg == u"N") {
            steps.run([&] { nRow(g, rows, rec, steps); });
        } else if (teg == u"F") {
            steps.run([&] { unitRow(g, rows, rec, t, steps); });
        } else {
            core::SkrifaLogg(QStringLiteral("Leit_Faste eigendalína") + rec);
            steps.run([&] { ownerRow(g, rows, rec); });
        }
        core::SkrifaLogg(QStringLiteral("Leit_faste sækja næsta buf "));
        lest = core::getRec(rec, kOwnerRecordLength);
    }
    core::SkrifaLogg(QStringLiteral("Leit_faste loop búin"));
    g.setMaxRows(rows + 1);
    steps.run([&] { form.labHeiti->setCaption(core::SaekjaLysingu(g.GetText(16, 1))); });
    core::SkrifaLogg(QStringLiteral("Leit_faste setja liti"));
    // Colouring waits for the finished rows, as rowColour reads cells that the row functions
    // wrote.
    for (int r = 1; r <= rows; ++r) rowColour(g, r);
    // With a blank key the four captions of the totals keep what they showed.
    if (!vb::Trim(lykill).isEmpty()) {
        form.fSumTxt1->setCaption(vb::Format(t.mat, QStringLiteral("###,##0")));
        form.fSumTxt2->setCaption(vb::Format(t.hektarar, QStringLiteral(" ##,###.0")));
        form.FjFastTxt->setCaption(vb::Format(t.eignir, QStringLiteral("#,##0")));
        form.labSBruni->setCaption(vb::Format(t.bruni, QStringLiteral("#,###,##0")));
    }
    finish();
}

void mnubreytastadfangi_Click() {
    core::PickerState& p = core::pickers();
    core::Session& s = core::session();
    p.gMarkreitur = {};
    core::callHook(core::propertyHooks().FyllaHeitiLandeignar, "FyllaHeitiLandeignar", s.gLandnr);
    // A code below 1 counts as no choice. A real choice is copied and then cleared from the shared
    // picker state, so that a later command does not meet it there.
    if (p.gValinnKodi < 1) return;
    const QString heinum = QString::number(p.gValinnKodi);
    const QString heiti = p.gValinnTexti;
    p.gValinnKodi = 0;
    p.gValinnTexti.clear();

    SpreadGrid& g = *frmTengi::instance()->sprFaste;
    QString lyklar, listi;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (!g.IsCellSelected(1, r)) continue;
        // Each key is closed by #, so units 101 and 102 give 101#102#. listi collects the same
        // units in readable form for the question.
        lyklar += g.GetText(1, r) + u'#';
        listi += g.GetText(1, r) + QStringLiteral("  ") + g.GetText(2, r) + QStringLiteral("  ") + g.GetText(4, r) +
                 QChar(13);
    }
    const QString spurning = QStringLiteral("Setja staðfang ") + heiti + QStringLiteral(" á eftirfarandi matseiningar:") +
                             QChar(13) + listi;
    // Style 4 asks yes or no, and 6 is the answer yes; with another answer nothing is sent.
    if (core::BirtaBodBox(spurning, 4, QStringLiteral("Setja staðfang ")) != 6) return;
    // The keys go ahead through skrifalangan, and request 889 then carries only the address
    // number. If the keys are not accepted, 889 must not run.
    if (!core::skrifalangan(core::RequestText::bare({core::raw(lyklar)}))) return;
    if (core::SendaBeidni(kSetAddress, core::RequestText{core::raw(heinum)}, 0) != 0) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að breyta staðfangi "), 0);
        return;
    }
    fasteYfirlit(s.gLandnr);
}

void mnuEydamatseiningum_Click() {
    frmTengi* f = frmTengi::ifLoaded();
    if (!f) return;   // the command belongs to the overview's unit grid
    const SpreadGrid& g = *f->sprFaste;
    core::EydaFastUppsetning u;
    u.hamur = core::EydaFastUppsetning::Hamur::EydaMorgum;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (g.IsCellSelected(1, r)) u.linur.append({g.GetText(1, r), g.GetText(2, r), g.GetText(4, r)});
    // The parcel key reaches the dialog's side through the session; the argument u holds only the
    // mode and the selected units.
    core::session().gLandeignarlykill = f->landnr();
    core::callHook(core::propertyHooks().frmEydaFast, "frmEydaFast", u);
    // through the links tab back to the units, so that the unit grid is fetched again
    f->tabLod->setTab(0);
    f->tabLod->setTab(1);
}

}  // namespace owners
