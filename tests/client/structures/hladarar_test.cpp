/*
 * Runs the structure loaders against a scripted peer: a test queues the requests it expects with
 * their replies, sets the session state, calls one loader and then checks the shared record, the
 * window it brought up and the messages told. The session supplies the rights, change mode and
 * parcel texts, while `records()` keeps the loaded values and the request slot that tells a new
 * record from an existing one. Replies must be queued before the loader is called, since it has
 * finished its requests by the time it returns. Windows can stay loaded between calls within a
 * test, which changes what the next load asks for.
 */
#include "structuresfixture.h"

#include "fixedclock.h"
#include "fpedit.h"
#include "hladarar.h"
#include "samrunaskil.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>

#include <algorithm>

namespace {

using structures::records;

// A reply record of the given fields, each followed by ";".
std::string fields(const std::vector<std::string>& f) {
    // The separator follows the last field too, and an empty field keeps its place: {"a", "", "b"}
    // gives "a;;b;".
    std::string r;
    for (const std::string& s : f) r += s + ";";
    return r;
}

// Starts the tests as user 55 in change mode with the right to edit. A test that needs view only
// sets `gBreytingarhamur` to 0 itself before calling the loader.
class LoaderTest : public StructuresTest {
protected:
    void SetUp() override {
        // The base goes first so that nothing it prepares can overwrite the session values set
        // below.
        StructuresTest::SetUp();
        core::Session& s = core::session();
        s.gLandnr = QStringLiteral("123456");
        // Differs from `gLandnr` on purpose, so a check can tell the key of a parcel from its
        // display text.
        s.gBirtLandnr = QStringLiteral("123-456");
        s.gSvaedisnr = QStringLiteral("000001");
        s.gStadarnumer = QStringLiteral("12345678");
        s.gBreytingarhamur = 1;
        s.gRettarSvar = 1;
        s.gGrunnur = 1;
        s.gNotandaNr = 55;
        s.gDagsSkil = QStringLiteral(".");
    }
    // New records are stamped with the current day, so the clock is held at 10 June 2024 and the
    // tests can expect "10.06.2024".
    FixedClock clock{QDate(2024, 6, 10)};
};

// ---- benefits, area, land rights

TEST_F(LoaderTest, BenefitsNotFoundOffersANewRecord) {
    // The slot is filled beforehand so that answering No (7) can be seen to leave it alone. The
    // parcel passed, 999999, differs from the session's 123456 to show which of the two a new
    // record takes.
    records().gVistunHlunninda = 568;
    peer().expect(663, "999999;01;", 1).replyCode(100);
    boxes.answer(7);
    structures::FaHlunnindi(QStringLiteral("999999"), QStringLiteral("01"), 568);
    // Stops the test here when nothing was told, because `last()` must not be called on an empty
    // list.
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().last(), "Færsla fannst ekki,\nskrá ný hlunnindi ?");
    EXPECT_EQ(records().gVistunHlunninda, 568);   // No keeps the slot
    EXPECT_EQ(structures::frmSHlun::ifLoaded(), nullptr);

    boxes.clear();
    peer().expect(663, "999999;01;", 1).replyCode(100);
    boxes.answer(6);
    structures::FaHlunnindi(QStringLiteral("999999"), QStringLiteral("01"), 568);
    // Yes (6) turns the request for 568 into 567, the slot of a new record, although the caller
    // asked for 568.
    EXPECT_EQ(records().gVistunHlunninda, 567);
    EXPECT_EQ(records().hlunnindi.landnr, "123456");   // the current parcel, not the one passed
    EXPECT_EQ(records().hlunnindi.dags, "10.06.2024");
    structures::frmSHlun* f = structures::frmSHlun::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtPLandnr->Tag(), "123456");
    // With no record found, the heading is built from the session: "000001" is split into
    // "0000-01" and followed by the location number "12345678".
    EXPECT_EQ(f->txtPStadgr->Text(), "0000-01 12345678");
    EXPECT_EQ(f->txtFNettot->Text(), "");
    EXPECT_EQ(f->txtFGrunmat->Text(), "");
}

TEST_F(LoaderTest, BenefitsFoundTakesTheCallersRequestAndLenientNumbers) {
    peer().expect(663, "123456;01;", 1).replyOk().record(fields({"123456", "01", "01.02.2024", "H", "5000", "0.25", "",
                                                                 "7x", "20000", "3"}));
    structures::FaHlunnindi(QStringLiteral("123456"), QStringLiteral("01"), 568);
    EXPECT_EQ(records().gVistunHlunninda, 568);
    // The empty field is read as 0 and "7x" as its leading digits, 7. The area loader is stricter
    // and turns "7x" into 0.
    EXPECT_EQ(records().hlunnindi.heimd, 0);
    EXPECT_EQ(records().hlunnindi.mmadur, 7);
    EXPECT_EQ(records().hlunnindi.akrafa, "0.25");   // as the server wrote it
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
}

TEST_F(LoaderTest, AreaFoundIsUpdatedAndKindGHidesTheValuationAmounts) {
    // Builds the 13 fields of an area reply. Only the kind and the two numbers whose parsing is
    // checked vary; the last of these is empty by default, which must read as 0.
    auto area = [](const char* kind, const char* heimild = "9", const char* mmadur = "") {
        return fields({"123456", "02", "m2", "120.5", "01.02.2024", kind, "3", heimild, mmadur, "10", "20", "1000", "0"});
    };
    peer().expect(662, "123456;02;", 1).replyOk().record(area("G"));
    // Called with 582, yet the slot ends as 583: a found area is put in the update slot whatever
    // the caller asked for, unlike benefits, which keep the caller's 568.
    structures::FaFlot(QStringLiteral("123456"), QStringLiteral("02"), 582);
    EXPECT_EQ(records().gVistunFlatar, 583);
    EXPECT_EQ(records().flotur.mmadur, 0);
    structures::frmSPlan* f = structures::frmSPlan::ifLoaded();
    ASSERT_NE(f, nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{f->txtFEst, f->txtFAest, f->Label7, f->Label8})
        EXPECT_FALSE(adapters::Visible(w));
    // Loads into the window that is already up, so `f` stays in use. Kind F must bring back the
    // controls that kind G hid; a loader that only ever hid them would fail here.
    peer().expect(662, "123456;02;", 1).replyOk().record(area("F", "7x", "12"));
    structures::FaFlot(QStringLiteral("123456"), QStringLiteral("02"), 583);
    EXPECT_EQ(records().flotur.heimild, 0);   // whole numbers only: "7x" is none
    EXPECT_EQ(records().flotur.mmadur, 12);
    EXPECT_TRUE(adapters::Visible(f->txtFEst));
    EXPECT_TRUE(adapters::Visible(f->Label8));
}

TEST_F(LoaderTest, LandRightsListTheirUnitsAndTheLastDecidesTheDelete) {
    // The two padded numbers test the clean-up: "012" is expected back as "12" and "007" as "7".
    auto record = [](const char* heimild) {
        return fields({"123456", "01", "01.02.2024", heimild, "2024-02-01 10:00", "007", "1.5", "ha", "2000"});
    };
    // This key is what the 684 request for the plot's description carries. Tests that leave it
    // unset expect the bare ";" instead.
    core::session().gLysingarlykill = QStringLiteral("123456");
    // `listed` is the entry the list shows and `last` the unit kept in the record. With units 11
    // and 12 they differ: the list stands on 11 while the record holds 12, and a unit other than
    // "0" blocks the delete.
    struct Case { const char* name; std::vector<std::string> units; const char* listed; QString last; bool deletable; };
    const Case cases[] = {
        {"two units", {"11;", "12;"}, "11", QStringLiteral("12"), false},
        {"none", {}, "0", QStringLiteral("0"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One reply list carries both parts: the land rights record comes first and the unit
        // numbers follow, one per entry.
        std::vector<std::string> reply = {record("012")};
        reply.insert(reply.end(), c.units.begin(), c.units.end());
        peer().expect(753, "123456;01;1;", 1).list(reply);
        peer().expect(684, "123456;", 1).replyOk().record("Túngata 1");
        structures::FaLandrettindi(QStringLiteral("123456"), QStringLiteral("01"), 0);
        structures::frmLandRett* f = structures::frmLandRett::ifLoaded();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(records().gVistunLandrettinda, 756);
        EXPECT_EQ(records().landrettindi.heimild, "12");
        EXPECT_EQ(records().landrettindi.mmadur, "7");
        EXPECT_EQ(records().landrettindi.matseining, c.last);
        EXPECT_EQ(f->lstfnum->Text(), c.listed);
        // Without units the list still has one entry, "0", so the expected count is max(0, 1) = 1;
        // with two units it is max(2, 1) = 2.
        EXPECT_EQ(f->lstfnum->ListCount(), std::max(int(c.units.size()), 1)) << "\"0\" is the entry of no unit";
        EXPECT_EQ(adapters::Enabled(f->butEyda), c.deletable);
        EXPECT_EQ(f->txtPLodNafn->Caption(), "Túngata 1");
    }
    // A registering party that is no number is left empty, never the earlier record's.
    peer().expect(753, "123456;01;1;", 1).list({record("")});
    peer().expect(684, "123456;", 1).replyOk().record("Túngata 1");
    structures::FaLandrettindi(QStringLiteral("123456"), QStringLiteral("01"), 0);
    EXPECT_EQ(records().landrettindi.heimild, "");
}

TEST_F(LoaderTest, LandRightsUnitErrorIsToldAndTheRecordShown) {
    // The "-100;" stands where a unit number would, and is an error code rather than a unit. The
    // record before it is good, so the window still opens, but with the delete disabled.
    peer().expect(753, "123456;01;1;", 1)
        .list({fields({"123456", "01", "01.02.2024", "7", "", "7", "1.5", "ha", "2000"}), "-100;"});
    peer().expect(684, ";", 1).replyOk().record("Túngata 1");
    structures::FaLandrettindi(QStringLiteral("123456"), QStringLiteral("01"), 0);
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes().last().title, "Sækja matseiningu");
    EXPECT_EQ(status.message(), "Villa -100 við að sækja matseiningarnúmer");
    EXPECT_FALSE(adapters::Enabled(structures::frmLandRett::ifLoaded()->butEyda));
}

TEST_F(LoaderTest, LandRightsInViewOnlyAreLockedAlsoWhenNew) {
    core::Session& s = core::session();
    s.gBreytingarhamur = 0;
    // Not found, then Yes: the request for 756 becomes 755 and a new record opens. View only must
    // lock it as well, hence the static `ControlType` 1 on the area field and the disabled unit
    // list.
    peer().expect(753, "123456;01;1;", 1).replyCode(100);
    peer().expect(684, ";", 1).replyOk().record("Túngata 1");
    boxes.answer(6);
    structures::FaLandrettindi(QStringLiteral("123456"), QStringLiteral("01"), 756);
    structures::frmLandRett* f = structures::frmLandRett::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->NyFaersla, 1);
    EXPECT_EQ(records().gVistunLandrettinda, 755);
    EXPECT_EQ(records().landrettindi.sdags, "10.06.2024");
    EXPECT_EQ(f->txtFFlm->ControlType(), 1);
    EXPECT_FALSE(adapters::Enabled(f->cmbEining));
}

// ---- structure valuation

std::string valuationRecord(const char* mhl, const char* tegmat, const char* tskod) {
    // The reply is positional with 62 fields, so the ones a test doesn't need stay empty and just
    // the indexes below are filled. Changing the size or an index shifts what the loader reads.
    std::vector<std::string> f(62, "");
    f[0] = "123456";
    f[1] = mhl;
    f[5] = "B3";
    f[6] = "N";
    f[32] = tskod;
    f[42] = "2";
    f[43] = "-";
    f[48] = tegmat;
    // The padding around both descriptions is deliberate: the caption must show them trimmed and
    // joined by one space, "Íbúðarhús Sumarbústaður".
    f[56] = "  Íbúðarhús ";
    f[57] = " Sumarbústaður ";
    f[61] = "123-456";
    return fields(f);
}

TEST_F(LoaderTest, ValuationRecordFillsTheEditor) {
    peer().expect(290, "123456;03;", 1).replyOk().record(valuationRecord("03", "H", "U"));
    // Has to be queued between the 290 and 594 replies, as the window fetches its lists while
    // loading, after the record has arrived and before the state mark is asked for.
    expectSByggLists();   // the editor loads on the record
    peer().expect(594, "123456;03;", 1).replyOk().record("1");
    structures::FaByggingarmatshluta(QStringLiteral("123456"), QStringLiteral("03"), 422);
    structures::frmSBygg* f = structures::frmSBygg::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(records().gVistunByggingar, 422);
    EXPECT_EQ(f->txtPStadgr->Text(), "0000-01 12345678-03");
    EXPECT_EQ(f->Caption(), "Byggingarmatshluti 03, Íbúðarhús Sumarbústaður");
    EXPECT_EQ(f->txtPLandnr->Tag(), "123456");
    EXPECT_EQ(f->txtPLandnr->Text(), "123-456");
    EXPECT_EQ(f->chkBsaga->Value(), 0);
    EXPECT_FALSE(adapters::Enabled(f->butRein));   // state mark "1"
    EXPECT_FALSE(adapters::Visible(f->frm5));
    EXPECT_TRUE(adapters::Visible(f->frm10));
    // The class "2" and the quality "-" are separate fields of the record; together they form
    // "2-", which picks the list entry starting with it.
    EXPECT_EQ(f->cmbUhus_g->Text(), "2-  Nokkuð sæmilegt");   // an outbuilding's class and quality together
}

TEST_F(LoaderTest, ValuationKindDecidesTheAmountsAndViewOnlyKeepsTheRooms) {
    struct Case { const char* kind; bool editable; };
    for (const Case& c : {Case{"H", true}, Case{"U", true}, Case{"E", false}}) {
        SCOPED_TRACE(c.kind);
        peer().expect(290, "123456;01;", 1).replyOk().record(valuationRecord("01", c.kind, "I"));
        // The lists are fetched only when the window loads. It stays up after the first round, so
        // expecting them again would leave requests that never come.
        if (!structures::frmSBygg::ifLoaded()) expectSByggLists();
        peer().expect(594, "123456;01;", 1).replyOk().record("0");
        structures::FaByggingarmatshluta(QStringLiteral("123456"), QStringLiteral("01"), 422);
        structures::frmSBygg* f = structures::frmSBygg::ifLoaded();
        ASSERT_NE(f, nullptr);
        // The three controls are cast to their common base because the braced list needs a single
        // element type.
        for (adapters::FpEdit* e : {static_cast<adapters::FpEdit*>(f->txtFEst), static_cast<adapters::FpEdit*>(f->txtFAest),
                                    static_cast<adapters::FpEdit*>(f->datMdags)})
            EXPECT_EQ(e->ControlType(), c.editable ? 0 : 1);
    }
    // The window is still loaded from the loop, so no list requests are queued for this load.
    core::session().gBreytingarhamur = 0;
    peer().expect(290, "123456;01;", 1).replyOk().record(valuationRecord("01", "H", "I"));
    peer().expect(594, "123456;01;", 1).replyOk().record("1");
    structures::FaByggingarmatshluta(QStringLiteral("123456"), QStringLiteral("01"), 422);
    structures::frmSBygg* f = structures::frmSBygg::ifLoaded();
    // The same state mark "1" that disables this button in change mode leaves it enabled in view
    // only, while the amount fields are locked.
    EXPECT_TRUE(adapters::Enabled(f->butRein));
    EXPECT_EQ(f->txtFBrm2->ControlType(), 1);
}

TEST_F(LoaderTest, ValuationNotFoundOffersNoNewRecord) {
    // An arbitrary value that no loader sets, so the check at the end proves that neither failure
    // touched the slot.
    records().gVistunByggingar = 7;
    struct Case { long code; const char* text; };
    for (const Case& c : {Case{100, "Færsla fannst ekki, aðeins hægt að stofna nýjan matshluta með skráningartöflu."},
                          Case{12, "Villa: leita að færslu"}}) {
        // Cleared for each code so that the last text belongs to this case and not to the one
        // before.
        boxes.clear();
        peer().expect(290, "123456;01;", 1).replyCode(c.code);
        structures::FaByggingarmatshluta(QStringLiteral("123456"), QStringLiteral("01"), 422);
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last(), c.text);
    }
    EXPECT_EQ(records().gVistunByggingar, 7);
    EXPECT_EQ(structures::frmSBygg::ifLoaded(), nullptr);
}

// ---- land record


TEST_F(LoaderTest, LandRecordFromTheListIsShownReadOnlyWhoeverHoldsIt) {
    // The first field of the 520 reply is the holder's number; the 291 request that follows sends
    // it back, "9;;", to get the name. User 55 is not the holder, yet the record is still shown
    // when it comes from the list (-1).
    peer().expect(520, "123456;", 1).replyOk().record("9;x;B;3;0;");
    peer().expect(291, "9;;", 1).replyOk().record("Anna");
    peer().expect(287, "123456;", 1).replyOk().record(landRecord("ha", "L", "12", "4500.5"));
    expectLandLists();
    structures::FaLod(QStringLiteral("123456"), -1);
    structures::frmLand* f = structures::frmLand::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(core::session().gLodarkall, -1);
    EXPECT_EQ(f->txtPStadgr->Text(), "0000-01 12345678");
    EXPECT_EQ(f->txtPLandnr->Text(), "L123456");
    EXPECT_EQ(f->txtPLandnr->Tag(), "123456");
    EXPECT_TRUE(f->optHa->Value());
    EXPECT_EQ(f->txtFFlmal->ControlType(), 1);
    EXPECT_FALSE(adapters::Enabled(f->cmbGerd));
    EXPECT_EQ(f->sprEigendur->OperationMode(), 1);
    EXPECT_TRUE(adapters::Visible(f->cmbEigul));
    EXPECT_FALSE(adapters::Visible(f->cmbEiguj));
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
}

TEST_F(LoaderTest, LandRecordUnitAndOwnerKinds) {
    struct Case { const char* unit; const char* kind; bool ha; bool plot; };
    // The unit is compared by exact case, so "HA" falls to square metres just as "m²" does. An
    // empty owner kind is treated like "L" and shows the plot lists; "J" shows the other pair.
    const Case cases[] = {{"ha", "L", true, true}, {"HA", "", false, true}, {"m²", "J", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + "/" + c.kind);
        peer().expect(520, "123456;", 1).replyOk().record("0;0;A;0;0;");
        peer().expect(291, "0;;", 1).replyOk().record("Enginn");
        peer().expect(287, "123456;", 1).replyOk().record(landRecord(c.unit, c.kind, "12", "4500.5"));
        if (!structures::frmLand::ifLoaded()) expectLandLists();
        structures::FaLod(QStringLiteral("123456"), -1);
        structures::frmLand* f = structures::frmLand::ifLoaded();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->optHa->Value(), c.ha);
        EXPECT_EQ(f->optM2->Value(), !c.ha);
        EXPECT_EQ(adapters::Visible(f->cmbEigul2), c.plot);
        EXPECT_EQ(adapters::Visible(f->labEiguj2), !c.plot);
        if (c.plot) {
            // With the same values in the record, the plot lists stand on entries starting with 1
            // and 2, but the other pair on 2 and 3.
            EXPECT_TRUE(f->cmbEigul->Text().startsWith("1"));
            EXPECT_TRUE(f->cmbEigul2->Text().startsWith("2"));
        } else {
            EXPECT_TRUE(f->cmbEiguj->Text().startsWith("2"));
            EXPECT_TRUE(f->cmbEiguj2->Text().startsWith("3"));
        }
    }
}

TEST_F(LoaderTest, LandRecordFromTheMergeWindowByItsHolder) {
    // Counts the openings of the land editor through the hook, so a later load that must not open
    // it shows as an unchanged count.
    int editor = 0;
    structures::structureHooks().BreytaLandeign = [&](const QString& l, const QString&) {
        EXPECT_EQ(l, "123456");
        ++editor;
    };
    adapters::VbForm stofn2(QStringLiteral("frmStofn2"));
    parcels::samrunaHooks().frmStofn2 = [&] { return &stofn2; };
    // Holder 55 equals the session's `gNotandaNr`, so the editor hook is called and the read-only
    // land window stays closed.
    peer().expect(520, "123456;", 1).replyOk().record("55;x;B;3;0;");   // the user's own
    peer().expect(291, "55;;", 1).replyOk().record("Jón");
    peer().expect(390, "123456;00;", 0).replyCode(100);
    structures::FaLod(QStringLiteral("123456"), 565);
    parcels::samrunaHooks().frmStofn2 = {};
    EXPECT_EQ(editor, 1);
    EXPECT_EQ(core::session().gLodarkall, 565);
    EXPECT_EQ(structures::frmLand::ifLoaded(), nullptr);

    // Held by another: only who holds it is told.
    peer().expect(520, "123456;", 1).replyOk().record("9;x;B;3;0;");
    peer().expect(291, "9;;", 1).replyOk().record("Anna");
    // The holder and name are asked for twice when another user has the parcel, so both pairs must
    // be queued.
    peer().expect(520, "123456;", 1).replyOk().record("9;x;B;3;0;");
    peer().expect(291, "9;;", 1).replyOk().record("Anna");
    structures::FaLod(QStringLiteral("123456"), 565);
    EXPECT_EQ(editor, 1);
    EXPECT_EQ(structures::frmLand::ifLoaded(), nullptr);

    // From the list, a parcel only in a work database.
    boxes.clear();
    peer().expect(520, "123456;", 1).replyOk().record("9;x;B;3;0;");
    peer().expect(291, "9;;", 1).replyOk().record("Anna");
    // Code 100 here means that the parcel has no record to show from the list, which is told in a
    // message, and no window is opened.
    peer().expect(287, "123456;", 1).replyCode(100);
    structures::FaLod(QStringLiteral("123456"), -1);
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().last(), "Færsla aðeins til í vinnugrunni");
}

}  // namespace
