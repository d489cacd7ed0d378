/*
 * Drives the parcel's property list against a scripted peer: a test queues the requests it expects
 * with their answers, creates the form or has the overview's hook open it, then reads grid cells,
 * captions and geometry. The fixture supplies the parcel number through hooks and the same three
 * rows through one shared expectation. That expectation has to be queued before the form is
 * created, because creating it already reads the list. Tests that click rows show the window
 * first, and handlers for dialogs are registered before the click that opens them.
 */
#include "propertiesfixture.h"

#include "FrmFasteignNotaein.h"
#include "frmAllarFasteignir.h"
#include "pointer.h"
#include "twips.h"
#include "vbcontrols.h"

#include <QCoreApplication>
#include <QTest>

namespace {

using properties::frmAllarFasteignir;
using A = frmAllarFasteignir;

class FrmAllarFasteignirTest : public PropertiesTest {
protected:
    void SetUp() override {
        PropertiesTest::SetUp();
        // The plain number ends up in the list request, "123456;1;", and the one with the letter
        // in the caption, so the two forms can't be swapped unnoticed.
        core::propertyHooks().yfirlitLandnr = [] { return QStringLiteral("123456"); };
        core::propertyHooks().yfirlitBirtLandnr = [] { return QStringLiteral("L123456"); };
    }
    void TearDown() override {
        // The casts give both pointers one common type, without which the braced list has no
        // element type to deduce. Both forms go before the base tears down what they were created
        // on.
        for (adapters::VbForm* f : {static_cast<adapters::VbForm*>(frmAllarFasteignir::ifLoaded()),
                                    static_cast<adapters::VbForm*>(properties::FrmFasteignNotaein::ifLoaded())})
            if (f) f->Unload();
        PropertiesTest::TearDown();
    }
    void expectList() {
        // The first field is the state, shown as 1 "Staðfest", 2 "Eytt" and 0 "Óstaðfest". Grid
        // rows keep the order of the answer, so row 2 is the deleted property 2001235.
        peer().expect(537, "123456;1;", 0)
            .list({"1;2001234;010101;Aðalgata 1;1110;Einbýli;x;x;x;F2001234;",
                   "2;2001235;010102;Aðalgata 1;1110;Einbýli;x;x;x;F2001235;",
                   "0;2001236;010103;Aðalgata 1;1110;Einbýli;x;x;x;F2001236;"});
    }
    frmAllarFasteignir* load() {
        expectList();
        return frmAllarFasteignir::instance();
    }
    // The list shown and in sight, so the pointer reaches its rows.
    static void show(frmAllarFasteignir* f) {
        f->Show(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }
    static long background(frmAllarFasteignir* f, int col, int row) {
        // The grid reports the colour of its current cell, so row and column are set first and
        // stay there afterwards.
        f->sprFasteignir->setRow(row);
        f->sprFasteignir->setCol(col);
        return f->sprFasteignir->BackColor();
    }
};

TEST_F(FrmAllarFasteignirTest, ListsEveryPropertyDeletedOnesMarked) {
    frmAllarFasteignir* f = load();
    EXPECT_EQ(f->Caption(), "Fasteignir á landeign L123456");
    ASSERT_EQ(f->sprFasteignir->MaxRows(), 3);
    EXPECT_EQ(f->sprFasteignir->GetText(A::kFasteignr, 1), "F2001234");
    EXPECT_EQ(f->sprFasteignir->GetText(A::kStada, 1), "Staðfest");
    EXPECT_EQ(f->sprFasteignir->GetText(A::kStada, 2), "Eytt");
    EXPECT_EQ(f->sprFasteignir->GetText(A::kStada, 3), "Óstaðfest");
    EXPECT_EQ(f->sprFasteignir->GetText(A::kEytt, 2), "E");
    EXPECT_EQ(f->sprFasteignir->GetText(A::kLykill, 2), "2001235");
    // Row 2 came with state 2 and has the marking colour; row 1 is the contrast, proving that the
    // colour isn't simply the grid's own.
    EXPECT_EQ(background(f, 3, 2), 0x80000018);
    EXPECT_NE(background(f, 3, 1), 0x80000018);
    EXPECT_FALSE(f->sprFasteignir->ColHidden(A::kFlokkun));
    EXPECT_FALSE(f->cmdnota->isHidden()) << "started with /f";
}

TEST_F(FrmAllarFasteignirTest, BuildingOfficialsWithoutTheSwitchSeeNoClassNorUsageUnits) {
    // Switch and role are set before load(), because the columns and the button are examined
    // straight after creation.
    rofiF = false;
    core::session().gByggingarfulltrui = true;
    frmAllarFasteignir* f = load();
    EXPECT_TRUE(f->sprFasteignir->ColHidden(A::kFlokkun));
    EXPECT_EQ(f->sprFasteignir->GetText(A::kTexti, 1), "Einbýli");
    EXPECT_TRUE(f->cmdnota->isHidden());
}

TEST_F(FrmAllarFasteignirTest, ADeletedPropertyOpensItsHistoryAndTheListStays) {
    frmAllarFasteignir* f = load();
    show(f);
    pointer::clickCell(*f->sprFasteignir, 1, 2);
    // The row is clicked once, before the loop. The second pass therefore also proves that the
    // selection outlives the first history dialog: both buttons must ask for 2001235.
    for (int i = 0; i < 2; ++i) {
        peer().expect(536, "2001235;", 0).list({});
        QString caption;
        boxes.onDialog("frmFasteignSaga", [&](QDialog& d) {
            caption = d.windowTitle();
            d.reject();
        });
        if (i == 0) pointer::clickButton(f->Command1);
        else pointer::clickButton(f->cmdnota);
        EXPECT_TRUE(caption.endsWith(QStringLiteral(" F2001235"))) << caption.toStdString();
        if (auto* s = properties::frmFasteignSaga::ifLoaded()) s->Unload();
    }
}

TEST_F(FrmAllarFasteignirTest, TheListIsReadAgainAfterACardNotAfterTheUsageUnits) {
    frmAllarFasteignir* f = load();
    show(f);
    peer().expect(535, "2001234;", 40).list({"F;2001234;Heiti;;;;;;1;;;;;;1;F2001234;"});
    boxes.onDialog("FrmFasteign", [](QDialog& d) { d.reject(); });
    // Queued after 535 because the list is read again once the card closes. The double click goes
    // to column 2, row 1, which is property 2001234.
    expectList();
    pointer::doubleClickCell(*f->sprFasteignir, 2, 1);
    EXPECT_EQ(link.problems(), "");

    // No list request is queued this time: closing the usage units must leave the grid as it is.
    peer().expect(535, "2001234;", 40).list({"F;2001234;Heiti;;;;;;1;;;;;;1;F2001234;"});
    bool shown = false;
    boxes.onDialog("FrmFasteignNotaein", [&](QDialog& d) {
        shown = true;
        d.reject();
    });
    pointer::clickButton(f->cmdnota);
    EXPECT_TRUE(shown);
}

TEST_F(FrmAllarFasteignirTest, TheOverviewsButtonShowsIt) {
    expectList();
    bool shown = false;
    boxes.onDialog("frmAllarFasteignir", [&](QDialog& d) {
        shown = true;
        // The dialog runs inside the hook call, so it has to be closed from here for callHook to
        // return.
        pointer::clickButton(static_cast<frmAllarFasteignir&>(d).cmdTilBaka);
    });
    core::callHook(core::propertyHooks().frmAllarFasteignir, "frmAllarFasteignir");
    EXPECT_TRUE(shown);
    EXPECT_EQ(frmAllarFasteignir::ifLoaded(), nullptr);
}

TEST_F(FrmAllarFasteignirTest, AResizeKeepsItsWidthAHeightOfAtLeast3900AndItsControlsWhole) {
    frmAllarFasteignir* f = load();
    f->Show(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    // Sizes are given in twips and converted for this form, so the expectations follow the
    // screen's resolution.
    const auto px = [f](int twips) { return adapters::twipsToPixels(twips, f); };
    struct Case {
        const char* name;
        int width, height;      // asked for, twips
        int shownHeight;        // as it ends, twips
    };
    // Width ends at 11745 both times, grown from 5000 and cut from 16000. Height 2000 is raised to
    // 3900, while 7000 is above the minimum and stays.
    for (const Case& c : {Case{"smaller both ways", 5000, 2000, 3900}, Case{"taller and wider", 16000, 7000, 7000}}) {
        SCOPED_TRACE(c.name);
        f->resize(px(c.width), px(c.height));
        // The form corrects its size while handling events; measuring earlier could see the size
        // asked for.
        QCoreApplication::processEvents();
        EXPECT_NEAR(f->width(), px(11745), 1);
        EXPECT_NEAR(f->height(), px(c.shownHeight), 1);
        // the three buttons in a row at the bottom, whole inside; the grid fills the room above them
        const QRect inside = f->rect();
        for (adapters::VbButton* b : {f->Command1, f->cmdnota, f->cmdTilBaka}) {
            EXPECT_TRUE(inside.contains(b->geometry())) << b->Caption().toStdString();
            EXPECT_EQ(b->y(), f->Command1->y());
            EXPECT_GT(b->y(), f->sprFasteignir->geometry().bottom());
        }
        EXPECT_GE(f->height() - f->cmdTilBaka->geometry().bottom(), 0);
        EXPECT_LT(f->height() - f->cmdTilBaka->geometry().bottom(), px(300)) << "the buttons stand at the bottom";
        // Leaves at most 1410 twips for everything outside the grid: at height 3900 the grid must
        // be taller than 2490, at 7000 taller than 5590.
        EXPECT_GT(f->sprFasteignir->height(), f->height() - px(1110) - px(300));
        EXPECT_TRUE(inside.contains(f->sprFasteignir->geometry()));
    }
    f->showMaximized();
    QCoreApplication::processEvents();
    // The platform decides whether a window really becomes maximised, so the checks apply when it
    // did.
    if (f->isMaximized()) {
        EXPECT_GT(f->width(), px(11745) - 1) << "maximised, it takes the screen's width";
        EXPECT_TRUE(f->rect().contains(f->cmdTilBaka->geometry()));
    }
}

}  // namespace
