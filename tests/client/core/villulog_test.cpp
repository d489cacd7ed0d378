/*
 * Covers reading the server's error log with request 738 and presenting collected error records.
 * `SaekjaVillulog` puts the outcome in a message box, whereas `FaVillulog` returns it as text for
 * the caller to use. `colVillur` gathers records locally, and `Birtavillur` picks the presentation
 * by their number: nothing for none, a box for one, a list window for several. The collection is
 * addressed by 1-based position or by optional key.
 */
#include "villulog.h"

#include "keyedlistview.h"
#include "mainframe.h"
#include "qtprint.h"
#include "session.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vberror.h"

#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Windows centre on the main window, so one stands in for it.
struct VillulogTest : ClientTest {};

TEST_F(VillulogTest, NotFoundIsReportedOnTheStatusLineAndInTheBox) {
    // The three arguments go out in order, each closed by a semicolon. Reply code 100 is told
    // twice: in words on the status line and by number in the box.
    peer().expect(738, "2001;%;107;", 40).replyCode(100);
    core::SaekjaVillulog(QStringLiteral("2001"), QStringLiteral("%"), 107);
    EXPECT_EQ(status.message(), "Fann ekki færslu");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Villa: 100, sækja úr villulog");
    EXPECT_EQ(boxes.boxes()[0].style, 16);
    EXPECT_EQ(boxes.boxes()[0].title, "");
}

TEST_F(VillulogTest, EachEntryGivesItsTextAndTheSentenceForItsNumber) {
    // Each record gives two lines: its own text from the third field, then the sentence for the
    // number in the second. -243 becomes "Færsla þegar læst af öðrum". Every line ends with a
    // newline, so the box text does too.
    peer().expect(738, "2001;%;108;", 40).list({"1;-243;Mannvirki 01 læst;", "2;-239;Eign þegar skráð;"});
    core::SaekjaVillulog(QStringLiteral("2001"), QStringLiteral("%"), 108);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Mannvirki 01 læst\nFærsla þegar læst af öðrum\nEign þegar skráð\nFærsla þegar til í töflu\n");
    EXPECT_EQ(boxes.boxes()[0].style, 16);
}

TEST_F(VillulogTest, AnEmptyLogGivesAnEmptyBox) {
    // A successful reply without records still brings up one box, with empty text.
    peer().expect(738, "7;%;107;", 40).list({});
    core::SaekjaVillulog(QStringLiteral("7"), QStringLiteral("%"), 107);
    EXPECT_EQ(boxes.texts(), QStringList{""});
}

TEST_F(VillulogTest, FaVillulogReturnsTheTextAndLogsEachRecord) {
    // With this flag on, each record read is also written to the debug log, prefixed with
    // "villulog".
    core::session().gKembiham = true;
    peer().expect(738, "2001;%;108;", 40).list({"1;-243;Læst;"});
    EXPECT_EQ(core::FaVillulog(QStringLiteral("2001"), QStringLiteral("%"), 108), "Læst\nFærsla þegar læst af öðrum\n");
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(link.debugLog().contains("villulog 1;-243;Læst;"));

    // A failed request comes back as the returned text, so the caller gets the error through the
    // same channel as the log entries.
    peer().expect(738, "2001;%;108;", 40).replyCode(-201);
    EXPECT_EQ(core::FaVillulog(QStringLiteral("2001"), QStringLiteral("%"), 108), "Villa: -201, sækja úr villulog");
}

// A part that is empty, or a number of 0, is left out of the shown text. A message on its own
// appears bare; as soon as origin or number joins it, every part gets its label and the parts are
// separated by CR LF.
struct ShownCase {
    const char* name;
    QString uppruni;
    QString villubod;
    int villunumer = 0;
    QString expected;
};
const ShownCase kShownCases[] = {
    {"only a message: the bare message", "", "Vantar tóken", 0, "Vantar tóken"},
    {"origin and message", "REST_Kall", "Vantar tóken", 0, "Uppruni villu: REST_Kall\r\nLýsing: Vantar tóken"},
    {"message and number", "", "Tímamörk", 12002, "Lýsing: Tímamörk\r\nVillunúmer: 12002"},
    {"all three", "REST_Get_PDF", "Tímamörk", 5, "Uppruni villu: REST_Get_PDF\r\nLýsing: Tímamörk\r\nVillunúmer: 5"},
    {"only a number", "", "", 404, "Villunúmer: 404"},
};

TEST(colVillur, OneRecordIsShownWithItsOwnStyleAndTitle) {
    for (const auto& c : kShownCases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so that the count of one box holds for every round.
        MessageSinkRecorder boxes;
        core::colVillur villur;
        villur.Add(c.villubod, c.villunumer, c.uppruni, 48, QStringLiteral("Skjöl"));
        villur.Birtavillur();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, c.expected);
        EXPECT_EQ(boxes.boxes()[0].style, 48);
        EXPECT_EQ(boxes.boxes()[0].title, "Skjöl");
    }
}

TEST(colVillur, NoRecordsShowNothingAndSeveralAreListedInOneWindow) {
    MessageSinkRecorder boxes;
    StandInMainWindow main;
    core::colVillur villur;
    // With no records, neither a box nor a window may appear.
    villur.Birtavillur();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());

    villur.Add(QStringLiteral("Fyrsta"), 1, QStringLiteral("A"), 0, {});
    villur.Add(QStringLiteral("Önnur"), 0, QStringLiteral("B"), 0, {});
    QStringList rows;
    boxes.onDialog(QStringLiteral("ErrorRecordList"), [&](QDialog& d) {
        auto* list = d.findChild<adapters::KeyedListView*>(QStringLiteral("lstVillur"));
        ASSERT_NE(list, nullptr);
        for (int i = 1; i <= list->listItems().Count(); ++i) {
            adapters::ListItem* it = list->listItems().Item(i);
            // The item's own text is empty; origin, message and number sit in the sub-items.
            // Unlike the single box, the list shows a number of 0 as "0".
            rows << it->Text() + u'|' + it->SubItems(1) + u'|' + it->SubItems(2) + u'|' + it->SubItems(3);
        }
        d.reject();
    });
    villur.Birtavillur();
    // Any message box here is unexpected, and its text is reported to show what went wrong.
    for (const auto& b : boxes.boxes()) ADD_FAILURE() << b.text.toStdString();
    EXPECT_EQ(rows, (QStringList{"|A|Fyrsta|1", "|B|Önnur|0"}));
}

TEST(colVillur, KeysAreUniqueAndOrderIsKept) {
    core::colVillur villur;
    villur.Add(QStringLiteral("a"), 1, {}, 0, {}, QStringLiteral("K1"));
    villur.Add(QStringLiteral("b"), 2, {}, 0, {});
    villur.Add(QStringLiteral("c"), 3, {}, 0, {}, QStringLiteral("K3"));
    int number = 0;
    try {
        // "k1" clashes with "K1" because keys compare without regard to case. The refused record
        // is not stored, so the count stays at 3.
        villur.Add(QStringLiteral("d"), 4, {}, 0, {}, QStringLiteral("k1"));
    } catch (const vb::Error& e) {
        number = e.number;
    }
    EXPECT_EQ(number, 457) << "a key taken (in any case) raises the duplicate-key error";
    ASSERT_EQ(villur.count(), 3);
    // "b" was added without a key and can only be reached by position.
    EXPECT_EQ(villur.Item(2)->Villubod, "b");
    EXPECT_EQ(villur.Item(QStringLiteral("K3"))->Villunumer, 3);

    villur.Item(1)->Titill = QStringLiteral("breytt");
    EXPECT_EQ(villur.Item(QStringLiteral("K1"))->Titill, "breytt") << "items are the stored records";

    villur.Remove(QStringLiteral("K1"));
    // Removing "K1" moved the others down, so position 1 is now "b" and only "c" remains.
    villur.Remove(1);
    ASSERT_EQ(villur.count(), 1);
    EXPECT_EQ(villur.Item(1)->Villubod, "c");

    // Returns 0 when nothing is thrown, so a missing error shows up as a mismatch in the checks
    // below.
    auto errorOf = [](auto&& f) {
        try {
            f();
        } catch (const vb::Error& e) {
            return e.number;
        }
        return 0;
    };
    // A position outside 1 to count raises 9, on either side of the range, while an unknown key
    // raises 5.
    EXPECT_EQ(errorOf([&] { villur.Item(2); }), 9);
    EXPECT_EQ(errorOf([&] { villur.Item(QStringLiteral("K1")); }), 5);
    EXPECT_EQ(errorOf([&] { villur.Remove(0); }), 9);

    villur.HreinsaVillur();
    EXPECT_EQ(villur.count(), 0);
}

}  // namespace
