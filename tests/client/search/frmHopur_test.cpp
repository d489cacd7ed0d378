/*
 * Tests the window that shows a parcel's group of operations and undoes them one at a time. FaHop
 * fetches the group with request 720 and may open frmHopur as a modal window, so clicks and
 * answers are prepared before FaHop is called. After an undo the list is fetched again, and the
 * tests queue that second 720 as well. The result tells whether the group still stands in the way:
 * true while operations remain, false when they are gone or do not matter to a cancel.
 */
#include "frmHopur.h"

#include "hopfixture.h"
#include "keyedlistview.h"
#include "mat.h"
#include "openreply.h"
#include "pointer.h"
#include "shellstate.h"
#include "timertick.h"
#include "qtprint.h"
#include "vbcontrols.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Selects the row and presses "Taka aftur" inside the modal window; closes it with "Til baka" when the
// undo left it open.
void afturkallaLinu(MessageSinkRecorder& boxes, const QString& key) {
    // The handler runs later, inside FaHop, so the key is captured by value.
    boxes.onDialog("frmHopur", [key](QDialog& d) {
        auto& f = static_cast<search::frmHopur&>(d);
        pointer::clickRow(*f.lstvHopur, f.lstvHopur->listItems().Item(key));
        QTest::mouseClick(f.cmdTakaAftur, Qt::LeftButton);
        if (f.isLoaded()) QTest::mouseClick(f.cmdTilBaka, Qt::LeftButton);
    });
}

const std::string kMove = flutningur("101", "01", "202", "03");
// The key is built from the record: K, the two parcels 101 and 202, their units 01 and 03, then
// 0101 and 5002. It must match exactly, or the row is not found.
const QString kMoveKey = "K1012020103" "0101" "5002";

// The right is left unset, so the press gives a message and no undo request is queued. The move
// remains and FaHop returns true.
TEST_F(HopTest, AMoveBetweenParcelsNeedsTheRight) {
    peer().expect(720, "101;1;", 0).replyCode(69).records({kMove}).end();
    afturkallaLinu(boxes, kMoveKey);
    EXPECT_TRUE(search::FaHop("101;1;", true, false));
    EXPECT_EQ(boxes.texts(), QStringList{"Þú hefur ekki réttindi til að framkvæma flutning á milli landeigna"});
}

TEST_F(HopTest, UndoingTheLastMoveOfACancelWindowClosesItAndTheGroupCanGo) {
    core::session().gRettFlytjaMilliLoda = true;
    peer().expect(720, "101;1;", 0).replyCode(69).records({kMove}).end();
    // The undo runs the other way: from parcel 202 unit 03 back to 101 unit 01.
    peer().expect(707, "202;101;03;01;7; ;Afturkallað;900;901;1;", 0).replyOk().record("OK");
    // The second fetch brings no records, which closes the window and makes FaHop return false.
    peer().expect(720, "101;1;", 0).replyOk();
    afturkallaLinu(boxes, kMoveKey);
    // The answer to the question must be waiting before FaHop opens the window.
    boxes.answer(6);
    EXPECT_FALSE(search::FaHop("101;1;", true, true));
    EXPECT_TRUE(search::hopState().gHopAfturkalladur);
    EXPECT_EQ(boxes.texts(), QStringList{"Taka mhl 03 af landeign L202 og setja aftur í mhl 01 á landeign L101"});
}

// A refused undo: the request layer's box stands while the failure record is still on the link, and the
// idle timer ticks meanwhile at the shortest heartbeat period. The heartbeat waits until the record is read.
TEST_F(HopTest, TheBoxOfARefusedUndoLetsNoHeartbeatBeforeItsFailureRecord) {
    QPointer<shell::Mat> mat = new shell::Mat;
    shell::shellState().gPulsBil = 1;
    core::session().gRettFlytjaMilliLoda = true;
    peer().expect(720, "101;1;", 0).replyCode(69).records({kMove}).end();
    peer().expect(707, "202;101;03;01;7; ;Afturkallað;900;901;1;", 0).replyCode(-4711).record("Flutningur læstur");
    peer().expect(720, "101;1;", 0).replyCode(69).records({kMove}).end();
    // Queued last, since the heartbeat may come only after the undo and the new fetch are
    // finished.
    peer().expect(1, "1;", 0).replyOk().record("OK");
    bool ticked = false;
    boxes.whileShown([&](const MessageSinkRecorder::Box&) {
        // Other boxes are passed over; the tick is made once, and only while the reply to 707 is
        // still open.
        if (ticked || core::openReplyRequest() != 707) return;
        ticked = true;
        tickOnce(*mat->adgerdarleysi);
        // Brings the transcript up to date before its last entry is read.
        peer().sync();
        EXPECT_EQ(peer().transcript().back().nr, 707) << "no request before the failure record is read";
    });
    boxes.onDialog("frmHopur", [&](QDialog& d) {
        auto& f = static_cast<search::frmHopur&>(d);
        QTreeWidgetItem* row = f.lstvHopur->topLevelItem(0);
        ASSERT_NE(row, nullptr);
        pointer::clickRow(*f.lstvHopur, row);
        boxes.answer(6);
        f.cmdTakaAftur->click();
        QCoreApplication::processEvents();   // the tick that waited
        f.cmdTilBaka->click();
    });
    search::FaHop("101;1;", true, true);
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Villa: Flutningur læstur (-4711)"))) << boxes.texts().join(u'|').toStdString();
    peer().sync();
    ASSERT_FALSE(peer().transcript().empty());
    // The heartbeat was held back, not lost: it is the last request once the event loop has run.
    EXPECT_EQ(peer().transcript().back().nr, 1);
    // Deleting is harmless if the window has already gone, because the pointer is then null.
    delete mat.data();
}

// With the last argument false the undo first asks, through 808, for units linked to the one being
// moved. The reply "0101;04;" becomes the question about 0101 and mhl 04. Declining it stops the
// undo: no 707 is queued, and FaHop returns true.
TEST_F(HopTest, AMoveOutsideACancelAsksAboutLinkedUnitsFirst) {
    core::session().gRettFlytjaMilliLoda = true;
    peer().expect(720, "101;1;", 0).replyCode(69).records({kMove}).end();
    peer().expect(808, "L202;03;", 0).list({"0101;04;"});
    afturkallaLinu(boxes, kMoveKey);
    boxes.answer(6);
    boxes.answer(7);   // the linked units: no
    EXPECT_TRUE(search::FaHop("101;1;", true, false));
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[1].text, "0101 tengist mhl 04\r\nEr ætlunin að flytja þessa mhl einnig?");
    EXPECT_EQ(boxes.boxes()[1].style, 260);
    EXPECT_EQ(boxes.boxes()[1].title, "Matseiningar tengjast í annan mhl!");
}

TEST_F(HopTest, ALinkOfAnUnknownCodeStillSendsTheUndoWithNoUnit) {
    // The numbers are field positions in the record; those not listed are left to the helper. The
    // row key takes fields 1, 3, 2, 4, 13 and 15, giving K, 101, 202, 01, 01, 0102, 5002.
    const std::string record = hopfaersla({{1, "101"}, {2, "01"}, {3, "202"}, {4, "01"}, {6, "12"}, {10, "7"}, {12, "3"},
                                           {13, "0102"}, {14, "5001"}, {15, "5002"}, {18, "L101"}, {19, "L202"}});
    peer().expect(720, "101;1;", 0).replyCode(69).records({record}).end();
    // The third value is the 0 sent in place of a unit. The reply header 03 leads to the second
    // message, and the group is still fetched again afterwards.
    peer().expect(727, "7;5001;0;7;", 0).reply(talvpeer::Header{"03"});
    peer().expect(720, "101;1;", 0).replyOk();
    afturkallaLinu(boxes, "K101202010101025002");
    boxes.answer(6);
    EXPECT_FALSE(search::FaHop("101;1;", true, true));
    EXPECT_EQ(boxes.texts(), (QStringList{"HA hvað nú", "Aðaleign er upptekin í breytingu"}));
}

// The same move comes twice and gives one row. The third record differs in its last argument, 2,
// and is shown as "Sameining".
TEST_F(HopTest, TheHistoryListsTheGroupOneRowPerOperation) {
    peer().expect(720, "101;1;", 0).replyCode(69).records({kMove, kMove, flutningur("101", "02", "303", "01", "2")}).end();
    QStringList rows;
    boxes.onDialog("frmHopur", [&](QDialog& d) {
        auto& f = static_cast<search::frmHopur&>(d);
        rows << f.Caption();
        // Items count from 1 and the last one is included.
        for (int i = 1; i <= f.lstvHopur->listItems().Count(); ++i) {
            const adapters::ListItem& item = *f.lstvHopur->listItems().Item(i);
            rows << item.Text() + u'|' + item.SubItems(3) + u'|' + item.SubItems(6) + u'|' + item.Tag();
        }
        QTest::mouseClick(f.cmdTilBaka, Qt::LeftButton);
    });
    EXPECT_TRUE(search::FaHop("101;1;", true, false));
    EXPECT_EQ(rows, (QStringList{"Hópvinnsla nr:12", "L101|L202|Flutningur|101;202;5001;5002",
                                 "L101|L303|Sameining|101;303;5001;5002"}));
}

// Here the second argument is false: the answer is true because the group has a record, but the
// list is not filled and no dialog opens.
TEST_F(HopTest, WithTheShowFlagOffFaHopOnlyTellsWhetherTheParcelIsInAGroup) {
    peer().expect(720, "101;1;", 0).replyCode(69).records({kMove}).end();
    EXPECT_TRUE(search::FaHop("101;1;", false, false));
    EXPECT_EQ(search::hopGluggi().lstvHopur->listItems().Count(), 0);
    // a cancel with only merges and new parcels shows nothing
    peer().expect(720, "101;1;", 0).replyCode(69).records({flutningur("101", "02", "303", "01", "2")}).end();
    EXPECT_FALSE(search::FaHop("101;1;", true, true));
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());
    // The window was created without being shown, so no button closes it and the test unloads it.
    search::hopGluggi().Unload();
}

}  // namespace
