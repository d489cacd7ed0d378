/*
 * Drives the window that lists a parcel's structures and checks what the user would see along with
 * what the program passes on. The requests a step will send are scripted on peer() before that
 * step; a listing or click then runs the real handlers, and the results are read from the grid,
 * the buttons, the session, the recorded message boxes and the hooks. The session, the loaded
 * window and the hooks outlive single statements, so the order of setup, action and check matters.
 * gGrunnur selects the database: 0 for the register, 1 for the work database.
 */
#include "structurelistfixture.h"

#include "fpedit.h"
#include "frmVilla.h"
#include "pointer.h"
#include "spreadgrid.h"
#include "statusline.h"
#include "vbcolor.h"
#include "vbcontrols.h"
#include "vbmenu.h"

#include <QTest>

namespace {

using structurelist::frmVMhl;

class FrmVMhlTest : public StructureListTest {
protected:
    // The parcel taken into the own work database by "butVinnug", where "Frávísa" is shown.
    void takeIntoTheWorkDatabase(frmVMhl* f) {
        takein::expectFreeParcel(peer(), 7, "123456", {kLod, kMhl01});
        QTest::mouseClick(f->butVinnug, Qt::LeftButton);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller
        // would go on to its next statement.
        ASSERT_TRUE(f->cmdFravisa->isVisibleTo(f));
    }
};

TEST_F(FrmVMhlTest, ListingOfTheParcelRowInTheRegister) {
    frmVMhl* f = list(0, {kLod});
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    const core::Session& s = core::session();
    EXPECT_EQ(s.gFjoldiMatshluta, 1);
    // The grid keeps one spare empty row below the data: one listed row gives 2, four give 5 and
    // an empty answer gives 1. Cell coordinates are column first, then row.
    EXPECT_EQ(f->sprVMhl->MaxRows(), 2);
    EXPECT_EQ(f->sprVMhl->GetText(1, 1), "00");
    EXPECT_EQ(f->sprVMhl->GetText(9, 1), "12,5");
    EXPECT_EQ(f->sprVMhl->GetText(2, 1), "Íbúðarhúsalóð");
    // ForeColor() reads the cell chosen by setRow and setCol, so both must be set before the
    // colour is compared.
    f->sprVMhl->setRow(1);
    f->sprVMhl->setCol(3);
    EXPECT_EQ(f->sprVMhl->ForeColor(), adapters::QBColor(12));
    EXPECT_TRUE(f->optTeg(1)->Value());
    EXPECT_FALSE(f->imFjoleign->isVisibleTo(f));
    EXPECT_TRUE(s.gAdferdNull);
    EXPECT_FALSE(s.gSkiptiadferdTil);
    EXPECT_FALSE(s.gIFyllingu);
    EXPECT_EQ(f->Caption(), "Matshlutar - Aðalgata 1");
    EXPECT_EQ(f->txtPStadgr->Text(), "0000-00 01234567");
    EXPECT_EQ(f->txtPLandnr->Tag(), "123456");
    EXPECT_EQ(f->txtPLandnr->Text(), "123456") << "a shown number may begin with a digit";
    EXPECT_EQ(f->txtPLodNafn->Caption(), "Aðalgata 1");
    EXPECT_TRUE(f->butVinnug->isEnabled());
    EXPECT_FALSE(f->butHenda->isVisibleTo(f));
    EXPECT_FALSE(f->butStofnhl->isEnabled());
}

TEST_F(FrmVMhlTest, TheShownNumberKeepsItsLetter) {
    // Must be set before the listing, which fills the field. The text then shows the number with
    // its letter, while Tag keeps the bare digits.
    core::session().gBirtLandnr = QStringLiteral("L123456");
    frmVMhl* f = list(0, {kLod});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtPLandnr->Text(), "L123456");
    EXPECT_EQ(f->txtPLandnr->Tag(), "123456");
}

TEST_F(FrmVMhlTest, SeveralRowsTheLastDecidesTheBasisAndAGrownListShrinks) {
    frmVMhl* f = list(0, {kLod, kMhl01, kMhl02, kMhl03});
    EXPECT_EQ(f->sprVMhl->MaxRows(), 5);
    EXPECT_EQ(f->sprVMhl->GetText(2, 3), "Bílskúr við");      // field 8 differs from field 7
    EXPECT_EQ(f->sprVMhl->GetText(9, 4), "");                 // empty volume
    // The last row, kMhl03, selects option 0 here, although kLod alone selects option 1 in the
    // first test.
    EXPECT_TRUE(f->optTeg(0)->Value());
    EXPECT_TRUE(core::session().gSkiptiadferdTil);
    EXPECT_TRUE(core::session().gAdferdNull);

    // No "00" row: the first row is painted black and the marker keeps its state.
    f->imFjoleign->setVisible(true);
    // Lists into the window that is already open, so f stays valid. The grid goes from 5 rows to
    // 2, which shows that rows of the longer listing are dropped.
    list(0, {kMhl01});
    EXPECT_EQ(f->sprVMhl->MaxRows(), 2);
    f->sprVMhl->setRow(1);
    f->sprVMhl->setCol(1);
    EXPECT_EQ(f->sprVMhl->ForeColor(), adapters::QBColor(0));
    EXPECT_TRUE(f->imFjoleign->isVisibleTo(f));
    EXPECT_FALSE(core::session().gAdferdNull);
}

TEST_F(FrmVMhlTest, NotFoundShowsAnEmptyListAndOtherErrorsNoWindow) {
    expectRight("BREYTA_MANNVIRKI", "123456", true);
    // Code 100 counts as an empty result: the window stays open, the status line carries the
    // message and only the spare row remains. Code 243 below is a real error and leaves no window
    // loaded.
    peer().expect(660, "0;123456;", 40).replyCode(100);
    int flagg = 0;
    structurelist::FaMatshlutalista(QStringLiteral("123456"), 0, flagg);
    frmVMhl* f = frmVMhl::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(status.message(), "Fann ekki færslu");
    EXPECT_EQ(f->sprVMhl->MaxRows(), 1);

    expectRight("BREYTA_MANNVIRKI", "123456", true);
    peer().expect(660, "0;123456;", 40).replyCode(243);
    structurelist::FaMatshlutalista(QStringLiteral("123456"), 0, flagg);
    // Asked through ifLoaded(), because instance() hands out a window even after an unload and
    // would hide the difference. From here on f must not be used.
    EXPECT_EQ(frmVMhl::ifLoaded(), nullptr);
    // The request layer explains the code first; the listing's own box is the critical one.
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes().last().text, "Færsla þegar læst af öðrum");
    EXPECT_EQ(boxes.boxes().last().style, 16);
    EXPECT_GE(boxes.beeps(), 1);
    EXPECT_EQ(core::session().gFjoldiMatshluta, 0);
}

TEST_F(FrmVMhlTest, LocksAndButtonsFollowTheState) {
    struct Case {
        const char* name;
        int grunnur;
        int breytingarhamur;
        // The defaults describe a closed state. The viewed copy relies on them: rett stays true
        // there, but no right is requested, since only the register case asks for one.
        bool rett = true;
        bool column10Open = false;
        bool vinnugEnabled = false;
    };
    const Case cases[] = {
        {"register with the right", 0, 1, true, false, true},
        {"register without it", 0, 1, false, false, false},
        {"own work database", 1, 1, true, true, false},
        {"viewed copy", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::session().gBreytingarhamur = c.breytingarhamur;
        frmVMhl* f = frmVMhl::instance();
        // Hidden before each listing, so a visible button afterwards proves that the listing
        // showed it.
        f->butVinnug->setVisible(false);
        if (c.grunnur == 0) expectRight("BREYTA_MANNVIRKI", "123456", c.rett);
        expectListing(c.grunnur, {kLod, kMhl01});
        int flagg = 0;
        structurelist::FaMatshlutalista(QStringLiteral("123456"), c.grunnur, flagg);
        // Row 2 holds kMhl01, below the parcel row. In the own work database column 10 is the one
        // unlocked cell of the twelve; in the other three cases all twelve are locked.
        for (int col = 1; col <= 12; ++col)
            EXPECT_EQ(f->sprVMhl->isLocked(col, 2), !(col == 10 && c.column10Open)) << col;
        EXPECT_EQ(f->butVinnug->isEnabled(), c.vinnugEnabled);
        // Without the right the button keeps the visibility it had; every other case shows it.
        // A state that does not name the button (no right, a viewed copy) keeps its visibility.
        EXPECT_EQ(f->butVinnug->isVisibleTo(f), c.rett && c.breytingarhamur == 1) << "visible";
        if (c.grunnur == 1 && c.breytingarhamur == 1) {
            EXPECT_TRUE(f->butSenda(0)->isVisibleTo(f));
            EXPECT_TRUE(f->butStofnhl->isEnabled());
        }
        if (c.grunnur == 1 && c.breytingarhamur == 0) {
            EXPECT_TRUE(f->framLod->isVisibleTo(f));
        }
    }
}

TEST_F(FrmVMhlTest, OnlyARightsAnswerOfOneEnablesAtLoad) {
    // The value 2 shows that the answer is compared with 1 and that not just any nonzero value
    // enables the buttons. It has to be in the session before instance() loads the window, and the
    // unload at the end makes the next pass load afresh.
    for (int svar : {1, 2}) {
        SCOPED_TRACE(svar);
        core::session().gRettarSvar = svar;
        frmVMhl* f = frmVMhl::instance();
        EXPECT_EQ(f->butSkra->isEnabled(), svar == 1);
        EXPECT_EQ(f->butVinnug->isEnabled(), svar == 1);
        EXPECT_FALSE(f->framLod->isVisibleTo(f));
        EXPECT_EQ(core::session().gGrunnur, 0);
        f->Unload();
    }
}

TEST_F(FrmVMhlTest, ClosingSwitchesBackToTheValuationDatabase) {
    frmVMhl* f = frmVMhl::instance();
    core::Session& s = core::session();
    s.gGrunnur = 1;
    s.gMalsnumer = 12;
    // Closing while gGrunnur is 1 sends request 109. After a good answer the session is back on
    // database 0 with no case number.
    peer().expect(109, "0", 0).replyOk();
    f->Unload();
    EXPECT_EQ(s.gGrunnur, 0);
    EXPECT_EQ(s.gMalsnumer, 0);
    EXPECT_EQ(status.panelText(core::StatusPanel::panBas), "Matsgrunnur");

    f = frmVMhl::instance();
    s.gGrunnur = 0;
    f->Unload();   // nothing sent

    f = frmVMhl::instance();
    s.gGrunnur = 1;
    peer().expect(109, "0", 0).replyCode(1);
    // The end of the program may be reported by endsProgram or by the box recorder, and either
    // will do. The left operand runs first, so Unload() has happened before the flag is read.
    EXPECT_TRUE(endsProgram([&] { f->Unload(); }) || boxes.programEnded());
    EXPECT_EQ(boxes.texts().last(), "Villa: 1 loka vinnugrunni, loka forriti");
    s.gGrunnur = 0;
}

TEST_F(FrmVMhlTest, DoubleClickOpensTheRowOnlyInTheWorkDatabase) {
    frmVMhl* f = list(0, {kLod, kMhl01});
    QStringList opened;
    structurelist::structureListHooks().FaFaerslu = [&](const QString& teg, const QString& l, const QString& m, int v,
                                                        const QString& a) {
        opened << teg + "|" + l + "|" + m + "|" + QString::number(v) + "|" + a;
    };
    pointer::doubleClickCell(*f->sprVMhl, 1, 2);
    EXPECT_TRUE(opened.isEmpty());
    core::session().gGrunnur = 1;
    pointer::doubleClickCell(*f->sprVMhl, 1, 2);
    // Comparing the whole list also proves that there was exactly one call, so the first double
    // click added nothing. The "01" comes from grid row 2.
    EXPECT_EQ(opened, QStringList{"M|123456|01|0|R"});
    EXPECT_EQ(core::session().gHeinum, "1001");
}

TEST_F(FrmVMhlTest, RightClickNeedsTheDocumentsRight) {
    frmVMhl* f = list(0, {kLod, kMhl01});
    // Answers in place of the popup menu without choosing an entry. The hook is global, so it is
    // cleared at the end of the test.
    adapters::setPopupMenuHook([](adapters::VbMenu*) -> adapters::VbMenu* { return nullptr; });
    expectRight("SKJOL", "0", false);
    pointer::clickCell(*f->sprVMhl, 2, 2, Qt::RightButton);
    EXPECT_EQ(core::session().gValmyndarkall, 0);

    expectRight("SKJOL", "0", true);
    // The second right is scripted only for the pass where the first is granted; a refusal of
    // SKJOL ends the handling before it.
    expectRight("STADFESTA_MANNVIRKI", "0", true);
    pointer::clickCell(*f->sprVMhl, 2, 2, Qt::RightButton);
    EXPECT_EQ(core::session().gValmyndarkall, 2);
    EXPECT_EQ(f->sprVMhl->ActiveRow(), 2);
    adapters::setPopupMenuHook({});
}

TEST_F(FrmVMhlTest, RegistrationOfTheParcelRowPreparesANewUnit) {
    frmVMhl* f = list(1, {kLod});   // in the work database, where the button is enabled
    ASSERT_TRUE(f->butSkra->isEnabled());
    structures::NyMatseining preset;
    structures::structureHooks().FastMynd = [&](const structures::NyMatseining& p) { preset = p; };
    // Both answers must be waiting before butSkra is clicked, because the handler sends these
    // requests while it gathers the preset.
    peer().expect(684, "1001;", 1).replyOk().record("Aðalgata 1");
    peer().expect(200, "123456; ;L;", 1).replyOk().record("Reykjavík");
    pointer::clickCell(*f->sprVMhl, 1, 1);
    QTest::mouseClick(f->butSkra, Qt::LeftButton);
    EXPECT_EQ(preset.FnrTexti, "0000000");
    EXPECT_EQ(preset.tag, "Matshlutar");
    EXPECT_EQ(preset.fpMMhl, "00");
    EXPECT_EQ(preset.NotTexti, "Íbúðarhúsalóð");
    EXPECT_EQ(preset.LandnrTag, "123456");
    EXPECT_EQ(preset.HeTexti, "Aðalgata 1");
    EXPECT_EQ(preset.HeimTexti, "7");

    // An empty row asks for a structure.
    pointer::clickCell(*f->sprVMhl, 1, 2);
    QTest::mouseClick(f->butSkra, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Veldu matshluta"});
}

TEST_F(FrmVMhlTest, RejectingOwnParcelAsksFirst) {
    frmVMhl* f = list(0, {kLod, kMhl01});
    takeIntoTheWorkDatabase(f);
    int shown = 0;
    core::StillaAfhendaMyndHook() = [&](const QString& l, const QString& h, const QString&, int m, const QString& b) {
        EXPECT_EQ(l, "123456");
        EXPECT_EQ(h, "Aðalgata 1");
        EXPECT_EQ(m, 4);
        EXPECT_EQ(b, "123456");
        ++shown;
    };
    // The answer names 7, the number the parcel was taken in with, which makes it the user's own.
    // That leads to the question before the rejection.
    peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
    peer().expect(291, "7;jon;", 1).replyOk().record("Jón");
    // Queued before the click, since the box opens inside the click handler. The reply 7 declines,
    // so the rejection window is not requested.
    boxes.answer(7);
    QTest::mouseClick(f->cmdFravisa, Qt::LeftButton);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(boxes.texts(), QStringList{"Þú ert upprunaaðli ætlar þú samt að frávísa?"});
    // The hook refers to the local counter and must be gone before the test returns.
    core::StillaAfhendaMyndHook() = nullptr;
    // Taking the parcel in left the session on the work database, so closing the window sends 109
    // and needs an answer.
    peer().expect(109, "0", 0).replyOk();
    f->Unload();
}

TEST_F(FrmVMhlTest, AnUnknownHolderStopsTheRejection) {
    frmVMhl* f = list(0, {kLod, kMhl01});
    takeIntoTheWorkDatabase(f);
    int shown = 0;
    core::StillaAfhendaMyndHook() = [&](const QString&, const QString&, const QString&, int, const QString&) { ++shown; };
    // The failed lookup ends the handler with its error box. Neither the question about the own
    // parcel nor the hook is reached.
    peer().expect(520, "123456;", 1).replyCode(-201);
    QTest::mouseClick(f->cmdFravisa, Qt::LeftButton);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});
    core::StillaAfhendaMyndHook() = nullptr;
    peer().expect(109, "0", 0).replyOk();
    f->Unload();
}

TEST_F(FrmVMhlTest, SmallButtonsHandTheParcelOn) {
    frmVMhl* f = list(0, {kLod, kMhl01});
    QStringList calls;
    auto& h = structurelist::structureListHooks();
    h.FyllaTengifaerslur = [&](const QString& n, const QString& l, const QString& b) { calls << "tengi|" + n + "|" + l + "|" + b; };
    h.StillaSendaMynd = [&](const QString& sv, const QString& hl, const QString& l, const QString& n, int i, const QString& b) {
        calls << "senda|" + sv + "|" + hl + "|" + l + "|" + n + "|" + QString::number(i) + "|" + b;
    };
    core::propertyHooks().SynaUppgjor = [&](const QString& l, const QString& m, const QString& n, const QString& sv) {
        calls << "uppgjor|" + l + "|" + m + "|" + n + "|" + sv;
    };
    QTest::mouseClick(f->butSMat, Qt::LeftButton);
    QTest::mouseClick(f->butSenda(1), Qt::LeftButton);
    // The key is built from the shown number 0000-00, split into its two parts. The place name in
    // the answer turns up as the last field of the "uppgjor" call.
    peer().expect(200, "0000;00;S;", 1).replyOk().record("Reykjavík");
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    // The entries stand in click order, and the index of butSenda(1) arrives as the 1 before the
    // last field.
    EXPECT_EQ(calls, (QStringList{"tengi|Aðalgata 1|123456|123456", "senda|0000|00|123456|Aðalgata 1|1|123456",
                                  "uppgjor|123456|%|Aðalgata 1|Reykjavík"}));
    QTest::mouseClick(f->imFjoleign, Qt::LeftButton);
    // A count of one shows that the three buttons before raised no box, and it guards the first()
    // calls below.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().text, "Ath jörð með mörg fastanúmer.");
    EXPECT_EQ(boxes.boxes().first().style, 48);
}

}  // namespace
