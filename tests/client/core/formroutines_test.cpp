/*
 * Tests the helpers the windows share: writing the status line, reporting errors, showing a wait
 * pointer, placing windows and picking list entries. The status tests put a RecordingStatusLine in
 * scope to read back what core writes, and mostly mark the begin and end of a command around it,
 * since a text stands or goes depending on that. The placement tests share a fixture that
 * registers a real main window with core and withdraws it in TearDown, because the expected
 * positions and icon are derived from that window.
 */
#include "formroutines.h"
#include "inputgate.h"
#include "mainframe.h"
#include "messagesinkrecorder.h"
#include "mousepointer.h"
#include "qtprint.h"
#include "recordingstatusline.h"
#include "twips.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(SetjaStodu, WritesAndClearsTheMessagePanel) {
    RecordingStatusLine status;
    core::SetjaStodu(QString());
    EXPECT_EQ(status.message(), QString());
    core::SetjaStodu(QStringLiteral("Fann ekki færslu"));
    EXPECT_EQ(status.message(), QStringLiteral("Fann ekki færslu"));
    core::SynaGrunn(QStringLiteral("Vinnugrunnur"));
    EXPECT_EQ(status.panelText(core::StatusPanel::panBas), QStringLiteral("Vinnugrunnur"));
    // The history holds the writes to the message panel, the empty one included; the text for
    // panBas does not appear in it.
    EXPECT_EQ(status.history(), (QStringList{QString(), QStringLiteral("Fann ekki færslu")}));
}

TEST(SetjaStodu, KeepsTheTextWithoutAMainWindow) {
    core::SetjaStodu(QStringLiteral("x"));
    EXPECT_EQ(core::statusLine().panelText(core::StatusPanel::panBod), QStringLiteral("x"));
    // The line is shared and outlives the test, so the text is taken off again for the tests that
    // follow.
    core::SetjaStodu(QString());
}

// The status line's rule at its own level: a word stands over the clears after it; progress and a
// request's trace never stand; what comes of itself is not written over a word. (A word joined to the
// one before across a box the clerk answered is told by the roads' tables.)
TEST(StatusLineRule, AWordStandsOverWhatFollows) {
    using core::SetjaStodu;
    // The road runs between the begin and the end of a command, and line is what the message panel
    // must show after the end.
    struct Case {
        const char* name;
        std::function<void()> road;
        QString line;
    };
    const Case cases[] = {
        {"a word stands over the clears after it",
         [] {
             SetjaStodu(QStringLiteral("Búið"));
             core::clearForRequest();
             SetjaStodu(QString());
         },
         QStringLiteral("Búið")},
        {"a later word with no box answered between takes the earlier's place",
         [] {
             // The clear leaves the first text standing, and the second then replaces it instead
             // of being joined to it with a dash.
             SetjaStodu(QStringLiteral("Breytingar skráðar í eigandaskrá"));
             core::clearForRequest();
             SetjaStodu(QStringLiteral("%=75"));
         },
         QStringLiteral("%=75")},
        {"a refusal's explanation goes with the command's next request",
         [] {
             // Written as a Refusal, the text is weaker than a word from SetjaStodu: the same
             // clear that leaves a word standing empties the line here.
             core::writeLine(QStringLiteral("Fann ekki færslu"), core::LineText::Refusal);
             core::clearForRequest();
         },
         QString()},
        {"a refusal after a word joins it, and the command's next request takes back only the refusal",
         [] {
             SetjaStodu(QStringLiteral("Færsla uppfærð"));
             core::clearForRequest();
             core::writeLine(QStringLiteral("Fann ekki færslu"), core::LineText::Refusal);
             // Checked inside the road because the loop sees just the final line, where the joined
             // part is already gone.
             EXPECT_EQ(core::statusLine().panelText(core::StatusPanel::panBod), QStringLiteral("Færsla uppfærð – Fann ekki færslu"));
             core::clearForRequest();
         },
         QStringLiteral("Færsla uppfærð")},
        {"a refusal's explanation stands over what follows of itself",
         [] {
             core::writeLine(QStringLiteral("Fann ekki færslu"), core::LineText::Refusal);
             // Lives to the end of the road, so the clear below counts as coming of itself.
             // Without it the same two calls end with an empty line, as in the case of the refusal
             // alone.
             adapters::OfItself rowRead;
             core::clearForRequest();
         },
         QStringLiteral("Fann ekki færslu")},
        {"progress is no word",
         [] {
             core::showProgress(QStringLiteral("Prenta lista"));
             core::clearForRequest();
         },
         QString()},
        {"progress after a word goes once no command runs",
         [] {
             // No clear follows here; it is the commandEnded in the loop that takes the progress
             // away and brings the word back.
             SetjaStodu(QStringLiteral("Búið að flytja gögn"));
             core::showProgress(QStringLiteral("Prenta móttökulista"));
         },
         QStringLiteral("Búið að flytja gögn")},
        {"a request's trace is no word",
         [] {
             SetjaStodu(QStringLiteral("Villa: 01 . Gögn ekki send"));
             core::showRequestTrace(QStringLiteral("109:0"));
         },
         QStringLiteral("Villa: 01 . Gögn ekki send")},
        {"what comes of itself is not written over a word",
         [] {
             // The word is written before the OfItself object exists. The clear, the new text and
             // the empty text after it all fall within that object's life, and none of them
             // changes the line.
             SetjaStodu(QStringLiteral("L123456 frávísað"));
             adapters::OfItself rowRead;
             core::clearForRequest();
             SetjaStodu(QStringLiteral("Fann ekki færslu"));
             SetjaStodu(QString());
         },
         QStringLiteral("L123456 frávísað")},
        {"what comes of itself with no word standing is written and does not stand",
         [] {
             {
                 // The inner block ends the object's life before the clear, so the clear counts as
                 // the command's own and removes the text.
                 adapters::OfItself rowRead;
                 SetjaStodu(QStringLiteral("Fann ekki færslu"));
             }
             core::clearForRequest();
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusLine status;   // a line of its own: nothing stands on it yet
        adapters::commandBegan();     // told by a command of the clerk's
        c.road();
        adapters::commandEnded();
        // Read after commandEnded, because ending the command can itself change the line.
        EXPECT_EQ(status.message(), c.line);
    }
    // No command is begun here, so the same write and clear that keep a word inside a command
    // leave the line empty.
    RecordingStatusLine status;
    core::SetjaStodu(QStringLiteral("Áður"));
    core::clearForRequest();
    EXPECT_EQ(status.message(), QString()) << "outside a command a text is no word";
}

// The clerk's own key ends a word: the next request clears the line; a key the program makes does not.
TEST(StatusLineRule, TheClerksKeyEndsAWord) {
    // The two keys below differ in how they are delivered: sendEvent marks an event as made by the
    // program, while QTest::keyClick marks its event as spontaneous, as a real key press is.
    adapters::installInputGate();
    RecordingStatusLine status;
    QWidget window;
    window.show();
    adapters::commandBegan();
    core::SetjaStodu(QStringLiteral("Færslu eytt"));
    // The command is over before the keys arrive and the word still stands at the next clear, so
    // the end of a command does not end a word.
    adapters::commandEnded();
    QKeyEvent programs(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&window, &programs);
    core::clearForRequest();
    EXPECT_EQ(status.message(), QStringLiteral("Færslu eytt"));
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(status.message(), QStringLiteral("Færslu eytt")) << "the key ends the word, it does not clear it";
    core::clearForRequest();
    EXPECT_EQ(status.message(), QString());
}

// A bare number and a vb error take the same form, "Villa: ", the number and its text, so 13 gives
// "Villa: 13 Tegundir passa ekki saman".
TEST(SynaVillu, ShowsNumberAndTextInThePlainBox) {
    MessageSinkRecorder boxes;
    core::SynaVillu(13);
    core::SynaVillu(vb::makeError(35602));
    // An ASSERT, since the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.boxes()[0].plain);
    EXPECT_EQ(boxes.boxes()[0].style, 0);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Villa: 13 Tegundir passa ekki saman"),
                                          QStringLiteral("Villa: 35602 Lykillinn er ekki einkvæmur í safninu")}));
}

// endProgram leaves by throwing ProgramEnded, so the assignment after it is skipped and the test
// process lives on to look at the recorder.
TEST(EndProgram, IsRecordedAndNothingAfterItRuns) {
    MessageSinkRecorder sink;
    bool after = false;
    EXPECT_THROW(
        {
            core::endProgram(0);
            after = true;
        },
        adapters::ProgramEnded);
    EXPECT_FALSE(after);
    EXPECT_TRUE(sink.programEnded());
}

TEST(ScopedHourglass, SetsAndClearsThePointerOnEveryWayOut) {
    QWidget form;
    // The hourglass is a local of the lambda, so its destructor resets the pointer both on a
    // normal return and while the exception unwinds.
    const auto slowStep = [&](bool fail) {
        core::ScopedHourglass hourglass(&form);
        EXPECT_EQ(adapters::mousePointer(&form), adapters::vbHourglass);
        if (fail) throw vb::makeError(vb::Overflow);
    };
    slowStep(false);
    EXPECT_EQ(adapters::mousePointer(&form), adapters::vbDefault);
    EXPECT_THROW(slowStep(true), vb::Error);
    EXPECT_EQ(adapters::mousePointer(&form), adapters::vbDefault);
    {
        // Without a widget the hourglass works on the cursor of the whole application, which Qt
        // reports as null when no override is set.
        core::ScopedHourglass screen;
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A main window with an MDI area, a menu item mnuLina and a toolbar panel.
struct MainFrameTest : ::testing::Test {
    // The toolbar is made before main.show(), so it becomes visible together with its parent and
    // matches the checked menu item. The 900 pixel width matters as well: the dialog test needs a
    // main window narrower than its 1000 pixels.
    void SetUp() override {
        main.setGeometry(100, 80, 900, 700);
        area = new QMdiArea;
        main.setCentralWidget(area);
        // A drawn icon has a cache key of its own, which tells an icon taken from the main window
        // apart from an empty one, whose key is 0.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        main.setWindowIcon(QIcon(pixmap));
        mnuLina = main.menuBar()->addAction(QStringLiteral("&Lína"));
        mnuLina->setObjectName(QStringLiteral("mnuLina"));
        mnuLina->setCheckable(true);
        mnuLina->setChecked(true);
        toolbar = new QWidget(&main);
        toolbar->setObjectName(QStringLiteral("PicToolBar"));
        main.show();
        core::setMainFrame(&main);
    }
    // Runs before the fixture's members are destroyed, so core is not left pointing at a dead main
    // window.
    void TearDown() override { core::setMainFrame(nullptr); }

    // Returns the MDI frame, while core is given the form inside it through widget(). The size is
    // that of the frame, which is why the tests can calculate with the same width and height.
    QMdiSubWindow* child(int width, int height) {
        auto* form = new QWidget;
        auto* sub = area->addSubWindow(form);
        sub->resize(width, height);
        sub->move(5, 5);
        sub->show();
        return sub;
    }
    int twips(int px) const { return adapters::pixelsToTwips(px, &main); }
    // Centring divides by 2.0 and can leave half a twip, which is rounded before the conversion:
    // 10.5 becomes 11.
    int px(double tw) const { return adapters::twipsToPixels(int(std::lround(tw)), &main); }

    MessageSinkRecorder boxes;
    QMainWindow main;
    QMdiArea* area = nullptr;
    QAction* mnuLina = nullptr;
    QWidget* toolbar = nullptr;
};

TEST_F(MainFrameTest, MidjaFormCentresAChildAndTakesTheIcon) {
    QMdiSubWindow* sub = child(300, 200);
    core::MidjaForm(sub->widget());
    // The 800 is in twips and lifts the child above the true centre. With 15 twips to a pixel and
    // a main frame of 900 by 700, top is (10500 - 3000) / 2 - 800 = 2950 twips, about 197 pixels,
    // and left is (13500 - 4500) / 2 = 4500 twips, or 300 pixels.
    const double top = (twips(main.frameGeometry().height()) - twips(200)) / 2.0 - 800;
    const double left = (twips(main.frameGeometry().width()) - twips(300)) / 2.0;
    EXPECT_EQ(sub->pos(), QPoint(px(left), px(top)));
    EXPECT_TRUE(sub->widget()->testAttribute(Qt::WA_SetWindowIcon));
    // QIcon has no equality operator, so the cache keys are compared to show that both windows
    // hold the same icon.
    EXPECT_EQ(sub->widget()->windowIcon().cacheKey(), main.windowIcon().cacheKey());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(MainFrameTest, MidjaFormPlacesNoChildAboveOrLeftOfTheArea) {
    struct Case {
        const char* name;
        int width, height;
        bool atTop, atLeft;
    };
    const int w = main.frameGeometry().width(), h = main.frameGeometry().height();
    // The first child fits the main window but not the lift. With 15 twips to a pixel, 800 twips
    // are 53 pixels, so for a height of 700 the child is 700 - 106 + 40 = 634 high. Centred it
    // would start at 33, and less the lift at -20, which must become 0.
    const Case cases[] = {
        {"taller than the centre less the lift leaves room for", 300, h - 2 * px(800) + 40, true, false},
        {"wider than the main window", w + 100, 100, false, true},
        {"larger both ways", w + 100, h + 100, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow* sub = child(c.width, c.height);
        core::MidjaForm(sub->widget());
        EXPECT_GE(sub->pos().y(), 0);
        EXPECT_GE(sub->pos().x(), 0);
        // An exact 0 is asked for just on the side that would have gone negative; the other side
        // keeps its centred place.
        if (c.atTop) { EXPECT_EQ(sub->pos().y(), 0); }
        if (c.atLeft) { EXPECT_EQ(sub->pos().x(), 0); }
        // Takes the form inside with it, so the next case starts with an empty area.
        delete sub;
    }
}

TEST_F(MainFrameTest, MidjaFormLeavesAMaximisedChildAlone) {
    QMdiSubWindow* sub = child(300, 200);
    sub->showMaximized();
    const QRect before = sub->geometry();
    core::MidjaForm(sub->widget());
    EXPECT_EQ(sub->geometry(), before);
    EXPECT_FALSE(sub->widget()->testAttribute(Qt::WA_SetWindowIcon));  // a child shows its parent's icon unless given one
}

TEST_F(MainFrameTest, MidjaFormPutsAWiderDialogOnTheMainWindowsLeftEdge) {
    QDialog wide;
    wide.resize(1000, 300);
    wide.show();
    core::MidjaForm(&wide);
    // Centred, the 1000 pixel dialog would start (900 - 1000) / 2 = 50 pixels left of the main
    // window, so it is held at that window's edge instead.
    EXPECT_EQ(wide.frameGeometry().left(), main.frameGeometry().left());
    // A dialog is placed relative to the main window's position on the screen, and without the 800
    // twips by which an MDI child is lifted.
    const int expectedTop = px(twips(main.frameGeometry().top()) +
                               (twips(main.frameGeometry().height()) - twips(wide.frameGeometry().height())) / 2.0);
    EXPECT_EQ(wide.frameGeometry().top(), expectedTop);

    QDialog small;
    small.resize(300, 200);
    small.show();
    core::MidjaForm(&small);
    // Two pixels are allowed for the rounding on the way through twips and back.
    EXPECT_NEAR(small.frameGeometry().center().x(), main.frameGeometry().center().x(), 2);
    EXPECT_NEAR(small.frameGeometry().center().y(), main.frameGeometry().center().y(), 2);
}

TEST_F(MainFrameTest, SynaFormRestoresAMinimisedChildButLeavesAMaximisedOneWhereItIs) {
    QMdiSubWindow* minimised = child(300, 200);
    minimised->showMinimized();
    core::SynaForm(minimised->widget());
    EXPECT_FALSE(minimised->isMinimized());
    EXPECT_EQ(minimised->size(), QSize(300, 200));

    QMdiSubWindow* maximised = child(300, 200);
    maximised->showMaximized();
    const QRect before = maximised->geometry();
    core::SynaForm(maximised->widget());
    EXPECT_EQ(maximised->geometry(), before);
    // Unlike MidjaForm, which leaves a maximised child without an icon, SynaForm gives it one and
    // just keeps its geometry.
    EXPECT_TRUE(maximised->widget()->testAttribute(Qt::WA_SetWindowIcon));
}

TEST_F(MainFrameTest, SynaFormDoesNotShowAHiddenWindow) {
    QDialog hidden;
    core::SynaForm(&hidden);
    EXPECT_FALSE(hidden.isVisible());
}

TEST_F(MainFrameTest, SkiptaLinuTurnsTheToolbarOverAndBack) {
    // The starting state is remembered so that the second call can be checked as a full return to
    // it.
    const bool shown = toolbar->isVisible();
    core::SkiptaLinu(&main);
    EXPECT_FALSE(mnuLina->isChecked());
    EXPECT_FALSE(toolbar->isVisible());
    core::SkiptaLinu(&main);
    EXPECT_TRUE(mnuLina->isChecked());
    EXPECT_EQ(toolbar->isVisible(), shown);
}

TEST(VeljaKodaILista, SelectsTheFirstEntryThatBeginsWithTheCode) {
    QComboBox combo;
    combo.addItems({QStringLiteral("10: A"), QStringLiteral("1: B"), QStringLiteral("2: C")});
    combo.setCurrentIndex(2);
    // Attached after the selection is set, so it counts the changes made by the routine and not
    // the one above.
    QSignalSpy clicks(&combo, &QComboBox::currentIndexChanged);

    // The index goes from 2 to -1 and then to 0, which makes two signals.
    core::VeljaKodaILista(&combo, QStringLiteral("1"));
    EXPECT_EQ(combo.currentIndex(), 0);  // "10: A" comes first
    EXPECT_EQ(clicks.size(), 2);         // cleared, then chosen: the choice raises the click
    // The colon ends the code: "10: A" does not begin with "1:", so the search goes on to the
    // second entry.
    core::VeljaKodaILista(&combo, QStringLiteral("1:"));
    EXPECT_EQ(combo.currentIndex(), 1);
    // An empty text is a prefix of any entry, yet an empty code selects nothing instead of the
    // first one.
    core::VeljaKodaILista(&combo, QString());
    EXPECT_EQ(combo.currentIndex(), -1);
    // Something is selected first, so that the -1 below shows the old choice was dropped.
    combo.setCurrentIndex(2);
    core::VeljaKodaILista(&combo, QStringLiteral("9"));
    EXPECT_EQ(combo.currentIndex(), -1);  // no match ends with no selection
    core::VeljaKodaILista(&combo, QStringLiteral("2: c"));
    EXPECT_EQ(combo.currentIndex(), -1);  // case-sensitive

    // The list box follows the same rule as the combo, with row -1 for no selection.
    QListWidget list;
    list.addItems({QStringLiteral("10: A"), QStringLiteral("1: B")});
    core::VeljaKodaILista(&list, QStringLiteral("1"));
    EXPECT_EQ(list.currentRow(), 0);
    core::VeljaKodaILista(&list, QStringLiteral("3"));
    EXPECT_EQ(list.currentRow(), -1);
}

}  // namespace
