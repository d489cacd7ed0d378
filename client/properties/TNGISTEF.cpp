/*
 * Fills the FastMynd card from a unit record the server has already returned, and keeps the card's
 * list of linked units. Showing a unit stores its structure, floor and unit numbers in the
 * session; the list is fetched after that, because each row is compared with those three values to
 * find the unit itself. Adding a link looks the unit up, puts it in the grid, registers it and
 * then links it, each request starting only when the one before has succeeded. Preparing the
 * property dialog stands apart: it packs its arguments and passes them to a hook.
 */
#include "TNGISTEF.h"

#include "FastMynd.h"
#include "beidni.h"
#include "formroutines.h"
#include "fpedit.h"
#include "matseiningar.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "requesttext.h"
#include "registernumbers.h"
#include "session.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "uppflettingar.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"

namespace properties {

using core::SaekjaSvid;

QString tengieiningartexti(const QString& mhl, const QString& haed, const QString& eining) {
    return mhl + QStringLiteral("  ") + haed + QLatin1Char(' ') + eining;
}

// Takes the record from the reply that is already waiting, so the caller must have sent the
// request first. When no record can be read it returns before FastMynd is touched.
void SynaMatseiningu(int skoda, const QString& opnari) {
    core::ScopedHourglass hourglass;
    QString r;
    if (core::getRec(r, 400) != 0) return;
    core::Session& s = core::session();
    FastMynd* f = FastMynd::instance();
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        adapters::setVisible(f->BrTengi, true);
        adapters::setVisible(f->DelFasteCMD, true);
        adapters::setVisible(f->EheitiCMD, true);
        f->setCaption(skoda != 0 ? QStringLiteral("Skoða matseiningu") : QStringLiteral("Breyta matseiningu"));
    });
    steps.run([&] { f->veljaSkattflokk(SaekjaSvid(r, 11)); });
    f->setTag(opnari);
    steps.run([&] {
        f->FnrTexti->setCaption(SaekjaSvid(r, 1));
        // Fields 18 and 19 are joined with a blank, and Trim removes that blank when either is
        // empty: "" and "12" give "12", not " 12".
        f->HeTexti->setCaption(vb::Trim(SaekjaSvid(r, 18) + QLatin1Char(' ') + SaekjaSvid(r, 19)));
        core::showRegisterNumber(*f->GjaldFl, SaekjaSvid(r, 12));
        f->labGerd->setCaption(FaHeitiMhlGerdar(qint16(vb::Val(SaekjaSvid(r, 12)))));
        core::showRegisterNumber(*f->NotKodi, SaekjaSvid(r, 7));
        f->NotTexti->setText(SaekjaSvid(r, 8));
        f->SkjalNr->setText(SaekjaSvid(r, 13));
        f->DagsTexti->setText(SaekjaSvid(r, 16));
        // Going through Val and qint64 normalises the text: "007" is shown as 7 and an empty field
        // as 0.
        f->HeimTexti->setText(QString::number(qint64(vb::Val(SaekjaSvid(r, 17)))));
        core::showRegisterNumber(*f->LodPros, SaekjaSvid(r, 14));
        core::showRegisterNumber(*f->MhlPros, SaekjaSvid(r, 15));
        f->txtPEpilog->setText(SaekjaSvid(r, 20));
        f->txtPFepilog->setText(SaekjaSvid(r, 35));
        f->fpMMhl->setText(SaekjaSvid(r, 3));
        f->fpMHaed->setText(SaekjaSvid(r, 4));
        f->fpMEin->setText(SaekjaSvid(r, 5));
        f->Landnr->setCaption(SaekjaSvid(r, 50));
        f->sveit->setCaption(s.gSveitarfelagLodar);
        f->labHeinum->setCaption(SaekjaSvid(r, 6));
    });
    // These three must be set before FyllaTengieiningar runs below, since it reads them from the
    // session to pick out the row of this unit. Set later, the colour would follow the unit shown
    // before.
    s.gMhlNumer = SaekjaSvid(r, 3);
    s.gMhlHaed = SaekjaSvid(r, 4);
    s.gMhlEining = SaekjaSvid(r, 5);
    steps.run([&] {
        core::showRegisterNumber(*f->fpSkattpr, SaekjaSvid(r, 43));
        f->MhlAdferd = qint16(vb::Val(SaekjaSvid(r, 44)));
        core::showRegisterNumber(*f->HusPros, SaekjaSvid(r, 45));
        core::showRegisterNumber(*f->rLodPros, SaekjaSvid(r, 46));
        core::showRegisterNumber(*f->rMhlPros, SaekjaSvid(r, 47));
        core::showRegisterNumber(*f->rfastpros, SaekjaSvid(r, 48));
        core::showRegisterNumber(*f->fastpros, SaekjaSvid(r, 49));
        // The label carries two values: field 50 is its caption, while field 2 travels in its tag.
        f->Landnr->setTag(SaekjaSvid(r, 2));
    });
    steps.run([&] { FyllaTengieiningar(SaekjaSvid(r, 1), f); });
    steps.run([&] {
        // Changing needs both a session in change mode and skoda 0; if either is missing the form
        // goes through LaesaFormi. Even when changing is open, SkattFlRammi is enabled only if
        // AthugaFasteignanumer accepts the number in field 1.
        if (s.gBreytingarhamur != 0 && skoda == 0)
            adapters::setEnabled(f->SkattFlRammi, core::AthugaFasteignanumer(SaekjaSvid(r, 1)));
        else core::LaesaFormi(f);
    });
    f->Show();
}

// The grid is looked up by object name, so another form with an EinSpread can be filled too. A
// null form or a missing grid ends the call before anything is sent, and a failed request leaves
// the old rows in place.
void FyllaTengieiningar(const QString& numer, QWidget* form) {
    auto* grid = form ? form->findChild<adapters::SpreadGrid*>(QStringLiteral("EinSpread")) : nullptr;
    if (!grid) return;
    if (core::SendaBeidni(176, core::RequestText{core::raw(vb::Trim(numer)), core::number(1)}, core::session().gBeidniFlagg) != 0) {
        core::SynaSkilabod(105);
        return;
    }
    const core::Session& s = core::session();
    grid->setRedraw(false);
    // Another unit's links must not stay behind in rows the new list does not reach.
    core::HreinsaToflu(grid);
    // Column and row -1 address the whole sheet, so a row coloured kAdaleiningLitur for an earlier
    // unit returns to the link colour even when the new list is too short to reach it.
    grid->setBlockMode(true);
    grid->setCol(-1);
    grid->setRow(-1);
    grid->setForeColor(kTengieiningLitur);
    grid->setBlockMode(false);
    QString r;
    int row = 1;
    while (core::getRec(r, 30) == 0) {
        if (row > grid->MaxRows()) grid->setMaxRows(row);
        // The parts are compared as text and all three must agree: "01" does not match "1".
        if (SaekjaSvid(r, 1) == s.gMhlNumer && SaekjaSvid(r, 2) == s.gMhlHaed && SaekjaSvid(r, 3) == s.gMhlEining) {
            grid->setRow(row);
            grid->setCol(-1);
            grid->setForeColor(kAdaleiningLitur);
        } else {
            // A row just added by setMaxRows was not there when the whole sheet was coloured, so
            // the link colour is set again here.
            grid->setRow(row);
            grid->setCol(-1);
            grid->setForeColor(kTengieiningLitur);
        }
        grid->SetText(1, row, tengieiningartexti(SaekjaSvid(r, 1), SaekjaSvid(r, 2), SaekjaSvid(r, 3)));
        grid->SetText(2, row, SaekjaSvid(r, 4));
        ++row;
    }
    core::LaesaToflu(grid, true);
    grid->setRedraw(true);
}

bool SendaTengieiningu(const core::RequestText& texti) {
    if (core::SendaBeidni(571, texti, 0) != 0) {
        core::SynaSkilabod(105);
        return false;
    }
    return true;
}

// Only the first record of the reply is used, and without one nothing is added or registered. The
// row goes into the FastMynd instance, whose FnrTexti caption supplies the number of the unit on
// show.
void SkraTengieiningu(const QString& landnr, const QString& mhl, const QString& haed, const QString& eining) {
    if (core::SendaBeidni(177, core::RequestText::bare({core::raw(vb::Trim(landnr)), core::raw(vb::Trim(mhl)),
                                                   core::raw(vb::Trim(haed)), core::raw(vb::Trim(eining))}),
                          1) != 0) {
        core::SynaSkilabod(105);
        return;
    }
    QString r;
    if (core::getRec(r, 20) != 0) return;
    FastMynd* f = FastMynd::instance();
    adapters::SpreadGrid* grid = f->EinSpread;
    // Finds the first row with an empty first column: with 10 rows and 3 filled it stops at 4,
    // with all 10 filled at 11, which makes the grid grow below.
    int row = 1;
    while (row <= grid->MaxRows() && !grid->GetText(1, row).isEmpty()) ++row;
    if (row > grid->MaxRows()) {
        grid->setMaxRows(row);
        grid->setRow(row);
        grid->setCol(-1);
        grid->setForeColor(kTengieiningLitur);
        grid->setLock(true);
    }
    // The parts come from the reply rather than from the arguments, so the grid row, the
    // registration and the link all carry the server's own values.
    const QString m = SaekjaSvid(r, 1), h = SaekjaSvid(r, 2), e = SaekjaSvid(r, 3);
    grid->SetText(1, row, tengieiningartexti(m, h, e));
    grid->SetText(2, row, SaekjaSvid(r, 4));
    const core::Session& s = core::session();
    // the unit's record from the server, the card's own number
    const core::RequestText texti{core::raw(s.gLandnr),  core::raw(m),         core::raw(h),
                                  core::raw(e),          core::raw(QStringLiteral("R")), core::number(0),
                                  core::raw(QStringLiteral("T")), core::number(0), core::raw(vb::Trim(f->FnrTexti->Caption()))};
    // The link is made only after request 571 has gone through, so a refused registration never
    // reaches TengjaEiningu.
    if (SendaTengieiningu(texti)) TengjaEiningu(s.gLandnr, m, h, e, QStringLiteral("+"));
    else core::SynaSkilabod(105);
}

// All eight parameters are strings, so swapped arguments still compile. Note the two land numbers:
// birtLandnr is the one displayed, landnr goes into the tag.
void StillaEydaFast(const QString& numer, const QString& landnr, const QString& epilog, const QString& heiti,
                    const QString& sveit, const QString& notkun, const QString& hamur, const QString& birtLandnr) {
    core::EydaFastUppsetning u;
    // The comparison is exact: "e" or an empty string selects Stofna, not Eyda.
    u.hamur = hamur == u"E" ? core::EydaFastUppsetning::Hamur::Eyda : core::EydaFastUppsetning::Hamur::Stofna;
    u.txtPFnum = numer;
    u.txtMLandnr = birtLandnr;
    u.txtMLandnrTag = landnr;
    u.txtPEpilog = epilog;
    u.txtPHeiti = vb::Trim(heiti);
    u.txtMSveitarf = vb::Trim(sveit);
    u.txtMNotTexti = vb::Trim(notkun);
    u.modal = true;
    vb::Steps steps(vb::report);
    steps.run([&] { core::callHook(core::propertyHooks().frmEydaFast, "frmEydaFast", u); });
}

}  // namespace properties
