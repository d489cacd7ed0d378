/*
 * Loads the link records of one parcel into frmTengi and the units behind the first record into a
 * second grid. FyllaTengifaerslur takes the header record off the reply first, because pasteRows
 * then pastes whatever records are left in that same reply. The request for the units goes out
 * only after the first reply has been read to its end. A failed first request still ends with the
 * window shown, under a status text.
 */
#include "tengifaerslur.h"

#include "beidni.h"
#include "formroutines.h"
#include "frmTengi.h"
#include "innskra.h"
#include "requesttext.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbtab.h"

namespace owners {

namespace {

constexpr int kLinkRecords = 516;
constexpr int kLinkedUnits = 519;
constexpr int kRecordLength = 80;

// Pastes the TAB-separated records of the current reply into the grid's rows from 1 and leaves one
// empty row under them; the row count grows ten at a time.
void pasteRows(adapters::SpreadGrid& g) {
    g.setRedraw(false);
    int n = 1;
    QString record;
    while (core::getRec(record, kRecordLength) == 0) {
        // The block from column 1 to the last column of row n takes the record in one paste, its
        // TABs parting the cells.
        g.setRow(n);
        g.setCol(1);
        g.setRow2(n);
        g.setCol2(g.MaxCols());
        g.setBlockMode(true);
        g.setClipValue(record);
        g.setBlockMode(false);
        ++n;
        // Keeps a row ready below the one just filled: with 10 rows, n reaching 10 raises the
        // count to 20.
        if (g.MaxRows() <= n) g.setMaxRows(n + 10);
    }
    // n stands one past the last record, so three records give four rows and an empty reply gives
    // one.
    g.setMaxRows(n);
    g.setRedraw(true);
}

}  // namespace

void FyllaTengifaerslur(const QString& heiti, const QString& landnr, const QString& birtLandnr) {
    core::Session& s = core::session();
    frmTengi* f = frmTengi::instance();
    vb::Steps steps(vb::report);
    if (core::SendaBeidni(kLinkRecords, core::RequestText{core::raw(landnr)}, s.gBeidniFlagg) != 0) {
        core::SetjaStodu(QStringLiteral("Fann ekki lóð"));
        f->labLandnr->setCaption(landnr);
    } else {
        adapters::SpreadGrid& g = *f->sprStengi;
        QString first;
        core::getRec(first, kRecordLength);
        steps.run([&] {
            g.setRedraw(false);
            core::HreinsaToflu(&g);
        });
        f->labHeiti->setCaption(core::SaekjaSvid(first, 1));
        f->labLandnr->setCaption(birtLandnr);
        f->labLandnr->setTag(landnr);
        f->labHeinum->setCaption(core::SaekjaSvid(first, 2));
        f->labsveit->setCaption(core::SaekjaSvid(first, 3));
        f->prLandnr = birtLandnr;
        f->prHeinum = core::SaekjaSvid(first, 2);
        f->prHeiti = heiti;
        if (vb::Val(core::SaekjaSvid(first, 4)) != 0) {
            // no links: what else the reply holds is not for the grid, which keeps one empty row
            core::SetjaStodu(QStringLiteral("Fann engin tengi"));
            core::drainReply(kRecordLength);
            g.setMaxRows(1);
            g.setRedraw(true);
        } else {
            steps.run([&] { pasteRows(g); });
            // Row 1 supplies the keys of the second request: its last column and the first two
            // characters of column 1. A blank last column sends nothing.
            const QString numer = g.GetText(g.MaxCols(), 1);
            if (!vb::Trim(numer).isEmpty())
                steps.run([&] { FyllaTengdarEiningar(numer, landnr, vb::Left(g.GetText(1, 1), 2)); });
        }
        core::LaesaToflu(&g, true);
        f->tabLod->setTab(0);
    }
    s.gRettarSvar = core::AthugaRettindi(s.gNotandaNr, QStringLiteral("STADFESTA_MANNVIRKI"), 114, landnr);
    adapters::setVisible(f->butStadfesting, s.gRettarSvar != 0);
    f->setCaption(QStringLiteral("Yfirlit - tengifærslur,") + f->labHeiti->Caption());
    if (s.gBreytingarhamur == 0) core::LaesaFormi(f);
    f->Show();
    core::MidjaForm(f);
}

void FyllaTengdarEiningar(const QString& matseining, const QString& landnr, const QString& mhl) {
    adapters::SpreadGrid& g = *frmTengi::instance()->sprBrein;
    // Cleared before the request, so a failed one leaves no units of an earlier link record
    // behind.
    core::HreinsaToflu(&g);
    const core::RequestText texti{core::raw(matseining), core::raw(landnr), core::raw(mhl)};   // a row's record
    if (core::SendaBeidni(kLinkedUnits, texti, core::session().gBeidniFlagg) != 0) return;
    pasteRows(g);
}

}  // namespace owners
