// The seams connectParts() joins, driven from the window that calls across them to the window or routine
// of the other part that answers.
#include "parts.h"

#include "FrmFasteign.h"
#include "fpedit.h"
#include "frmskyrslur.h"
#include "scopedenv.h"
#include "frmStofn2.h"
#include "frmSMhl.h"
#include "frmVMhl.h"
#include "matshlutalisti.h"
#include "matshlutalistaskil.h"
#include "pointer.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "session.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcontrols.h"
#include "vinnugluggar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using structurelist::frmVMhl;

// These tests open windows of one part and check that a click or call there reaches the window or
// routine of another. SetUp fills the session for user 7 on parcel 123456, empties the work
// windows and then joins the parts, so a test that swaps a hook must do so afterwards. Each
// request is queued on the peer with its reply before the click or call that sends it. The
// structure list is opened through list(), and TearDown unloads what a test left open before the
// base fixture closes down.
struct PartsTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        core::Session& s = core::session();
        s.gKembiham = true;
        s.gNotandaNr = 7;
        s.gNotandi = QStringLiteral("jon");
        s.gBeidniFlagg = 40;
        s.gLandnr = QStringLiteral("123456");
        s.gBirtLandnr = QStringLiteral("123456");
        s.gSvaedisnr = QStringLiteral("000000");
        s.gStadarnumer = QStringLiteral("01234567");
        s.gLodarheiti = QStringLiteral("Aðalgata 1");
        core::workWindows() = {};
        shell::connectParts();
    }
    void TearDown() override {
        core::session().gGrunnur = 0;   // the list's unload then sends nothing
        if (frmVMhl* f = frmVMhl::ifLoaded()) f->Unload();
        if (parcels::frmStofn2* f = parcels::frmStofn2::ifLoaded()) f->Unload();
        // Widgets deleted through deleteLater() go only when this event is delivered, and no event
        // loop runs here to deliver it. The null receiver means the pending deletions of all
        // objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClientTest::TearDown();
    }
    // The parcel's rows of the structure list: its own row, then structures 01 (M) and 03 (P).
    inline static const std::vector<std::string> kRadir = {
        "00;1;0;L;Íbúðarhúsalóð;01.02.2024;1001;1001;;;12.5;0;100.0;0;S;0;0;",
        "01;1;1;M;Einbýli;01.05.1998;1001;1001;;;450.2;10;60.0;R;B;123456;;",
        "03;1;1;P;Lóðarhluti;01.05.1998;1001;1001;;;;;10.0;H;B;123456;;"};
    // The parcel's structure list, in the work database (grunnur 0) or in the register (1).
    frmVMhl* list(int grunnur = 0) {
        // With grunnur 1 the list opens without asking for the right to change structures. With 0
        // that question comes first and "01" answers it, so the order of these two expectations
        // matters.
        if (grunnur != 1) peer().expect(114, "7;TALVORN;BREYTA_MANNVIRKI;L;123456;", 0).reply({"01"});
        peer().expect(660, std::to_string(grunnur) + ";123456;", 40).list(kRadir);
        int flagg = 0;
        structurelist::FaMatshlutalista(QStringLiteral("123456"), grunnur, flagg);
        return frmVMhl::ifLoaded();
    }
    StandInMainWindow mainWindow;
};

// The card holds up opnaFasteignarspjald() while it is open, so all the clicking happens in the
// onCard handler. The handler only notes what it saw in the locals, and the checks follow once the
// card has closed.
TEST_F(PartsTest, ThePropertyCardsOriginPreviewTakesInputWhileTheCardWaits) {
    QTemporaryDir home;
    // Files saved under the home directory land in a temporary one that is removed with the test.
    // It is declared before the variable's guard and so outlives it.
    ScopedEnv h("HOME", home.path().toUtf8());
    core::session().gBreytingarhamur = 1;
    peer().expect(535, "2001234;", 40).list({
        "F;2001234;Aðalgata 1;Reykjavík;30000000;120,5;1500000;200000;1;1110;Einbýlishús;010101;x;77;1;F2001234;",
        "L;123456;Lóð;800;Íbúðarlóð;L123456;",
        "E;0101302989;Jón Jónsson;100%;Kaupsamningur;01.01.2020;02.01.2020;",
    });
    bool cardStayed = false, previewClosed = false;
    QString pdf;
    qreal zoomBefore = 0, zoomAfter = 0;
    QPrintPreviewWidget::ViewMode viewMode = QPrintPreviewWidget::SinglePageView;
    const auto onCard = [&](QDialog& d) {
        auto& card = static_cast<properties::Fasteignarspjald&>(d);
        peer().expect(885, "2001234;", 0).list({"x;F2;x;F4;F5;F6;F7;"});
        QTest::mouseClick(card.cmduppruni(0), Qt::LeftButton);
        QCoreApplication::processEvents();
        auto* preview = qobject_cast<reports::frmskyrslur*>(adapters::findForm(QStringLiteral("frmskyrslur")));
        // Without a preview the card must still be closed, or the call that opened it would go on
        // waiting. The pdf path then stays empty and the first assertion after the call fails.
        if (!preview || !preview->isVisible()) {
            d.reject();
            return;
        }
        (void)QTest::qWaitForWindowExposed(preview);
        // "Stærð" opens its choices; two pages side by side take the place of the page's width
        QPrintPreviewWidget* pages = preview->preview();
        zoomBefore = pages->zoomFactor();
        // Queued before the button is clicked, because the open menu runs its own round of events
        // and the click may not return until a choice is made. If no menu is up, nothing is chosen
        // and the view mode check fails.
        QTimer::singleShot(0, preview, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("&Tvær síður")) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        });
        QTest::mouseClick(preview->zoomButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        viewMode = pages->viewMode();
        zoomAfter = pages->zoomFactor();
        // Empties the recorded boxes so that the text checked at the end can only come from the
        // PDF save or later.
        boxes.clear();
        QTest::mouseClick(preview->cmdPDF, Qt::LeftButton);
        pdf = preview->pdfPath();
        QTest::mouseClick(preview->butTilbaka, Qt::LeftButton);
        QCoreApplication::processEvents();
        previewClosed = adapters::findForm(QStringLiteral("frmskyrslur")) == nullptr;
        // Read before the click on cmdTilBaka below, which closes the card itself.
        cardStayed = card.isVisible() && card.isLoaded();
        QTest::mouseClick(card.cmdTilBaka, Qt::LeftButton);
    };
    // The same handler stands under both form names, so the test holds whichever of them the card
    // carries.
    boxes.onDialog(QStringLiteral("FrmFasteign"), onCard);
    boxes.onDialog(QStringLiteral("FrmFasteigno"), onCard);
    ASSERT_TRUE(properties::opnaFasteignarspjald(QStringLiteral("2001234")));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Ath skjalið var vistað sem ") + pdf)) << boxes.texts().join(" | ").toStdString();
    EXPECT_TRUE(previewClosed) << "\"Til baka\" closes the preview";
    EXPECT_TRUE(cardStayed) << "and the card stays";
    EXPECT_EQ(viewMode, QPrintPreviewWidget::FacingPagesView) << "\"Stærð\" chose two pages side by side";
    EXPECT_LT(zoomAfter, zoomBefore) << "and the pages are drawn smaller";
}

// A new structure stored from its record window: the list, filled again from the work database, keeps the
// parcel's name in its caption and beside the parcel's number.
TEST_F(PartsTest, TheStructureListKeepsTheParcelsNameAfterAStructureIsStored) {
    core::Session& s = core::session();
    s.gBreytingarhamur = 1;
    frmVMhl* f = list(1);
    ASSERT_TRUE(f);
    s.gGrunnur = 1;   // the list's load starts in the register; the take-in, which filled it, says work
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_EQ(f->Caption(), "Matshlutar - Aðalgata 1");

    // the empty row under the last structure, then "Breyta": no record there, so a new one, the register
    // naming it by the parcel's name number
    adapters::SpreadGrid* grid = f->sprVMhl;
    // cellRect() answers in the grid's coordinates while the click goes to its viewport, hence the
    // mapping. The list has three rows, so row 4 is the first empty one.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->viewport()->mapFrom(grid, grid->cellRect(1, 4).center()));
    ASSERT_EQ(grid->ActiveRow(), 4);
    peer().expect(114, "7;TALVORN;BREYTA_MANNVIRKI;L;123456;", 0).reply({"01"});
    // Reply code 100 says there is no such record, which leads to the question answered on the
    // next line. Only then is the name number 1020301 fetched.
    peer().expect(160, "123456;1;", 1).replyCode(100);
    boxes.answer(6);   // "skrá nýjan matshluta ?"
    peer().expect(654, "123456;1;", 1).replyOk().record("1020301;Aðalgata 1;");
    QTest::mouseClick(f->butBreyta, Qt::LeftButton);
    auto* record = qobject_cast<structures::frmSMhl*>(adapters::findForm(QStringLiteral("frmSMhl")));
    ASSERT_TRUE(record) << qPrintable(boxes.texts().join(" | "));
    // The last structure in the list is 03, so the new one is 04. The unused 02 is not filled in.
    EXPECT_EQ(record->txtPMhl->Text(), "04");

    // Only the parcel, the new number and the name number from the 654 reply are pinned; the other
    // fields may hold anything.
    peer().expectMatch(558, "123456;04;1020301;.*", 0).replyOk();
    // One click both stores the structure and refills the list, so both replies are queued first.
    // The rows carry no parcel name, so a refill that relied on them alone would lose it from the
    // caption.
    peer().expect(660, "1;123456;", 40).list(kRadir);
    QTest::mouseClick(record->butNyskra, Qt::LeftButton);
    EXPECT_EQ(adapters::findForm(QStringLiteral("frmSMhl")), nullptr) << "stored, the record window closes";
    EXPECT_EQ(f->Caption(), "Matshlutar - Aðalgata 1");
    EXPECT_EQ(f->txtPLodNafn->Caption(), "Aðalgata 1");
    EXPECT_EQ(f->txtPLandnr->Text(), "123456");
}

TEST_F(PartsTest, AStructureListRowOpensThroughTheRegistrationRoutine) {
    frmVMhl* f = list();
    ASSERT_TRUE(f);
    QStringList opened;
    // Stands in for the routine that opens the area record and notes its arguments as
    // parcel|structure|request number.
    structures::structureHooks().FaFlot = [&](const QString& l, const QString& m, int v) {
        opened << l + "|" + m + "|" + QString::number(v);
    };
    core::session().gGrunnur = 1;
    // Row 3 is the third entry of kRadir, structure 03 of kind P.
    pointer::doubleClickCell(*f->sprVMhl, 1, 3);
    EXPECT_EQ(opened, QStringList{"123456|03|583"});   // kind P: the area record with its own save request
}

TEST_F(PartsTest, TheParcelButtonOfTheListOpensTheParcelEditor) {
    // the button stands on the list of the register outside edit mode
    core::session().gBreytingarhamur = 0;
    frmVMhl* f = list(1);
    ASSERT_TRUE(f);
    f->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    ASSERT_FALSE(f->butStofnhl->isHidden());
    peer().expect(315, "GERDLODAR;", 40).list({"L;Lóð;"});
    // Code 100 here brings up the box saying the parcel is not in the work database, yet the
    // editor still opens.
    peer().expect(285, "123456;1;", 40).replyCode(100);
    peer().expect(390, "123456;00;", 0).replyCode(100);   // the fee registration onto the editor
    QTest::mouseClick(f->butStofnhl, Qt::LeftButton);
    peer().sync();
    EXPECT_TRUE(boxes.texts().contains("Landeign 123456 ekki í vinnugrunni"));
    EXPECT_TRUE(parcels::frmStofn2::ifLoaded());
}

TEST_F(PartsTest, TheWindowsThatEndAParcelsWorkFindTheOpenStructureList) {
    EXPECT_EQ(search::frmVMhl(), nullptr);
    frmVMhl* f = list();
    ASSERT_TRUE(f);
    search::Matshlutalisti* listi = search::frmVMhl();
    // The upcast makes both sides the same interface pointer, so this proves that the search part
    // got this very window and not another list.
    ASSERT_EQ(listi, static_cast<search::Matshlutalisti*>(f));
    EXPECT_FALSE(boxes.texts().join('\n').contains("ekki tengt"));

    listi->setLodarnafn(QStringLiteral("Nýgata 2"));
    EXPECT_EQ(f->txtPLodNafn->Caption(), "Nýgata 2");

    // Disabled beforehand so that finding it enabled below shows that synaUtanVinnugrunns() did
    // it.
    f->butVelja->setEnabled(false);
    listi->synaUtanVinnugrunns();
    for (adapters::VbButton* b : {f->butSkra, f->butBreyta, f->butEtengi}) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // isHidden() tells whether the button itself was hidden, whereas isVisible() would also be
    // false merely because the window is not shown.
    for (adapters::VbButton* b : {f->butHenda, f->butSaman, f->cmdFravisa, f->butSenda(0), f->butSenda(1)})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    for (adapters::VbButton* b : {f->butVelja, f->butMUppgj, f->butVinnug}) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(f->butVinnug->isHidden());
}

}  // namespace
