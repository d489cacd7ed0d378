#include "filtersfixture.h"

#include "FrmMhlEiningarVQ.h"
#include "flokkar.h"
#include "frmByggSkjol.h"
#include "frmVilla.h"
#include "frmskjalalisti.h"
#include "keyedlistview.h"
#include "keyedtreeview.h"
#include "mat.h"
#include "matmenus.h"
#include "session.h"
#include "shellstate.h"

#include <QFile>

namespace {

using shell::Mat;
using shell::MatMenus;

class ParcelMenuTest : public FiltersTest {
protected:
    void SetUp() override {
        FiltersTest::SetUp();
        shell::shellState() = {};
        mat = new Mat;
        menus = MatMenus::of(*mat);
    }
    void TearDown() override {
        FiltersTest::TearDown();
        delete mat.data();
    }
    // The parcel list with one row for the parcel "L123456", made the active row.
    void parcelRow() {
        adapters::SpreadGrid* grid = parcelList(1);
        grid->SetText(18, 1, QStringLiteral("L123456"));
        grid->SetText(4, 1, QStringLiteral("123456"));
        grid->SetText(5, 1, QStringLiteral("Túngata 5"));
        grid->setActiveCell(1, 1);
    }
    QPointer<Mat> mat;
    MatMenus* menus = nullptr;
};

TEST_F(ParcelMenuTest, HolderCheckAsksForTheParcelWithoutItsLetter) {
    parcelRow();
    peer().expect(520, "123456;", 1).replyOk().record("0;0;A;0;0;");
    peer().expect(291, "0;;", 1).replyOk().record("Enginn");
    menus->mnuAthVinnugrunn->click();
    ASSERT_EQ(boxes.texts().size(), 1);
}

TEST_F(ParcelMenuTest, RejectingAsksTheOriginUserFirst) {
    parcelRow();
    core::session().gNotandaNr = 7;
    core::session().gNotandi = QStringLiteral("jon");
    QStringList opened;
    core::StillaAfhendaMyndHook() = [&](const QString& l, const QString& h, const QString&, int m, const QString& b) {
        opened << l + "|" + h + "|" + QString::number(m) + "|" + b;
    };
    for (int answer : {7, 6}) {
        SCOPED_TRACE(answer);
        boxes.clear();
        peer().expect(520, "123456;", 1).replyOk().record("8;x;B;7;0;");
        peer().expect(291, "8;jon;", 1).replyOk().record("Anna");
        boxes.answer(answer);
        menus->mnuFravisa->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Þú ert upprunaaðli ætlar þú samt að frávísa?"});
    }
    EXPECT_EQ(opened, QStringList{"123456|Túngata 5|4|123456"});
    EXPECT_FALSE(core::session().gFravisad);
    core::StillaAfhendaMyndHook() = nullptr;
}

TEST_F(ParcelMenuTest, QueueOfTheCommissionerTellsTheOutcome) {
    struct Case { const char* name; long code; const char* text; };
    const Case cases[] = {
        {"queued", 0, "Landeign 123456 sett í biðskrá sýslumanns"},
        {"already in work", 88, "Landeign þegar í vinnugrunni"},
    };
    parcelRow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        peer().expect(311, "123456;", 40).replyOk().record("123456;21;V;");
        peer().expect(752, "", 40).list({"20;Nýbygging;20;-1;", "21;Ný bygging;20;1;"});
        boxes.onDialog(QStringLiteral("frmFlokkar"), [](QDialog& d) { static_cast<core::frmFlokkar&>(d).OKButton_Click(); });
        peer().expect(876, "123456;7;21;", 0).replyCode(c.code);
        menus->mnuBaetaIBidskra_Click();   // hidden in the design: the list shows it for users with the right
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last(), QString::fromUtf8(c.text));
    }
}

TEST_F(ParcelMenuTest, AerialPhotoTriesTheOriginAndTellsWhenNoNameIsFound) {
    parcelRow();
    // One record each, no end record: the origin is asked at once and the box follows it.
    peer().expect(654, "123456;", 1).replyOk().record("0;");
    peer().expect(189, "123456;", 1).replyOk().record("0;");
    menus->mnuLoftmynd->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Heitisnúmer finnst ekki"});
    EXPECT_TRUE(boxes.openedUrls().isEmpty());

    shell::shellState().gLoftmyndaSlod = QStringLiteral("https://loftmyndir.example/?h=");
    peer().expect(654, "123456;", 1).replyOk().record("1023456;Túngata;");
    menus->mnuLoftmynd->click();
    ASSERT_EQ(boxes.openedUrls().size(), 1);
    EXPECT_EQ(boxes.openedUrls()[0].toString(), QStringLiteral("https://loftmyndir.example/?h=1023456"));

    boxes.clear();
    peer().expect(654, "123456;", 1).replyOk().record("0;");
    peer().expect(189, "123456;", 1).replyOk().record("1020301;Heiðarbær;");
    menus->mnuLoftmynd->click();
    EXPECT_TRUE(boxes.texts().isEmpty());
    ASSERT_EQ(boxes.openedUrls().size(), 1);
    EXPECT_EQ(boxes.openedUrls()[0].toString(), QStringLiteral("https://loftmyndir.example/?h=1020301"));
}

TEST_F(ParcelMenuTest, DocumentArchiveAddressFromTheServerSetting) {
    struct Case { const char* name; const char* setting; const char* address; };
    const Case cases[] = {
        {"no scheme", "//skjol.example/leit?", "https://skjol.example/leit?searchItem=2&searchValue=123456"},
        {"with scheme", "http://skjol.example/leit?", "http://skjol.example/leit?searchItem=2&searchValue=123456"},
    };
    parcelRow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        peer().expect(458, "Skjalasafn;", 1).replyOk().record(c.setting);
        menus->mnuSkodaVidhengi->click();
        ASSERT_EQ(boxes.openedUrls().size(), 1);
        EXPECT_EQ(boxes.openedUrls()[0].toString(), QString::fromUtf8(c.address));
    }
    // Without the server's, the archive the documents list opens, whose host is a setting.
    QFile ini(link.windowsFolder() + QStringLiteral("/vardel.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Vefur]\r\nSkjalasafn=skjol.test\r\n");
    ini.close();
    boxes.clear();
    peer().expect(458, "Skjalasafn;", 1).replyCode(100);
    menus->mnuSkodaVidhengi->click();
    ASSERT_EQ(boxes.openedUrls().size(), 1);
    EXPECT_EQ(boxes.openedUrls()[0].toString(),
              "https://skjol.test/Skjalavefur/leita.aspx?searchItem=2&searchValue=123456");
}

TEST_F(ParcelMenuTest, DrawingArchiveWithoutLinkIsTold) {
    parcelRow();
    peer().expect(458, "0000;1;", 1).replyCode(100);
    menus->mnuSaekjaTeikn->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Gat ekki sótt teikningar"});
}

TEST_F(ParcelMenuTest, FilterItemsShowTheirDialogs) {
    for (const char* item : {"mnuSiaflokka", "mnuSiaSvfn", "mnuSiaLod", "mnuTegSiur", "mnuSiaEmnr"})
        EXPECT_TRUE(menus->isWired(QString::fromLatin1(item))) << item;
    boxes.onDialog(QStringLiteral("frmSiaLod"), [](QDialog& d) { d.hide(); });
    menus->mnuSiaLod->click();
    EXPECT_TRUE(boxes.dialogsShown().contains(QStringLiteral("frmSiaLod")));
}

TEST_F(ParcelMenuTest, AnUnknownHolderStopsTheRejection) {
    parcelRow();
    QStringList opened;
    core::StillaAfhendaMyndHook() = [&](const QString& l, const QString&, const QString&, int, const QString&) { opened << l; };
    peer().expect(520, "123456;", 1).replyCode(-201);
    menus->mnuFravisa->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});
    core::StillaAfhendaMyndHook() = nullptr;
}

}  // namespace

TEST_F(ParcelMenuTest, DocumentCommandsOpenTheDocumentWindows) {
    menus->mnuSetjaInnVidhengi->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Vantar að velja línu"});

    parcelRow();
    boxes.clear();
    peer().expect(891, "123456;L", 40).list({"A;2001234;12/3;Þinglýst;x;1;91;;"});
    menus->mnuskodaskonnud->click();
    web::frmskjalalisti* list = web::frmskjalalisti::ifLoaded();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lstListi->listItems().Count(), 1);
    EXPECT_EQ(list->parentWidget(), mat.data());
    list->Unload();

    QString caption;
    boxes.onDialog(QStringLiteral("frmByggSkjol"), [&](QDialog& d) {
        caption = d.windowTitle();
        d.close();
    });
    peer().expect(315, "TEGBYGGSKJOL;", 40).list({"TEI;Teikning;"});
    peer().expect(348, "123456;", 0).list({});
    menus->mnuSkraTeiknESK->click();
    EXPECT_EQ(caption, "Skjöl á landeign, L123456");
    if (web::frmByggSkjol* f = web::frmByggSkjol::ifLoaded()) f->Unload();
}

TEST_F(ParcelMenuTest, StageAndRemarkCommandsOpenTheirWindowsForTheParcelRow) {
    parcelRow();
    core::session().gBeidniFlagg = 40;
    for (const char* item : {"mnuBstig", "mnuMstig", "mnuAth"}) EXPECT_TRUE(menus->isWired(QString::fromLatin1(item))) << item;
    peer().expect(423, "123456;", 40).list({"M;01;Hús;B2;B2;"});
    menus->mnuMstig->click();
    structurelist::FrmMhlEiningarVQ* stages = structurelist::FrmMhlEiningarVQ::ifLoaded();
    ASSERT_TRUE(stages);
    EXPECT_EQ(stages->Label1->Caption(), "123456 Túngata 5");
    EXPECT_EQ(stages->Teg(), 2);
    peer().expect(423, "123456;", 40).replyCode(100);
    menus->mnuBstig->click();   // refused: the window goes
    EXPECT_FALSE(structurelist::FrmMhlEiningarVQ::ifLoaded());

    QString caption;
    boxes.onDialog(QStringLiteral("frmAthugasemd"), [&](QDialog& d) {
        caption = d.windowTitle();
        d.close();
    });
    peer().expect(656, "123456;", 1).list({"01.02.2024;Jón;Opið;0;7;0;"});
    menus->mnuAth->click();
    EXPECT_EQ(caption, "Athugasemdir fyrir  123456");
    EXPECT_EQ(parcelForm->findChild<adapters::SpreadGrid*>(QStringLiteral("sprLand"))->GetText(17, 1), "1");
}
