#include "formroutines.h"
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
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalSpy>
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
    EXPECT_EQ(status.history(), (QStringList{QString(), QStringLiteral("Fann ekki færslu")}));
}

TEST(SetjaStodu, KeepsTheTextWithoutAMainWindow) {
    core::SetjaStodu(QStringLiteral("x"));
    EXPECT_EQ(core::statusLine().panelText(core::StatusPanel::panBod), QStringLiteral("x"));
    core::SetjaStodu(QString());
}

// A road's words stand after its later requests (each clears the line, as SetjaStodu("") does here); a
// road inside another hands its words to it; an earlier word never overwrites a later one.
TEST(StadaStendur, TellsARoadsWordsAfterItsLastRequest) {
    using core::SetjaStodu;
    using core::StadaStendur;
    struct Case {
        const char* name;
        std::function<void()> road;
        QString line;
        QStringList boxes;
    };
    const auto segja = [](StadaStendur& s, const char* t) {
        SetjaStodu(QString::fromUtf8(t));
        s.geyma();
        SetjaStodu(QString());
    };
    const Case cases[] = {
        {"kept, then cleared", [&] { StadaStendur s; segja(s, "Búið"); }, QStringLiteral("Búið")},
        {"nothing kept leaves the line", [] { StadaStendur s; SetjaStodu(QStringLiteral("Prenta")); }, QStringLiteral("Prenta")},
        {"the road's later keep replaces its earlier", [&] { StadaStendur s; segja(s, "A"); segja(s, "B"); }, QStringLiteral("B")},
        {"a road inside tells through the road around it, after its own",
         [&] {
             StadaStendur ytri;
             segja(ytri, "Búið að flytja gögn");
             {
                 StadaStendur innri;
                 segja(innri, "Listi ekki prentaður");
             }
             EXPECT_EQ(core::statusLine().panelText(core::StatusPanel::panBod), QString()) << "told by the road around";
         },
         QStringLiteral("Búið að flytja gögn – Listi ekki prentaður")},
        {"of two roads inside, the last one's",
         [&] {
             StadaStendur ytri;
             { StadaStendur a; segja(a, "Villa: 01 . Gögn ekki send"); }
             { StadaStendur b; segja(b, "L123456 frávísað"); }
             SetjaStodu(QString());
         },
         QStringLiteral("L123456 frávísað")},
        {"a later word on the line goes last",
         [&] {
             StadaStendur s;
             segja(s, "Búið að flytja gögn");
             SetjaStodu(QStringLiteral("Fann ekki færslu"));
         },
         QStringLiteral("Búið að flytja gögn – Fann ekki færslu")},
        {"a request's trace in debug mode is no word",
         [&] {
             StadaStendur s;
             segja(s, "Villa: 01 . Gögn ekki send");
             core::SetjaBeidnaspor(QStringLiteral("109:0"));
         },
         QStringLiteral("Villa: 01 . Gögn ekki send")},
        {"told in a box, the line as it stands",
         [&] {
             StadaStendur s(StadaStendur::Hvar::Box);
             segja(s, "Villa: 01 . Gögn ekki send");
             SetjaStodu(QStringLiteral("Síðar"));
         },
         QStringLiteral("Síðar"), {QStringLiteral("Villa: 01 . Gögn ekki send")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusLine status;
        MessageSinkRecorder boxes;
        c.road();
        EXPECT_EQ(status.message(), c.line);
        EXPECT_EQ(boxes.texts(), c.boxes);
    }
}

TEST(SynaVillu, ShowsNumberAndTextInThePlainBox) {
    MessageSinkRecorder boxes;
    core::SynaVillu(13);
    core::SynaVillu(vb::makeError(35602));
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.boxes()[0].plain);
    EXPECT_EQ(boxes.boxes()[0].style, 0);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Villa: 13 Tegundir passa ekki saman"),
                                          QStringLiteral("Villa: 35602 Lykillinn er ekki einkvæmur í safninu")}));
}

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
        core::ScopedHourglass screen;
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A main window with an MDI area, a menu item mnuLina and a toolbar panel.
struct MainFrameTest : ::testing::Test {
    void SetUp() override {
        main.setGeometry(100, 80, 900, 700);
        area = new QMdiArea;
        main.setCentralWidget(area);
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
    void TearDown() override { core::setMainFrame(nullptr); }

    QMdiSubWindow* child(int width, int height) {
        auto* form = new QWidget;
        auto* sub = area->addSubWindow(form);
        sub->resize(width, height);
        sub->move(5, 5);
        sub->show();
        return sub;
    }
    int twips(int px) const { return adapters::pixelsToTwips(px, &main); }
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
    const double top = (twips(main.frameGeometry().height()) - twips(200)) / 2.0 - 800;
    const double left = (twips(main.frameGeometry().width()) - twips(300)) / 2.0;
    EXPECT_EQ(sub->pos(), QPoint(px(left), px(top)));
    EXPECT_TRUE(sub->widget()->testAttribute(Qt::WA_SetWindowIcon));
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
        if (c.atTop) { EXPECT_EQ(sub->pos().y(), 0); }
        if (c.atLeft) { EXPECT_EQ(sub->pos().x(), 0); }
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
    EXPECT_EQ(wide.frameGeometry().left(), main.frameGeometry().left());
    const int expectedTop = px(twips(main.frameGeometry().top()) +
                               (twips(main.frameGeometry().height()) - twips(wide.frameGeometry().height())) / 2.0);
    EXPECT_EQ(wide.frameGeometry().top(), expectedTop);

    QDialog small;
    small.resize(300, 200);
    small.show();
    core::MidjaForm(&small);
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
    EXPECT_TRUE(maximised->widget()->testAttribute(Qt::WA_SetWindowIcon));
}

TEST_F(MainFrameTest, SynaFormDoesNotShowAHiddenWindow) {
    QDialog hidden;
    core::SynaForm(&hidden);
    EXPECT_FALSE(hidden.isVisible());
}

TEST_F(MainFrameTest, SkiptaLinuTurnsTheToolbarOverAndBack) {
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
    QSignalSpy clicks(&combo, &QComboBox::currentIndexChanged);

    core::VeljaKodaILista(&combo, QStringLiteral("1"));
    EXPECT_EQ(combo.currentIndex(), 0);  // "10: A" comes first
    EXPECT_EQ(clicks.size(), 2);         // cleared, then chosen: the choice raises the click
    core::VeljaKodaILista(&combo, QStringLiteral("1:"));
    EXPECT_EQ(combo.currentIndex(), 1);
    core::VeljaKodaILista(&combo, QString());
    EXPECT_EQ(combo.currentIndex(), -1);
    combo.setCurrentIndex(2);
    core::VeljaKodaILista(&combo, QStringLiteral("9"));
    EXPECT_EQ(combo.currentIndex(), -1);  // no match ends with no selection
    core::VeljaKodaILista(&combo, QStringLiteral("2: c"));
    EXPECT_EQ(combo.currentIndex(), -1);  // case-sensitive

    QListWidget list;
    list.addItems({QStringLiteral("10: A"), QStringLiteral("1: B")});
    core::VeljaKodaILista(&list, QStringLiteral("1"));
    EXPECT_EQ(list.currentRow(), 0);
    core::VeljaKodaILista(&list, QStringLiteral("3"));
    EXPECT_EQ(list.currentRow(), -1);
}

}  // namespace
