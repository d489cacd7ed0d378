/*
 * Drives the delivery window through FyllaAfhendingalista with a scripted peer. Each test first
 * queues the request 281 it expects together with its reply, then calls the fill and reads the
 * title and the two grids. The window is reached through ifLoaded, which gives null while none is
 * open.
 */
#include "frmAfhlst.h"

#include "session.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcontrols.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace {

using delivery::frmAfhlst;

class FrmAfhlstTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // The same 40 is the third argument of each expected request below.
        core::session().gBeidniFlagg = 40;
    }
    void TearDown() override {
        if (frmAfhlst* f = frmAfhlst::ifLoaded()) f->Unload();
        // Deferred deletes normally wait for an event loop, so they are forced here, before the
        // base class tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClientTest::TearDown();
    }
    StandInMainWindow main;
};

TEST_F(FrmAfhlstTest, DeliveriesAndConfirmationsGoToTheirGrids) {
    // The kind before the first semicolon picks the grid: "A" and " A " both land in sprSaga, so
    // blanks around it don't matter, while "a" and "S" go to sprStadf. Tabs part the columns after
    // it.
    peer().expect(281, "123456;", 40)
        .list({"A;Jón\t01.02.2024\tLokið   ;", " A ;Anna\t03.02.2024\tFyrsta lína\nönnur lína\nþriðja;",
               "a;Gunna\t04.02.2024;", "S;Siggi\t05.02.2024;"});
    delivery::FyllaAfhendingalista(QStringLiteral("123456"), QStringLiteral("Aðalgata 1"));
    frmAfhlst* f = frmAfhlst::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "123456-Aðalgata 1");
    ASSERT_EQ(f->sprSaga->MaxRows(), 2);
    EXPECT_EQ(f->sprSaga->GetText(1, 1), "Jón");
    // GetText takes column, then row. The blanks sent after the word are gone.
    EXPECT_EQ(f->sprSaga->GetText(3, 1), "Lokið");
    EXPECT_EQ(f->sprSaga->GetText(1, 2), "Anna");
    // The explanation of several lines raises its row; the short one keeps the standard height.
    EXPECT_GT(f->sprSaga->RowHeight(2), f->sprSaga->RowHeight(1));
    ASSERT_EQ(f->sprStadf->MaxRows(), 2);
    EXPECT_EQ(f->sprStadf->GetText(1, 1), "Gunna");   // lower-case "a" is a confirmation
    EXPECT_EQ(f->sprStadf->GetText(2, 2), "05.02.2024");
    EXPECT_TRUE(f->sprSaga->AllowCellOverflow());
    // Lock answers for the cell chosen by setRow and setCol.
    f->sprSaga->setRow(1);
    f->sprSaga->setCol(1);
    EXPECT_TRUE(f->sprSaga->Lock());
}

TEST_F(FrmAfhlstTest, RefusedListLeavesAnOpenWindowAsItWas) {
    peer().expect(281, "123456;", 40).list({"A;Jón\t01.02.2024\tLokið;"});
    delivery::FyllaAfhendingalista(QStringLiteral("123456"), QStringLiteral("Aðalgata 1"));
    peer().expect(281, "654321;", 40).replyCode(100);
    delivery::FyllaAfhendingalista(QStringLiteral("654321"), QStringLiteral("Annað"));
    frmAfhlst* f = frmAfhlst::ifLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "123456-Aðalgata 1");
    EXPECT_EQ(f->sprSaga->MaxRows(), 1);
    EXPECT_EQ(f->sprStadf->MaxRows(), 0);   // no confirmation: an empty grid

    // A new fill drops the rows beyond its counts.
    peer().expect(281, "123456;", 40).list({});
    // Unlike the refusal above, an accepted empty list does clear the grid.
    delivery::FyllaAfhendingalista(QStringLiteral("123456"), QStringLiteral("Aðalgata 1"));
    EXPECT_EQ(f->sprSaga->MaxRows(), 0);
    QTest::mouseClick(f->butTilbaka, Qt::LeftButton);
    EXPECT_EQ(frmAfhlst::ifLoaded(), nullptr);
}

TEST_F(FrmAfhlstTest, NoRequestShowsNothing) {
    peer().expect(281, "123456;", 40).replyCode(100);
    delivery::FyllaAfhendingalista(QStringLiteral("123456"), QStringLiteral("Aðalgata 1"));
    EXPECT_EQ(frmAfhlst::ifLoaded(), nullptr);
}

}  // namespace
