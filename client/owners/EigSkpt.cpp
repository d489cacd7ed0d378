/*
 * Sends owner changes to the server and then brings the owner grid into line with the answer. The
 * grid is its own map: column 15 holds the row type, with F heading a property, A a main unit, U a
 * further unit and E an owner, and the row searches depend on those letters. The current row and
 * the session's gEignarlykill carry state between the calls, and rows are added, rewritten or
 * removed after the server has accepted the request.
 */
#include "EigSkpt.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "frmTengi.h"
#include "korvall.h"
#include "messageservice.h"
#include "recordwindows.h"
#include "requesttext.h"
#include "session.h"
#include "shellhooks.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "clock.h"
#include "vbcolor.h"
#include "vbcompat.h"

#include <cmath>

namespace owners {

using adapters::SpreadGrid;

namespace {

constexpr int kRegisterOwner = 552;
constexpr int kChangeOwner = 553;
constexpr int kDeleteOwners = 551;
constexpr int kParcelShares = 196;
constexpr int kPropertyShares = 197;
constexpr int kOwnerNumberRefused = 268;

constexpr long kDarkBlue = adapters::RGB(0, 0, 128);
constexpr long kDarkRed = adapters::RGB(128, 0, 0);
constexpr long kLightBlue = adapters::RGB(0, 0, 255);
constexpr long kLightRed = adapters::RGB(255, 0, 0);

SpreadGrid& grid() { return *frmTengi::instance()->FastSpread; }

// Column -1 addresses the whole row. It stays selected afterwards, so code that next works on a
// single cell through the current column has to set it again.
void rowColour(SpreadGrid& g, long colour) {
    g.setCol(-1);
    g.setForeColor(colour);
}

void beep() { adapters::messages().beep(); }

QString eigandaTegund(const QString& eigandanr) {
    const QChar c = eigandanr.isEmpty() ? QChar() : eigandanr.at(0);
    // The first digit of the owner number picks the type: 201 reads entry 2. An empty number or a
    // leading non-digit falls back to entry 0.
    return core::session().gEigandaTegundir[static_cast<size_t>(c.isDigit() ? c.digitValue() : 0)];
}

// Works on a copy and appends the user number as the last field, so the positions
// UppfaeraEigandalinu reads stay as the caller laid them out.
core::RequestText beidnitexti(const core::RequestText& eigandafaersla) {
    return core::RequestText(eigandafaersla) << core::number(core::session().gNotandaNr);
}

// The request went through and the server took it.
bool tekid(int svar) { return svar == 0 && core::returnCode(core::session().gSvarhaus) == 0; }

}  // namespace

void SkraEiganda(const core::RequestText& eigandafaersla) {
    SpreadGrid& g = grid();
    const core::RequestText texti = beidnitexti(eigandafaersla);
    const int svar = core::SendaBeidni(kRegisterOwner, texti, 0);
    if (!tekid(svar)) {
        const int kodi = core::returnCode(core::session().gSvarhaus);
        beep();
        core::SetjaStodu(kodi == kOwnerNumberRefused ? QStringLiteral("Aðgerð tókst ekki, athugið eigandanúmer")
                                                     : QStringLiteral("Aðgerð tókst ekki (") + QString::number(kodi) +
                                                           u')');
        return;
    }
    // the new owner goes after the owners the group has, never past the last row; a property's owners
    // follow its unit rows
    g.setCol(15);
    // The type is read before the row moves. With F in row 5, A in 6, U in 7 and owners in 8 and
    // 9, the search starts at 6, passes A and U, then the owners, and inserts at row 10. From a
    // row other than F just the owners are passed, so the caller must stand directly above them.
    const bool eign = g.GetText(15, g.Row()) == u"F";
    g.setRow(g.Row() + 1);
    if (eign)
        while ((g.GetText(15, g.Row()) == u"A" || g.GetText(15, g.Row()) == u"U") && g.Row() < g.MaxRows())
            g.setRow(g.Row() + 1);
    while (g.GetText(15, g.Row()) == u"E" && g.Row() < g.MaxRows()) g.setRow(g.Row() + 1);
    g.InsertRows(g.Row(), 1);
    rowColour(g, kDarkBlue);
    // The inserted row is still the current one, and that is where the record is written.
    UppfaeraEigandalinu(texti.text());
    core::SetjaStodu(QStringLiteral("Eigandi skráður í eigandaskrá"));
}

void BreytaEiganda(const core::RequestText& eigandafaersla) {
    const core::RequestText texti = beidnitexti(eigandafaersla);
    const int svar = core::SendaBeidni(kChangeOwner, texti, 0);
    if (!tekid(svar)) {
        beep();
        core::SetjaStodu(QStringLiteral("Aðgerð tókst ekki(") + core::session().gSvarhaus.Skilakodi + u')');
        return;
    }
    // The row is rewritten from the text that was sent, not read back from the server.
    UppfaeraEigandalinu(texti.text());
    core::SetjaStodu(QStringLiteral("Breytingar skráðar í eigandaskrá"));
}

void UppfaeraEigandalinu(const QString& beidnitexti) {
    SpreadGrid& g = grid();
    const int r = g.Row();
    auto f = [&](int n) { return core::SaekjaSvid(beidnitexti, n); };
    // A ten-digit number 1234567890 is shown as 123456-7890. EydaValdaEigendur counts on the dash
    // at position 7 when it turns the cell back into digits.
    g.SetText(1, r, vb::Left(f(3), 6) + u'-' + vb::Right(f(3), 4));
    g.SetText(2, r, f(4));
    g.SetText(3, r, f(2));
    const QString hlutur = core::SetjaKommu(vb::Left(f(5), 8));
    // A share that does not read as a number is shown as it came, since CDbl would fail on it.
    g.SetText(5, r, vb::IsNumeric(hlutur) ? vb::Format(vb::CDbl(hlutur), QStringLiteral("##0.0000")) : hlutur);
    g.SetText(7, r, f(11));
    // the hand-over date the record carries, which is the day it was sent
    g.SetText(8, r, f(12));
    g.SetText(16, r, eigandaTegund(f(2)));
    // The letter E makes the row an owner to the insert and delete loops; without it they would
    // stop here.
    g.SetText(15, r, QStringLiteral("E"));
    g.setCol(15);
}

int EydaValdaEigendur(bool spyrja) {
    core::Session& s = core::session();
    SpreadGrid& g = grid();
    const int row = g.ActiveRow();
    g.setRow(row);
    g.setCol(15);
    const QString teg = g.GetText(15, row);
    auto spurning = [&] {
        return spyrja ? core::BirtaBodBox(QStringLiteral("Staðfesta brottfellingu eiganda"), 36) : 6;
    };
    int svar = 0;
    QString kennitala, eigandanr;
    if (teg == u"A") {
        g.setForeColor(kLightRed);
        svar = spurning();
        if (spyrja) g.setForeColor(kDarkRed);
        // The key goes into the session as well, where later share look-ups such as the status
        // line read it.
        s.gEignarlykill = vb::Left(g.GetText(14, row), 7);
        g.setRow(FinnaEndaHops(g, row));
        g.setCol(-1);
        // An asterisk in place of both the identity number and the owner number asks for every
        // owner of the unit, padded to the widths of 10 and 3.
        kennitala = QStringLiteral("*         ");
        eigandanr = QStringLiteral("*  ");
        // Deleting starts below the group's last unit row: with A in row 5 and U in 6 and 7, the
        // current row becomes 8.
        g.setRow(g.Row() + 1);
    } else if (teg == u"E") {
        const QString kt = vb::Trim(g.GetText(1, row));
        // Positions 1 to 6 and 8 to 11 are joined, which drops the dash shown in the cell.
        kennitala = vb::Left(kt, 6) + vb::Mid(kt, 8, 4);
        eigandanr = g.GetText(3, row);
        rowColour(g, kLightBlue);
        svar = spurning();
        rowColour(g, kDarkBlue);
        // the group's main unit above, within this property; an owner without one keeps its own key
        int r = row;
        while (r >= 1 && g.GetText(15, r) != u"A" && g.GetText(15, r) != u"F") --r;
        s.gEignarlykill = r >= 1 && g.GetText(15, r) == u"A" ? vb::Left(g.GetText(16, r), 7)
                                                             : vb::Trim(g.GetText(14, row));
        g.setRow(row);
    } else {
        core::SetjaStodu(QStringLiteral("Velja aðaleign eða eiganda"));
    }
    if (svar != 6) {
        core::SetjaStodu(QStringLiteral("Engum eigendum eytt!"));
        return svar;
    }
    const int n = EydaEiganda(s.gEignarlykill, kennitala, eigandanr);
    if (n <= 0) {
        beep();
        return svar;
    }
    core::SetjaStodu(QStringLiteral("Samtals ") + vb::Format(n, QStringLiteral("##")) + QStringLiteral(" eiganda(um) eytt"));
    // only the owner rows in front of the cursor go, however many the server counted
    for (int i = 0; i < n && g.Row() < g.MaxRows() && g.GetText(15, g.Row()) == u"E"; ++i) {
        // The rows below move up, so the same row number meets the next owner and the row is not
        // advanced. The row count shrinks along with it, leaving no blank row at the bottom.
        g.DeleteRows(g.Row(), 1);
        g.setMaxRows(g.MaxRows() - 1);
    }
    return svar;
}

int EydaEiganda(const QString& lykill, const QString& kennitala, const QString& eigandanr) {
    core::Session& s = core::session();
    const core::RequestText texti = core::RequestText::bare({core::raw(vb::Trim(lykill)), core::raw(kennitala.leftJustified(10)),
                                                             core::raw(eigandanr.leftJustified(3)), core::number(s.gNotandaNr)});
    const int svar = structures::sendaBeint(kDeleteOwners, texti, true, 64);
    // Both kinds of failure return 0, which the caller takes as nothing deleted; a transport
    // failure adds no beep or status text here.
    if (svar == structures::kTransportFailed) return 0;
    if (svar != 0) {
        beep();
        core::SetjaStodu(QStringLiteral("Aðgerð tókst ekki. (") + QString::number(svar) + u')');
        return 0;
    }
    return core::fieldValue(s.gSvarhaus.Fjoldi);
}

// With the start in row 5, U in 6 and 7 and an owner in 8 the result is 7; when no U row follows,
// the start row itself comes back.
int FinnaEndaHops(SpreadGrid& g, int rod) {
    int r = rod;
    while (r + 1 <= g.MaxRows() && g.GetText(15, r + 1) == u"U") ++r;
    return r;
}

QString SaekjaProsentur(const QString& lykill, bool annad) {
    core::Session& s = core::session();
    QString result = QStringLiteral("0,0000");
    // The trimmed length chooses the request, but the key is sent untrimmed.
    const int nr = vb::Trim(lykill).size() == 7 ? kParcelShares : kPropertyShares;
    core::IdleTimerPause pause;
    const int svar = structures::sendaBeint(nr, core::RequestText::bare({core::raw(lykill)}), false, 64, 1);
    if (svar != structures::kTransportFailed && svar != 0) {
        beep();
        core::SetjaStodu(QStringLiteral("Tókst ekki að sækja prósentur "));
    }
    QString rec;
    // Without a readable record the answer is the preset 0,0000, so callers still have text to
    // convert or show.
    if (core::lesaFR(s.gTengi, rec, 256) != 0) return result;
    vb::Steps steps(vb::report);
    steps.run([&] {
        for (int i = 1; i <= 3; ++i) {
            // One figure above 100 is enough for the warning, and the break keeps it from
            // appearing more than once. A field that is not a number ends this step alone; the
            // share is still returned.
            if (vb::CDbl(core::SaekjaSvid(rec, i)) > 100) {
                beep();
                beep();
                core::BirtaBodBox(QStringLiteral("Umráðendahlutur ") + core::SaekjaSvid(rec, 3) + u'%', 0);
                break;
            }
        }
    });
    return core::SaekjaSvid(rec, annad ? 2 : 3);
}

void LjukaEigandaskiptum() {
    SpreadGrid& g = grid();
    switch (core::session().gEigandahamur) {
    case 2: {
        g.setCol(15);
        const QString teg = g.GetText(15, g.Row());
        // In mode 2 the row to recolour is the A or F row. If the current row is neither, the one
        // directly above is taken.
        if (teg != u"A" && teg != u"F") g.setRow(g.Row() - 1);
        rowColour(g, kDarkRed);
        break;
    }
    case 4:
        rowColour(g, kDarkBlue);
        break;
    default:
        break;
    }
}

}  // namespace owners
