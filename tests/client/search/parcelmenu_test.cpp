/*
 * Drives the parcel list's right-click menu as a user would, with scripted replies from the peer.
 * A test lists one parcel row with parcelRow, then for each command scripts the rights the popup
 * asks for with expectPopup, adds the command's own requests, and calls choose, which clicks the
 * row and picks the item. The outcome is read from message boxes, opened addresses, windows or
 * hooks. Session, shell state and hooks are shared between tests, so a test that sets a hook
 * clears it again. A few commands are clicked directly on the menu, without a row.
 */
#include "formroutines.h"
#include "filtersfixture.h"

#include "FrmMhlEiningarVQ.h"
#include "fpedit.h"
#include "frmLeit.h"
#include "frmVLand.h"
#include "vbmenu.h"
#include "flokkar.h"
#include "frmByggSkjol.h"
#include "frmVilla.h"
#include "frmskjalalisti.h"
#include "keyedlistview.h"
#include "keyedtreeview.h"
#include "mat.h"
#include "pointer.h"
#include "matmenus.h"
#include "session.h"
#include "shellstate.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

using shell::Mat;
using shell::MatMenus;

class ParcelMenuTest : public FiltersTest {
protected:
    void SetUp() override {
        FiltersTest::SetUp();
        // Clears what an earlier test may have set, such as the aerial photo address, before the
        // main window is made.
        shell::shellState() = {};
        mat = new Mat;
        menus = MatMenus::of(*mat);
    }
    // The base class cleans up while the main window still exists. The pointer is a QPointer, so
    // if the window is already gone data() is null and the delete does nothing.
    void TearDown() override {
        adapters::setPopupMenuHook({});
        FiltersTest::TearDown();
        delete mat.data();
    }
    // Builds a rights request: TEIKN with key 0 becomes "7;TALVORN;TEIKN;L;0;". A granted right is
    // answered with "01", a denied one with an accepted but empty reply.
    void expectRight(const std::string& right, const std::string& key, bool allowed) {
        auto& step = peer().expect(114, "7;TALVORN;" + right + ";L;" + key + ";", 0);
        if (allowed) step.reply({"01"});
        else step.replyOk();
    }
    void expectPeriods() { peer().expect(315, "TIMABIL;", 40).list({"1;1 mánuður;", "3;3 mánuðir;"}); }
    // The parcel list with one row for the parcel 123456 ("Túngata 5"), listed as a
    // user lists it: the work list by the search window's work-data button, or a register search by the
    // parcel's place identifier.
    void parcelRow(bool registerSearch = false) {
        search::frmLeit* leit = search::frmLeit::instance();
        if (registerSearch) {
            // typed into the search window, active over the main window
            mat->show();
            mat->activateWindow();
            (void)QTest::qWaitForWindowActive(mat, 1000);
            leit->Show();
            QApplication::processEvents();
            leit->txtPStadgr->setFocus();
            QTest::mouseClick(leit->txtPStadgr->editor(), Qt::LeftButton);
            // The dash is dropped and a star added before the search is sent: "1234-56" becomes
            // "123456*;123456*;".
            QTest::keyClicks(leit->txtPStadgr->editor(), QStringLiteral("1234-56"));
            ASSERT_EQ(leit->txtPStadgr->Text(), "1234-56");
            peer().expect(109, "0", 0).replyOk();
            expectPeriods();
            peer().expect(645, "123456*;123456*;", 40)
                .list({"0000;00;0000123456;123456;Íbúðarlóð;G;512.5;m2;2004;1500000;Túngata;5;Reykjavík;0;0;;0;123456;A;"});
            expectRight("BREYTA_STOFNHLUTA", "123456", false);
            expectRight("NYLODTAKKI", "0", false);
            QTest::mouseClick(leit->butLeita, Qt::LeftButton);
        } else {
            peer().expect(746, "", 40).list({"A;Almennur;"});
            expectPeriods();
            peer().expect(193, "7;7;", 40)
                .list({"0000;00;0000123456;123456;Íbúðarhúsalóð;G;500.5;m2;09.03.2004;2000000;Túngata;5;Reykjavík;1;A;0;"
                       "15;;0;0.5;0;123456;0;"});
            expectRight("BREYTA_STOFNHLUTA", "123456", false);
            expectRight("TEIKN", "0", true);
            QTest::mouseClick(leit->butVinnug(0), Qt::LeftButton);
        }
        list = search::frmVLand::ifLoaded();
        ASSERT_TRUE(list);
        // Column 18 holds the parcel number in both kinds of list, though their records have
        // different layouts.
        ASSERT_EQ(list->sprLand->GetText(18, 1), "123456");
    }
    // What the right click on the row asks before its popup opens: the queue right in a register search,
    // the attachments and the documents rights.
    void expectPopup(bool attachments = false) {
        if (list->ListaHamur == 3) expectRight("SETJAIBIDSKRA", "0", true);
        expectRight("SKJOL", "0", attachments);
        expectRight("TEIKN", "0", true);
    }
    // A right click on the parcel's row, and the item chosen in the popup it opens; the item must be
    // offered there (shown and enabled, and its submenu too).
    void choose(adapters::VbMenu* item) {
        // Stays false if no popup opens, so a click that brings up nothing fails the check at the
        // end.
        bool offered = false;
        adapters::setPopupMenuHook([&](adapters::VbMenu* popup) -> adapters::VbMenu* {
            offered = popup == menus->mnuAfhendingar;
            // Walks from the item up to the popup. Each menu on the way must be shown and enabled,
            // since an item in a hidden submenu cannot be reached by a user even if it is enabled
            // itself.
            for (QObject* o = item; o && o != popup; o = o->parent()) {
                auto* m = qobject_cast<adapters::VbMenu*>(o);
                if (!m || !m->Visible() || !m->Enabled()) offered = false;
            }
            return item;
        });
        pointer::clickCell(*list->sprLand, 5, 1, Qt::RightButton);
        // The hook refers to local variables of this call, so it must not outlive it.
        adapters::setPopupMenuHook({});
        EXPECT_TRUE(offered) << qPrintable(item->objectName());
    }
    // Becomes null by itself when the window is destroyed, as does the list pointer below.
    QPointer<Mat> mat;
    MatMenus* menus = nullptr;
    QPointer<search::frmVLand> list;
};

TEST_F(ParcelMenuTest, HolderCheckAsksForTheParcelWithoutItsLetter) {
    parcelRow();
    expectPopup();
    peer().expect(520, "123456;", 1).replyOk().record("0;0;A;0;0;");
    // The holder number 0 from the first reply goes into this key. The second field is the
    // session's user name, blank here.
    peer().expect(291, "0;;", 1).replyOk().record("Enginn");
    choose(menus->mnuAthVinnugrunn);
    ASSERT_EQ(boxes.texts().size(), 1);
}

TEST_F(ParcelMenuTest, RejectingAsksTheOriginUserFirst) {
    core::session().gNotandi = QStringLiteral("jon");
    core::session().gRettStadfestaMannvirki = true;   // the right that offers the rejection
    parcelRow();
    QStringList opened;
    // Records what the delivery window would be opened with, instead of opening it.
    core::StillaAfhendaMyndHook() = [&](const QString& l, const QString& h, const QString&, int m, const QString& b) {
        opened << l + "|" + h + "|" + QString::number(m) + "|" + b;
    };
    // Both answers bring the same question, but only 6 goes on to the delivery window. The list of
    // openings is therefore checked after the loop and must have exactly one entry.
    for (int answer : {7, 6}) {
        SCOPED_TRACE(answer);
        boxes.clear();
        expectPopup();
        peer().expect(520, "123456;", 1).replyOk().record("8;x;B;7;0;");
        // The key joins the first field of the holder record, 8, with the session's user name.
        peer().expect(291, "8;jon;", 1).replyOk().record("Anna");
        boxes.answer(answer);
        choose(menus->mnuFravisa);
        EXPECT_EQ(boxes.texts(), QStringList{"Þú ert upprunaaðli ætlar þú samt að frávísa?"});
    }
    EXPECT_EQ(opened, QStringList{"123456|Túngata 5|4|123456"});
    EXPECT_FALSE(core::session().gFravisad);
    // The hook holds a reference to the local list and would be left dangling after the test.
    core::StillaAfhendaMyndHook() = nullptr;
}

TEST_F(ParcelMenuTest, QueueOfTheCommissionerTellsTheOutcome) {
    struct Case { const char* name; long code; const char* text; };
    const Case cases[] = {
        {"queued", 0, "Landeign 123456 sett í biðskrá sýslumanns"},
        {"already in work", 88, "Landeign þegar í vinnugrunni"},
    };
    parcelRow(true);   // the queue is offered on a register search's rows to a user with its right
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        expectPopup();
        // The record gives the parcel's category, 21. The dialog's OK is clicked without choosing
        // anything, so the 21 in the later request 876 shows that this category was preselected.
        peer().expect(311, "123456;", 40).replyOk().record("123456;21;V;");
        peer().expect(752, "", 40).list({"20;Nýbygging;20;-1;", "21;Ný bygging;20;1;"});
        // Set before the item is chosen, because the dialog opens and waits for its answer inside
        // that call.
        boxes.onDialog(QStringLiteral("frmFlokkar"), [](QDialog& d) {
            QTest::mouseClick(static_cast<core::frmFlokkar&>(d).OKButton, Qt::LeftButton);
        });
        peer().expect(876, "123456;7;21;", 0).replyCode(c.code);
        // The register's code decides the message: 0 tells that the parcel was queued, 88 that it
        // is already in work.
        choose(menus->mnuBaetaIBidskra);
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last(), QString::fromUtf8(c.text));
    }
}

TEST_F(ParcelMenuTest, AerialPhotoTriesTheOriginAndTellsWhenNoNameIsFound) {
    parcelRow();
    // One record each, no end record: the origin is asked at once and the box follows it.
    expectPopup();
    // A name number of 0 means none was found. The parcel itself is asked first with 654, then its
    // origin with 189, and only when both give 0 does the box come.
    peer().expect(654, "123456;", 1).replyOk().record("0;");
    peer().expect(189, "123456;", 1).replyOk().record("0;");
    choose(menus->mnuLoftmynd);
    EXPECT_EQ(boxes.texts(), QStringList{"Heitisnúmer finnst ekki"});
    EXPECT_TRUE(boxes.openedUrls().isEmpty());

    shell::shellState().gLoftmyndaSlod = QStringLiteral("https://loftmyndir.example/?h=");
    expectPopup();
    // A number found at once is added to the end of the address, and the origin is not asked.
    peer().expect(654, "123456;", 1).replyOk().record("1023456;Túngata;");
    choose(menus->mnuLoftmynd);
    ASSERT_EQ(boxes.openedUrls().size(), 1);
    EXPECT_EQ(boxes.openedUrls()[0].toString(), QStringLiteral("https://loftmyndir.example/?h=1023456"));

    boxes.clear();
    expectPopup();
    peer().expect(654, "123456;", 1).replyOk().record("0;");
    // The parcel has no name number, so the origin's 1020301 is used in the address and no box is
    // shown.
    peer().expect(189, "123456;", 1).replyOk().record("1020301;Heiðarbær;");
    choose(menus->mnuLoftmynd);
    EXPECT_TRUE(boxes.texts().isEmpty());
    ASSERT_EQ(boxes.openedUrls().size(), 1);
    EXPECT_EQ(boxes.openedUrls()[0].toString(), QStringLiteral("https://loftmyndir.example/?h=1020301"));
}

TEST_F(ParcelMenuTest, DocumentArchiveAddressFromTheServerSetting) {
    // A setting that begins with "//" gets "https:" in front, while one with its own scheme is
    // kept as it is. The search for the parcel is added to both.
    struct Case { const char* name; const char* setting; const char* address; };
    const Case cases[] = {
        {"no scheme", "//skjol.example/leit?", "https://skjol.example/leit?searchItem=2&searchValue=123456"},
        {"with scheme", "http://skjol.example/leit?", "http://skjol.example/leit?searchItem=2&searchValue=123456"},
    };
    parcelRow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        expectPopup(true);   // the attachments are offered to a user with their right
        peer().expect(458, "Skjalasafn;", 1).replyOk().record(c.setting);
        choose(menus->mnuSkodaVidhengi);
        ASSERT_EQ(boxes.openedUrls().size(), 1);
        EXPECT_EQ(boxes.openedUrls()[0].toString(), QString::fromUtf8(c.address));
    }
    // Without the server's, the archive the documents list opens, whose host is a setting.
    QFile ini(link.windowsFolder() + QStringLiteral("/vardel.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Vefur]\r\nSkjalasafn=skjol.test\r\n");
    // Writing is buffered, so the file must be closed before the command reads the setting.
    ini.close();
    boxes.clear();
    expectPopup(true);
    // The refusal makes the command fall back on the host from the ini file, and the rest of the
    // address is then the command's own.
    peer().expect(458, "Skjalasafn;", 1).replyCode(100);
    choose(menus->mnuSkodaVidhengi);
    ASSERT_EQ(boxes.openedUrls().size(), 1);
    EXPECT_EQ(boxes.openedUrls()[0].toString(),
              "https://skjol.test/Skjalavefur/leita.aspx?searchItem=2&searchValue=123456");
}

TEST_F(ParcelMenuTest, DrawingArchiveWithoutLinkIsTold) {
    core::session().gRettStadfestaMannvirki = true;   // the right that offers the drawings
    parcelRow();
    expectPopup();
    // This is the request that also fetches the archive address, but with another key. When it is
    // refused, a box tells the user and no address is opened.
    peer().expect(458, "0000;1;", 1).replyCode(100);
    choose(menus->mnuSaekjaTeikn);
    EXPECT_EQ(boxes.texts(), QStringList{"Gat ekki sótt teikningar"});
}

TEST_F(ParcelMenuTest, FilterItemsShowTheirDialogs) {
    for (const char* item : {"mnuSiaflokka", "mnuSiaSvfn", "mnuSiaLod", "mnuTegSiur", "mnuSiaEmnr"})
        EXPECT_TRUE(menus->isWired(QString::fromLatin1(item))) << item;
    // The dialog is hidden as soon as it shows, so that the click can return.
    boxes.onDialog(QStringLiteral("frmSiaLod"), [](QDialog& d) { d.hide(); });
    menus->mnuSiaLod->click();
    EXPECT_TRUE(boxes.dialogsShown().contains(QStringLiteral("frmSiaLod")));
}

// The rejection from the parcel list's menu: what the delivery window told stands over the list's refill
// after it, which the register refuses here, and over what follows of itself.
TEST_F(ParcelMenuTest, ARejectionsWordStandsOverTheListsRefill) {
    core::session().gNotandi = QStringLiteral("jon");
    core::session().gRettStadfestaMannvirki = true;
    parcelRow();
    core::StillaAfhendaMyndHook() = [](const QString&, const QString&, const QString&, int, const QString&) {
        // the delivery window's rejection, committed
        core::SetjaStodu(QStringLiteral("L123456 frávísað"));
        // This flag is what makes the command refill the list afterwards. Where the hook leaves it
        // false, as in the test of the origin user, no refill is scripted.
        core::session().gFravisad = true;
    };
    expectPopup();
    peer().expect(520, "123456;", 1).replyOk().record("8;x;B;7;0;");
    peer().expect(291, "8;jon;", 1).replyOk().record("Anna");
    boxes.answer(6);
    // The refill is refused on purpose: its own status text must not replace the one set by the
    // rejection.
    peer().expect(193, "7;7;", 40).replyCode(100);   // the user's work list, refilled
    peer().expect(114, "7;TALVORN;TEIKN;L;0;", 0).replyOk();
    choose(menus->mnuFravisa);
    expectTheWordStands(QStringLiteral("L123456 frávísað"));
    core::StillaAfhendaMyndHook() = nullptr;
    // The session outlives the test, so the flag is put back.
    core::session().gFravisad = false;
}

TEST_F(ParcelMenuTest, AnUnknownHolderStopsTheRejection) {
    core::session().gRettStadfestaMannvirki = true;
    parcelRow();
    QStringList opened;
    core::StillaAfhendaMyndHook() = [&](const QString& l, const QString&, const QString&, int, const QString&) { opened << l; };
    expectPopup();
    // The holder request fails, so no holder name is asked for, the question does not come and the
    // delivery window stays closed. The code is shown in the box.
    peer().expect(520, "123456;", 1).replyCode(-201);
    choose(menus->mnuFravisa);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});
    core::StillaAfhendaMyndHook() = nullptr;
}

}  // namespace

// Stands after the unnamed namespace, whose names remain usable in the rest of the file.
TEST_F(ParcelMenuTest, DocumentCommandsOpenTheDocumentWindows) {
    // Clicked before any parcel is listed, so there is no row to work on and the command can only
    // tell that one must be chosen.
    menus->mnuSetjaInnVidhengi->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Vantar að velja línu"});

    parcelRow();
    boxes.clear();
    expectPopup();
    peer().expect(891, "123456;L", 40).list({"A;2001234;12/3;Þinglýst;x;1;91;;"});
    choose(menus->mnuskodaskonnud);
    web::frmskjalalisti* skjol = web::frmskjalalisti::ifLoaded();
    ASSERT_TRUE(skjol);
    EXPECT_EQ(skjol->lstListi->listItems().Count(), 1);
    EXPECT_EQ(skjol->parentWidget(), mat.data());
    skjol->Unload();

    QString caption;
    boxes.onDialog(QStringLiteral("frmByggSkjol"), [&](QDialog& d) {
        caption = d.windowTitle();
        d.close();
    });
    expectPopup();
    peer().expect(315, "TEGBYGGSKJOL;", 40).list({"TEI;Teikning;"});
    // An empty reply is not an error: the window still opens for a parcel without documents.
    peer().expect(348, "123456;", 0).list({});
    choose(menus->mnuSkraTeiknESK);
    EXPECT_EQ(caption, "Skjöl á landeign, 123456");
    // Closing the dialog may or may not have unloaded the window, so it is unloaded only if it is
    // still there.
    if (web::frmByggSkjol* f = web::frmByggSkjol::ifLoaded()) f->Unload();
}

TEST_F(ParcelMenuTest, StageAndRemarkCommandsOpenTheirWindowsForTheParcelRow) {
    core::session().gBeidniFlagg = 40;
    parcelRow();
    for (const char* item : {"mnuBstig", "mnuMstig", "mnuAth"}) EXPECT_TRUE(menus->isWired(QString::fromLatin1(item))) << item;
    expectPopup();
    peer().expect(423, "123456;", 40).list({"M;01;Hús;B2;B2;"});
    choose(menus->mnuMstig);
    structurelist::FrmMhlEiningarVQ* stages = structurelist::FrmMhlEiningarVQ::ifLoaded();
    ASSERT_TRUE(stages);
    EXPECT_EQ(stages->Label1->Caption(), "123456 Túngata 5");
    EXPECT_EQ(stages->Teg(), 2);
    expectPopup();
    peer().expect(423, "123456;", 40).replyCode(100);
    // The window from the command before is still loaded here. A refused list must close it, so
    // that it does not stand with the other command's stages.
    choose(menus->mnuBstig);   // refused: the window goes
    EXPECT_FALSE(structurelist::FrmMhlEiningarVQ::ifLoaded());

    QString caption;
    boxes.onDialog(QStringLiteral("frmAthugasemd"), [&](QDialog& d) {
        caption = d.windowTitle();
        d.close();
    });
    expectPopup();
    peer().expect(656, "123456;", 1).list({"01.02.2024;Jón;Opið;0;7;0;"});
    ASSERT_EQ(list->sprLand->GetText(17, 1), "0");
    choose(menus->mnuAth);
    EXPECT_EQ(caption, "Athugasemdir fyrir  123456");
    // The cell went from "0" to "1" when the remarks were opened. No new list request is scripted,
    // so the command updates the row in place.
    EXPECT_EQ(list->sprLand->GetText(17, 1), "1");
}
