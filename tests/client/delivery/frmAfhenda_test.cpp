#include "directprinter.h"
#include "frmAfhenda.h"

#include "gridfit.h"
#include "beidni.h"
#include "requesttext.h"
#include "afhendingarkrokar.h"
#include "deliveryhooks.h"
#include "directprinter.h"
#include "fixedclock.h"
#include "eydastofnhluta.h"
#include "fpedit.h"
#include "flokkar.h"
#include "fpmask.h"
#include "formroutines.h"
#include "frmEydaStofnhl.h"
#include "frmVMhl.h"
#include "frmVilla.h"
#include "keyedlistview.h"
#include "keyedtreeview.h"
#include "matshlutalisti.h"
#include "pointer.h"
#include "prentun.h"
#include "scopedenv.h"
#include "searchhooks.h"
#include "frmskyrslur.h"
#include "session.h"
#include "skyrslur.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "structurelisthooks.h"
#include "takein.h"
#include "statusline.h"
#include "testlink.h"
#include "typing.h"
#include "usersettings.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "velja.h"
#include "villuleit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using delivery::frmAfhenda;

const std::vector<std::string> kFlokkar = {"20;Almennt;20;-1;", "NYB;Nýbygging;20;1;", "GEY;Geymsla;20;1;",
                                           "ESK;Eignaskipting;20;1;"};

// A group record of request 720: the parcel with another one, whose state (field 9) says whether it
// is confirmed ("0").
std::string hopfaersla(const std::string& stadaAnnarrar) {
    return "123456;a;222222;b;c;12;d;1;" + stadaAnnarrar + ";e;f;g;h;i;j;k;l;L123456;L222222;";
}

// A window that writes the status line as it closes, as a window under the delivery window may.
class StatusWritingWindow : public adapters::VbForm {
public:
    using adapters::VbForm::VbForm;
    static inline const QString kText = QStringLiteral("Yfirlit lokað");
    void Form_Unload(int&) override { core::SetjaStodu(kText); }
};

class FrmAfhendaTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        core::Session& s = core::session();
        s.gNotandaNr = 7;
        s.gBeidniFlagg = 40;
        s.gMalsnumer = 0;
        core::statusLine().setPanelText(core::StatusPanel::panVer, QStringLiteral(" 7 "));
        core::statusLine().setPanelText(core::StatusPanel::panNot, QStringLiteral("sandur"));
        core::deliveryHooks() = {};
        search::searchHooks().FaMatshlutalista = [this](const QString& l, int g, bool&) {
            listings << l + u'|' + QString::number(g);
        };
        delivery::installHooks();
        adapters::SaveSetting(QStringLiteral("Spurningar"), QStringLiteral("Móttökulisti"), QStringLiteral("6"));
    }
    void TearDown() override {
        core::session().gGrunnur = 0;   // the structure list a road left open goes without its switch back
        for (adapters::VbForm* f : adapters::Forms()) f->Unload();
        core::StillaAfhendaMyndHook() = nullptr;
        core::deliveryHooks() = {};
        search::searchHooks().FaMatshlutalista = nullptr;
        core::pickers() = {};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClientTest::TearDown();
    }

    // The class tree's fill and the stored class of the parcel.
    void flokkar(const std::string& lykill = "123456", const std::string& geymdur = "NYB") {
        peer().expect(311, lykill + ";", 40).replyOk().record("F;" + geymdur + ";");
        peer().expect(752, "", 40).list(kFlokkar);
        peer().expect(311, lykill + ";7;", 40).replyOk().record("F;" + geymdur + ";");
    }
    // The validation run of 123456 with nothing to find, as its error window shows it: no findings, no
    // change of its structure parts, confirmations open, the class chosen (and stored) by the user in the
    // class window, nothing pending. NYB leaves "&Staðfesta í vistrel" to press, ESK "&Staðfesta til
    // sýslumanns".
    void villuleit(const QString& kodi) {
        peer().expect(292, "7;123456;", 40).list({});
        peer().expect(640, "123456;", 40).replyCode(100);
        peer().expect(841, "", 0).replyOk().record("0;");
        peer().expect(311, "123456;", 40).replyOk().record("F;NYB;");
        peer().expect(752, "", 40).list(kFlokkar);
        valinnFlokkur(kodi);
        if (kodi == u"ESK") peer().expect(117, "7;123456;ERR;", 0).replyOk();
        else peer().expect(311, "123456;", 40).replyOk().record("F;NYB;;;;0;");
        peer().expect(721, "123456;", 0).list({});
        delivery::Villuleit(QStringLiteral("123456"), QStringLiteral("L123456"));
        ASSERT_TRUE(core::villulistiLoaded());
    }
    // The window opened for 123456 in the mode by its road; inside runs while it is shown. Modes 3 and 1:
    // the confirm button of the parcel's error window after its validation run, which gives the delivery
    // window the parcel's municipality and description.
    void opna(int hamur, const std::function<void(frmAfhenda&)>& inside, const std::string& geymdur = "NYB") {
        if (auto* opinn = structurelist::frmVMhl::ifLoaded()) {
            core::session().gGrunnur = 0;   // a structure list an earlier road left open: gone, and its case number
            opinn->Unload();
        }
        if (hamur == 3 || hamur == 1) {
            villuleit(hamur == 3 ? QStringLiteral("NYB") : QStringLiteral("ESK"));
            naestiTilAfhendingar();
            uppsetning(hamur, geymdur);
            medan(inside);
            QTest::mouseClick(core::villulisti()->butBod(hamur == 3 ? 2 : 5), Qt::LeftButton);
            return;
        }
        // modes 2 and 4: the buttons of the parcel's structure list in the user's work database
        structurelist::frmVMhl* listi = iVinnugrunni();
        ASSERT_NE(listi, nullptr);
        if (hamur == 4) {
            // the parcel's holder is the user: asked first whether to reject his own work
            peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
            peer().expect(291, "7;;", 1).replyOk().record("sandur");
            boxes.answer(6);
        }
        peer().expect(200, "0000;00;S;", 1).replyOk().record("Reykjavík");   // the list's municipality
        uppsetning(hamur, geymdur);
        medan(inside);
        QTest::mouseClick(hamur == 2 ? listi->butSenda(1) : listi->cmdFravisa, Qt::LeftButton);
    }
    // The structure list of 123456 as the user reaches it to deliver or reject the parcel: listed in the
    // register and taken into the own work database with "&Vinnugrunnur". The parcel is current, as the
    // parcel list makes it when the list is opened from there.
    structurelist::frmVMhl* iVinnugrunni() {
        core::Session& s = core::session();
        s.gLandnr = QStringLiteral("123456");
        s.gBirtLandnr = QStringLiteral("L123456");
        s.gSvaedisnr = QStringLiteral("000000");
        s.gStadarnumer = QStringLiteral("01234567");
        s.gLodarheiti = QStringLiteral("Aðalgata 1");
        const std::string lod = "00;1;0;L;Íbúðarhúsalóð;01.02.2024;1001;1001;;;12.5;0;100.0;0;S;0;0;";
        peer().expect(114, "7;TALVORN;BREYTA_MANNVIRKI;L;123456;", 0).reply({"01"});
        peer().expect(660, "0;123456;", 40).list({lod});
        int flagg = 0;
        structurelist::FaMatshlutalista(QStringLiteral("123456"), 0, flagg);
        structurelist::frmVMhl* listi = structurelist::frmVMhl::ifLoaded();
        if (!listi) return nullptr;
        takein::expectFreeParcel(peer(), 7, "123456", {lod});
        QTest::mouseClick(listi->butVinnug, Qt::LeftButton);
        return listi;
    }
    // The class the user chooses when the class window shows next, which stores it for the parcel.
    // The group parcel's registration: its errors asked, the group's record, then the registration in the
    // register for the group.
    void skraningFyrirHop() {
        peer().expect(463, "123456;888;", 0).replyCode(100);
        peer().expect(720, "123456;1;", 0).reply({"00", 69}).records({hopfaersla("1")}).end();
        peer().expect(723, "123456;*;304;", 0).replyOk();
        peer().expect(721, "123456", 0).list({"Staðfest;*;305;"});
        peer().expect(732, "123456;7;NYB;F;", 0).replyOk();
        peer().expect(733, "123456;7;;7;642;NYB;Skýring;RAU;", 0).replyOk();
    }
    void valinnFlokkur(const QString& kodi) {
        boxes.onDialog(QStringLiteral("frmFlokkar"), [kodi](QDialog& d) {
            auto& f = static_cast<core::frmFlokkar&>(d);
            pointer::clickRow(*f.Flokkview, f.Flokkview->nodes().Item(core::flokkurKey(kodi)));
            QTest::mouseClick(f.OKButton, Qt::LeftButton);
        });
        peer().expect(611, "update mat:tlog set bflokkun = '" + kodi.toStdString() + "' where landnr = 123456", 0).replyOk();
    }
    // What the error window's confirm button asks before it opens the delivery window.
    void naestiTilAfhendingar() {
        peer().expect(200, "123456; ;L;", 1).replyOk().record("Reykjavík");
        peer().expect(684, "123456;", 1).replyOk().record("Aðalgata 1");
    }
    void uppsetning(int hamur, const std::string& geymdur = "NYB") {
        peer().expect(256, "123456;7;", 40).list({"123456\tAðalgata 1\tÍbúð\t01\t7\tJ\t", "123456\tBílskúr\tBíl\t02\t4\t\t"});
        if (hamur == 3) peer().expect(712, "123456", 0).replyOk();
        if (hamur == 2) peer().expect(463, "123456;999;", 0).replyCode(100);
        peer().expect(762, "123456;", 1).replyOk().record("Skýring");
        flokkar("123456", geymdur);
    }
    // inside runs while the window is shown; the window is closed after it
    void medan(const std::function<void(frmAfhenda&)>& inside) {
        shown = false;
        boxes.onDialog(QStringLiteral("frmAfhenda"), [this, inside](QDialog& d) {
            shown = true;
            // the user works in the window once it is the active one
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            inside(static_cast<frmAfhenda&>(d));
            if (auto* f = frmAfhenda::ifLoaded()) f->Unload();
        });
    }
    // Delivering the parcel to the commissioner inside a transaction, up to its last action step (722),
    // answered by `last`.
    void tilSyslumanns(int last = 0, const std::string& lykill = "123456") {
        peer().expect(463, lykill + ";888;", 0).replyCode(100);
        peer().expect(427, lykill + ";", 0).replyCode(100);
        peer().expect(720, lykill + ";0;", 0).replyOk();
        peer().expect(642, "7;" + lykill + ";0;Skýring;NYB;RAU;1;", 1).replyOk();
        peer().expect(723, lykill + ";*;304;", 0).replyOk();
        peer().expect(722, lykill + ";*;305;", 0).replyCode(last);
    }
    // The same for the parcel while its group waits: it is registered for the group (732, 733).
    void tilSyslumannsFyrirHop(const std::string& lykill = "123456") {
        peer().expect(463, lykill + ";888;", 0).replyCode(100);
        peer().expect(427, lykill + ";", 0).replyCode(100);
        peer().expect(720, lykill + ";0;", 0).reply({"00", 69}).records({hopfaersla("1")}).end();
        peer().expect(720, lykill + ";1;", 0).reply({"00", 69}).records({hopfaersla("1")}).end();
        peer().expect(723, lykill + ";*;304;", 0).replyOk();
        peer().expect(722, lykill + ";*;305;", 0).replyOk();
        peer().expect(732, lykill + ";7;NYB;F;RAU;", 0).replyOk();
        peer().expect(733, lykill + ";7;;7;642;NYB;Skýring;RAU;0;", 0).replyOk();
    }
    // "&Staðfesta í Vistrel" for 123456, whose group's other parcel 222222 still awaits the commissioner:
    // inside the transaction the confirmation opens, 123456 waits for it and the window turns to 222222,
    // its description asked before its municipality. `rows` are 222222's in the work database; none: it is
    // found through the land-information right as a deleted parcel.
    void afhendingHops(const std::vector<std::string>& rows = {"222222\tBakkagata 2\tÍbúð\t01\t7\tJ\t"}) {
        peer().expect(463, "123456;888;", 0).replyCode(100);
        peer().expect(720, "123456;1;", 0).reply({"00", 69}).records({hopfaersla("0")}).end();
        peer().expect(803, "", 0).replyOk();
        peer().expect(723, "123456;*;304;", 0).replyOk();
        peer().expect(721, "222222", 0).list({"Staðfest;*;305;"});
        peer().expect(732, "123456;7;NYB;F;", 0).replyOk();
        peer().expect(733, "123456;7;;7;642;NYB;Skýring;RAU;", 0).replyOk();
        peer().expect(684, "222222;", 1).replyOk().record("Bakkagata 2");
        peer().expect(200, "222222; ;L;", 1).replyOk().record("Reykjavík");
        if (rows.empty()) {
            peer().expect(256, "222222;7;", 40).replyCode(100);
            peer().expect(311, "222222;", 40).replyOk().record("W;EYL;");
        } else {
            peer().expect(256, "222222;7;", 40).list(rows);
        }
        peer().expect(762, "222222;", 1).replyOk().record("Skýring");
        flokkar("222222");
    }
    void veljaBidrod(const QString& key) {
        boxes.onDialog(QStringLiteral("frmVelja"), [key](QDialog& d) {
            auto& v = static_cast<core::frmVelja&>(d);
            pointer::clickRow(*v.lstListi, v.lstListi->listItems().Item(key));
            QTest::mouseClick(v.cmdVelja, Qt::LeftButton);
        });
    }

    StandInMainWindow main;
    QStringList listings;
    bool shown = false;
};

TEST_F(FrmAfhendaTest, SetUpFillsTheWindowByMode) {
    core::session().gRettAfhendaQvr = true;
    opna(2, [](frmAfhenda& f) {
        EXPECT_EQ(f.Caption(), "Afhending gagna");
        EXPECT_EQ(f.labSkyring->Caption(), "Afhenda landeign til Falkrast");
        EXPECT_EQ(f.txtPLandnr->Text(), "L123456");
        EXPECT_EQ(f.txtPLandnr->Tag(), "123456");
        EXPECT_EQ(f.txtINotId->Text(), "7");
        EXPECT_EQ(f.txtPNafnNot->Text(), "sandur");
        EXPECT_EQ(f.labSveit->Caption(), "Reykjavík");
        EXPECT_EQ(f.sprVinnugr->GetText(4, 2), "02");
        EXPECT_EQ(f.sprVinnugr->GetText(2, 1), "Aðalgata 1");
        EXPECT_EQ(f.fpFlokkur->Text(), "NYB:Nýbygging");
        EXPECT_EQ(f.fpAth->Text(), "Skýring");
        const QStringList cuts = cellsNotKeepingWhatFits(f.sprVinnugr, "sprVinnugr");   // as the window shows them
        EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));
        EXPECT_TRUE(adapters::Visible(f.Command1(1)) && adapters::Enabled(f.Command1(1)));
        EXPECT_FALSE(adapters::Visible(f.Command1(2)));
        EXPECT_FALSE(adapters::Visible(f.Command1(3)));
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join("|").toStdString();

    // Confirming a parcel that is only in the work database goes to the district commissioner.
    villuleit(QStringLiteral("NYB"));
    naestiTilAfhendingar();
    peer().expect(256, "123456;7;", 40).replyOk().end();
    peer().expect(712, "123456", 0).replyCode(0, "96");
    peer().expect(762, "123456;", 1).replyCode(100);
    flokkar();
    QString caption;
    boxes.onDialog(QStringLiteral("frmAfhenda"), [&](QDialog& d) {
        auto& f = static_cast<frmAfhenda&>(d);
        caption = f.Caption();
        // the error window's parcel: its number as shown, its description and its municipality
        EXPECT_EQ(f.txtPLandnr->Text(), "L123456");
        EXPECT_EQ(f.txtPHeiti->Text(), "Aðalgata 1");
        EXPECT_EQ(f.labSveit->Caption(), "Reykjavík");
        EXPECT_FALSE(adapters::Visible(f.Command1(2))) << "no right to deliver to the commissioner";
        EXPECT_FALSE(adapters::Visible(f.Command1(3)));
        f.Unload();
    });
    QTest::mouseClick(core::villulisti()->butBod(2), Qt::LeftButton);
    EXPECT_EQ(caption, "Afhenda landeign til sýslumanns");
}

TEST_F(FrmAfhendaTest, AParcelNotInTheWorkDatabaseOpensNothing) {
    villuleit(QStringLiteral("NYB"));
    naestiTilAfhendingar();
    peer().expect(256, "123456;7;", 40).replyCode(100);
    QTest::mouseClick(core::villulisti()->butBod(2), Qt::LeftButton);
    EXPECT_EQ(status.message(), "Landeign fannst ekki vinnugrunni");
    EXPECT_EQ(frmAfhenda::ifLoaded(), nullptr);
}

TEST_F(FrmAfhendaTest, DeliveringToTheAgency) {
    core::session().gRettAfhendaQvr = true;
    // a parcel without a stored class, whose class the user then chooses in the class tree "..." opens
    opna(2, [&](frmAfhenda& f) {
        ASSERT_EQ(f.fpFlokkur->Text(), "");
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        EXPECT_EQ(status.message(), "Vantar flokkun á afhendingu");
        valinnFlokkur(QStringLiteral("GEY"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        ASSERT_EQ(f.fpFlokkur->Text(), "GEY:Geymsla");
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        EXPECT_EQ(status.message(), "Ekki leyfilegur flokkur til afhendingar");
        EXPECT_EQ(boxes.beeps(), 2);

        valinnFlokkur(QStringLiteral("NYB"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        typing::retype(f.fpAth->editor(), QStringLiteral("Afhent; með gögnum"));
        veljaBidrod(QStringLiteral("K-4"));
        peer().expect(720, "123456;0;", 0).replyOk();
        peer().expect(257, "7;123456;-4;Afhent  með gögnum;NYB;RAU;", 1).replyOk();
        peer().expect(109, "0", 0).replyOk();
        boxes.answer(7);
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
    }, "");
    EXPECT_FALSE(frmAfhenda::ifLoaded());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Prenta móttökulista");
    EXPECT_EQ(boxes.boxes()[0].style, 36);
    EXPECT_EQ(status.message(), "Búið að flytja gögn") << "told after the road's last request, the window closed";
    EXPECT_EQ(listings, QStringList{"123456|0"});

    // After a No the next question has No as its default; a long explanation goes ahead in pieces.
    boxes.clear();
    opna(2, [&](frmAfhenda& f) {
        typing::retype(f.fpAth->editor(), QString(256, u'x'));
        boxes.onDialog(QStringLiteral("frmVelja"), [](QDialog& d) { d.reject(); });
        peer().expect(720, "123456;0;", 0).replyOk();
        peer().expect(787, "1;250;" + std::string(250, 'x')).replyOk();
        peer().expect(787, "0;6;xxxxxx").replyOk();
        peer().expect(257, "7;123456;0;LANGUR;NYB;RAU;", 1).replyOk();
        peer().expect(109, "0", 0).replyOk();
        boxes.answer(6);
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
    });
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].style, 36 + 256);
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Spurningar"), QStringLiteral("Móttökulisti")), "6");
}

// A fresh account on a machine with no printer: "Já" to the receipt list and "Nei" to choosing a printer
// print the list to a new PDF file in the documents folder, which a box over the delivery window names.
TEST_F(FrmAfhendaTest, OnAFreshAccountWithNoPrinterTheReceiptListIsAPdfFile) {
    QTemporaryDir home;
    ScopedEnv h("HOME", QFile::encodeName(home.path()));
    ScopedEnv x("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    FixedClock clock(QDateTime(QDate(2026, 12, 17), QTime(14, 20, 5)));
    const auto systemDefault = adapters::systemDefaultPrinter();
    adapters::systemDefaultPrinter() = [] { return QString(); };
    adapters::Printer().setDevice(nullptr);
    reports::installHooks();
    core::Session& s = core::session();
    s.gRettAfhendaQvr = true;
    s.gPrentari = QStringLiteral("unknown");   // the settings of an account that never chose one
    const QString file = home.filePath(QStringLiteral("Documents/Móttökulisti fyrir matsgögn 2026-12-17 14.20.05.pdf"));
    bool overTheWindow = false;
    boxes.whileShown([&](const MessageSinkRecorder::Box& b) {
        if (b.text.startsWith(QStringLiteral("Prentað í skrá"))) overTheWindow = frmAfhenda::ifLoaded() != nullptr;
    });
    opna(2, [&](frmAfhenda& f) {
        boxes.onDialog(QStringLiteral("frmVelja"), [](QDialog& d) { d.reject(); });
        peer().expect(720, "123456;0;", 0).replyOk();
        peer().expect(257, "7;123456;0;Skýring;NYB;RAU;", 1).replyOk();
        peer().expect(109, "0", 0).replyOk();
        boxes.answer(6);   // "Prenta móttökulista"
        boxes.answer(7);   // "Stilla á prentara"
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
    });
    EXPECT_FALSE(frmAfhenda::ifLoaded());
    EXPECT_EQ(boxes.texts(), (QStringList{"Prenta móttökulista", "Stilla á prentara", "Prentað í skrá: " + file}));
    EXPECT_TRUE(overTheWindow);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_EQ(s.gPrentari, "unknown") << "no printer was chosen";
    adapters::systemDefaultPrinter() = systemDefault;
    adapters::Printer().setDevice(nullptr);
}

TEST_F(FrmAfhendaTest, ARefusedDeliveryKeepsTheWindow) {
    core::session().gRettAfhendaQvr = true;
    opna(2, [&](frmAfhenda& f) {
        peer().expect(720, "123456;0;", 0).replyOk();
        peer().expect(257, "7;123456;0;Skýring;NYB;RAU;", 1).replyCode(-243);
        boxes.clear();
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        EXPECT_TRUE(frmAfhenda::ifLoaded());
        EXPECT_TRUE(status.message().startsWith("Villa: "));
        EXPECT_TRUE(status.message().endsWith("Gögn ekki send"));
    });
    EXPECT_TRUE(listings.isEmpty());
}

TEST_F(FrmAfhendaTest, ToTheCommissionerWhileTheGroupWaitsRegistersForTheGroup) {
    core::Session& s = core::session();
    s.gRettAfhendaSyslara = true;
    QStringList esk;
    core::deliveryHooks().SaekjaESK = [&](const QString& l) { esk << l; };
    opna(1, [&](frmAfhenda& f) {
        EXPECT_TRUE(adapters::Visible(f.Command1(2)) && adapters::Enabled(f.Command1(2)));
        tilSyslumannsFyrirHop();
        QTest::mouseClick(f.Command1(2), Qt::LeftButton);
    });
    EXPECT_EQ(esk, QStringList{"123456"});
    EXPECT_FALSE(frmAfhenda::ifLoaded());
    EXPECT_TRUE(listings.isEmpty()) << "nothing delivered, nothing refreshed";
}

// The hand-over of a group's confirmation leaves its transaction open for the delivery of the parcel it
// turned to; a refused action step takes that delivery back, with the step's own code.
TEST_F(FrmAfhendaTest, AFailedActionStepInsideATransactionRefusesTheDelivery) {
    core::Session& s = core::session();
    s.gRettAfhendaSyslara = true;
    opna(3, [&](frmAfhenda& f) {
        afhendingHops();
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        ASSERT_EQ(f.txtPLandnr->Tag(), "222222");
        ASSERT_TRUE(s.gIVinnslu);
        tilSyslumanns(5, "222222");
        peer().expect(503, "", 0).replyOk();
        QTest::mouseClick(f.Command1(2), Qt::LeftButton);
        EXPECT_TRUE(frmAfhenda::ifLoaded());
        EXPECT_FALSE(s.gIVinnslu);
        EXPECT_EQ(status.message().simplified(), "Villa: 5 . Gögn ekki send");
        EXPECT_FALSE(status.history().contains("Búið að flytja gögn"));
    });
    for (const auto& b : boxes.boxes()) EXPECT_NE(b.text, "Prenta afhendingarlista fyrir sýslumann");
    EXPECT_TRUE(listings.isEmpty());
}

TEST_F(FrmAfhendaTest, Rejecting) {
    core::Session& s = core::session();
    opna(4, [&](frmAfhenda& f) {
        EXPECT_EQ(f.Caption(), "Frávísa til upprunaaðila");
        EXPECT_TRUE(adapters::Visible(f.Command1(4)) && adapters::Enabled(f.Command1(4)));
        peer().expect(803, "", 0).replyOk();
        peer().expect(311, "123456;", 40).replyOk().record("F;NYB;;;;12;");
        // group 12, and case 12 that the take-in found
        peer().expect(897, "123456;7;12;NYB;12;1;Skýring;", 0).replyOk();
        peer().expect(804, "", 0).replyOk();
        peer().expect(109, "0", 0).replyOk();
        QTest::mouseClick(f.Command1(4), Qt::LeftButton);
        // the structure list then refreshes the user's parcel list, loaded for it, and closes back to the
        // register
        peer().expect(315, "TIMABIL;", 40).list({"12;1 ár;"});
        peer().expect(193, "7;7;", 40).list({});
        peer().expect(114, "7;TALVORN;TEIKN;L;0;", 0).replyOk();
        peer().expect(109, "0", 0).replyOk();
    });
    EXPECT_TRUE(s.gFravisad);
    EXPECT_FALSE(structurelist::frmVMhl::ifLoaded());
    EXPECT_TRUE(status.history().contains("L123456 frávísað"));
    EXPECT_FALSE(frmAfhenda::ifLoaded());

    s.gFravisad = false;
    opna(4, [&](frmAfhenda& f) {
        peer().expect(803, "", 0).replyOk();
        peer().expect(311, "123456;", 40).replyCode(100);
        peer().expect(897, "123456;7;0;NYB;12;1;Skýring;", 0).replyCode(5);
        peer().expect(503, "", 0).replyOk();
        peer().expect(109, "0", 0).replyOk();
        QTest::mouseClick(f.Command1(4), Qt::LeftButton);
    });
    EXPECT_FALSE(s.gFravisad);
    EXPECT_TRUE(boxes.texts().contains("Tókst ekki að staðfesta frávísun!!"));
}

// Each commit that the server refuses is rolled back at once (503), before the path's own message.
TEST_F(FrmAfhendaTest, ARefusedCommitIsRolledBack) {
    core::Session& s = core::session();
    {
        SCOPED_TRACE("rejection");
        opna(4, [&](frmAfhenda& f) {
            peer().expect(803, "", 0).replyOk();
            peer().expect(311, "123456;", 40).replyOk().record("F;NYB;;;;12;");
            peer().expect(897, "123456;7;12;NYB;12;1;Skýring;", 0).replyOk();
            peer().expect(804, "", 0).replyCode(-201);
            peer().expect(503, "", 0).replyOk();
            peer().expect(109, "0", 0).replyOk();
            QTest::mouseClick(f.Command1(4), Qt::LeftButton);
        });
        EXPECT_FALSE(s.gFravisad);
        EXPECT_EQ(boxes.texts().last(), "Tókst ekki að staðfesta frávísun!!");
        EXPECT_FALSE(s.gIVinnslu);
    }
    {
        SCOPED_TRACE("delivery to the commissioner inside a group's transaction");
        s.gRettAfhendaSyslara = true;
        opna(3, [&](frmAfhenda& f) {
            afhendingHops();
            QTest::mouseClick(f.Command1(3), Qt::LeftButton);
            ASSERT_TRUE(s.gIVinnslu);
            tilSyslumanns(0, "222222");
            peer().expect(804, "", 0).replyCode(-201);
            peer().expect(503, "", 0).replyOk();
            QTest::mouseClick(f.Command1(2), Qt::LeftButton);
            EXPECT_TRUE(frmAfhenda::ifLoaded());
            EXPECT_FALSE(s.gIVinnslu);
            EXPECT_EQ(status.message().simplified(), "Villa: -201 . Gögn ekki send");
        });
        EXPECT_TRUE(listings.isEmpty());
    }
    {
        SCOPED_TRACE("a group parcel registered for its group inside the transaction, its commit refused by status");
        core::deliveryHooks().SaekjaESK = [](const QString&) {};
        opna(3, [&](frmAfhenda& f) {
            afhendingHops();
            QTest::mouseClick(f.Command1(3), Qt::LeftButton);
            ASSERT_TRUE(s.gIVinnslu);
            tilSyslumannsFyrirHop("222222");
            peer().expect(804, "", 0).replyCode(0, "01");
            peer().expect(503, "", 0).replyOk();
            QTest::mouseClick(f.Command1(2), Qt::LeftButton);
            EXPECT_FALSE(frmAfhenda::ifLoaded());
        });
        EXPECT_FALSE(s.gIVinnslu);
        EXPECT_EQ(status.message(), "Villa: 01 . Gögn ekki send");
        EXPECT_TRUE(listings.isEmpty());
    }
}

// A commit refused at the end of a road that registers the parcel instead of delivering it: the road's
// transaction is rolled back, nothing of a delivery follows (no switch to the register, no refill, no
// receipt question), the windows the road closes are closed, and the refusal is told by the request
// layer's box and, once those windows are gone, on the status line.
TEST_F(FrmAfhendaTest, ARefusedCommitOnARegisteringRoadIsRolledBackAndToldAfterItsWindowsClose) {
    core::Session& s = core::session();
    struct Road {
        const char* name;
        int hamur;
        int index;
        bool core::Session::*right;
        bool closesTheErrorWindow;
        std::function<void(frmAfhenda&)> script;   // up to the commit, in the open window
    };
    auto* self = this;
    const Road roads[] = {
        {"the land-information road to the agency", 2, 1, &core::Session::gRettAfhendaQvr, false,
         [self, &s](frmAfhenda&) {
             s.gRettLandupplysingar = true;
             self->boxes.onDialog(QStringLiteral("frmVelja"), [](QDialog& d) { d.reject(); });
             self->peer().expect(723, "123456;*;306;", 0).replyOk();
             self->peer().expect(723, "123456;*;304;", 0).replyOk();
             self->peer().expect(720, "123456;3;", 0).reply({"00", 69}).records({hopfaersla("1")}).end();
             self->peer().expect(803, "", 0).replyOk();
             self->peer().expect(311, "123456;", 40).replyOk().record("F;NYB;");
             self->peer().expect(722, "123456;*;304;", 0).replyOk();
             self->peer().expect(732, "123456;7;NYB;F;RAU;", 0).replyOk();
             self->peer().expect(733, "123456;7;;7;257;NYB;Skýring;RAU;12;", 0).replyOk();   // the case the take-in found
         }},
        {"a group parcel registered for its group inside the transaction of a hand-over", 3, 2,
         &core::Session::gRettAfhendaSyslara, true,
         [self, &s](frmAfhenda& f) {
             core::deliveryHooks().SaekjaESK = [](const QString&) {};
             self->afhendingHops();
             QTest::mouseClick(f.Command1(3), Qt::LeftButton);
             ASSERT_EQ(f.txtPLandnr->Tag(), "222222");
             ASSERT_TRUE(s.gIVinnslu);
             self->tilSyslumannsFyrirHop("222222");
         }},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        boxes.clear();
        s.gRettLandupplysingar = false;
        s.*r.right = true;
        // the windows a road closes besides its own: the parcel overview, which writes the status line as it
        // closes, and the error window
        core::villulisti()->Show();
        adapters::VbForm* tengi = new StatusWritingWindow(QStringLiteral("frmTengi"));
        tengi->Show();
        QPointer<adapters::VbForm> yfirlit(tengi);
        bool open = true;
        qsizetype written = 0;
        opna(r.hamur, [&](frmAfhenda& f) {
            written = status.history().size();
            r.script(f);
            peer().expect(804, "", 0).replyCode(-201);
            peer().expect(503, "", 0).replyOk();
            QObject::connect(&f, &adapters::VbForm::unloaded, [&] { open = false; });
            QTest::mouseClick(f.Command1(r.index), Qt::LeftButton);
            EXPECT_FALSE(open) << "the road closes the window";
        });
        EXPECT_FALSE(s.gIVinnslu);
        EXPECT_TRUE(!yfirlit || !yfirlit->isLoaded()) << "the parcel overview closed";
        EXPECT_EQ(core::villulistiLoaded(), !r.closesTheErrorWindow);
        if (core::villulistiLoaded()) core::villulisti()->Unload();
        EXPECT_TRUE(boxes.texts().contains(QStringLiteral("sqlvilla -201"))) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(status.message().simplified(), "Villa: -201 . Gögn ekki send");
        EXPECT_EQ(status.history().mid(written).count(status.message()), 1) << "told once";
        EXPECT_FALSE(status.history().contains(QStringLiteral("Búið að flytja gögn")));
        for (const QString& t : boxes.texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("Prenta"))) << "no receipt question";
        EXPECT_TRUE(listings.isEmpty()) << "nothing delivered, the structure list not refilled";
        EXPECT_EQ(link.problems(), "") << "the roll-back sent, and nothing after it";
        s.*r.right = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A begin refused by its status is told as a refused delivery is, and its road stops there: nothing of it
// goes out without its transaction, the window stays open, and nothing is delivered or confirmed.
TEST_F(FrmAfhendaTest, ARoadWhoseBeginIsRefusedStopsThere) {
    core::Session& s = core::session();
    struct Road {
        const char* name;
        int hamur;
        int index;
        bool core::Session::*right;
        std::function<void()> script;   // up to the begin
    };
    auto* self = this;
    const Road roads[] = {
        {"the land-information road to the agency", 2, 1, &core::Session::gRettAfhendaQvr,
         [self, &s] {
             s.gRettLandupplysingar = true;
             self->boxes.onDialog(QStringLiteral("frmVelja"), [](QDialog& d) { d.reject(); });
             self->peer().expect(723, "123456;*;306;", 0).replyOk();
             self->peer().expect(723, "123456;*;304;", 0).replyOk();
             self->peer().expect(720, "123456;3;", 0).reply({"00", 69}).records({hopfaersla("1")}).end();
         }},
        {"a group parcel to the commissioner, the others confirmed", 1, 2, &core::Session::gRettAfhendaSyslara,
         [self] {
             core::deliveryHooks().SaekjaESK = [](const QString&) {};
             self->peer().expect(463, "123456;888;", 0).replyCode(100);
             self->peer().expect(427, "123456;", 0).replyCode(100);
             self->peer().expect(720, "123456;0;", 0).reply({"00", 69}).records({hopfaersla("0")}).end();
             self->peer().expect(720, "123456;1;", 0).reply({"00", 69}).records({hopfaersla("0")}).end();
         }},
        {"the group confirmation, the others confirmed", 3, 3, &core::Session::gRettAfhendaSyslara,
         [self] {
             self->peer().expect(463, "123456;888;", 0).replyCode(100);
             self->peer().expect(720, "123456;1;", 0).reply({"00", 69}).records({hopfaersla("0")}).end();
         }},
        {"a rejection", 4, 4, nullptr, [] {}},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        boxes.clear();
        s.gRettLandupplysingar = false;
        if (r.right) s.*r.right = true;
        structurelist::frmVMhl::instance()->Stadfest = false;
        const qsizetype before = status.history().size();
        opna(r.hamur, [&](frmAfhenda& f) {
            r.script();
            peer().expect(803, "", 0).replyCode(0, "01");
            QTest::mouseClick(f.Command1(r.index), Qt::LeftButton);
            EXPECT_TRUE(frmAfhenda::ifLoaded()) << "the window stays open";
            EXPECT_EQ(status.message().simplified(), "Villa: 01 . Gögn ekki send");
            EXPECT_EQ(link.problems(), "") << "nothing sent after the begin";
            QTest::mouseClick(f.Command1(0), Qt::LeftButton);   // the clerk has read it: "Til baka"
        });
        // answered, the refusal is not told again by the road around the window, and stands no more
        const QStringList told = status.history().mid(before);
        EXPECT_EQ(std::count_if(told.begin(), told.end(), [](const QString& t) { return t.contains(u"Gögn ekki send"); }), 1)
            << told.join(u'|').toStdString();
        peer().expect(109, "0", 0).replyOk();
        core::SendaBeidni(109, core::RequestText::bare({core::number(0)}), 0);
        EXPECT_EQ(status.message(), QString());
        EXPECT_FALSE(s.gIVinnslu);
        EXPECT_FALSE(structurelist::frmVMhl::instance()->Stadfest) << "no parcel and no group confirmed";
        EXPECT_FALSE(status.history().contains(QStringLiteral("Búið að flytja gögn")));
        EXPECT_TRUE(listings.isEmpty());
        EXPECT_FALSE(s.gFravisad);
        for (const QString& t : boxes.texts())   // the group's note aside, told on the status line alone
            EXPECT_FALSE(t.startsWith(QStringLiteral("sqlvilla")) || t.contains(QStringLiteral("Gögn ekki send"))) << t.toStdString();
        if (r.right) s.*r.right = false;
        if (auto* listi = structurelist::frmVMhl::ifLoaded()) {
            s.gGrunnur = 0;   // the road's list goes without leaving the work database
            listi->Unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Leaving the window inside the transaction of a hand-over asks first, by "Til baka" and by the close
// box alike: No keeps the window, Yes rolls back. Without a transaction neither asks.
TEST_F(FrmAfhendaTest, LeavingAsksOnlyInsideATransaction) {
    core::Session& s = core::session();
    const std::function<void(frmAfhenda&)> leaves[] = {[](frmAfhenda& f) { QTest::mouseClick(f.Command1(0), Qt::LeftButton); },
                                                       [](frmAfhenda& f) { f.close(); }};
    for (const auto& leave : leaves) {
        boxes.clear();
        opna(3, [&](frmAfhenda& f) {
            afhendingHops();
            QTest::mouseClick(f.Command1(3), Qt::LeftButton);
            ASSERT_TRUE(s.gIVinnslu);
            boxes.clear();
            boxes.answer(7);
            leave(f);
            EXPECT_TRUE(frmAfhenda::ifLoaded()) << "No keeps the window";
            EXPECT_TRUE(s.gIVinnslu);
            peer().expect(503, "", 0).replyOk();
            boxes.answer(6);
            leave(f);
            EXPECT_FALSE(frmAfhenda::ifLoaded());
            EXPECT_FALSE(s.gIVinnslu);
        });
        EXPECT_EQ(boxes.texts(), (QStringList{"Hætta við staðfestingu/afhendingu?", "Hætta við staðfestingu/afhendingu?"}));

        boxes.clear();
        opna(4, [&](frmAfhenda& f) {
            boxes.clear();   // the structure list's own question before the window
            leave(f);
            EXPECT_FALSE(frmAfhenda::ifLoaded());
        });
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
}

// The steps of confirming one parcel before its request 108.
void fyrirStadfestingu(talvpeer::ScriptedPeer& p, const std::string& lykill) {
    p.expect(723, lykill + ";*;304;", 0).replyOk();
    p.expect(427, lykill + ";", 0).replyCode(100);
    p.expect(463, lykill + ";888;", 0).replyCode(100);
}

// A group confirmation of 123456 with the group's records of 720 and its other members, in order,
// each with the class its 311 answers ("" for a refused 311, so the class before it goes on), ending
// with its action record (733) answered by `adgerd` and the commit (804) by `commit`: a refusal is rolled
// back after the error log of the last parcel is read, and only a commit switches back to the register.
struct GroupMember {
    std::string key;
    std::string klass;
};
void hopStadfesting(talvpeer::ScriptedPeer& p, const std::vector<std::string>& records,
                    const std::vector<GroupMember>& others, int commit = 0, int adgerd = 0,
                    const std::function<void()>& endurfylling = {}) {
    p.expect(463, "123456;888;", 0).replyCode(100);
    p.expect(720, "123456;1;", 0).reply({"00", 69}).records(records).end();
    p.expect(803, "", 0).replyOk();
    p.expect(723, "123456;*;304;", 0).replyOk();
    for (const GroupMember& m : others) p.expect(721, m.key, 0).list({});
    fyrirStadfestingu(p, "123456");
    p.expect(108, "7;123456;NYB;1;", 0).replyOk();
    std::string klass = "NYB";
    for (const GroupMember& m : others) {
        if (m.klass.empty()) {
            p.expect(311, m.key + ";", 40).replyCode(100);
        } else {
            p.expect(311, m.key + ";", 40).replyOk().record("F;" + m.klass + ";");
            klass = m.klass;
        }
        fyrirStadfestingu(p, m.key);
        p.expect(108, "7;" + m.key + ";" + klass + ";1;", 0).replyOk();
    }
    p.expect(463, "123456;888;", 0).replyCode(100);
    p.expect(733, "123456;7;;7;108;NYB;Skýring;RAU;", 0).replyCode(adgerd);
    if (adgerd != 0) {
        p.expect(738, others.back().key + ";%;108;", 40).list({});
        p.expect(503, "", 0).replyOk();
    } else if (commit == 0) {
        p.expect(804, "", 0).replyOk();
    } else {
        p.expect(804, "", 0).replyCode(commit);
        p.expect(503, "", 0).replyOk();
    }
    p.expect(109, "0", 0).replyOk();
    if (endurfylling) endurfylling();   // the structure list's refill
    if (adgerd == 0 && commit == 0) p.expect(109, "0", 0).replyOk();
}

TEST_F(FrmAfhendaTest, ConfirmingASingleParcel) {
    structurelist::frmVMhl::instance()->Stadfest = false;
    opna(3, [&](frmAfhenda& f) {
        EXPECT_EQ(f.Caption(), "Staðfesta í Vistrel");
        peer().expect(463, "123456;888;", 0).replyCode(100);
        peer().expect(720, "123456;1;", 0).replyOk();
        fyrirStadfestingu(peer(), "123456");
        peer().expect(108, "7;123456;NYB;", 0).replyOk();
        peer().expect(463, "123456;888;", 0).replyCode(100);
        peer().expect(733, "123456;7;;7;108;NYB;Skýring;RAU;", 0).replyOk();
        peer().expect(109, "0", 0).replyOk();
        peer().expect(109, "0", 0).replyOk();
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        EXPECT_TRUE(frmAfhenda::ifLoaded()) << "the user leaves with Back";
        EXPECT_EQ(f.labSkyring->Caption(), "Landeign staðfest í Vistrel");
        EXPECT_EQ(status.message(), "Landeign staðfest í Vistrel") << "after the road's last request";
        // the button stays live, but the same parcel is not confirmed again without a Yes
        boxes.clear();
        boxes.answer(7);
        const size_t sent = peer().transcript().size();
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, "Landeign L123456 er þegar staðfest í Vistrel.\r\nStaðfesta aftur?");
        EXPECT_EQ(boxes.boxes()[0].style, 36 + 256) << "a question, No the default";
        EXPECT_EQ(peer().transcript().size(), sent) << "a No sends nothing";
    });
    EXPECT_TRUE(structurelist::frmVMhl::instance()->Stadfest);
    EXPECT_EQ(core::session().gLandnr, "123456");
    EXPECT_EQ(listings, QStringList{"123456|0"});
}

TEST_F(FrmAfhendaTest, ARefusedOrHeldConfirmationSaysWhy) {
    struct Case {
        const char* name;
        long skilakodi;
        const char* stada;
        QString expected;
    };
    const Case cases[] = {
        {"the valuation date", 9999, "00",
         "Villa: Gildisdagsetning fasteignamats röng.\nÞ.e.a.s. dagsetning myndi setja færsluna framar í biðröð."},
        {"status 3", 0, "03", "Villa eyða úr log-skrá 0"},
        {"status 2", 0, "02", "Villa eyða úr vinnugrunni 0"},
        {"status 1", 0, "01", "Villa eyða út matsgrunni 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        opna(3, [&](frmAfhenda& f) {
            peer().expect(463, "123456;888;", 0).replyCode(100);
            peer().expect(720, "123456;1;", 0).replyOk();
            fyrirStadfestingu(peer(), "123456");
            peer().expect(108, "7;123456;NYB;", 0).replyCode(c.skilakodi, c.stada);
            QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        });
        if (c.skilakodi == 9999) EXPECT_EQ(boxes.texts().last(), c.expected);
        else EXPECT_EQ(status.message(), c.expected);
        EXPECT_TRUE(listings.isEmpty());
    }
}

TEST_F(FrmAfhendaTest, AGroupWhoseOthersAreConfirmedIsConfirmedInOneTransaction) {
    opna(3, [&](frmAfhenda& f) {
        hopStadfesting(peer(), {hopfaersla("0")}, {{"222222", "ESK"}});
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
    });
    EXPECT_TRUE(status.history().contains("Staðfesta landnr 222222"));
    EXPECT_FALSE(core::session().gIVinnslu);
}

// The removal of 123456, which owes its confirmation, from its removal window: "&Eyða" opens the delivery
// window for it, whose group confirmation then fails at its finish or completes. Only a completed one
// tells the structure list and unloads the removal window, which then deletes the parcel.
TEST_F(FrmAfhendaTest, AGroupConfirmationWhoseCommitIsRefusedIsRolledBack) {
    struct Case {
        const char* name;
        int commit = 0;
        int adgerd = 0;
        const char* box = nullptr;       // the request layer's
        const char* message = nullptr;   // status message 128; none: confirmed
    };
    const Case cases[] = {
        {"the commit refused", -201, 0, "sqlvilla -201", "Villa: -201 . Gögn ekki send"},
        {"the action record refused", 0, -201, "sqlvilla -201", "Villa: -201 . Gögn ekki send"},
        {"confirmed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        structurelist::frmVMhl* listi = structurelist::frmVMhl::instance();
        peer().expect(667, "123456;", 40).list({"123400\tMóðurlóð;0;15;H;", "123456\tAðalgata 1\tLóð;0;15;L;"});
        peer().expect(666, "STOFNHL;E;", 40).list({"12:Ofskráð;0;"});
        peer().expect(520, "123456;", 1).replyOk().record("7;x;B;7;0;");
        peer().expect(291, "7;;", 1).replyOk().record("sandur");
        peer().expect(114, "7;TALVORN;STADFESTA_STOFNHLUTA;L;123456;", 0).reply({"01"});
        QPointer<parcels::frmEydaStofnhl> eyda;
        bool removalAfter = false;
        boxes.onDialog(QStringLiteral("frmEydaStofnhl"), [&](QDialog& d) {
            eyda = static_cast<parcels::frmEydaStofnhl*>(&d);
            eyda->cmbDelSkyr->setListIndex(0);
            peer().expect(712, "123456;", 0).replyOk();
            peer().expect(200, "123456; ;L;", 1).replyOk().record("Reykjavík");
            uppsetning(3);
            medan([&](frmAfhenda& f) {
                hopStadfesting(peer(), {hopfaersla("0")}, {{"222222", "ESK"}}, c.commit, c.adgerd);
                if (!c.message) peer().expect(665, "123456;7;12;Ofskráð ;", 0).replyOk();
                QTest::mouseClick(f.Command1(3), Qt::LeftButton);
                EXPECT_FALSE(core::session().gIVinnslu);
                EXPECT_EQ(listi->Stadfest, !c.message);
                EXPECT_EQ(eyda && eyda->isLoaded(), c.message != nullptr);
                if (c.message) {
                    EXPECT_TRUE(boxes.texts().contains(QString::fromUtf8(c.box))) << boxes.texts().join(u'|').toStdString();
                    EXPECT_EQ(status.message().simplified(), QString::fromUtf8(c.message));
                }
                if (f.isVisible()) QTest::mouseClick(f.Command1(0), Qt::LeftButton);   // gone with the window it belongs to: nothing to click
            });
            QTest::mouseClick(eyda->butEyda, Qt::LeftButton);
            removalAfter = eyda && eyda->isLoaded();
            if (removalAfter) {
                EXPECT_FALSE(eyda->butEyda->isEnabled()) << "nothing confirmed: nothing to delete";
                eyda->Unload();
            }
        });
        QString birt = QStringLiteral("L123456");
        structurelist::EydaStofnhluta(QStringLiteral("123456"), birt);
        EXPECT_EQ(removalAfter, c.message != nullptr);
        EXPECT_EQ(core::session().gLodarkall, c.message ? 0 : 665);
        EXPECT_EQ(link.problems(), "");
        core::session().gLodarkall = 0;
        listi->Unload();
    }
}

// Inside a group's transaction the refusal's code is read before the error log's request and the
// roll-back replace the header.
TEST_F(FrmAfhendaTest, AValuationDateRefusalInsideAGroupSaysSo) {
    opna(3, [&](frmAfhenda& f) {
        peer().expect(463, "123456;888;", 0).replyCode(100);
        peer().expect(720, "123456;1;", 0).reply({"00", 69}).records({hopfaersla("0")}).end();
        peer().expect(803, "", 0).replyOk();
        peer().expect(723, "123456;*;304;", 0).replyOk();
        peer().expect(721, "222222", 0).list({});
        fyrirStadfestingu(peer(), "123456");
        peer().expect(108, "7;123456;NYB;1;", 0).replyCode(9999);
        peer().expect(738, "123456;%;108;", 40).list({});
        peer().expect(503, "", 0).replyOk();
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        EXPECT_FALSE(core::session().gIVinnslu);
    });
    EXPECT_EQ(boxes.texts().last(),
              "Villa: Gildisdagsetning fasteignamats röng.\nÞ.e.a.s. dagsetning myndi setja færsluna framar í biðröð.");
}

// A group parcel still awaiting the commissioner: the window turns to it, its description asked
// before its municipality.
TEST_F(FrmAfhendaTest, AGroupParcelAwaitingTheCommissionerIsShownForDelivery) {
    core::session().gRettAfhendaSyslara = true;
    opna(3, [&](frmAfhenda& f) {
        afhendingHops();
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        EXPECT_EQ(f.txtPLandnr->Tag(), "222222");
        EXPECT_EQ(f.Caption(), "Afhenda landeign til sýslumanns");
        EXPECT_TRUE(adapters::Visible(f.Command1(2)) && adapters::Enabled(f.Command1(2)));
        EXPECT_TRUE(core::session().gIVinnslu) << "the delivery goes on inside the group's transaction";
        boxes.answer(6);
        peer().expect(503, "", 0).replyOk();
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
    });
}

TEST_F(FrmAfhendaTest, ConfirmingAGroupParcelWhoseOthersWaitRegistersItForTheGroup) {
    core::villulisti();
    opna(3, [&](frmAfhenda& f) {
        skraningFyrirHop();
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        EXPECT_FALSE(frmAfhenda::ifLoaded());
    });
    EXPECT_FALSE(core::villulistiLoaded());
}

// The same registration for the group with its commit refused by its status: rolled back, and as the
// window closes for its opener to go on, the refusal stands on the status line over the opener's requests.
TEST_F(FrmAfhendaTest, ARefusedCommitOfAGroupRegistrationStandsOnTheLine) {
    core::villulisti();
    core::session().gIVinnslu = true;   // the hand-over's transaction, still open
    opna(3, [&](frmAfhenda& f) {
        skraningFyrirHop();
        peer().expect(804, "", 0).replyCode(0, "01");
        peer().expect(503, "", 0).replyOk();
        boxes.clear();
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        EXPECT_FALSE(frmAfhenda::ifLoaded());
    });
    EXPECT_FALSE(core::session().gIVinnslu);
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Villa: 01 . Gögn ekki send"))) << "the line keeps it";
    EXPECT_EQ(status.message().simplified(), "Villa: 01 . Gögn ekki send");
    EXPECT_EQ(link.problems(), "");
}

// What every road the clerk starts in the delivery window came to, read after the road's last request and
// its opener's (the structure list's refill, the parcel list's refill, the switch back) and after what
// follows of itself, a refused request among it: each is started where the clerk starts it, the structure
// list refilled for real, and its final word is on the status line until the clerk's next click (a box
// besides, where the road asks one).
TEST_F(FrmAfhendaTest, EveryRoadEndsWithWhatItCameToOnTheLineOrInABox) {
    core::Session& s = core::session();
    const std::string lod = "00;1;0;L;Íbúðarhúsalóð;01.02.2024;1001;1001;;;12.5;0;100.0;0;S;0;0;";
    search::searchHooks().FaMatshlutalista = [](const QString& l, int g, bool&) {
        int flagg = 0;
        structurelist::FaMatshlutalista(l, g, flagg);
    };
    core::reportHooks().PrentaMottokulista = &reports::PrentaMottokulista;   // the receipt list's print
    auto* self = this;
    const auto endurfylling = [self, lod] {
        self->peer().expect(114, "7;TALVORN;BREYTA_MANNVIRKI;L;123456;", 0).reply({"01"});
        self->peer().expect(660, "0;123456;", 40).list({lod});
    };
    // the receipt question answered, and with a Yes the printer question too
    const auto afhending = [self](int beidni, std::initializer_list<int> svor) {
        self->boxes.onDialog(QStringLiteral("frmVelja"), [](QDialog& d) { d.reject(); });
        if (beidni == 642) {
            self->peer().expect(463, "123456;888;", 0).replyCode(100);
            self->peer().expect(427, "123456;", 0).replyCode(100);
        }
        self->peer().expect(720, "123456;0;", 0).replyOk();
        self->peer().expect(beidni, "7;123456;0;Skýring;NYB;RAU;", 1).replyOk();
        if (beidni == 642) {
            self->peer().expect(723, "123456;*;304;", 0).replyOk();
            self->peer().expect(722, "123456;*;305;", 0).replyOk();
        }
        for (int svar : svor) self->boxes.answer(svar);
        self->peer().expect(109, "0", 0).replyOk();
    };
    const auto stadfesting = [self](const char* stada) {
        self->peer().expect(463, "123456;888;", 0).replyCode(100);
        self->peer().expect(720, "123456;1;", 0).replyOk();
        fyrirStadfestingu(self->peer(), "123456");
        self->peer().expect(108, "7;123456;NYB;", 0).replyCode(0, stada);
    };
    // the group 123456 and 222222, the other one confirmed, its 108 held by its status
    const auto hopurHaldinn = [self] {
        self->peer().expect(463, "123456;888;", 0).replyCode(100);
        self->peer().expect(720, "123456;1;", 0).reply({"00", 69}).records({hopfaersla("0")}).end();
        self->peer().expect(803, "", 0).replyOk();
        self->peer().expect(723, "123456;*;304;", 0).replyOk();
        self->peer().expect(721, "222222", 0).list({});
        fyrirStadfestingu(self->peer(), "123456");
        self->peer().expect(108, "7;123456;NYB;1;", 0).replyCode(0, "02");
        self->peer().expect(738, "123456;%;108;", 40).list({});
        self->peer().expect(503, "", 0).replyOk();
    };
    const auto fravisun = [self](int commit) {
        self->peer().expect(803, "", 0).replyOk();
        self->peer().expect(311, "123456;", 40).replyOk().record("F;NYB;;;;12;");
        self->peer().expect(897, "123456;7;12;NYB;12;1;Skýring;", 0).replyOk();
        self->peer().expect(804, "", 0).replyCode(commit);
        if (commit != 0) self->peer().expect(503, "", 0).replyOk();
        self->peer().expect(109, "0", 0).replyOk();
        if (commit != 0) return;
        // the structure list refills the user's parcel list and closes back to the register
        self->peer().expect(315, "TIMABIL;", 40).list({"12;1 ár;"});
        self->peer().expect(193, "7;7;", 40).list({});
        self->peer().expect(114, "7;TALVORN;TEIKN;L;0;", 0).replyOk();
        self->peer().expect(109, "0", 0).replyOk();
    };
    struct Road {
        const char* name;
        int hamur;   // where the clerk starts it: 1 and 3 the error window, 2 and 4 the structure list
        int index;
        std::function<void()> script;
        QString line;   // the status line at the end
        QString box;    // the last box, when the word is told in one
    };
    const Road roads[] = {
        {"delivered to the commissioner", 1, 2, [&] { afhending(642, {7}); endurfylling(); },
         QStringLiteral("Búið að flytja gögn")},
        {"delivered to the agency", 2, 1, [&] { afhending(257, {7}); endurfylling(); },
         QStringLiteral("Búið að flytja gögn")},
        {"delivered, its receipt's printer question answered No", 2, 1, [&] { afhending(257, {6, 7}); endurfylling(); },
         QStringLiteral("Búið að flytja gögn – Listi ekki prentaður")},
        {"delivered, its receipt printed on the printer", 2, 1,
         [&] {
             s.gPrentari = QStringLiteral("unknown");   // the printer question answered No keeps the printer
             adapters::Printer().setDevice(std::make_shared<adapters::RecordingPrintDevice>());
             afhending(257, {6, 7});
             endurfylling();
         },
         QStringLiteral("Búið að flytja gögn – Prentun lokið")},
        {"rejected", 4, 4, [&] { fravisun(0); }, QStringLiteral("L123456 frávísað")},
        {"a single parcel confirmed", 3, 3,
         [&] {
             stadfesting("00");
             self->peer().expect(463, "123456;888;", 0).replyCode(100);
             self->peer().expect(733, "123456;7;;7;108;NYB;Skýring;RAU;", 0).replyOk();
             self->peer().expect(109, "0", 0).replyOk();
             endurfylling();
             self->peer().expect(109, "0", 0).replyOk();
         },
         QStringLiteral("Landeign staðfest í Vistrel")},
        {"a group confirmed", 3, 3, [&] { hopStadfesting(self->peer(), {hopfaersla("0")}, {{"222222", "ESK"}}, 0, 0, endurfylling); },
         QStringLiteral("Landeign staðfest í Vistrel")},
        {"a single parcel held by its status", 3, 3, [&] { stadfesting("02"); }, QStringLiteral("Villa eyða úr vinnugrunni 0")},
        {"a group held by its status", 3, 3, [&] { hopurHaldinn(); }, QStringLiteral("Villa eyða úr vinnugrunni 0")},
        {"a group confirmation whose begin is refused", 3, 3,
         [&] {
             self->peer().expect(463, "123456;888;", 0).replyCode(100);
             self->peer().expect(720, "123456;1;", 0).reply({"00", 69}).records({hopfaersla("0")}).end();
             self->peer().expect(803, "", 0).replyCode(0, "01");
         },
         QStringLiteral("Villa: 01 . Gögn ekki send")},
        {"a group confirmation whose commit is refused", 3, 3,
         [&] { hopStadfesting(self->peer(), {hopfaersla("0")}, {{"222222", "ESK"}}, -201, 0, endurfylling); },
         QStringLiteral("Villa: -201 . Gögn ekki send"), QStringLiteral("sqlvilla -201")},
        {"a rejection whose commit is refused", 4, 4, [&] { fravisun(-201); }, QStringLiteral("Villa: -201 . Gögn ekki send"),
         QStringLiteral("Tókst ekki að staðfesta frávísun!!")},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        boxes.clear();
        s.gPrentari.clear();
        s.gFravisad = false;
        s.gRettAfhendaQvr = r.hamur == 2;
        s.gRettAfhendaSyslara = r.hamur == 1;
        core::deliveryHooks().SaekjaESK = [](const QString&) {};
        core::SetjaStodu(QStringLiteral("Áður"));
        opna(r.hamur, [&](frmAfhenda& f) {
            r.script();
            QTest::mouseClick(f.Command1(r.index), Qt::LeftButton);
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(status.message().simplified(), r.line.simplified()) << status.history().join(u'|').toStdString();
        if (!r.box.isEmpty()) {
            ASSERT_FALSE(boxes.texts().isEmpty());
            EXPECT_EQ(boxes.texts().last(), r.box);
        }
        expectTheWordStands(r.line);
        EXPECT_EQ(link.problems(), "");
        if (auto* listi = structurelist::frmVMhl::ifLoaded()) {
            s.gGrunnur = 0;
            listi->Unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    core::reportHooks().PrentaMottokulista = nullptr;
    adapters::Printer().setDevice(nullptr);
}

// "Senda á&fram" of the structure list in the work database fills the forwarding window for the parcel.
TEST_F(FrmAfhendaTest, ForwardingFillsTheForwardingWindow) {
    structurelist::frmVMhl* listi = iVinnugrunni();
    ASSERT_NE(listi, nullptr);
    peer().expect(114, "7;TALVORN;SENDA_NOTENDA;L;0;", 0).replyOk();
    peer().expect(762, "123456;", 1).replyOk().record("Athugasemd");
    QTest::mouseClick(listi->butSenda(0), Qt::LeftButton);
    auto* f = qobject_cast<adapters::VbForm*>(adapters::findForm(QStringLiteral("frmSenda")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->findChild<adapters::EditBase*>(QStringLiteral("txtINotId"))->Text(), "7");
    EXPECT_EQ(f->findChild<adapters::VbLabel*>(QStringLiteral("txtPNafnNot"))->Caption(), "sandur");
    EXPECT_EQ(f->findChild<adapters::EditBase*>(QStringLiteral("fpAth"))->Text(), "Athugasemd");
}

TEST_F(FrmAfhendaTest, AParcelHandedOverInTheOpenWindowShowsOnlyItsOwnRows) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool landupplysingar;
        QStringList expected;
    };
    const Case cases[] = {
        {"one row of its own", {"222222\tSumarhús\tSum\t01\t5\t\t"}, false,
         {"222222|Sumarhús|Sum|01|5||", "||||||", "||||||"}},
        // a deleted parcel seen through the land-information right has no rows: the grid is left empty
        {"none", {}, true, {"||||||", "||||||", "||||||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::session().gRettLandupplysingar = c.landupplysingar;
        QStringList rows;
        opna(3, [&](frmAfhenda& f) {
            ASSERT_EQ(f.sprVinnugr->GetText(2, 2), "Bílskúr");
            afhendingHops(c.rows);
            QTest::mouseClick(f.Command1(3), Qt::LeftButton);
            EXPECT_EQ(f.txtPLandnr->Tag(), "222222");
            for (int r = 1; r <= 3; ++r) {
                QStringList cells;
                for (int col = 1; col <= 7; ++col) cells << f.sprVinnugr->GetText(col, r);
                rows << cells.join(u'|');
            }
            // the user backs out of the group's transaction
            boxes.answer(6);
            peer().expect(503, "", 0).replyOk();
            QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        });
        EXPECT_EQ(rows, c.expected);
    }
    EXPECT_EQ(link.problems(), "");
}

TEST_F(FrmAfhendaTest, AGroupParcelWithoutAStoredClassKeepsTheClassOfTheOneBefore) {
    opna(3, [&](frmAfhenda& f) {
        hopStadfesting(peer(), {hopfaersla("0"), "123456;a;333333;b;c;12;d;1;0;e;f;g;h;i;j;k;l;L123456;L333333;"},
                       {{"222222", "ESK"}, {"333333", ""}});
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
    });
    // told as the run's progress, after a word that stands when one does
    const QStringList told = status.history();
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const QString& t) { return t.endsWith(u"Staðfesta landnr 333333"); }));
    EXPECT_EQ(link.problems(), "");
}

// While an action runs, a second click on its button and a click on "Til baka" wait in the queue: the
// action goes out once, no question of the back button comes, and the window outlives the action. A close
// asked meanwhile is carried out when the action is done.
TEST_F(FrmAfhendaTest, ClicksWhileAnActionRunsStartNothingInsideItAndACloseWaitsForItsEnd) {
    core::Session& s = core::session();
    struct Road {
        const char* name;
        int hamur;
        int index;
        std::function<void()> script;
        bool closeToo;   // the close box as well: the road itself leaves the window open
        bool core::Session::*right = nullptr;   // the right that shows the button, before the set-up
        std::function<void(frmAfhenda&)> before = nullptr;   // what the user does first in the window
    };
    auto* self = this;
    const Road roads[] = {
        {"to the district commissioner inside the transaction of a group's hand-over", 3, 2,
         [self] {
             core::deliveryHooks().SaekjaESK = [](const QString&) {};
             self->tilSyslumanns(0, "222222");
             self->peer().expect(804, "", 0).replyOk();
             self->peer().expect(109, "0", 0).replyOk();
             self->boxes.answer(7);
         },
         false, &core::Session::gRettAfhendaSyslara,
         [self, &s](frmAfhenda& f) {
             self->afhendingHops();
             QTest::mouseClick(f.Command1(3), Qt::LeftButton);
             ASSERT_EQ(f.txtPLandnr->Tag(), "222222");
             ASSERT_TRUE(s.gIVinnslu);
         }},
        {"to the agency", 2, 1,
         [self] {
             self->boxes.onDialog(QStringLiteral("frmVelja"), [](QDialog& d) { d.reject(); });
             self->peer().expect(720, "123456;0;", 0).replyOk();
             self->peer().expect(257, "7;123456;0;Skýring;NYB;RAU;", 1).replyOk();
             self->peer().expect(109, "0", 0).replyOk();
             self->boxes.answer(7);
         },
         false, &core::Session::gRettAfhendaQvr},
        {"the parcel registered for its group", 1, 2,
         [self] {
             core::deliveryHooks().SaekjaESK = [](const QString&) {};
             self->tilSyslumannsFyrirHop();
         },
         false, &core::Session::gRettAfhendaSyslara},
        {"confirming in the register", 3, 3,
         [self] {
             structurelist::frmVMhl::instance()->Stadfest = false;
             self->peer().expect(463, "123456;888;", 0).replyCode(100);
             self->peer().expect(720, "123456;1;", 0).replyOk();
             fyrirStadfestingu(self->peer(), "123456");
             self->peer().expect(108, "7;123456;NYB;", 0).replyOk();
             self->peer().expect(463, "123456;888;", 0).replyCode(100);
             self->peer().expect(733, "123456;7;;7;108;NYB;Skýring;RAU;", 0).replyOk();
             self->peer().expect(109, "0", 0).replyOk();
             self->peer().expect(109, "0", 0).replyOk();
         },
         true},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        boxes.clear();
        s.gRettAfhendaSyslara = false;
        s.gRettAfhendaQvr = false;
        if (r.right) s.*r.right = true;
        bool closed = false;
        opna(r.hamur, [&](frmAfhenda& f) {
            if (r.before) r.before(f);
            r.script();
            QObject::connect(&f, &adapters::VbForm::unloaded, [&] { closed = true; });
            pointer::clickLater(f.Command1(r.index));
            pointer::clickLater(f.Command1(0));
            if (r.closeToo) QCoreApplication::postEvent(&f, new QCloseEvent);
            QTest::mouseClick(f.Command1(r.index), Qt::LeftButton);
            EXPECT_TRUE(closed) << "the window is closed after the action, by the action or by the close";
            EXPECT_FALSE(frmAfhenda::ifLoaded());
        });
        EXPECT_TRUE(shown);
        EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Hætta við staðfestingu/afhendingu?")));
        EXPECT_EQ(link.problems(), "") << "each request once, in its order";
        EXPECT_FALSE(s.gIVinnslu);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A refused delivery leaves the window open: a close asked while it ran closes it afterwards.
TEST_F(FrmAfhendaTest, ACloseAskedDuringARefusedDeliveryClosesTheWindowAfterIt) {
    core::session().gRettAfhendaQvr = true;
    bool open = true;
    opna(2, [&](frmAfhenda& f) {
        boxes.onDialog(QStringLiteral("frmVelja"), [](QDialog& d) { d.reject(); });
        peer().expect(720, "123456;0;", 0).replyOk();
        peer().expect(257, "7;123456;0;Skýring;NYB;RAU;", 1).replyCode(-243);
        QObject::connect(&f, &adapters::VbForm::unloaded, [&] { open = false; });
        QCoreApplication::postEvent(&f, new QCloseEvent);
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        EXPECT_TRUE(status.message().endsWith("Gögn ekki send")) << "the refusal was told in the open window";
        EXPECT_FALSE(open);
    });
}

}  // namespace

namespace {

// Lets the queued window events run, the ones they queue in turn too.
void settleEvents() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

int sent(talvpeer::ScriptedPeer& p, size_t from, int nr) {
    const auto t = p.transcript();
    int n = 0;
    for (size_t i = from; i < t.size(); ++i)
        if (t[i].nr == nr) ++n;
    return n;
}

// The delivery window's actions, each with its script: `slow` holds the first reply back a while, so the
// second click of a double click arrives while the action waits for it.
struct ActionRoad {
    const char* name;
    int hamur;
    int index;
    bool core::Session::*right;
    std::vector<int> once;   // the requests that must go out once
    std::function<void(talvpeer::ScriptedPeer&, bool slow)> script;
};

}  // namespace

class FrmAfhendaPressTest : public FrmAfhendaTest {
protected:
    void rejectQueuePicker() {
        boxes.onDialog(QStringLiteral("frmVelja"), [](QDialog& d) { d.reject(); });
    }
    std::vector<ActionRoad> roads() {
        auto afgreida = [](talvpeer::ScriptedPeer& p, bool slow) {
            auto& first = p.expect(720, "123456;0;", 0).replyOk();
            if (slow) first.delayMs(150);
        };
        return {
            {"\"&Afhenda gögn\"", 2, 1, &core::Session::gRettAfhendaQvr, {257},
             [this, afgreida](talvpeer::ScriptedPeer& p, bool slow) {
                 rejectQueuePicker();
                 afgreida(p, slow);
                 p.expect(257, "7;123456;0;Skýring;NYB;RAU;", 1).replyOk();
                 p.expect(109, "0", 0).replyOk();
                 boxes.answer(7);
             }},
            {"\"&Afhenda sýslumanni.\"", 1, 2, &core::Session::gRettAfhendaSyslara, {642},
             [this](talvpeer::ScriptedPeer& p, bool slow) {
                 core::deliveryHooks().SaekjaESK = [](const QString&) {};
                 rejectQueuePicker();
                 auto& first = p.expect(463, "123456;888;", 0).replyCode(100);
                 if (slow) first.delayMs(150);
                 p.expect(427, "123456;", 0).replyCode(100);
                 p.expect(720, "123456;0;", 0).replyOk();
                 p.expect(642, "7;123456;0;Skýring;NYB;RAU;", 1).replyOk();
                 p.expect(723, "123456;*;304;", 0).replyOk();
                 p.expect(722, "123456;*;305;", 0).replyOk();
                 p.expect(109, "0", 0).replyOk();
                 boxes.answer(7);
             }},
            {"\"&Staðfesta í Vistrel\"", 3, 3, nullptr, {108, 733},
             [](talvpeer::ScriptedPeer& p, bool slow) {
                 structurelist::frmVMhl::instance()->Stadfest = false;
                 auto& first = p.expect(463, "123456;888;", 0).replyCode(100);
                 if (slow) first.delayMs(150);
                 p.expect(720, "123456;1;", 0).replyOk();
                 fyrirStadfestingu(p, "123456");
                 p.expect(108, "7;123456;NYB;", 0).replyOk();
                 p.expect(463, "123456;888;", 0).replyCode(100);
                 p.expect(733, "123456;7;;7;108;NYB;Skýring;RAU;", 0).replyOk();
                 p.expect(109, "0", 0).replyOk();
                 p.expect(109, "0", 0).replyOk();
             }},
        };
    }
};

// A double click on an action's button is one press: the action goes out once, whether its second click
// arrives while the action waits for the register or after the action is done.
TEST_F(FrmAfhendaPressTest, ADoubleClickOnAnActionSendsItOnce) {
    core::Session& s = core::session();
    for (const ActionRoad& r : roads()) {
        for (const bool slow : {true, false}) {
            SCOPED_TRACE(std::string(r.name) + (slow ? ", the register slow" : ", the register quick"));
            boxes.clear();
            s.gRettAfhendaSyslara = false;
            s.gRettAfhendaQvr = false;
            if (r.right) s.*r.right = true;
            const size_t from = peer().transcript().size();
            opna(r.hamur, [&](frmAfhenda& f) {
                r.script(peer(), slow);
                // quick: the first click's action is over before the second click comes
                pointer::doubleClickLater(f.Command1(r.index), 80, slow ? std::function<void()>() : settleEvents);
                settleEvents();
            });
            EXPECT_TRUE(shown);
            for (const int nr : r.once) EXPECT_EQ(sent(peer(), from, nr), 1) << nr;
            EXPECT_EQ(link.problems(), "");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A click on the action's button that comes after the action's last request finds the window gone: nothing
// more is sent and nothing reads the freed window. The deliveries end with the structure list's refill, the
// group's registration with its windows' closing.
TEST_F(FrmAfhendaPressTest, AClickAfterTheLastRequestOfADeliveryFindsTheWindowGone) {
    core::Session& s = core::session();
    std::vector<ActionRoad> all = roads();
    all.erase(std::remove_if(all.begin(), all.end(), [](const ActionRoad& r) { return r.index == 3; }), all.end());
    all.push_back({"the parcel registered for its group", 1, 2, &core::Session::gRettAfhendaSyslara, {733},
                   [this](talvpeer::ScriptedPeer&, bool) {
                       core::deliveryHooks().SaekjaESK = [](const QString&) {};
                       tilSyslumannsFyrirHop();
                   }});
    for (const ActionRoad& r : all) {
        SCOPED_TRACE(r.name);
        boxes.clear();
        s.gRettAfhendaSyslara = false;
        s.gRettAfhendaQvr = false;
        s.*r.right = true;
        QPointer<frmAfhenda> window;
        bool clicked = false;
        opna(r.hamur, [&](frmAfhenda& f) {
            window = &f;
            r.script(peer(), false);
            QPointer<adapters::VbButton> button = f.Command1(r.index);
            const auto clickAgain = [button, &clicked] {
                if (button && !std::exchange(clicked, true)) pointer::clickLater(button);
            };
            search::searchHooks().FaMatshlutalista = [clickAgain](const QString&, int, bool&) { clickAgain(); };
            QObject::connect(&f, &adapters::VbForm::unloaded, clickAgain);
            QTest::mouseClick(f.Command1(r.index), Qt::LeftButton);
        });
        settleEvents();
        search::searchHooks().FaMatshlutalista = [](const QString&, int, bool&) {};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(clicked);
        EXPECT_FALSE(window) << "the window is gone";
        EXPECT_EQ(link.problems(), "") << "nothing sent after the last request";
    }
}
