/*
 * Works the editor of a structure's base record: loading, starting a new record, field checks,
 * saving, changing the kind, deleting and closing. A scripted peer answers the requests, and the
 * windows, loaders and shared record are the real ones. Request 160 fetches the record and 390 its
 * fee decision; gVistunMatshluta then holds the request a save will use, 558 for a new record and
 * 559 for a found one. New records are started from the work database's structure list, which
 * needs more requests in a fixed course: the right to change, the record, then the name record.
 */
#include "structuresfixture.h"

#include "fixedclock.h"
#include "fpedit.h"
#include "frmNotk.h"
#include "frmSMhl.h"
#include "hladarar.h"
#include "pointer.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "velja.h"
#include "waysout.h"

#include <QApplication>
#include <QTest>

namespace {

using structures::frmSMhl;
using structures::records;

// A reply record of request 160: structure mhl of kind teg, rooms flag typa, usage 310, type 3.
std::string baseRecord(const std::string& mhl, const std::string& teg = "M", const std::string& typa = "2") {
    // The saves below can be traced back to these fields: 1001, 2, the rooms flag, AM, the kind,
    // 3, 310 and the text go back as they came. The 55 is replaced by the session's user number
    // 105, 12 follows it, and the 1 after "x" ends the request.
    return "123456;" + mhl + ";01.02.2024 10:30;1001;2;" + typa + ";AM;" + teg +
           ";3;310;Einbýlishús;55;12;01.05.1998;Aðalhús;x;1;s18;s19;0;";
}

class FrmSMhlTest : public StructuresTest {
protected:
    void SetUp() override {
        StructuresTest::SetUp();
        // The picker state is global, so it is emptied lest a target field from an earlier test
        // remain.
        core::pickers() = {};
        core::Session& s = core::session();
        s.gLandnr = QStringLiteral("123456");
        s.gBirtLandnr = QStringLiteral("L123456");
        s.gSvaedisnr = QStringLiteral("000001");
        s.gStadarnumer = QStringLiteral("12345678");
        s.gLodarheiti = QStringLiteral("Aðalgata 1");
        s.gGrunnur = 1;
        s.gRettarSvar = 1;
        s.gBreytingarhamur = 1;
        s.gRettGjaldtaka = true;
        s.gNotandaNr = 105;
        s.gDagsSkil = QStringLiteral(".");
        s.gBeidniFlagg = 40;
        // The list's button reaches the record editor through this hook, so it is set to the real
        // loader. The hook for listing the structures again only notes its arguments, which spares
        // the tests a list request.
        structures::structureHooks().FaMatshluta = structures::FaMatshluta;   // the list's "S&tofn"
        structures::structureHooks().FaMatshlutalista = [this](const QString& l, int g) {
            refreshed << l + "/" + QString::number(g);
        };
    }
    void TearDown() override {
        // Windows a test left open are closed before the base fixture takes down what they use.
        if (frmSMhl* f = frmSMhl::ifLoaded()) f->Unload(adapters::vbFormCode);
        if (core::frmNotk* n = core::frmNotk::ifLoaded()) n->Unload();
        // Qt holds back deleteLater until the event loop runs, so the pending deletions are
        // carried out here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StructuresTest::TearDown();
    }

    // Opens a found structure; the server holds no fee decision for it.
    frmSMhl* openFound(const std::string& mhl = "01", const std::string& teg = "M", const std::string& typa = "2") {
        // Request 160 joins parcel and structure number without a separator ("12345601"), while
        // 390 puts a semicolon between them. Code 100 means that nothing was found.
        peer().expect(160, "123456" + mhl + ";1;", 1).replyOk().record(baseRecord(mhl, teg, typa));
        peer().expect(390, "123456;" + mhl + ";", 0).replyCode(100);
        structures::FaMatshluta(QStringLiteral("123456"), QString::fromStdString(mhl), true);
        frmSMhl* f = frmSMhl::ifLoaded();
        EXPECT_TRUE(activate(f));
        return f;
    }
    // Opens a new structure from the work database's list ending in `lastRow`: the empty row below its
    // last structure clicked, then "S&tofn"; no base record there, and the user answers Yes to a new one.
    frmSMhl* openNew(const QString& lastRow = QStringLiteral("01")) {
        // Row "00" is the parcel's own; `lastRow` is the structure from which the next number is
        // counted. A failed take-in gives null, which callers must check before using the window.
        structurelist::frmVMhl* l = takeIn({{"00", "L", "123456"}, {lastRow, "M", "123456"}});
        if (!l) return nullptr;
        return openNewFrom(l, "1002;Nýja húsið;");
    }
    // The list's empty last row and "S&tofn": a new structure, its name record `nafn` ("" none found).
    frmSMhl* openNewFrom(structurelist::frmVMhl* l, const std::string& nafn) {
        pointer::clickCell(*l->sprVMhl, 1, l->sprVMhl->MaxRows());
        expectRight();
        // The empty row has no structure number, so the key is the parcel number alone.
        peer().expect(160, "123456;1;", 1).replyCode(100);
        // The Yes is queued before the button is pressed, because the question comes up while the
        // press is still being handled.
        boxes.answer(6);
        if (nafn.empty()) peer().expect(654, "123456;1;", 1).replyCode(100);
        else peer().expect(654, "123456;1;", 1).replyOk().record(nafn);
        press(l->butBreyta);
        frmSMhl* f = frmSMhl::ifLoaded();
        EXPECT_TRUE(activate(f));
        return f;
    }
    // The right to change the parcel's structures, which "S&tofn" checks first.
    void expectRight() { peer().expect(114, "105;TALVORN;BREYTA_MANNVIRKI;L;123456;", 0).reply({"01"}); }
    // "?" typed into a field.
    static void question(adapters::EditBase* e) {
        // The key goes to the inner editor, where a user's typing lands, so the field's own key
        // handling gets to see the "?".
        QTest::mouseClick(e->editor(), Qt::LeftButton);
        QTest::keyClick(e->editor(), '?');
    }

    QStringList refreshed;
    FixedClock clock{QDate(2024, 6, 10)};
};

// ---- loading

TEST_F(FrmSMhlTest, FoundRecordFillsTheEditor) {
    frmSMhl* f = openFound();
    const structures::Matshlutafaersla& m = records().matshluti;
    // 559 marks the record as an existing one, to be changed rather than added.
    EXPECT_EQ(records().gVistunMatshluta, 559);
    EXPECT_EQ(m.sidastbreytt, "01.02.2024 10:30");
    EXPECT_EQ(m.adferd, "1");
    EXPECT_EQ(m.mannvhl, "0");
    EXPECT_EQ(m.svid18, "s18");
    EXPECT_EQ(f->windowTitle(), "Matshluti - stofn");
    // Put together from the session: "000001" gives "0000-01", followed by the location number
    // 12345678.
    EXPECT_EQ(f->txtPStadgr->Text(), "0000-01 12345678");
    EXPECT_EQ(f->txtPLodNafn->Text(), "Aðalgata 1");
    EXPECT_EQ(f->txtPLandnr->Text(), "L123456");
    EXPECT_EQ(f->cmbTegund->Text(), "M:Talvorn");
    EXPECT_EQ(f->cmbUpphaf->Text(), "AM: Mannvirki");
    EXPECT_EQ(f->cmbTypa->Text(), "2: Notarými");
    EXPECT_EQ(f->cmbAdferd->Text(), "1: Skráningartafla");
    EXPECT_EQ(f->txtHeiti->Text(), "Aðalhús");
    EXPECT_EQ(f->txtIGerd->Text(), "3");
    EXPECT_EQ(f->txtPNotk->Text(), "310");
    // Rooms flag 2 shows the type field and hides the usage field, though both are filled.
    EXPECT_TRUE(adapters::Visible(f->txtIGerd));
    EXPECT_FALSE(adapters::Visible(f->txtPNotk));
    EXPECT_EQ(f->txtPMhl->ControlType(), 1);   // the key of a found record stays
    EXPECT_FALSE(adapters::Visible(f->frGjaldtaka));
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
}

TEST_F(FrmSMhlTest, NoUsageRoomsShowsTheUsageFieldInThePlaceOfTheType) {
    frmSMhl* f = openFound("01", "M", "1");
    EXPECT_TRUE(adapters::Visible(f->txtPNotk));
    EXPECT_TRUE(adapters::Visible(f->Label8));
    EXPECT_FALSE(adapters::Visible(f->txtIGerd));
    EXPECT_FALSE(adapters::Visible(f->Label9));
}

TEST_F(FrmSMhlTest, LoadOnlyChangesTheRecordAndTheFlag) {
    // Both values are set to something a load would not leave by chance: the 4 must survive a load
    // without a window, while the change flag must go back to 0.
    records().gVistunMatshluta = 4;
    core::session().gFaerslaBreytt = 1;
    // A blank in the structure number is sent as an asterisk: " 1" becomes "*1", and two blanks
    // become "**".
    peer().expect(160, "123456*1;1;", 1).replyOk().record(baseRecord(" 1"));
    structures::FaMatshluta(QStringLiteral("123456"), QStringLiteral(" 1"), false);
    EXPECT_EQ(records().matshluti.notk, 310);
    EXPECT_EQ(records().gVistunMatshluta, 4);
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
    EXPECT_EQ(frmSMhl::ifLoaded(), nullptr);

    peer().expect(160, "123456**;1;", 1).replyCode(100);
    structures::FaMatshluta(QStringLiteral("123456"), QStringLiteral("  "), false);
    // Without a window to show, a record that is not found brings up no message and no question.
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FrmSMhlTest, NotFoundWithoutTheRightOrInTheRegisterOffersNothing) {
    // Each pair lacks one of the two conditions for a new record: the first has the right but is
    // in the register, the second is in the work database without the right. The message then
    // comes without the question.
    for (auto [grunnur, rettur] : {std::pair{0, 1}, std::pair{1, 0}}) {
        boxes.clear();
        core::session().gGrunnur = grunnur;
        core::session().gRettarSvar = rettur;
        peer().expect(160, "12345601;1;", 1).replyCode(100);
        structures::FaMatshluta(QStringLiteral("123456"), QStringLiteral("01"), true);
        EXPECT_EQ(boxes.texts(), QStringList{"Færsla fannst ekki"});
        EXPECT_EQ(frmSMhl::ifLoaded(), nullptr);
    }
}

TEST_F(FrmSMhlTest, NewRecordTakesTheNextNumberAndTheDefaults) {
    struct Case {
        QString lastRow, number;
    };
    // The number is one above the last row and keeps its leading zero: 07 gives 08 and 09 gives
    // 10. After 99 no two-digit number is left, so the field stays empty for the user to fill.
    for (const Case& c : {Case{"07", "08"}, Case{"09", "10"}, Case{"12", "13"}, Case{"99", ""}}) {
        SCOPED_TRACE(c.lastRow.toStdString());
        boxes.clear();
        frmSMhl* f = openNew(c.lastRow);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(boxes.texts(), QStringList{"Færsla fannst ekki,\nskrá nýjan matshluta ?"});
        EXPECT_EQ(records().gVistunMatshluta, 558);
        EXPECT_EQ(f->txtPMhl->Text(), c.number);
        EXPECT_EQ(f->txtPMhl->ControlType(), 0);
        // Number and name come from the reply to request 654, "1002;Nýja húsið;".
        EXPECT_EQ(f->txtPHeinum->Text(), "1002");
        EXPECT_EQ(f->txtHeiti->Text(), "Nýja húsið");
        EXPECT_EQ(f->cmbUpphaf->Text(), "SV: Sívinnsla");
        EXPECT_EQ(f->cmbTegund->Text(), "M:Talvorn");
        EXPECT_EQ(f->cmbAdferd->Text(), "1: Skráningartafla");
        EXPECT_TRUE(adapters::Visible(f->txtIGerd));
        // The user number from the session, and below it the date of the fixed clock.
        EXPECT_EQ(f->txtPHeim->Text(), "105");
        EXPECT_EQ(f->datDags->Text(), "10.06.2024");
        EXPECT_TRUE(adapters::Visible(f->frGjaldtaka));
        EXPECT_EQ(core::session().gFaerslaBreytt, 1);   // closing asks whether to keep it
        // Closed so that the next round opens a window of its own instead of finding this one.
        f->Unload(adapters::vbFormCode);
    }
}

TEST_F(FrmSMhlTest, NewRecordWithoutAStructureRowOrANameRecord) {
    // With no structure listed the count starts at 01. When the name record is missing too, the
    // name number becomes 0 and the text "Fannst ekki" also overwrites the parcel name in the
    // session.
    structurelist::frmVMhl* l = takeIn({{"00", "L", "123456"}});   // the parcel's own row only
    ASSERT_NE(l, nullptr);
    frmSMhl* f = openNewFrom(l, "");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtPMhl->Text(), "01");
    EXPECT_EQ(f->txtPHeinum->Text(), "0");
    EXPECT_EQ(f->txtHeiti->Text(), "Fannst ekki");
    EXPECT_EQ(core::session().gLodarheiti, "Fannst ekki");
}

// ---- fields

TEST_F(FrmSMhlTest, StructureNumberTakesTwoCharacters) {
    // A new record is needed here, because the number of a found one is locked.
    frmSMhl* f = openNew();
    const QString rejected = "Aðeins tveggja stafa númer leyfileg. (01,02..11,12..,99)";
    for (const char* ok : {"05", "10", "42", "99", "00"}) {
        // The message line is emptied in each round, so that a rejection from an earlier value
        // cannot be taken for this one's.
        status.setPanelText(core::StatusPanel::panBod, QString());
        typeAndLeave(f->txtPMhl, QString::fromUtf8(ok));
        EXPECT_EQ(status.message(), "") << ok;
    }
    for (const char* bad : {"5", ""}) {
        status.setPanelText(core::StatusPanel::panBod, QString());
        typeAndLeave(f->txtPMhl, QString::fromUtf8(bad));
        EXPECT_EQ(status.message(), rejected) << bad;
        EXPECT_TRUE(structures::hefurFokus(f->txtPMhl)) << bad;   // the field keeps the focus
    }
}

TEST_F(FrmSMhlTest, UsagePickerRangeFollowsTheKind) {
    frmSMhl* f = openFound("01", "R", "1");
    // For kind R the picker asks for the codes 0 to 99; once the kind is M, the question mark
    // below asks for 310 to 999.
    peer().expect(170, "0;99;", 40).list({"010Lóð"});
    press(f->butLgerd);
    // The picker has to know which field gets the chosen code: here the usage field, as the rooms
    // flag is 1.
    EXPECT_EQ(core::pickers().gMarkreitur.control(), f->txtPNotk);
    ASSERT_TRUE(activate(f));   // back from the picker to the record

    // "?" in the usage field of a land-rights structure opens nothing.
    question(f->txtPNotk);

    choose(f->cmbTegund, 0);   // M
    typeAndLeave(f->txtPNotk, QStringLiteral("310"));
    peer().expect(170, "310;999;", 40).list({"310Verslun"});
    question(f->txtPNotk);
}

TEST_F(FrmSMhlTest, UsageLookedUpOnlyWhenItChanged) {
    frmSMhl* f = openFound("01", "M", "1");
    typeAndLeave(f->txtPNotk, QStringLiteral("310"));   // as loaded: no look-up
    // The one look-up expected is for 10. Its reply fills the text field, and the code is stored
    // in the record as a number.
    peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhúsalóð");
    typeAndLeave(f->txtPNotk, QStringLiteral("10"));
    EXPECT_EQ(f->txtTexti->Text(), "Íbúðarhúsalóð");
    EXPECT_EQ(records().matshluti.notk, 10);
}

TEST_F(FrmSMhlTest, PageKeysStepThroughTheList) {
    frmSMhl* f = openFound("01");
    // Unlike the valuation window, this one does not pass over the P row, as a base record exists
    // for either kind here. The real loader runs for the step, hence the two requests scripted
    // below.
    listStructures(f, QStringLiteral("123456"), {{"01", "M", "123456"}, {"03", "P", "123456"}}, 1);
    peer().expect(160, "12345603;1;", 1).replyOk().record(baseRecord("03", "P"));
    peer().expect(390, "123456;03;", 0).replyCode(100);
    QTest::mouseClick(f->txtHeiti->editor(), Qt::LeftButton);
    key(Qt::Key_PageDown);
    EXPECT_EQ(f->txtPMhl->Text(), "03");
    EXPECT_EQ(f->cmbTegund->Text(), "P:Flötur");
    EXPECT_EQ(listedRow(), 2);
    key(Qt::Key_PageDown);
    EXPECT_EQ(status.message(), "Ekki fleiri færslur");
}

TEST_F(FrmSMhlTest, WithoutTheRightTheFieldsAreLocked) {
    // Set before loading: the record is still fetched and shown, but its fields are locked and
    // saving and deleting are disabled.
    core::session().gRettarSvar = 0;
    peer().expect(160, "12345601;1;", 1).replyOk().record(baseRecord("01"));
    peer().expect(390, "123456;01;", 0).replyCode(100);
    structures::FaMatshluta(QStringLiteral("123456"), QStringLiteral("01"), true);
    frmSMhl* f = frmSMhl::ifLoaded();
    ASSERT_TRUE(activate(f));
    EXPECT_TRUE(structures::hefurFokus(f->butTilbaka));   // the activation left the focus on Back
    EXPECT_FALSE(adapters::Enabled(f->butNyskra));
    EXPECT_FALSE(adapters::Enabled(f->butEyda));
    EXPECT_EQ(f->txtPHeinum->ControlType(), 1);
    EXPECT_FALSE(adapters::Enabled(f->cmbTegund));
    EXPECT_FALSE(adapters::Enabled(f->txtTexti));
}

// ---- save

TEST_F(FrmSMhlTest, NewRecordSavedTwiceThenItsFeeDecision) {
    frmSMhl* f = openNew();
    // Semicolons separate the fields of a request, so they may not stay in the text: "a;b;c" goes
    // out as "a b,c", the first turned into a blank and the second into a comma.
    type(f->txtTexti, QStringLiteral("a;b;c"));
    peer().expect(558, "123456;02;1002;0;2;SV;M;0;0;a b,c;105;0;1;", 0).replyOk();
    press(f->butNyskra);
    EXPECT_EQ(boxes.texts().last(), "Það á eftir að taka afstöðu til gjaldtöku");
    // The first save has added the record, so the slot moves from 558 to 559 and the number is
    // locked. Without that the second press would add the same structure again.
    EXPECT_EQ(records().gVistunMatshluta, 559);
    EXPECT_EQ(f->txtPMhl->ControlType(), 1);
    ASSERT_NE(frmSMhl::ifLoaded(), nullptr);

    // The second choice is sent as "N" in request 389. The semicolon in the explanation becomes a
    // blank, which gives two blanks in a row.
    pointer::clickMark(f->opGjald(1));
    type(f->txtSkyring, QStringLiteral("Ekki; hús"));
    peer().expect(559, "123456;02;1002;0;2;SV;M;0;0;a b,c;105;0;1;", 0).replyOk();
    peer().expect(389, "123456;02;N;105;Ekki  hús;", 0).replyOk();
    press(f->butNyskra);
    EXPECT_EQ(frmSMhl::ifLoaded(), nullptr);
    // The two saves together list the parcel's structures again once.
    EXPECT_EQ(refreshed, QStringList{"123456/1"});
}

TEST_F(FrmSMhlTest, KindChangeIntoLandRights) {
    frmSMhl* f = openFound("01", "M");
    choose(f->cmbTegund, 3);
    boxes.answer(6);
    // On Yes, request 534 goes out ahead of the save. The save then carries kind R with rooms flag
    // 1 and a last field of 0, where an unchanged record would send 2 and 1.
    peer().expect(534, "123456;01;105;", 0).replyOk();
    peer().expect(559, "123456;01;1001;2;1;AM;R;3;310;Einbýlishús;105;12;0;", 0).replyOk();
    press(f->butNyskra);
    EXPECT_EQ(boxes.boxes().first().title, "Breyta tegund matshluta");
    EXPECT_EQ(frmSMhl::ifLoaded(), nullptr);
}

TEST_F(FrmSMhlTest, KindChangeRefusedOrNotAsked) {
    frmSMhl* f = openFound("01", "M");
    choose(f->cmbTegund, 3);
    boxes.answer(6);
    // The refusal comes with its own text, which is shown in an error box. No 559 is expected
    // after it: the save stops there and the window stays open.
    peer().expect(534, "123456;01;105;", 0).replyCode(555).record("Undirfærslur læstar;");
    press(f->butNyskra);
    EXPECT_EQ(boxes.texts().last(), "Undirfærslur læstar");
    EXPECT_EQ(boxes.boxes().last().title, "Villa");
    ASSERT_NE(frmSMhl::ifLoaded(), nullptr);
    f->Unload(adapters::vbFormCode);

    // From kind O the same change to R needs neither the question nor request 534, and rooms flag
    // 2 and the final 1 are sent unchanged.
    f = openFound("01", "O");
    choose(f->cmbTegund, 3);
    boxes.clear();
    peer().expect(559, "123456;01;1001;2;2;AM;R;3;310;Einbýlishús;105;12;1;", 0).replyOk();
    press(f->butNyskra);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FrmSMhlTest, RefusedSavesKeepTheWindowAndTheSlot) {
    frmSMhl* f = openFound();
    // A code of 0 can still be a refusal: the reply "03" is read as the number of usage units and
    // appears as 3 in the message.
    peer().expect(559, "123456;01;1001;2;2;AM;M;3;310;Einbýlishús;105;12;1;", 0).replyCode(0, "03");
    press(f->butNyskra);
    EXPECT_EQ(boxes.texts().last(), "Færslu ekki breytt. Matshluti er með 3 notaeiningar");

    peer().expect(559, "123456;01;1001;2;2;AM;M;3;310;Einbýlishús;105;12;1;", 0).replyCode(239);
    press(f->butNyskra);
    // The request layer's message 105 writes the return code as the header holds it.
    EXPECT_EQ(status.message().simplified(), "Færsla til með sama lykil, sqlvilla: 239");
    EXPECT_EQ(records().gVistunMatshluta, 559);
    EXPECT_NE(frmSMhl::ifLoaded(), nullptr);

    // Of a new record: the number past 99 left to the user, or the name number cleared.
    f->Unload(adapters::vbFormCode);
    // After row 99 the number is empty, so the first press stops at the missing number without
    // sending a save.
    f = openNew(QStringLiteral("99"));
    ASSERT_NE(f, nullptr);
    press(f->butNyskra);
    EXPECT_EQ(status.message(), "Vantar mathlutanúmer");
    typeAndLeave(f->txtPMhl, QStringLiteral("05"));
    // An emptied name number is looked up with an empty key and then stops the save as a missing
    // name.
    type(f->txtPHeinum, QString());
    peer().expect(684, ";", 1).replyCode(100);   // the button takes the focus: the cleared number is looked up
    press(f->butNyskra);
    EXPECT_EQ(status.message(), "Vantar heiti");
    EXPECT_NE(frmSMhl::ifLoaded(), nullptr);
}

TEST_F(FrmSMhlTest, CloseAfterAChangeSavesOnYesAndClosesAnyway) {
    frmSMhl* f = openFound();
    type(f->txtPSkjal, QStringLiteral("7"));
    boxes.answer(6);
    // Only the 12 has become the typed 7. The save is refused with 239, yet the window closes:
    // after Yes the closing does not wait for the save to succeed.
    peer().expect(559, "123456;01;1001;2;2;AM;M;3;310;Einbýlishús;105;7;1;", 0).replyCode(239);
    press(f->butTilbaka);
    EXPECT_EQ(boxes.texts().first(), "Færslu hefur verið breytt, geyma breytingar ?");
    EXPECT_EQ(frmSMhl::ifLoaded(), nullptr);
}

TEST_F(FrmSMhlTest, SteppedToStructureShowsNoEarlierFeeDecision) {
    peer().expect(160, "12345601;1;", 1).replyOk().record(baseRecord("01"));
    // The leading J selects the first fee choice and brings up the fee frame.
    peer().expect(390, "123456;01;", 0).replyOk().record("J;N;Hús;7;");
    structures::FaMatshluta(QStringLiteral("123456"), QStringLiteral("01"), true);
    frmSMhl* f = frmSMhl::ifLoaded();
    ASSERT_TRUE(activate(f));
    EXPECT_TRUE(adapters::Visible(f->frGjaldtaka));
    EXPECT_TRUE(f->opGjald(0)->Value());

    listStructures(f, QStringLiteral("123456"), {{"01", "M", "123456"}, {"02", "M", "123456"}}, 1);
    peer().expect(160, "12345602;1;", 1).replyOk().record(baseRecord("02"));
    // Structure 02 has no fee decision, so the step must hide the frame and clear the choice left
    // by 01. Otherwise the save below would also send 01's decision as that of 02.
    peer().expect(390, "123456;02;", 0).replyCode(100);
    QTest::mouseClick(f->txtHeiti->editor(), Qt::LeftButton);
    key(Qt::Key_PageDown);
    EXPECT_FALSE(adapters::Visible(f->frGjaldtaka));
    EXPECT_FALSE(f->opGjald(0)->Value());
    peer().expect(559, "123456;02;1001;2;2;AM;M;3;310;Einbýlishús;105;12;1;", 0).replyOk();
    press(f->butNyskra);   // no fee text
    EXPECT_EQ(frmSMhl::ifLoaded(), nullptr);
}

TEST_F(FrmSMhlTest, DeleteHandsTheStructureToTheDeleteWindow) {
    frmSMhl* f = openFound();
    QStringList handed;
    // The editor sends no delete request itself: it passes the structure's keys and name to this
    // hook and closes.
    structures::structureHooks().frmEydaMhl = [&](const structures::EydaMhlArgs& a) {
        handed << a.Landnr << a.BirtLandnr << a.Mhlnr << a.Heiti;
    };
    press(f->butEyda);
    EXPECT_EQ(handed, (QStringList{"123456", "L123456", "01", "Aðalhús"}));
    EXPECT_EQ(frmSMhl::ifLoaded(), nullptr);
}

// Real keys on the shown window: Page Down from inside a field steps, Enter moves on.
TEST_F(FrmSMhlTest, KeysReachTheWindowFromItsFields) {
    // The work database's list, where the fields stay open: its one structure's row and "S&tofn".
    structurelist::frmVMhl* l = takeIn({{"01", "M", "123456"}});
    ASSERT_NE(l, nullptr);
    pointer::clickCell(*l->sprVMhl, 1, 1);
    // The button asks for the right first, then come the record and its fee decision.
    expectRight();
    peer().expect(160, "12345601;1;", 1).replyOk().record(baseRecord("01"));
    peer().expect(390, "123456;01;", 0).replyCode(100);
    press(l->butBreyta);
    frmSMhl* f = frmSMhl::ifLoaded();
    ASSERT_TRUE(activate(f));
    QTest::mouseClick(f->txtPHeinum->editor(), Qt::LeftButton);
    // The key is sent to the widget that really holds the focus and not to the window, so the test
    // covers the way from the field up to the window's handler.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_PageDown);
    // The list has a single row, so the first Page Down already meets the end and the same record
    // stays open.
    EXPECT_EQ(status.message(), "Ekki fleiri færslur");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(structures::hefurFokus(f->cmbTegund));
}

}  // namespace

namespace {

// "Matshluti - stofn" of a structure without rooms, "320" typed over its usage 310, then left by each way
// out and "Já" to its question: every road stores the new code with its own text, whether the field was
// left by Tab first or still has the focus (Esc then gives up the typing, as it does everywhere).
TEST_F(FrmSMhlTest, EveryWayOutStoresTheUsageTypedWithItsText) {
    for (const bool tabbed : {true, false})
        for (const waysout::Road road : waysout::kRoads) {
            if (!tabbed && road == waysout::Road::Esc) continue;
            SCOPED_TRACE(std::string(tabbed ? "left by Tab" : "not left") + ", then " + waysout::nameOf(road));
            frmSMhl* f = openFound("01", "M", "1");
            ASSERT_NE(f, nullptr);
            // One look-up of 320 is expected on each round: on Tab when the field is left first,
            // otherwise while the way out is taken.
            peer().expect(171, "320;1;", 1).replyOk().record("Geymsla");
            if (tabbed) typeAndLeave(f->txtPNotk, QStringLiteral("320"));
            else type(f->txtPNotk, QStringLiteral("320"));
            boxes.answer(6);
            // The new code and its text must travel together: 320 with "Geymsla", not with the
            // loaded "Einbýlishús".
            peer().expect(559, "123456;01;1001;2;1;AM;M;3;320;Geymsla;105;12;1;", 0).replyOk();
            // The boxes add up over the rounds, so the count before leaving is kept, and exactly
            // one more question must follow.
            const qsizetype asked = boxes.texts().size();
            waysout::take(road, f, f->butTilbaka);
            peer().sync();
            ASSERT_EQ(boxes.texts().size(), asked + 1);
            EXPECT_EQ(boxes.texts().last(), "Færslu hefur verið breytt, geyma breytingar ?");
            EXPECT_EQ(frmSMhl::ifLoaded(), nullptr);
            // Finishes the deletion of the closed window before the next round opens its own.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

}  // namespace
