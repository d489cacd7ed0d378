/*
 * Opens a structure's registration table in frmNyRein and routes rows of the structure list to the
 * record of their kind. FaFaerslu chooses by kind letter; for a registration table it calls
 * FaEiningar, which fetches the heading and then has FyllaEiningar load the rooms. Replies are
 * read with getRec after a successful SendaBeidni, so each reply is read before the next request
 * is sent.
 */
#include "einingar.h"

#include "beidni.h"
#include "registernumbers.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmNyRein.h"
#include "recordwindows.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vbscreen.h"
#include "vbtab.h"
#include "vberror.h"


namespace registration {

using namespace adapters;

void FaEiningar(const QString& landnr, const QString& mhlnr) {
    const core::Session& s = core::session();
    // A refused request returns before the window is touched, so no empty table is opened.
    if (core::SendaBeidni(612, keyText(landnr, mhlnr), s.gBeidniFlagg) != 0) return;
    QString rec;
    core::getRec(rec, 180);   // one record, no end record after it
    frmNyRein* f = frmNyRein::instance();
    if (!frmNyRein::ifLoaded()) return;   // its set-up failed and it unloaded itself
    f->labLandnr->setCaption(s.gBirtLandnr);
    // The caption carries the session's display form of the parcel number, while the tag keeps the
    // number as it was passed in.
    f->labLandnr->setTag(landnr);
    f->labMhlnr->setCaption(mhlnr);
    f->labHeinum->setCaption(core::SaekjaSvid(rec, 1));
    f->labHeiti->setCaption(core::SaekjaSvid(rec, 2) + u' ' + core::SaekjaSvid(rec, 3));
    f->labsveit->setCaption(core::SaekjaSvid(rec, 4));
    f->datSkranDags->setText(core::SaekjaSvid(rec, 5));
    // FyllaEiningar turns redrawing on again, both after a failed request and at its end.
    f->sprEiningar(0)->setRedraw(false);
    FyllaEiningar(f, landnr, mhlnr);
    f->Show();
    f->tabLysing->setTab(0);
    f->tabLysing->setTab(2);
    structures::gefaFokus(f->sprEiningar(0));
    adapters::doEvents();
}

void FyllaEiningar(QWidget* form, const QString& landnr, const QString& mhlnr) {
    vb::Steps steps(vb::report);
    steps.run([&] {
        SpreadGrid* grid = nullptr;
        if (form)
            for (SpreadGrid* g : form->findChildren<SpreadGrid*>(QStringLiteral("sprEiningar")))
                if (indexOf(g) == 0) grid = g;
        // A null form and a form without the grid end the same way: the raised error is reported
        // by steps and nothing is fetched.
        if (!grid) vb::raise(vb::ObjectNotSet);
        core::HreinsaToflu(grid);
        grid->setBlockMode(true);
        // Row and column -1 in block mode address the whole grid, so red left by earlier edits is
        // cleared along with the data.
        grid->setRow(-1);
        grid->setCol(-1);
        grid->setForeColor(0);
        grid->setBlockMode(false);
        if (core::SendaBeidni(622, keyText(landnr, mhlnr), core::session().gBeidniFlagg) != 0) {
            grid->setRedraw(true);
            return;
        }
        QString rec;
        int n = 0;
        // A non-zero result ends the records. Each has two fields: the first fills columns 1 to 5,
        // the second column 6 to the last.
        while (core::getRec(rec, 500) == 0) {
            ++n;
            if (grid->MaxRows() < n) grid->setMaxRows(n);
            core::pasteRegisterRow(*grid, n, 1, 5, core::SaekjaSvidOhreinsad(rec, 1));
            core::pasteRegisterRow(*grid, n, 6, grid->MaxCols(), core::SaekjaSvid(rec, 2));
        }
        // Keeps one blank row below the rooms for a new entry: 12 records give 13 rows, none gives
        // 1.
        grid->setMaxRows(n + 1);
        grid->setRedraw(true);
    });
}

// A kind other than M, P, O or R does nothing. The save request in vistun is not used when M leads
// to the registration table.
void FaFaerslu(const QString& tegund, const QString& landnr, const QString& mhlnr, int vistun,
               const QString& skraningartafla) {
    structures::StructureHooks& h = structures::structureHooks();
    if (tegund == QStringLiteral("M")) {
        if (skraningartafla == QStringLiteral("0")) {
            core::callHook(h.FaByggingarmatshluta, "FaByggingarmatshluta", landnr, mhlnr,
                                 vistun == 0 ? 422 : vistun);
            return;
        }
        // the mode the table was opened in: showing it activates it, and that switch turns edit mode on
        const bool skodun = core::session().gBreytingarhamur == 0;
        FaEiningar(landnr, mhlnr);
        // Set in both directions, since the same window serves the next structure and would
        // otherwise keep the lock of the one before.
        if (frmNyRein* f = frmNyRein::ifLoaded()) f->setLaest(skodun);
        if (skodun) core::LaesaFormi(frmNyRein::instance());
    } else if (tegund == QStringLiteral("P")) {
        core::callHook(h.FaFlot, "FaFlot", landnr, mhlnr, vistun == 0 ? 583 : vistun);
    } else if (tegund == QStringLiteral("O")) {
        core::callHook(h.FaHlunnindi, "FaHlunnindi", landnr, mhlnr, vistun == 0 ? 568 : vistun);
    } else if (tegund == QStringLiteral("R")) {
        core::callHook(h.FaLandrettindi, "FaLandrettindi", landnr, mhlnr, vistun == 0 ? 756 : vistun);
    }
}

}  // namespace registration
