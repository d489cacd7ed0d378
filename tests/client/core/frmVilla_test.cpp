/*
 * Tests the window that lists a parcel's errors: where the focus goes, what its buttons do and how
 * the list is printed. A scripted peer answers the requests, a hook stands in for the delivery
 * window, and a recording device takes the printed pages so that text, fonts and page breaks can
 * be read back. The error window is a single shared instance reached through core::villulisti(),
 * so a test can prepare it before showing it, and the fixture unloads it afterwards.
 */
#include "frmVilla.h"

#include "directprinter.h"
#include "fixedclock.h"
#include "frmSamanburdurVQVEignir.h"
#include "keyedlistview.h"
#include "mainframe.h"
#include "pointer.h"
#include "prentalista.h"
#include "qtprint.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct ErrorWindowTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        printer = std::make_shared<adapters::RecordingPrintDevice>();
        adapters::Printer().setDevice(printer);
    }
    void TearDown() override {
        // The windows are looked up by name because a test may have closed them already, in which
        // case there is nothing to unload.
        for (const char* name : {"frmVilla", "frmSamanburdurVQVEignir"})
            if (auto* f = adapters::findForm(QString::fromLatin1(name))) f->Unload();
        QApplication::processEvents();
        // Takes the recording device away from the shared printer, so later tests do not print
        // into this one's records.
        adapters::Printer().setDevice(nullptr);
        ClientTest::TearDown();
    }
    // Shown and made the active window, as the desktop does with a window that opens.
    core::frmVilla* shown() {
        core::frmVilla* f = core::villulisti();
        f->Show();
        activate(f);
        return f;
    }
    // Activation comes from the window system with a delay, and QApplication::focusWidget() is
    // null while no window of the application is active, so the focus can be checked just after
    // this wait.
    static void activate(QWidget* w) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    StandInMainWindow main;
    std::shared_ptr<adapters::RecordingPrintDevice> printer;
};

TEST_F(ErrorWindowTest, WithoutConfirmButtonsTheFocusIsOnBackAndEnterOrEscCloses) {
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Esc");
        core::frmVilla* f = shown();
        EXPECT_EQ(QApplication::focusWidget(), f->butBod(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Lets the closing finish before the check, so that the second round starts with a new
        // window.
        QApplication::processEvents();
        EXPECT_FALSE(core::villulistiLoaded());
    }
}

TEST_F(ErrorWindowTest, AUsableConfirmButtonTakesTheFocus) {
    core::frmVilla* f = core::villulisti();
    // Made visible before the window is shown, so the button is already there when the window
    // first becomes active. The later shown() returns this same instance.
    adapters::setVisible(f->butBod(2), true);
    f = shown();
    EXPECT_EQ(QApplication::focusWidget(), f->butBod(2));
    adapters::setEnabled(f->butBod(2), false);
    // the user goes to the main window and comes back
    main.window.show();
    // Going away and back activates the window anew, with the button still visible but disabled.
    activate(&main.window);
    activate(f);
    EXPECT_EQ(QApplication::focusWidget(), f->butBod(0)) << "a disabled confirm button is passed over";
}

TEST_F(ErrorWindowTest, ConfirmingHandsTheParcelToTheDeliveryWindowAndCloses) {
    struct Call {
        QString key, lysing, heiti, birt;
        int hamur = 0;
    };
    // The two confirm buttons differ in the mode they hand over: button 2 gives 3 and button 5
    // gives 1.
    for (auto [button, hamur] : {std::pair{2, 3}, std::pair{5, 1}}) {
        SCOPED_TRACE(button);
        QList<Call> calls;
        core::StillaAfhendaMyndHook() = [&](const QString& k, const QString& l, const QString& h, int m, const QString& b) {
            // The values follow the order of the fields in Call, where birt comes before hamur,
            // and not the order of the hook's parameters.
            calls.append({k, l, h, b, m});
        };
        core::frmVilla* f = core::villulisti();
        f->setCaption(QStringLiteral("2001-01 Villulisti"));
        f->lbLandnr->setCaption(QStringLiteral("2001-01 Hof"));
        // The key sent to the server and to the hook comes from this tag, not from the visible
        // caption.
        f->lbLandnr->setTag(QStringLiteral("123456"));
        adapters::setVisible(f->butBod(button), true);
        f->Show();
        // The first reply supplies heiti, with its trailing blanks cut, and the second lysing;
        // both are fetched before the hook is called.
        peer().expect(200, "123456; ;L;", 1).replyOk().record("Hof  ");
        peer().expect(684, "123456;", 1).replyOk().record("Hof í Sveit");
        pointer::clickButton(f->butBod(button));
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].key, "123456");
        EXPECT_EQ(calls[0].lysing, "Hof í Sveit");
        EXPECT_EQ(calls[0].heiti, "Hof");
        EXPECT_EQ(calls[0].hamur, hamur);
        EXPECT_EQ(calls[0].birt, "2001-01");
        EXPECT_FALSE(core::villulistiLoaded());
    }
    // The last lambda refers to a list that ended with its round, so the hook must not keep it.
    core::StillaAfhendaMyndHook() = nullptr;
}

// The confirmation in the register unloads the error window from inside the delivery window's modal
// loop, which deletes it before the button's call returns.
TEST_F(ErrorWindowTest, AWindowUnloadedWhileTheDeliveryWindowIsShownIsLeftAlone) {
    bool shownModal = false;
    core::StillaAfhendaMyndHook() = [&](const QString&, const QString&, const QString&, int, const QString&) {
        QEventLoop modal;
        // The loop ends when the window reports that it was unloaded, so exec() returns while the
        // button's click is still being handled.
        QObject::connect(core::villulisti(), &adapters::VbForm::unloaded, &modal, &QEventLoop::quit);
        // A timer of 0 fires once the loop below is running, which puts the unload in the middle
        // of the modal call.
        QTimer::singleShot(0, &modal, [] { core::villulisti()->Unload(); });
        modal.exec();
        shownModal = true;
    };
    // A QPointer, because it turns null when the window is deleted, and that is what the last
    // check reads.
    QPointer<core::frmVilla> f = core::villulisti();
    f->lbLandnr->setTag(QStringLiteral("123456"));
    adapters::setVisible(f->butBod(2), true);
    f->Show();
    peer().expect(200, "123456; ;L;", 1).replyOk().record("Hof");
    peer().expect(684, "123456;", 1).replyOk().record("Hof í Sveit");
    pointer::clickButton(f->butBod(2));
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(core::villulistiLoaded());
    // A deferred delete waits in the event queue, so it is carried out here by hand before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f) << "deleted once its command is done";
    core::StillaAfhendaMyndHook() = nullptr;
}

TEST_F(ErrorWindowTest, TheComparisonButtonShowsTheParcelsPropertiesAndStays) {
    core::frmVilla* f = core::villulisti();
    f->lbLandnr->setTag(QStringLiteral("123456"));
    f->Show();
    peer().expect(641, "123456;", 40).list({"V;2001234;2001234;01-0101;x;Íbúð á 1. hæð;"});
    pointer::clickButton(f->butBod(4));
    EXPECT_TRUE(core::samanburdurEigna()->Visible());
    // The row starting with V lands in sprVinnugr, with 2001234 in its first cell.
    EXPECT_EQ(core::samanburdurEigna()->sprVinnugr->GetText(1, 1), "2001234");
    EXPECT_TRUE(core::villulistiLoaded());
}

// Reduces the records to their texts, with runs of blanks made single and a star added for bold,
// so one comparison covers wording, order and weight.
QStringList printed(const adapters::RecordingPrintDevice& d) {
    QStringList out;
    for (const auto& r : d.records)
        if (r.kind == adapters::PrintRecord::Text) out << r.text.simplified() + (r.font.bold() ? "*" : "");
    return out;
}

TEST_F(ErrorWindowTest, PrintingListsTheErrorsUnderTheirTitle) {
    // The print head carries the date and time, so the clock is held at a known moment, printed as
    // "05-mar-26 09:07".
    FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
    core::frmVilla* f = core::villulisti();
    f->Lstvilla->columnHeaders().Add(QStringLiteral("Villa"), 3000);
    f->Lstvilla->columnHeaders().Add(QStringLiteral("Mhl"), 1000);
    f->Lstvilla->listItems().Add(0, QStringLiteral("V1"), QStringLiteral("Vantar flatarmál"))->setSubItems(1, "01");
    f->Lstvilla->listItems().Add(0, QStringLiteral("K2"), QStringLiteral("Athugasemd"))->setSubItems(1, "02");
    f->Show();
    pointer::clickButton(f->butBod(1));
    // The column heads are bold, and so is the whole row with the key V1, while the row with K2 is
    // plain.
    EXPECT_EQ(printed(*printer), (QStringList{"Villur og athugasemdir Síða 1", "05-mar-26 09:07", "Villa*", "Mhl*",
                                              "Vantar flatarmál*", "01*", "Athugasemd", "02"}));
    EXPECT_EQ(printer->jobCount(), 1);
    EXPECT_EQ(printer->orientations.front(), QPageLayout::Portrait);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(core::villulistiLoaded());
}

TEST_F(ErrorWindowTest, AListWiderThanThePageIsPrintedAcrossIt) {
    adapters::KeyedListView list;
    list.columnHeaders().Add(QStringLiteral("Breið"), 20000);
    core::PrentaLista(&list, QStringLiteral("Listi"));
    // One column of 20000 turns the page, whereas the 3000 and 1000 of the test before stay
    // upright.
    EXPECT_EQ(printer->orientations.front(), QPageLayout::Landscape);
    // The three texts are the title with its page number, the time and the single column head.
    EXPECT_EQ(printed(*printer).size(), 3) << "an empty list prints its head alone";
}

TEST_F(ErrorWindowTest, ALongListGoesOnToNewPagesWithItsHeadRepeated) {
    adapters::KeyedListView list;
    list.columnHeaders().Add(QStringLiteral("Lína"), 2000);
    for (int i = 0; i < 200; ++i) list.listItems().Add(0, {}, QString::number(i));
    core::PrentaLista(&list, QStringLiteral("Listi"));
    const QStringList texts = printed(*printer);
    EXPECT_TRUE(texts.contains("Listi Síða 2"));
    // The column head must occur as often as the title, which means once on each page.
    EXPECT_EQ(texts.count("Lína*"), int(texts.filter(QRegularExpression("^Listi Síða")).size()));
    // The rows run from 0 to 199, so this one shows that printing reached the end of the list.
    EXPECT_TRUE(texts.contains("199"));
    int pageBreaks = 0;
    // The comparison counts as 1 or 0, so the sum is the number of page breaks.
    for (const auto& r : printer->records) pageBreaks += r.kind == adapters::PrintRecord::NewPage;
    EXPECT_GE(pageBreaks, 1);
    QList<double> titleSizes;
    for (const auto& r : printer->records)
        if (r.kind == adapters::PrintRecord::Text && r.text.simplified().startsWith("Listi Síða"))
            titleSizes << r.font.pointSizeF();
    ASSERT_GE(titleSizes.size(), 2);
    // The title is set in 14 points on the first page and in 16 on the second, so a change to the
    // page head has to keep the two apart.
    EXPECT_EQ(titleSizes[0], 14);
    EXPECT_EQ(titleSizes[1], 16);
}

}  // namespace
