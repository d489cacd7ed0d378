/*
 * Sends the requests for coordinate points, location codes and district and municipality numbers,
 * and shows a message when one fails. SkraHnit reads one row of the editor's grid and stores it,
 * while SaekjaHnit fills the same grid from the registry. Both leave a point in the shared
 * hnitState(). The deletions tell the caller how they went through a bool, the number lookups
 * through "0", and the location code calls only through the message.
 */
#include "oracle.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "frmStofn2.h"
#include "fpedit.h"
#include "registernumbers.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcompat.h"
#include "vberror.h"

#include <algorithm>

namespace parcels {
namespace {

constexpr int kEydaHnitum = 416;
constexpr int kEydaHnitasetningu = 859;
constexpr int kSaekjaHverfisnumer = 851;
constexpr int kSaekjaSveitarfelagsnumer = 853;
constexpr int kSkraStadgreini = 836;
constexpr int kEydaStadgreini = 837;
constexpr int kSkraHnitLandeignar = 413;
constexpr int kSaekjaHnitStadfangs = 414;

constexpr int kEkkiGogn = 1403;
constexpr int kEkkiSamband = 3114;
constexpr int kStyleExclamation = 48;

// SkraHnit and SaekjaHnit both go by these numbers, so they must change together with the grid's
// layout. Column 5 is neither read nor filled here.
constexpr int kColStadnr = 1, kColX = 2, kColY = 3, kColTegund = 4, kColAth = 6;

// A point's coordinate as the registry gives it, every decimal kept.
void setCoordinate(adapters::SpreadGrid& g, int col, int row, const QString& value) {
    const qsizetype dot = value.indexOf(u'.');
    const int decimals = dot < 0 ? 0 : int(value.size() - dot - 1);
    g.setRow(row);
    g.setCol(col);
    // The cell gets as many decimals as the text has, held between kCoordinateDecimals and 15,
    // before the value goes in. "407123.45678" gets 5, while "407123.4" and "407123" both get 3.
    g.setTypeFloatDecimalPlaces(std::clamp(decimals, kCoordinateDecimals, 15));
    core::showRegisterNumber(g, col, row, value);
}

const QString kEkkiEytt = QStringLiteral("Villa gat ekki eytt hnitasetningu ");

// Shared by the two number lookups: the first field of the first record is the answer. The "0" of
// a failed request comes back after the message is shown, so a caller need not show one of its
// own.
QString fyrstaSvid(int beidni, const QString& lykill, const QString& villa) {
    if (core::SendaBeidni(beidni, core::RequestText{core::raw(lykill)}, 1) != 0) {
        core::BirtaBodBox(villa, 0);
        return QStringLiteral("0");
    }
    QString r;
    core::getRec(r, 256);
    return core::SaekjaSvid(r, 1);
}

}  // namespace

HnitState& hnitState() {
    static HnitState s;
    return s;
}

bool EydaHnitumLandeignar(const QString& landnr) {
    // On the development server nothing is sent, and the false tells the caller that the points
    // are still there.
    if (core::session().gThrounarvel) {
        core::BirtaBodBox(kEkkiEytt, 0);
        return false;
    }
    if (core::SendaBeidni(kEydaHnitum, core::RequestText{core::raw(landnr)}, 1) == 0) return true;
    core::BirtaBodBox(kEkkiEytt.trimmed(), 0);
    return false;
}

bool EydaHniti(const QString& stadnr) {
    if (core::session().gThrounarvel) {
        core::BirtaBodBox(kEkkiEytt, 0);
        return false;
    }
    if (core::SendaBeidni(kEydaHnitasetningu, core::RequestText{core::raw(stadnr)}, 1) == 0) return true;
    core::BirtaBodBox(kEkkiEytt, 0);
    return false;
}

QString FaHverfisnumer(const QString& lykill) {
    return fyrstaSvid(kSaekjaHverfisnumer, lykill, QStringLiteral("Villa fékk ekki hverfisnúmer"));
}

QString FaSveitarfelagsnumer(const QString& lykill) {
    return fyrstaSvid(kSaekjaSveitarfelagsnumer, lykill, QStringLiteral("Villa fékk ekki sveitarfélagsnúmer"));
}

void SkraStadgreini(const core::RequestText& texti) {
    if (core::SendaBeidni(kSkraStadgreini, texti, core::session().gBeidniFlagg) != 0)
        core::BirtaBodBox(QStringLiteral("Ekki tókst að skrá/uppfæra staðgreini"), 0);
}

void EydaStadgreini(const QString& landnr) {
    if (core::SendaBeidni(kEydaStadgreini, core::RequestText::bare({core::raw(landnr)}), core::session().gBeidniFlagg) != 0)
        core::BirtaBodBox(QStringLiteral("Ekki tókst að eyða staðgreini"), 0);
}

void SkraHnit(frmStofn2& form, int row) {
    // An editor without an address number has nothing to tie a point to, so the call ends without
    // a message.
    if (form.txtIHeinum->Value() == 0) return;
    vb::Steps steps(vb::report);
    adapters::SpreadGrid& g = *form.sprHnit;
    QString stadnr, x, y, ath;
    int tegund = 0;
    steps.run([&] {
        stadnr = vb::Trim(g.GetText(kColStadnr, row));
        g.setRow(row);
        g.setCol(kColX);
        x = vb::Trim(g.Value());
        g.setCol(kColY);
        y = vb::Trim(g.Value());
        g.setCol(kColTegund);
        // With no type chosen the list gives a negative index, which is sent as 0.
        tegund = std::max(0, g.TypeComboBoxCurSel());
        ath = g.GetText(kColAth, row);
    });
    if (x.isEmpty() || y.isEmpty()) {
        core::BirtaBodBox(QStringLiteral("Ekki búið að skrá hnit"), kStyleExclamation);
        return;
    }
    // The shared point is set before the request, so it follows the row on the development server
    // too, where nothing is sent.
    hnitState().gHnitX = x;
    hnitState().gHnitY = y;
    // An empty number marks a new point and is sent as "0". The test at the end sees the same 0
    // and reloads the grid, which brings in the number the registry gave; a stored point such as
    // "17" skips the reload.
    if (stadnr.isEmpty()) stadnr = QStringLiteral("0");
    core::Session& s = core::session();
    if (!s.gThrounarvel) {
        // the point's number and its coordinates are number cells, the remark typed
        const core::RequestText texti = core::RequestText{core::raw(stadnr), core::raw(form.txtIHeinum->Text()), core::raw(x),
                                                          core::raw(y), core::number(tegund), core::typed(ath),
                                                          core::number(s.gNotandaNr)}
                                            .empty();
        if (core::SendaBeidni(kSkraHnitLandeignar, texti, 1) != 0) {
            core::BirtaBodBox(s.gSvarhaus.Skilakodi, 0);
            return;
        }
    }
    if (vb::Val(stadnr) == 0) SaekjaHnit();
}

void SaekjaHnit() {
    frmStofn2* form = frmStofn2::instance();
    adapters::SpreadGrid& g = *form->sprHnit;
    vb::Steps steps(vb::report);
    core::HreinsaToflu(&g);
    core::Session& s = core::session();
    const int rc = core::SendaBeidni(kSaekjaHnitStadfangs, core::RequestText{core::raw(form->txtIHeinum->Text())}, 1);
    if (rc != 0) {
        const int kodi = core::returnCode(s.gSvarhaus);
        // No data is an ordinary answer for an address without points: the grid stays cleared and
        // no message comes.
        if (kodi == kEkkiGogn) return;
        if (kodi == kEkkiSamband)
            core::BirtaBodBox(QStringLiteral("Villa ") + s.gSvarhaus.Skilakodi +
                                  QStringLiteral(" næ ekki sambandi við oracle grunn "), 0);
        else
            core::BirtaBodBox(QStringLiteral("Villa ") + QString::number(kodi) + QStringLiteral(" við að sækja staðfang "), 0);
        return;
    }
    QString r;
    int lesid = core::getRec(r, 256);
    // The grid always has one row ready for the record in hand, and it grows only after another
    // record has been read. Three records therefore end with three rows and no blank one below.
    g.setMaxRows(1);
    bool fyrsta = true;
    while (lesid == 0) {
        const int row = g.MaxRows();
        steps.run([&] {
            g.SetText(kColStadnr, row, core::SaekjaSvid(r, 1));
            // the register's numbers carry "." as their decimal mark
            setCoordinate(g, kColX, row, vb::Trim(core::SaekjaSvid(r, 2)));
            setCoordinate(g, kColY, row, vb::Trim(core::SaekjaSvid(r, 3)));
            qint16 col = kColTegund;
            qint32 rr = row;
            core::VeljaNumerIReit(&g, col, rr, qint16(vb::Val(core::SaekjaSvid(r, 4))));
            g.SetText(kColAth, row, core::SaekjaSvid(r, 5));
        });
        // Only the first record sets the shared point, in the registry's own text. When no record
        // comes, the earlier point stays.
        if (fyrsta) {
            hnitState().gHnitX = core::SaekjaSvid(r, 2);
            hnitState().gHnitY = core::SaekjaSvid(r, 3);
            fyrsta = false;
        }
        lesid = core::getRec(r, 256);
        if (lesid == 0) g.setMaxRows(row + 1);
    }
}

}  // namespace parcels
