/*
 * Numbers assessment units, divides shared parts and starts the settlement for the structure open
 * in frmNyRein. tengjaEignarhluta connects the buttons, and each handler takes its key from the
 * window's landnr() and mhlnr(). For numbering, butMatsnr_Click picks the rows and numeraRod
 * obtains and enters each number, then calls the grid's own leave handler to store the row. The
 * session's gFaerslaBreytt links the two: unless it is non-zero, that handler stores nothing.
 */
#include "eignarhlutar.h"

#include "TNGISTEF.h"
#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "frmFasteignir.h"
#include "frmNyRein.h"
#include "formroutines.h"
#include "frmskyring.h"
#include "krokar.h"
#include "matseiningar.h"
#include "propertyhooks.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "statusline.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"

namespace registration {

using namespace adapters;

namespace {
// sprEignir's columns this page writes
constexpr int kMatsnr = 1, kRymi = 3, kHeinum = 4, kMerking = 8;
}  // namespace

// Both keys are trimmed here, and the constant N always stands third, ahead of the fields that
// skyring brings.
core::RequestText skyringartexti(const QString& landnr, const QString& matsnr, const core::RequestText& skyring) {
    // the parcel is the header's and the number the server's; the reason's own fields come from frmskyring
    return core::RequestText{core::raw(vb::Trim(landnr)), core::raw(vb::Trim(matsnr)), core::raw(QStringLiteral("N"))}.add(
        skyring);
}

void tengjaEignarhluta(frmNyRein& f) {
    QObject::connect(f.butMatsnr, &VbButton::Click, &f, &frmNyRein::butMatsnr_Click);
    QObject::connect(f.butSkipta, &VbButton::Click, &f, &frmNyRein::butSkipta_Click);
    QObject::connect(f.butUppgj, &VbButton::Click, &f, &frmNyRein::butUppgj_Click);
    QObject::connect(f.butSkoda, &VbButton::Click, &f, &frmNyRein::butSkoda_Click);
    QObject::connect(f.buttVott, &VbButton::Click, &f, &frmNyRein::buttVott_Click);
}

// Returns the new number, or an empty string when none was given; in that case the row is left as
// it was. The caller must already have checked that the room cell is filled.
QString frmNyRein::numeraRod(int row) {
    SpreadGrid* g = sprEignir;
    const QString heinum = vb::Trim(labHeinum->Caption());
    const QString rymi = vb::Trim(g->GetText(kRymi, row));
    // the structure number is the header's; the room is a cell of the grid
    const QString nr = properties::FaNyttMatsnumer(heinum, core::RequestText::bare({core::raw(mhlnr()), core::typed(rymi)}));
    if (vb::Trim(nr).isEmpty()) return {};
    g->SetText(kMatsnr, row, nr);
    // Marks the row as changed. sprEignir_LeaveCell sends a row only while this is non-zero, so
    // without it the number would stay in the grid and not be stored.
    core::session().gFaerslaBreytt = kMatsnr;
    g->SetText(kHeinum, row, heinum);
    // Structure number and room are joined without a separator: structure 01 and room 0101 give
    // 010101.
    g->SetText(kMerking, row, mhlnr() + rymi);
    // the grid's own leave handler stores the row, as when the user moves down from its number
    bool cancel = false;
    // The new row is given as row + 1 because the handler stores only when the row changes;
    // staying on the same row would just mark the cell.
    if (g->onLeaveCell) g->onLeaveCell(kMatsnr, row, kMatsnr, row + 1, cancel);
    return nr;
}

void frmNyRein::butMatsnr_Click() {
    SpreadGrid* g = sprEignir;
    const int fyrsta = g->SelBlockRow(), sidasta = g->SelBlockRow2();
    // A selection within one row works on the active row and asks for no reason; a block of
    // several rows takes the longer path below.
    if (fyrsta == sidasta) {
        const int row = g->ActiveRow();
        if (vb::Trim(g->GetText(kRymi, row)).isEmpty()) {
            core::SetjaStodu(QStringLiteral("Vantar eign (rýmisnúmer)"));
            return;
        }
        // A row that already has a number is left alone, so a second click does not ask for
        // another.
        if (!g->GetText(kMatsnr, row).isEmpty()) return;
        const QString nr = numeraRod(row);
        if (nr.isEmpty()) {
            core::BirtaBodBox(QStringLiteral("Engu matseiningarnúmeri úthlutað"));
            return;
        }
        if (row + 1 <= g->MaxRows()) g->setActiveCell(kMatsnr, row + 1);
        properties::StillaEydaFast(nr, landnr(), mhlnr() + vb::Trim(g->GetText(kRymi, row)), labHeiti->Caption(),
                                   labsveit->Caption(), QStringLiteral("Ný matseining"), QStringLiteral("S"),
                                   labLandnr->Caption());
        return;
    }
    core::SkrifaLogg(QStringLiteral("raðir ") + QString::number(fyrsta) + QStringLiteral(" til ") + QString::number(sidasta));
    // Every room in the block is checked before the dialog opens, so a missing one stops the work
    // while no row has been numbered yet. The cursor is put on the empty cell.
    for (int row = fyrsta; row <= sidasta; ++row) {
        if (vb::Trim(g->GetText(kRymi, row)).isEmpty()) {
            g->setActiveCell(kRymi, row);
            core::SetjaStodu(QStringLiteral("Vantar eign (rýmisnúmer)"));
            return;
        }
    }
    core::SkrifaLogg(QStringLiteral("búið að fara yfir rýmisnúmer"));
    // Emptied first, so that a reason left from an earlier round cannot pass for an answer to this
    // dialog.
    gSkyring = {};
    frmskyring* d = frmskyring::instance();
    d->Option2(0)->setValue(true);
    d->Show(1);
    if (gSkyring.isEmpty()) return;
    core::SkrifaLogg(QStringLiteral("skýring valinn ") + gSkyring.text());
    for (int row = fyrsta; row <= sidasta; ++row) {
        const QString rymi = vb::Trim(g->GetText(kRymi, row));
        // Numbered rows inside the block are skipped, so the same block can be run again after a
        // stop and goes on with the remaining rows.
        if (!g->GetText(kMatsnr, row).isEmpty()) continue;
        core::SkrifaLogg(QStringLiteral("úthluta matsnúmeri í röð ") + QString::number(row));
        const QString nr = numeraRod(row);
        if (nr.isEmpty()) {
            core::BirtaBodBox(QStringLiteral("Matseiningarnúmeri ekki úthlutað fyrir ") + mhlnr() + rymi);
            return;
        }
        const core::RequestText texti = skyringartexti(landnr(), nr, gSkyring);
        core::SkrifaLogg(QStringLiteral("skrifa skýringu ") + texti.text());
        // The reason is sent row by row, after the row has its number, because the number is part
        // of the request. The first failure ends the loop, and rows already done keep their
        // numbers.
        if (core::SendaBeidni(595, texti, 0) != 0) {
            core::SynaSkilabod(105);
            return;
        }
    }
}

// The rule sent is the first character of the chosen option's caption. The loop tries indexes 0 to
// 3, passes over those that do not exist and ends at the first chosen one.
void frmNyRein::butSkipta_Click() {
    QString regla;
    for (int i = 0; i <= 3 && regla.isEmpty(); ++i)
        if (optRegla.exists(i) && optRegla(i)->Value()) regla = optRegla(i)->Caption().left(1);
    const int row = sprSumir->ActiveRow();
    const QString hluti = sprSumir->GetText(4, row);
    if (vb::Trim(hluti).isEmpty()) {
        core::SetjaStodu(QStringLiteral("Vantar sameignar merkingu"));
        return;
    }
    // the shared part's mask takes any character first; the rule is an option's caption
    const int svar = core::SendaBeidni(
        630, keyText(landnr(), mhlnr()) << core::typed(hluti) << core::raw(regla), 0);
    if (svar != 0) {
        core::SetjaStodu(QStringLiteral("Villa: (") + QString::number(svar) + QStringLiteral(") reikna skiptingu"));
        return;
    }
    // Reached only when the server returned 0, so the sums are fetched after the division is in
    // place.
    FaSamSum(landnr(), mhlnr());
}

void frmNyRein::butUppgj_Click() {
    const int svar = core::SendaBeidni(515, keyText(landnr(), mhlnr()) << core::raw(QStringLiteral("M")), 0);
    if (svar != 0) {
        core::BirtaBodBox(QStringLiteral("Villa í uppgjöri, ") + QString::number(svar), 36);
        return;
    }
    // The view is opened before the closing message is written, so the status line ends with that
    // message.
    butSkoda_Click();
    core::SetjaStodu(QStringLiteral("Uppgjöri lokið"));
}

void frmNyRein::butSkoda_Click() {
    core::callHook(core::propertyHooks().SynaUppgjor, "SynaUppgjor", landnr(), mhlnr(), labHeiti->Caption(),
                   labsveit->Caption());
}

void frmNyRein::buttVott_Click() {
    properties::opnaFasteignir(landnr(), labLandnr->Caption(), mhlnr(), labsveit->Caption());
}

}  // namespace registration
