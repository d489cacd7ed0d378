/*
 * Runs the group and linked-parcel functions of search against a scripted peer, so the request
 * codes, keys and message boxes can be checked exactly. A test first states the request it expects
 * and its reply, queues an answer where a question will come, calls the function, then looks at
 * the return value, the boxes and the parcel collection. The collection sits in an optional:
 * several outcomes that stop the caller reset the optional itself, which is not the same as a
 * collection with no items. Where a test makes several calls, the collection and the boxes carry
 * over from one to the next unless they are cleared.
 */
#include "modHopvinnsla.h"

#include "hopfixture.h"
#include "keyedlistview.h"
#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

using core::ListiSafn;

// The optional is engaged from the start, even for an empty list. Keys come from listaLykill, as
// in the code under test, so "300" is stored under "K300" and is recognised as already known.
ListiSafn safnMed(std::initializer_list<const char*> parcels) {
    ListiSafn safn{core::colListi{}};
    for (const char* p : parcels) {
        core::clsListi item;
        item.Gildi = QString::fromUtf8(p);
        item.key = core::listaLykill(item.Gildi);
        safn->Add(item, item.key);
    }
    return safn;
}

// Gives the keys in the collection's own order, so comparisons also pin the order of insertion. A
// reset optional and an empty collection both give an empty list; tests that need the difference
// check has_value() themselves.
QStringList lyklar(const ListiSafn& safn) {
    QStringList keys;
    if (safn)
        for (const core::clsListi& item : *safn) keys << item.key;
    return keys;
}

TEST_F(HopTest, SkraIHopPassesTheGroupNumberOn) {
    peer().expect(784, "101;201;7; ;0;55;", 0).replyOk().record("12;");
    peer().expect(784, "101;202;7; ;12;55;", 0).replyOk().record("12;");
    peer().expect(784, "101;203;7; ;12;55;", 0).replyOk().record("12;");
    long hop = 0;
    // Each result is the next call's group number. The first request carries 0 and is answered
    // with 12, so the second and third must carry 12 in the fifth field; a number that was not
    // handed on would send 0 again and miss the script.
    for (const char* til : {"201", "202", "203"}) hop = search::SkraIHop("101", til, "7", " ", hop);
    EXPECT_EQ(hop, 12);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(HopTest, ARefusedGroupOrActionRequestShowsTheConnectorsTextAndFails) {
    peer().expect(784, "101;201;7; ;0;55;", 0).replyCode(5);
    EXPECT_EQ(search::SkraIHop("101", "201", "7", " ", 0), 0);
    peer().expect(722, "101;*;304;", 0).replyCode(5);
    // The action code is appended to the key as its last field: "101;*;" with 304 is sent as
    // "101;*;304;".
    EXPECT_FALSE(search::SkraAdgerd("101;*;", 304));
    peer().expect(723, "101;*;305;", 0).replyOk();
    EXPECT_TRUE(search::HreinsaAdgerd("101;*;", 305));
    int stopBoxes = 0;
    // Counts only boxes that have both the style and the session's text. Two of the three requests
    // are refused (784 and 722), and the accepted 723 must add none.
    for (const auto& b : boxes.boxes())
        if (b.style == 16 && b.text == core::session().gBodTexti) ++stopBoxes;
    EXPECT_EQ(stopBoxes, 2);
}

TEST_F(HopTest, PendingActionsAsTheValidationRunAsks) {
    // 304 and 308 are no obstacle
    peer().expect(721, "101;", 0).list({"Ný landeign;*;304;", "Senda mhl;01;308;"});
    EXPECT_FALSE(search::SpyrjaUmAdgerdir("101;", false, true));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // a confirmed parcel asks, even though the caller asked to stop
    peer().expect(721, "101;", 0).list({"Uppgjör;02;301;", "Staðfest;*;305;", "Mæla;03;306;"});
    boxes.answer(7);
    // The 301 record comes first in the reply, yet no line for it stands between the sentence for
    // 305 and the line for 306. Answer 7 makes the function return true.
    EXPECT_TRUE(search::SpyrjaUmAdgerdir("101;", false, true));
    ASSERT_EQ(boxes.boxes().size(), 1);
    const auto& b = boxes.boxes().first();
    EXPECT_TRUE(b.text.startsWith("Þetta landeignanúmer hefur þegar verið staðfest til sýslumanns\r\nMæla fyrir mhl 03"));
    EXPECT_TRUE(b.text.endsWith("Halda áfram?"));
    EXPECT_EQ(b.style, 4);
    EXPECT_EQ(b.title, "Aðgerðir á landeign101");

    // stop flag without 305: the list and the request to finish first
    peer().expect(721, "101;", 0).list({"Uppgjör;02;301;", "Ný landeign;*;304;"});
    // With the second argument true the 304 record is listed, though it was passed over in the
    // first call. A record whose structure is "*" is written without "fyrir mhl", so 304 gives
    // just "Ný landeign" while 301 gives "Uppgjör fyrir mhl 02".
    EXPECT_TRUE(search::SpyrjaUmAdgerdir("101;", true, true));
    EXPECT_EQ(boxes.boxes().last().text, "Eftirfarandi aðgerðir á eftir að framkvæma:\r\nUppgjör fyrir mhl 02\r\n"
                                         "Ný landeign\r\nVinsamlegast klárið þessar aðgerðir áður en lengra er haldið.");
    EXPECT_EQ(boxes.boxes().last().style, 48);
}

// One key for AthugaAdgerdir and its outcome. The lines field is the middle part of the box text
// and is read only when expected is true, so a case without a box can leave it out.
struct AdgerdCase {
    const char* name;
    const char* key;
    bool expected;
    const char* lines = "";
};

// The peer gives the same four records to every key, so the selection checked here is made by
// AthugaAdgerdir itself. A record must have the code asked for, which drops "Annað" with 306, and
// must match the key's structure if it has one. The "Uppgjör L" record prints without a structure
// under the parcel key, but as "fyrir mhl *" when the star is the filter.
TEST_F(HopTest, AthugaAdgerdirFiltersByTheKeysStructure) {
    const std::vector<std::string> records{"Uppgjör A;01;301;", "Uppgjör B;02;301;", "Uppgjör L;*;301;", "Annað;01;306;"};
    const AdgerdCase cases[] = {
        {"structure key: only that structure", "101;01;", true, "Uppgjör A fyrir mhl 01\r\n"},
        {"parcel key: every record of the code", "101;", true,
         "Uppgjör A fyrir mhl 01\r\nUppgjör B fyrir mhl 02\r\nUppgjör L\r\n"},
        {"parcel-level key: the filter is the star", "101;*;", true, "Uppgjör L fyrir mhl *\r\n"},
        {"a structure without the code", "101;03;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because the case expects exactly one box, or none, and the boxes would otherwise
        // add up over the loop.
        boxes.clear();
        peer().expect(721, c.key, 0).list(records);
        EXPECT_EQ(search::AthugaAdgerdir(QString::fromUtf8(c.key), 301, true), c.expected);
        if (c.expected) {
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.boxes().first().text, QStringLiteral("Eftirfarandi aðgerðir á eftir að framkvæma:\r\n") +
                                                      QString::fromUtf8(c.lines) +
                                                      "Vinsamlegast klárið þessar aðgerðir áður en lengra er haldið.");
            EXPECT_EQ(boxes.boxes().first().title, "Aðgerðir á landeignanúmer 101");
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty());
        }
    }
}

// An accepted reply with no records means that the parcel is in no group. All three functions must
// then answer false without a box, and the caller's own "K300" must survive.
TEST_F(HopTest, AParcelInNoGroupIsNoGroupAndTheCollectionStays) {
    ListiSafn safn = safnMed({"300"});
    bool svar = true;
    peer().expect(720, "101;1;", 0).replyOk();
    EXPECT_FALSE(search::SpyrjaUmHopadgerd("101;1;", false, svar, safn));
    EXPECT_EQ(lyklar(safn), QStringList{"K300"});
    bool spyrja = true;
    peer().expect(720, "101;1;", 0).replyOk();
    EXPECT_FALSE(search::SpyrjaUmHaettVidHop("101;1;", safn, spyrja));
    peer().expect(720, "101;0;", 0).replyOk();
    // The result is an optional bool. Comparing with false demands an engaged value, so an unknown
    // result (nullopt) would fail here.
    EXPECT_EQ(search::ErNyLandeignIHop("101;0;"), false);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(HopTest, ConfirmationWithAnUnconfirmedParcelSaysSoAndLetsTheCollectionGo) {
    ListiSafn safn{core::colListi{}};
    bool svar = false;
    // Code 69 is the reply that brings group records. Fields 1 and 3 hold the two parcels, 18 and
    // 19 their labels, and 6 the group number: the box shows "nr :12" from field 6 and "L102" from
    // field 19. Parcel 101 is the one asked about, so L101 is not listed among the others.
    peer().expect(720, "101;3;", 0).replyCode(69).records({
        hopfaersla({{1, "101"}, {3, "102"}, {6, "12"}, {8, "0"}, {9, "1"}, {12, "2"}, {18, "L101"}, {19, "L102"}}),
    }).end();
    EXPECT_TRUE(search::SpyrjaUmHopadgerd("101;3;", true, svar, safn));
    EXPECT_FALSE(svar);
    EXPECT_FALSE(safn.has_value());
    ASSERT_EQ(boxes.boxes().size(), 1);
    const auto& b = boxes.boxes().first();
    EXPECT_EQ(b.style, 0);
    EXPECT_EQ(b.title, "Hópvinnsla");
    EXPECT_EQ(b.text, "Þetta landeignanr er hluti af hópvinnslu nr :12\r\nÍ þessum hóp eru einnig: \r\nL102\r\n\r\n"
                      "ATH staðfesting verður ekki að fullu kláruð fyrr en öll landeignanúmer í\r\n"
                      "hópnum hafa verið staðfest.");
}

// Both fields 1 and 3 of a record can bring in a parcel. The first record gives 102, since 101 is
// in the key; the second gives 103 and repeats 102, which is kept once. The order is therefore
// K102, K103.
TEST_F(HopTest, TakingInKeepsTheGroupsParcelsAndAsks) {
    ListiSafn safn{core::colListi{}};
    bool svar = true;   // a take-in
    peer().expect(720, "101;1;", 0).replyCode(69).records({
        hopfaersla({{1, "101"}, {3, "102"}, {6, "12"}, {18, "L101"}, {19, "L102"}}),
        hopfaersla({{1, "103"}, {3, "102"}, {6, "12"}, {18, "L103"}, {19, "L102"}}),
    }).end();
    // Answer 1 lets the caller go on: the function returns false and the collected parcels stay.
    // Answer 2 in the second call returns true and resets the collection.
    boxes.answer(1);
    EXPECT_FALSE(search::SpyrjaUmHopadgerd("101;1;", false, svar, safn));
    EXPECT_EQ(lyklar(safn), (QStringList{"K102", "K103"}));
    EXPECT_EQ(safn->Item("K102").birt, "L102");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().style, 1);
    EXPECT_TRUE(boxes.boxes().first().text.endsWith(
        "L102\r\nL103\r\n\r\nATH að öll landeignanúmer í hópnum verða sett í þinn vinnugrunn."));

    // the caller's parcels are not listed again; Cancel stops
    peer().expect(720, "101;1;", 0).replyCode(69).records({
        hopfaersla({{1, "101"}, {3, "102"}, {6, "12"}}),
    }).end();
    boxes.answer(2);
    bool svar2 = false;
    // This call depends on the collection left by the first one. Parcel 102 is already in it, so
    // the list in the text is empty, but the question is still asked.
    EXPECT_TRUE(search::SpyrjaUmHopadgerd("101;1;", false, svar2, safn));
    EXPECT_TRUE(boxes.boxes().last().text.endsWith("einnig: \r\n\r\nATH að öll landeignanúmer í hópnum verða afhent."));
    EXPECT_FALSE(safn.has_value());
}

// Field 12 decides here. With "1" parcel 102 is not added and no question is asked, yet the
// function returns true; with "5" parcel 104 is added after the caller's K300, and answer 1 makes
// it return false.
TEST_F(HopTest, CancellingWithoutNewParcelsKeepsOnlyTheCallersParcels) {
    ListiSafn safn = safnMed({"300"});
    bool spyrja = true;
    peer().expect(720, "101;1;", 0).replyCode(69).records({hopfaersla({{1, "101"}, {3, "102"}, {6, "12"}, {12, "1"}})}).end();
    EXPECT_TRUE(search::SpyrjaUmHaettVidHop("101;1;", safn, spyrja));
    EXPECT_EQ(lyklar(safn), QStringList{"K300"});
    EXPECT_TRUE(boxes.texts().isEmpty());

    // a new parcel in the group: asked, and the group's parcels stay
    peer().expect(720, "101;1;", 0).replyCode(69).records({hopfaersla({{1, "101"}, {3, "104"}, {6, "12"}, {12, "5"}})}).end();
    boxes.answer(1);
    EXPECT_FALSE(search::SpyrjaUmHaettVidHop("101;1;", safn, spyrja));
    EXPECT_EQ(lyklar(safn), (QStringList{"K300", "K104"}));
    EXPECT_TRUE(boxes.boxes().last().text.endsWith("L104\r\n\r\nATH að hætt verður við allar breytingar á þessum landeignum."));
}

TEST_F(HopTest, ANewParcelMadeFromAnotherParcelIsANewParcelInTheGroup) {
    peer().expect(720, "104;0;", 0).replyCode(69).records({hopfaersla({{1, "101"}, {3, "104"}, {12, "5"}})}).end();
    EXPECT_EQ(search::ErNyLandeignIHop("104;0;"), true);
    // Field 12 is "5" in the first record, but parcel 104 stands on both sides of it, so it was
    // not made from another parcel. The second record names 105 and has "1". Neither makes 104
    // new.
    peer().expect(720, "104;0;", 0).replyCode(69).records({hopfaersla({{1, "104"}, {3, "104"}, {12, "5"}}),
                                                        hopfaersla({{1, "104"}, {3, "105"}, {12, "1"}})}).end();
    EXPECT_EQ(search::ErNyLandeignIHop("104;0;"), false);
    // a refused check tells neither
    peer().expect(720, "104;0;", 0).replyCode(5);
    EXPECT_EQ(search::ErNyLandeignIHop("104;0;"), std::nullopt);
}

// A list row's key is "K" followed by parcel and structure, so K20203 is structure 03 on parcel
// 202. A record reads as from parcel, from structure, to parcel, to structure, and its last two
// parts find the row.
TEST_F(HopTest, MovedStructuresAreMarkedInTheMoveWindowsLists) {
    adapters::KeyedListView listi;
    for (int c = 0; c < 3; ++c) listi.columnHeaders().Add(QStringLiteral("d"));
    listi.listItems().Add(0, "K20203", "03");
    listi.listItems().Add(0, "K20204", "04");
    peer().expect(720, "101;1;", 0).replyCode(69).records({flutningur("101", "01", "202", "03"),
                                                        flutningur("101", "02", "202", "09"),
                                                        flutningur("303", "05", "202", "04")}).end();
    // Only the first record marks a row, giving K20203 the old number "01". The second points at
    // structure 09, which has no row and is passed over; the third comes from parcel 303, not 101,
    // so K20204 stays blank.
    search::SynaFluttaMatshluta("101", "202", listi);
    EXPECT_EQ(listi.listItems().Item("K20203")->SubItems(2), "01");
    EXPECT_EQ(listi.listItems().Item("K20204")->SubItems(2), "");

    peer().expect(720, "202;1;", 0).replyCode(69).records({flutningur("101", "01", "202", "03"),
                                                        flutningur("202", "05", "202", "04")}).end();
    // A structure moved within parcel 202 itself (05 to 04) is left alone; only the one that came
    // from another parcel is ghosted and given its origin as a tag.
    search::DeyfaFluttaMatshluta("202", "202", listi);
    EXPECT_TRUE(listi.listItems().Item("K20203")->Ghosted());
    EXPECT_EQ(listi.listItems().Item("K20203")->Tag(), "Var áður mhl 01 á landeign:101");
    EXPECT_FALSE(listi.listItems().Item("K20204")->Ghosted());
}

TEST_F(HopTest, SaekjaHoplandeignirKeepsTheGroupsParcels) {
    core::colListi safn;
    peer().expect(457, "12;", 0).list({"101;1;a;b;c;d;e;", "102;0;f;g;h;i;j;"});
    search::SaekjaHoplandeignir("12", safn);
    ASSERT_EQ(safn.count(), 2);
    // The second field goes into Stadfest and is cut out of the value, and the closing semicolon
    // is dropped: "101;1;a;b;c;d;e;" becomes "101;a;b;c;d;e" with Stadfest true.
    EXPECT_EQ(safn.Item("K101").Gildi, "101;a;b;c;d;e");
    EXPECT_TRUE(safn.Item("K101").Stadfest);
    EXPECT_FALSE(safn.Item("K102").Stadfest);
}

// ---- linked parcels

TEST_F(HopTest, ARecordOfZeroIsNoLinkedParcel) {
    ListiSafn safn{core::colListi{}};
    peer().expect(740, "101;", 0).list({"0;0;0;;0;;"});
    EXPECT_FALSE(search::AthugaTengdarLandeignir("101;", safn, false));
    // The optional must still be engaged, since a reset one would tell the caller to stop. It is
    // asserted because reading through an empty optional is undefined.
    ASSERT_TRUE(safn.has_value());
    EXPECT_EQ(safn->count(), 0);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// One linked-parcel record and how it is judged. The haetta flag tells a cancel from a take-in,
// and blocks tells whether the box only informs and the collection is reset.
struct TengdCase {
    const char* name;
    std::string record;
    bool haetta;
    bool blocks;
    const char* line;
};

// The third and fourth fields of a record are the holder's number and name, the fifth and sixth
// those of the user who took it in; the user running the test is 7. A holder other than 7 blocks
// both actions. With holder 7 and taker 9 a take-in goes on, while a cancel is blocked.
TEST_F(HopTest, WhoHoldsALinkedParcelDecidesWhetherItBlocks) {
    const TengdCase cases[] = {
        {"another user's work database blocks a take-in", "201;1;9;Anna ;9;Anna;", false, true,
         "Lnr : 201 (Er í vinnugrunni hjá Anna)"},
        {"and a cancel", "201;1;9;Anna;9;Anna;", true, true, "Lnr : 201 (Er í vinnugrunni hjá Anna)"},
        {"own database, taken in by another: a take-in goes on", "201;1;7;Jón;9;Anna;", false, false,
         "Lnr : 201 (Er í þínum vinnugrunni)"},
        {"but a cancel is blocked", "201;1;7;Jón;9;Anna;", true, true, "Lnr : 201 (Var tekin í vinnugrunn af Anna)"},
        {"in no work database", "201;0;0;;0;;", false, false, "Lnr : 201"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        ListiSafn safn{core::colListi{}};
        // The caller passes "101;" in both modes; for a cancel the function adds "1;" to the
        // request.
        peer().expect(740, c.haetta ? "101;1;" : "101;", 0).list({c.record});
        boxes.answer(1);
        // The return value tells only that linked parcels were found: it is true for blocked and
        // permitted cases alike. Whether to go on is read from the collection, which is reset when
        // blocked.
        EXPECT_TRUE(search::AthugaTengdarLandeignir("101;", safn, c.haetta));
        ASSERT_EQ(boxes.boxes().size(), 1);
        const auto& b = boxes.boxes().first();
        EXPECT_EQ(b.title, "Landeignir tengdar 101");
        EXPECT_TRUE(b.text.contains(QString::fromUtf8(c.line) + "\r\n")) << qPrintable(b.text);
        if (c.blocks) {
            EXPECT_EQ(b.style, 0);
            EXPECT_TRUE(b.text.endsWith(c.haetta ? "Ekki verður hægt að eyða þessum landeignum úr vinnugrunni."
                                                 : "Ekki verður hægt að taka þessar landeignir í vinnugrunn."));
            EXPECT_FALSE(safn.has_value());
        } else {
            EXPECT_EQ(b.style, 1);
            EXPECT_TRUE(b.text.endsWith("ATH þessar landeignir verða einnig teknar í þinn vinnugrunn."));
            EXPECT_EQ(lyklar(safn), QStringList{"K201"});
        }
    }
}

// Parcel 201 has a record that would block a take-in, but it is already in the collection and is
// skipped. Only 202 leads to the question, and answer 2 resets the collection, the caller's own
// parcel included.
TEST_F(HopTest, CancellingTheLinkQuestionStopsTheCallerAndKnownParcelsAreNotListed) {
    ListiSafn safn = safnMed({"201"});
    peer().expect(740, "101;", 0).list({"201;1;9;Anna;9;Anna;", "202;0;0;;0;;"});
    boxes.answer(2);
    EXPECT_TRUE(search::AthugaTengdarLandeignir("101;", safn, false));
    EXPECT_FALSE(safn.has_value());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(boxes.boxes().first().text.contains("201"));
}

// The 55 in the key is not an argument of the call; the function adds it after the user number. A
// refusal gives false and a box of style 16.
TEST_F(HopTest, TakaTengdaLandeignSendsTheCaseNumber) {
    peer().expect(741, "101;201;7;55;", 0).replyOk();
    EXPECT_TRUE(search::TakaTengdaLandeign("101", "201", "7"));
    peer().expect(741, "101;202;7;55;", 0).replyCode(5);
    EXPECT_FALSE(search::TakaTengdaLandeign("101", "202", "7"));
    EXPECT_EQ(boxes.boxes().last().style, 16);
}

}  // namespace
