#include "frmStofn2.h"

#include "gridfit.h"
#include "fixedclock.h"
#include "fpedit.h"
#include "recordingreportframe.h"
#include "reportdocument.h"
#include "skyrslur.h"
#include "frmBrowser.h"
#include "mapview.h"
#include "matmenus.h"
#include "mdiframe.h"
#include "frmGotur.h"
#include "frmEydaStofnhl.h"
#include "frmSamruni.h"
#include "FrmStofnaLodir2.h"
#include "frmVLand.h"
#include "gotur.h"
#include "landeignalisti.h"
#include "oracle.h"
#include "parcelopening.h"
#include "pointer.h"
#include "qtprint.h"
#include "registernumbercases.h"
#include "settingsfiles.h"
#include "searchhooks.h"
#include "session.h"
#include "spreadgrid.h"
#include "spreadmodel.h"
#include "standinmainwindow.h"
#include "stofnskil.h"
#include "structurelisthooks.h"
#include "tengingar.h"
#include "testlink.h"
#include "typingon.h"
#include "typing.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "vinnugluggar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QDate>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

using parcels::frmStofn2;

struct Stofn2Test : ClientTest {
    // The full municipality field looks up its name, its district and its streets: Bær, 12, Aðalgata.
    // The name tab's save of parcel 100001's name, Aðalgata 5, and its refill.
    void saveTheName(frmStofn2* f) {
        peer().expect(293, "100001;321;1000-01;Aðalgata;5;;;55;;", 40).list({});
        peer().expectMatch(638, "100001;1000;01;12;10;Íbúð;L;.*", 1).replyOk().record("321;");
        peer().expectMatch(836, ".*;321;100001;55;.*", 40).replyOk();
        peer().expect(648, "100001;1;", 40).list({"Aðalgata 5;321;"});
        peer().expect(684, "321;", 1).replyOk().record("Aðalgata 5");
        QTest::mouseClick(f->cmdVista, Qt::LeftButton);
        peer().sync();
    }
    void expectMunicipalityLookup() {
        peer().expect(200, "1000;01;S;", 1).replyOk().record("Bær");
        peer().expect(851, "100001;", 1).replyOk().record("12;");
        peer().expect(852, "1000;01;", 40).list({"12;55;1;Aðalgata;;;0;;;;A;"});
    }
    void SetUp() override {
        ClientTest::SetUp();
        core::Session& s = core::session();
        s.gNotandaNr = 7;
        s.gNotandi = "anna";
        s.gBeidniFlagg = 40;
        s.gBreytingarhamur = 1;
        s.gKembiham = true;
        core::workWindows() = {};
        core::gotuState() = {};
        parcels::stofnState() = {};
        parcels::hnitState() = {};
        search::searchHooks() = {};
        core::lookupHooks() = {};
        parcels::installHooks();
    }
    void TearDown() override {
        if (frmStofn2* f = frmStofn2::ifLoaded()) f->Unload();
        if (parcels::frmGotur* g = parcels::frmGotur::ifLoaded()) g->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClientTest::TearDown();
    }
    // The load of a new parcel's editor: the user's name and the parcel kinds.
    void expectLoad() {
        opened = true;
        peer().expect(291, "7;anna;", 1).replyOk().record("Anna");
        peer().expect(315, "GERDLODAR;", 40).list({"J;Jörð;", "L;Lóð;"});
    }
    // "Ný landeign" chosen in the main window's parcel popup. Hidden and disabled in the design, the item
    // is offered by no window: the test makes it usable, then chooses it.
    static void chooseNewParcel() {
        adapters::MdiFrame frame(QStringLiteral("frmRammi"));
        adapters::VbMenu* item = shell::MatMenus::install(frame)->mnuNyLod;
        item->setVisible(true);
        item->setEnabled(true);
        item->action()->trigger();
    }
    frmStofn2* openNew() {
        expectLoad();
        chooseNewParcel();
        return frmStofn2::instance();
    }
    // A new parcel with land number 100001 and municipality 1000-01 looked up, street 55 "Aðalgata" listed
    // and chosen: filled as for its land number and assigned by the assign button.
    frmStofn2* openFilled() {
        frmStofn2* f = openForAssignment();
        if (!f) return nullptr;
        QTest::keyClick(f->cboGotur, Qt::Key_Down);
        // the municipality's name taken for the name tab by a click on it
        QTest::mouseClick(f->labSveitarfelag, Qt::LeftButton);
        peer().expect(109, "1", 0).replyOk();
        peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
        peer().expect(637, "1000;01;12;7;0;0;" + std::to_string(core::session().gMalsnumer) + ";", 1)
            .replyOk().record("100001;100001;");
        QTest::mouseClick(f->butLandnr(0), Qt::LeftButton);
        peer().sync();
        boxes.clear();
        return f->intLandnr->Tag() == "100001" && f->cboGotur->ListIndex() == 0 && f->labsveit->Caption() == "Bær" ? f
                                                                                                                 : nullptr;
    }
    // The editor shown and active, so that clicks and keys reach it as the user's do; wide enough for
    // every column of its grids.
    static bool showActive(frmStofn2* f) {
        f->resize(1600, 900);
        f->show();
        f->activateWindow();
        return QTest::qWaitForWindowActive(f);
    }
    // A new parcel from the parcel list's create button, as the user fills it for its land number: the
    // municipality 1000-01 and the usage 10 typed and looked up, plot 12 and the description typed. The
    // assign button is on.
    frmStofn2* openForAssignment() {
        expectLoad();
        core::session().gUppflettingVirk = true;
        search::kallaFrmStofn2();
        frmStofn2* f = frmStofn2::instance();
        if (!showActive(f)) return nullptr;
        expectMunicipalityLookup();
        typing::retype(f->txtSvfnb->editor(), "100001");
        peer().sync();
        typing::retype(f->txtLodnr->editor(), "12");
        typing::retype(f->txtINotk->editor(), "10");
        // the usage is looked up as the field is left
        peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
        QTest::keyClick(f->txtINotk->editor(), Qt::Key_Tab);
        peer().sync();
        typing::retype(f->txtHTexti->editor(), QStringLiteral("Íbúð"));
        return f;
    }
    // The name tab, with the address fields and the points, reached by "next" from the first tab.
    static bool toNameTab(frmStofn2* f) {
        if (!showActive(f)) return false;
        QTest::mouseClick(f->butNext, Qt::LeftButton);
        return f->tabStofnhluti->Tab() == 1;
    }
    // The owners tab reached by "next" from the first tab, its grid open for entry: the right granted, the
    // parcel in no group and held by the user.
    bool toOwners(frmStofn2* f, const std::string& landnr) {
        if (!showActive(f)) return false;
        QTest::mouseClick(f->butNext, Qt::LeftButton);
        peer().expect(286, landnr + ";", 40).list({});
        peer().expect(114, "7;TALVORN;NYLODTAKKI;L;0;", 0).reply({"01"});
        peer().expect(720, landnr + ";1;", 0).replyOk();
        peer().expect(288, landnr + ";7;", 0).replyOk();
        QTest::mouseClick(f->butNext, Qt::LeftButton);
        peer().sync();
        return f->tabStofnhluti->Tab() == 2 && adapters::Visible(f->butHenda);
    }
    // A cell clicked and typed into: the first key opens its editor, the rest reach it.
    static void typeInCell(adapters::SpreadGrid& g, int col, int row, const QString& text) {
        pointer::clickCell(g, col, row);
        for (const QChar c : text) typing::typeText(QApplication::focusWidget(), QString(c));
        QApplication::processEvents();
    }
    static void key(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    QStringList texts() const { return boxes.texts(); }
    QString hak(frmStofn2* f, int row) const { return f->sprStadfong->spreadModel().valueAt(1, row); }
    // Parcel L<key>, made by a split, opened for change as the main window's change command opens it; the
    // user holds it.
    frmStofn2* openForChange(const std::string& key, bool onlyInTheWorkDatabase = true, const std::string& usage = "10",
                             const std::vector<std::string>& points = {}) {
        core::session().gBirtLandnr = QString::fromStdString("L" + key);
        expectOpeningForChange(key, onlyInTheWorkDatabase, usage, true, points);
        parcels::BreytaLandeign(QString::fromStdString(key), QString());
        peer().sync();
        frmStofn2* f = frmStofn2::ifLoaded();
        if (!f) return nullptr;
        // activated, the editor lists the streets of its municipality
        peer().expect(852, "1000;01;", 40).list({"12;55;1;Aðalgata;;;0;;;;A;"});
        if (!showActive(f)) return nullptr;
        peer().sync();
        return f;
    }
    // What the opening of parcel <key> for change asks, from who holds it to its coordinates (`points`,
    // records of 414); the load of the editor too when it is not loaded.
    void expectOpeningForChange(const std::string& key, bool onlyInTheWorkDatabase = true, const std::string& usage = "10",
                                bool load = true, const std::vector<std::string>& points = {}) {
        QStringList parcel(25, QString());
        parcel[0] = "1000"; parcel[1] = "01"; parcel[2] = "12"; parcel[3] = QString::fromStdString(key);
        parcel[5] = "Íbúð"; parcel[6] = QString::fromStdString(usage); parcel[12] = "L"; parcel[14] = "m²";
        parcel[15] = "850"; parcel[24] = QString::fromStdString("L" + key);
        for (const auto& [n, v] : parcelFields) parcel[n - 1] = QString::fromStdString(v);
        peer().expect(520, key + ";", 1).replyOk().record("7;0;B;7;0;");
        peer().expect(291, "7;anna;", 1).replyOk().record("Anna");
        if (load) {
            // the load asks the user's name too, unless the holder's lookup just told it to the first editor
            if (opened) peer().expect(291, "7;anna;", 1).replyOk().record("Anna");
            opened = true;
            peer().expect(315, "GERDLODAR;", 40).list({"J;Jörð;", "L;Lóð;"});
        }
        peer().expect(285, key + ";1;", 40).list({parcel.join(';').toStdString(), "321;1000-01;;;Aðalgata;5;;1;;;;;55;"});
        peer().expect(200, "1000;01;S;", 1).replyOk().record("Bær");
        peer().expect(171, usage + ";1;", 1).replyOk().record("Íbúðarhús");
        peer().expect(291, "7;anna;", 1).replyOk().record("Anna");
        peer().expect(834, "321", 40).replyOk().record("55;;;;;;;;;12;");
        peer().expect(648, key + ";1;", 40).list({"Aðalgata 5;321;"});
        peer().expect(851, "100001;", 1).replyOk().record("12;");   // municipality and locality
        if (onlyInTheWorkDatabase) peer().expect(712, key + ";", 0).replyCode(0, "96");
        else peer().expect(712, key + ";", 0).replyOk();
        peer().expect(414, "321;", 1).list(points);
    }
    // The parcel removed from the work database by the editor's "&Eyða stofnhl.": the removal window set up
    // from the server (its origin and the parcel as parts, nobody else holding it, the right held), its
    // first reason chosen by keys and "&Eyða" pressed.
    void removeSplitParcel(const std::string& key) {
        frmStofn2* f = openForChange(key);
        ASSERT_TRUE(f);
        peer().expect(667, key + ";", 40).list({"900000\tL900000\tMóðurlóð;0;15;H;", key + "\tL" + key + "\tNýlóð;0;15;L;"});
        peer().expect(666, "STOFNHL;E;", 40).list({"12:Ofskráð;0;"});
        peer().expect(520, key + ";", 1).replyCode(100);
        peer().expect(114, "7;TALVORN;STADFESTA_STOFNHLUTA;L;" + key + ";", 0).reply({"01"});
        boxes.onDialog(QStringLiteral("frmEydaStofnhl"), [&, key](QDialog& d) {
            auto& e = static_cast<parcels::frmEydaStofnhl&>(d);
            QTest::mouseClick(e.cmbDelSkyr, Qt::LeftButton);
            QTest::keyClick(e.cmbDelSkyr->view(), Qt::Key_Escape);
            QTest::keyClick(e.cmbDelSkyr, Qt::Key_Down);
            ASSERT_EQ(e.cmbDelSkyr->ListIndex(), 0);
            peer().expect(712, key + ";", 0).replyOk();
            peer().expect(665, key + ";7;12;Ofskráð ;", 0).replyOk();
            QTest::mouseClick(e.butEyda, Qt::LeftButton);
        });
        ASSERT_TRUE(f->butEydaStofnhl->isVisible() && f->butEydaStofnhl->isEnabled());
        QTest::mouseClick(f->butEydaStofnhl, Qt::LeftButton);
        peer().sync();
    }
    StandInMainWindow main;
    bool opened = false;
    std::map<int, std::string> parcelFields;   // fields of request 285's parcel record in place of the usual
};

TEST_F(Stofn2Test, OpenersDecideWhetherTabZeroMayBeLeftWithoutALandNumber) {
    {
        SCOPED_TRACE("the menu command on an unloaded editor leaves the tag empty");
        frmStofn2* f = openNew();
        EXPECT_EQ(f->intLandnr->Tag(), "");
        EXPECT_EQ(f->butLandnr(0)->Caption(), "Úthluta(0)");
        EXPECT_EQ(f->butLandnr(1)->Caption(), "Úthluta(1)");
        EXPECT_EQ(f->labNotandi->Caption(), "Anna");
        EXPECT_TRUE(adapters::Enabled(f->butNext));
        ASSERT_TRUE(showActive(f));
        pointer::clickTab(*f->tabStofnhluti, 1);
        EXPECT_EQ(f->tabStofnhluti->Tab(), 1);
        EXPECT_TRUE(texts().isEmpty());
        f->Unload();
    }
    {
        SCOPED_TRACE("the parcel list's create button sets the tag 0");
        expectLoad();
        core::session().gUppflettingVirk = true;
        search::kallaFrmStofn2();
        frmStofn2* f = frmStofn2::instance();
        EXPECT_EQ(f->intLandnr->Tag(), "0");
        ASSERT_TRUE(showActive(f));
        pointer::clickTab(*f->tabStofnhluti, 1);
        EXPECT_EQ(f->tabStofnhluti->Tab(), 0);
        EXPECT_EQ(texts(), QStringList{"Vantar að úthluta landnúmeri"});
        EXPECT_TRUE(adapters::Visible(f->butLandnr(0)));
    }
}

TEST_F(Stofn2Test, ARefusedKindListIsToldAndTheEditorOpens) {
    peer().expect(291, "7;anna;", 1).replyOk().record("Anna");
    peer().expect(315, "GERDLODAR;", 40).replyCode(100);
    chooseNewParcel();
    frmStofn2* f = frmStofn2::instance();
    EXPECT_TRUE(texts().contains("Tókst ekki að sækja gerð landeignar"));
    EXPECT_EQ(f->cmbGerd->ListCount(), 0);
}

TEST_F(Stofn2Test, MunicipalityFieldLooksUpAndEnablesTheAssignButton) {
    frmStofn2* f = openNew();
    ASSERT_TRUE(showActive(f));
    ASSERT_EQ(f->intLandnr->Tag().toInt(), 0) << "no land number yet";
    typing::retype(f->txtSvfnb->editor(), "10000");
    EXPECT_FALSE(adapters::Enabled(f->butLandnr(0)));
    expectMunicipalityLookup();
    typing::typeText(f->txtSvfnb->editor(), "1");
    peer().sync();
    EXPECT_EQ(f->txtSvfnb->Text(), "1000-01");
    EXPECT_EQ(f->labSveitarfelag->Caption(), "Bær");
    EXPECT_EQ(f->cmbHverfi->Text(), "12");
    EXPECT_EQ(f->txtHverfi->Text(), "12");
    EXPECT_EQ(f->txtsveitarfelag->Text(), "1000-01");
    EXPECT_EQ(f->cboGotur->ListCount(), 1);
    EXPECT_TRUE(adapters::Enabled(f->butLandnr(0)));
    EXPECT_EQ(core::session().gLodBreytt, 1);

    peer().expect(200, "1000;00;S;", 1).replyOk().record("Bær");
    peer().expect(851, "100000;", 1).replyOk().record("12;");
    peer().expect(852, "1000;00;", 40).list({});
    typing::retype(f->txtSvfnb->editor(), "100000");
    peer().sync();
    EXPECT_FALSE(adapters::Enabled(f->butLandnr(0)));
}

struct CheckCase {
    const char* name;
    int button;
    QString svfnb;
    QString notk;
    QString expected;
};

// The assign and save buttons check the fields first and stop at the first failure; the cases run in
// the order a user would meet them, the land number assigned by the third.
TEST_F(Stofn2Test, FieldCheckStopsAtTheFirstFailure) {
    frmStofn2* f = openForAssignment();
    ASSERT_TRUE(f);
    QTest::keyClick(f->cboGotur, Qt::Key_Down);
    ASSERT_EQ(f->cboGotur->ListIndex(), 0);
    const CheckCase cases[] = {
        {"settlement 00", 2, "1000-00", "10", "Byggðarnúmer má ekki vera 00"},
        {"all good with tag 0 sends no 293", 0, "1000-01", "10", ""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.svfnb != f->txtSvfnb->Text()) {
            const std::string b = c.svfnb.right(2).toStdString();
            peer().expect(200, "1000;" + b + ";S;", 1).replyOk().record("Bær");
            peer().expect(851, "1000" + b + ";", 1).replyOk().record("12;");
            peer().expect(852, "1000;" + b + ";", 40).list({"12;55;1;Aðalgata;;;0;;;;A;"});
            typing::retype(f->txtSvfnb->editor(), QString(c.svfnb).remove(u'-'));
            peer().sync();
            QTest::keyClick(f->cboGotur, Qt::Key_Down);
        }
        typing::retype(f->txtINotk->editor(), c.notk);
        const bool kodi = c.notk.toInt() <= 99;
        if (kodi) peer().expect(171, c.notk.toStdString() + ";1;", 1).replyOk().record("Íbúðarhús");
        QTest::keyClick(f->txtINotk->editor(), Qt::Key_Tab);
        peer().sync();
        ASSERT_EQ(f->txtINotk->Text(), c.notk);
        peer().expect(109, "1", 0).replyOk();
        if (kodi) peer().expect(171, c.notk.toStdString() + ";1;", 1).replyOk().record("Íbúðarhús");
        if (c.expected.isEmpty()) peer().expect(637, "1000;01;12;7;0;0;0;", 1).replyOk().record("100001;100001;");
        QTest::mouseClick(f->butLandnr(c.button), Qt::LeftButton);
        peer().sync();
        EXPECT_EQ(texts(), c.expected.isEmpty() ? QStringList{} : QStringList{c.expected});
    }
    EXPECT_EQ(f->intLandnr->Tag(), "100001");
    {
        SCOPED_TRACE("assign with a land number");
        boxes.clear();
        EXPECT_FALSE(adapters::Enabled(f->butLandnr(0)) && adapters::Visible(f->butLandnr(0)));
        QTest::mouseClick(f->butLandnr(0), Qt::LeftButton);
        EXPECT_EQ(texts(), QStringList{});
        EXPECT_EQ(f->intLandnr->Tag(), "100001");
    }
    f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // the usage field takes two digits: a usage out of range comes only with a stored parcel
    SCOPED_TRACE("usage out of range");
    boxes.clear();
    f = openForChange("100001", true, "100");
    ASSERT_TRUE(f);
    peer().expect(109, "1", 0).replyOk();
    QTest::mouseClick(f->butLandnr(2), Qt::LeftButton);
    peer().sync();
    EXPECT_EQ(texts(), QStringList{"Notkunarkódi ekki réttur"});
    EXPECT_TRUE(frmStofn2::ifLoaded());
}

// The parcel opened for change has its own name, Aðalgata 5 (321): its saved address goes with the
// parcel record, the letter in upper case, the typed description's separators cleaned.
TEST_F(Stofn2Test, SavingTheOwnNameStoresTheParcelRecordAndTheLocationCode) {
    frmStofn2* f = openForChange("100001");
    ASSERT_TRUE(f);
    ASSERT_TRUE(toNameTab(f));
    ASSERT_EQ(f->txtIHeinum->Text(), "321");
    typing::retype(f->txtPAukaHnum->editor(), "b");
    typing::retype(f->txtLysing->editor(), "a;b");
    EXPECT_EQ(f->txtPAukaHnum->Text(), "B");
    peer().expect(293, "100001;321;1000-01;Aðalgata;5;B;a b;55;;", 40).list({"A;ekkert;"});
    // the record's owner kinds were empty, so none is chosen
    peer().expect(638, "100001;1000;01;12;10;Íbúð;L;0;850;m²;;7;Aðalgata;5;B;1;;321;;;;;;55;a b;Aðalgata;;", 1)
        .replyOk().record("321;");
    peer().expect(836, "a b;B;321;100001;55;5;;;;;;;", 40).replyOk();
    peer().expect(648, "100001;1;", 40).list({"Aðalgata 5B;321;"});
    peer().expect(684, "321;", 1).replyOk().record("Aðalgata 5B");
    QTest::mouseClick(f->cmdVista, Qt::LeftButton);
    peer().sync();
    // the description is told of its separator as it is left, and goes cleaned
    EXPECT_EQ(texts(), QStringList{"Tákn ( ; ) ekki leyfileg í viðskeyti:a;b"}) << qPrintable(link.debugLog());
    EXPECT_EQ(f->txtIHeinum->Text(), "321");
    EXPECT_EQ(f->sprStadfong->GetText(2, 1), "321");
    EXPECT_EQ(f->txtHeita->Text(), "Aðalgata 5B");
    EXPECT_TRUE(f->BuidAdVista);
}

// The address fields the user types go into 293, 638 and 836 cleaned, each one field; typed through the
// editors and stored by the button.
TEST_F(Stofn2Test, TypedAddressFieldsStayOneFieldEach) {
    frmStofn2* f = openForChange("100001");
    ASSERT_TRUE(f);
    ASSERT_TRUE(toNameTab(f));
    typing::retype(f->txtPAukaHnum->editor(), "b");
    typing::retype(f->txtSerNf->editor(), ";");
    typing::retype(f->txtRomv->editor(), "I;I");
    typing::retype(f->txtLysing->editor(), "a;b;c");
    ASSERT_EQ(f->txtLysing->Text(), "a;b;c");
    peer().expect(293, "100001;321;1000-01;Aðalgata;5;B;a b,c;55;;", 40).list({"A;ekkert;"});
    peer().expect(638, "100001;1000;01;12;10;Íbúð;L;0;850;m²;;7;Aðalgata;5;B;1;;321;;;;;;55;a b,c;Aðalgata;I I;", 1)
        .replyOk().record("321;");
    peer().expect(836, "a b,c;B;321;100001;55;5;; ;;;;I I;", 40).replyOk();
    peer().expect(648, "100001;1;", 40).list({"Aðalgata 5B;321;"});
    peer().expect(684, "321;", 1).replyOk().record("Aðalgata 5B");
    QTest::mouseClick(f->cmdVista, Qt::LeftButton);
    peer().sync();
    EXPECT_EQ(texts(), QStringList{"Tákn ( ; ) ekki leyfileg í viðskeyti:a;b;c"}) << qPrintable(link.debugLog());
    EXPECT_EQ(link.problems(), "");
    EXPECT_EQ(f->txtIHeinum->Text(), "321");
}

// "Skrá nýtt" on the parcel opened for change, whose own name is 321: the typed address is a name record
// of its own, in the database the session is in (the register: the opening switched none).
TEST_F(Stofn2Test, ANewAddressGoesAsANameRecord) {
    frmStofn2* f = openForChange("100001");
    ASSERT_TRUE(f);
    ASSERT_TRUE(toNameTab(f));
    QTest::mouseClick(f->cmdnyttstadfang, Qt::LeftButton);
    typing::retype(f->txtIHnum->editor(), "7");
    ASSERT_EQ(f->txtIHnum->Text().trimmed(), "7");
    {
        SCOPED_TRACE("stored");
        peer().expect(293, "100001;0;1000-01;Aðalgata;7;;;55;;", 40).list({});
        peer().expect(649, "0;100001;0;100001;;Aðalgata;7;;1;;7;Aðalgata;;55;;", 1).replyOk().record("1;2;3;4;5;6;7;8;400;");
        peer().expect(836, ";;400;100001;55;7;;;;;;;", 40).replyOk();
        peer().expect(648, "100001;1;", 40).list({"Aðalgata 5;321;", "Aðalgata 7;400;"});
        peer().expect(684, "400;", 1).replyOk().record("Aðalgata 7");
        QTest::mouseClick(f->cmdVista, Qt::LeftButton);
        peer().sync();
        EXPECT_EQ(f->txtIHeinum->Text(), "400");
        EXPECT_EQ(parcels::stofnState().gVistunHeitis, 649);
        EXPECT_EQ(hak(f, 1), "1");
        EXPECT_EQ(hak(f, 2), "0");
    }
    {
        SCOPED_TRACE("refused as existing");
        QTest::mouseClick(f->cmdnyttstadfang, Qt::LeftButton);
        typing::retype(f->txtIHnum->editor(), "7");
        peer().expect(293, "100001;0;1000-01;Aðalgata;7;;;55;;", 40).list({});
        peer().expect(649, "0;100001;0;100001;;Aðalgata;7;;1;;7;Aðalgata;;55;;", 1).replyCode(268);
        QTest::mouseClick(f->cmdVista, Qt::LeftButton);
        peer().sync();
        EXPECT_EQ(texts().last(), "Villa heiti þegar til");
    }
    {
        SCOPED_TRACE("the name check's error line");
        boxes.clear();
        peer().expect(293, "100001;0;1000-01;Aðalgata;7;;;55;;", 40).list({"V;Heiti ekki til;"});
        QTest::mouseClick(f->cmdVista, Qt::LeftButton);
        EXPECT_EQ(texts(), QStringList{"Heiti ekki til"});
    }
}

// The parcel's own name cannot be deleted; another address of it, stored by "Skrá nýtt" and "Vista",
// is asked for and refused while in use.
TEST_F(Stofn2Test, DeletingAnAddress) {
    frmStofn2* f = openForChange("100001");
    ASSERT_TRUE(f);
    ASSERT_TRUE(toNameTab(f));
    QTest::mouseClick(f->cmdEyda, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{"Ekki er leyfilegt að eyða staðfangi landeignar!"});
    QTest::mouseClick(f->cmdnyttstadfang, Qt::LeftButton);
    typing::retype(f->txtIHnum->editor(), "7");
    peer().expect(293, "100001;0;1000-01;Aðalgata;7;;;55;;", 40).list({});
    peer().expect(649, "0;100001;0;100001;;Aðalgata;7;;1;;7;Aðalgata;;55;;", 1).replyOk().record("1;2;3;4;5;6;7;8;400;");
    peer().expect(836, ";;400;100001;55;7;;;;;;;", 40).replyOk();
    peer().expect(648, "100001;1;", 40).list({"Aðalgata 5;321;", "Aðalgata 7;400;"});
    peer().expect(684, "400;", 1).replyOk().record("Aðalgata 7");
    QTest::mouseClick(f->cmdVista, Qt::LeftButton);
    peer().sync();
    ASSERT_EQ(f->txtIHeinum->Text(), "400");
    boxes.clear();
    boxes.answer(6);
    peer().expect(653, "400;0;", 0).replyCode(99);
    QTest::mouseClick(f->cmdEyda, Qt::LeftButton);
    peer().sync();
    EXPECT_EQ(texts().last(), "Staðfang er í notkun, ekki hægt að eyða");
}

TEST_F(Stofn2Test, CoordinatePointsAreStoredLoadedAndMapped) {
    frmStofn2* f = openFilled();
    ASSERT_TRUE(f);
    f->txtIHeinum->setText("321");
    adapters::SpreadGrid& g = *f->sprHnit;
    g.SetText(2, 1, "356000");
    g.SetText(3, 1, "407000");
    g.setRow(1);
    g.setCol(4);
    g.setTypeComboBoxCurSel(2);
    g.SetText(6, 1, "vi;ð");
    {
        SCOPED_TRACE("a new point is stored and reloaded");
        peer().expect(413, "0;321;356000.000;407000.000;2;vi ð;7;;", 1).replyOk();
        peer().expect(414, "321;", 1).list({"88;356000;407000;2;vi ð;"});
        parcels::SkraHnit(*f, 1);
        peer().sync();
        EXPECT_EQ(g.GetText(1, 1), "88");
        EXPECT_EQ(parcels::hnitState().gHnitX, "356000");
    }
    {
        SCOPED_TRACE("development server: nothing stored, the grid still reloads");
        core::session().gThrounarvel = true;
        g.SetText(1, 1, "");
        peer().expect(414, "321;", 1).replyCode(1403);
        parcels::SkraHnit(*f, 1);
        peer().sync();
        EXPECT_TRUE(texts().isEmpty());
        EXPECT_EQ(g.GetText(2, 1), "");
        core::session().gThrounarvel = false;
    }
    {
        SCOPED_TRACE("registry not reachable");
        peer().expect(414, "321;", 1).replyCode(3114);
        parcels::SaekjaHnit();
        // the request layer tells the code first, as it tells every unexpected one
        EXPECT_EQ(texts(), (QStringList{"sqlvilla 3114", "Villa     3114 næ ekki sambandi við oracle grunn "}));
    }
    {
        SCOPED_TRACE("the map button");
        core::session().gKortasjaSlod = "https://kort/?";
        g.SetText(2, 1, "12,5");
        g.SetText(3, 1, "64,1");
        g.setRow(1);
        g.setCol(4);
        g.setTypeComboBoxCurSel(3);
        int gerd = 0;
        QStringList slodir;
        boxes.onDialog("frmBrowser", [&](QDialog& d) {
            auto& kort = static_cast<parcels::frmBrowser&>(d);
            gerd = kort.gerd;
            slodir = adapters::lastFakeMapView()->addresses();
            kort.cmdTilBaka->click();
        });
        ASSERT_TRUE(toNameTab(f));
        ASSERT_TRUE(g.isVisible());
        pointer::clickCell(g, 5, 1);
        EXPECT_EQ(gerd, 5);
        EXPECT_EQ(slodir, QStringList{"https://kort/?sfNum=1000&bNum=01&Xhnit=12.500&Yhnit=64.100&tNum=3&lNum=100001&hNum=321"});
    }
    {
        SCOPED_TRACE("coordinates with four decimals, loaded and shown, show whole; more show the mark");
        peer().expect(414, "321;", 1).list({"88;1234567.1234;407000.1234;2;vi ð;", "89;356000.5;64.123456789012;1;;"});
        parcels::SaekjaHnit();
        peer().sync();
        ASSERT_TRUE(g.isVisible());
        QApplication::processEvents();
        EXPECT_EQ(g.cellTextShown(2, 1), "1234567,1234");
        EXPECT_EQ(g.cellTextShown(3, 1), "407000,1234");
        EXPECT_EQ(g.cellTextShown(2, 2), "356000,500");
        EXPECT_EQ(g.GetText(3, 2), "64,123456789012");
        EXPECT_TRUE(g.cellTextShown(3, 2).startsWith("###")) << qPrintable(g.cellTextShown(3, 2));
        const QStringList cuts = cellsNotKeepingWhatFits(&g, "sprHnit");
        EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));
    }
}

// The point's number and coordinates are number cells: a ";" typed there never reaches 413.
TEST_F(Stofn2Test, TypedCoordinatesCannotTakeASeparator) {
    frmStofn2* f = openFilled();
    ASSERT_TRUE(f);
    f->txtIHeinum->setText("321");
    adapters::SpreadGrid& g = *f->sprHnit;
    ASSERT_TRUE(toNameTab(f));
    ASSERT_TRUE(g.isVisible());
    const auto type = [&](int col, const QString& keys) {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.viewport()->mapFrom(&g, g.cellRect(col, 1).center()));
        for (QChar c : keys) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    type(1, "1;2");
    type(2, "356000;9");
    type(3, "407000;5,5");
    EXPECT_EQ(g.GetText(1, 1), "12");
    peer().expect(413, "12;321;3560009.000;4070005.500;0;;7;;", 1).replyOk();
    parcels::SkraHnit(*f, 1);
    peer().sync();
    ASSERT_FALSE(peer().transcript().empty());
    EXPECT_EQ(QString::fromStdString(peer().transcript().back().text).count(u';'), 8);
}

// A point keeps every decimal the registry gave it: the row stored for its note sends them as read.
TEST_F(Stofn2Test, ARowStoredForItsNoteSendsTheCoordinatesAsRead) {
    frmStofn2* f = openForChange("100001", true, "10",
                                 {"88;356123.456;407000.789;2;gamalt;", "89;356000.1;407000.1234;1;;"});
    ASSERT_TRUE(f);
    adapters::SpreadGrid& g = *f->sprHnit;
    ASSERT_TRUE(toNameTab(f));
    ASSERT_TRUE(g.isVisible());
    // the note lies past the grid's right edge: the user goes there with the arrow keys
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.viewport()->mapFrom(&g, g.cellRect(1, 1).center()));
    for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(g.ActiveCol(), 6);
    for (char c : std::string("nytt")) QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    peer().expectMatch(413, "88;321;356123\\.456;407000\\.789;2;nytt;7;;", 1).replyOk();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    peer().sync();
    ASSERT_FALSE(peer().transcript().empty());
    EXPECT_EQ(peer().transcript().back().nr, 413);
    g.setRow(2);
    g.setCol(3);
    EXPECT_EQ(g.Value(), "407000.1234");
    EXPECT_EQ(g.GetText(2, 1), "356123,456");
}

TEST_F(Stofn2Test, OwnerCellsAreCheckedAndTheRowIsStoredOnLeaving) {
    frmStofn2* f = openForChange("100001");
    ASSERT_TRUE(f);
    ASSERT_TRUE(toOwners(f, "100001"));
    adapters::SpreadGrid& g = *f->sprEigendur;
    ASSERT_EQ(g.MaxRows(), 1);
    core::Session& s = core::session();
    typeInCell(g, 1, 1, "0");
    key(Qt::Key_Tab);
    EXPECT_EQ(status.message(), "Ólöglegt eigandanúmer");
    EXPECT_EQ(g.GetText(1, 1), "0");
    EXPECT_EQ(g.ActiveCol(), 1);

    typeInCell(g, 1, 1, "7");
    key(Qt::Key_Tab);
    EXPECT_EQ(g.GetText(1, 1), "007");
    EXPECT_EQ(g.ActiveCol(), 2);

    typeInCell(g, 2, 1, "123456789");
    key(Qt::Key_Tab);
    EXPECT_EQ(texts(), QStringList{"Ólögleg kennitala (123456789)"});
    EXPECT_EQ(g.ActiveCol(), 2);

    peer().expect(153, "1203894569", 1).replyOk().record("Jón Jónsson");
    typeInCell(g, 2, 1, "1203894569");
    key(Qt::Key_Tab);
    peer().sync();
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(g.GetText(3, 1), "Jón Jónsson");
    EXPECT_EQ(g.GetText(5, 1), "21");
    EXPECT_EQ(g.GetText(8, 1), "21");
    EXPECT_EQ(g.GetText(9, 1), today);
    EXPECT_EQ(g.GetText(11, 1), today);

    typeInCell(g, 9, 1, QDate::currentDate().addDays(1).toString("dd/MM/yyyy"));
    key(Qt::Key_Down);   // past the last row: refused, nothing stored
    EXPECT_EQ(status.message(), "Kaupdagsetning röng");
    EXPECT_EQ(g.GetText(9, 1), QDate::currentDate().addDays(1).toString("dd/MM/yyyy"));

    typeInCell(g, 6, 1, "a;b");
    typeInCell(g, 9, 1, today);
    peer().expect(647, ("100001;007;1203894569;Jón Jónsson;;21;a b;;21;" + today + ";" + today + ";" + today + ";7;")
                           .toStdString(), 0)
        .replyOk();
    peer().expect(286, "100001;", 40).list({"007;1203894569;Jón Jónsson;1.0;1.0;21;;;;;21;"});
    key(Qt::Key_Down);   // past the last row: the row is stored and the grid reloaded
    peer().sync();
    EXPECT_EQ(status.message(), "Færslu breytt");
    EXPECT_EQ(s.gFaerslaBreytt, 0);
    EXPECT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(g.GetText(3, 1), "Jón Jónsson");

    // the stored owner chosen in the grid and deleted
    pointer::clickCell(g, 2, 1);
    ASSERT_EQ(g.ActiveRow(), 1);
    boxes.answer(6);
    peer().expect(554, "100001;007;1203894569;Jón Jónsson;7;", 0).replyOk();
    peer().expect(286, "100001;", 40).list({});
    QTest::mouseClick(f->butHenda, Qt::LeftButton);
    peer().sync();
    EXPECT_EQ(status.message(), "Færslu eytt");
    EXPECT_EQ(g.MaxRows(), 1);
}

// Opened from the menu the editor has no land number yet: a typed owner row is checked but not stored.
TEST_F(Stofn2Test, NoOwnerStoreGoesOutWithoutALandNumber) {
    frmStofn2* f = openNew();
    ASSERT_EQ(f->intLandnr->Tag(), "");
    ASSERT_TRUE(toOwners(f, ""));
    adapters::SpreadGrid& g = *f->sprEigendur;
    typeInCell(g, 1, 1, "7");
    key(Qt::Key_Down);
    EXPECT_EQ(g.GetText(1, 1), "007");
    EXPECT_EQ(status.message(), "Tókst ekki að uppfæra færslu");
    EXPECT_EQ(link.problems(), "");   // no 647, no reload
}

TEST_F(Stofn2Test, OwnersTabForAFarmWithoutTheRight) {
    frmStofn2* f = openForChange("100001");
    ASSERT_TRUE(f);
    // the kind changed to "J: Jörð" by a key in its box
    ASSERT_EQ(f->cmbGerd->ListIndex(), 1);
    QTest::mouseClick(f->cmbGerd, Qt::LeftButton);
    if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
    QTest::keyClick(f->cmbGerd, Qt::Key_Up);
    ASSERT_EQ(f->cmbGerd->Text(), "J: Jörð");
    QTest::mouseClick(f->butNext, Qt::LeftButton);
    ASSERT_EQ(f->tabStofnhluti->Tab(), 1);
    peer().expect(286, "100001;", 40).list({});
    peer().expect(114, "7;TALVORN;NYLODTAKKI;L;0;", 0).replyCode(100);
    QTest::mouseClick(f->butNext, Qt::LeftButton);
    ASSERT_EQ(f->tabStofnhluti->Tab(), 2);
    peer().sync();
    EXPECT_FALSE(adapters::Visible(f->butHenda));
    EXPECT_TRUE(f->sprEigendur->isLocked(1, 1));
    EXPECT_TRUE(adapters::Visible(f->cmbEiguj));
    EXPECT_FALSE(adapters::Visible(f->cmbEigul));
    EXPECT_EQ(f->cmbEigul->ListIndex(), -1);
    EXPECT_EQ(f->labEiguj->Caption(), "Landeigandi");
    // the last tab turns "next" off: a click on it does nothing
    EXPECT_FALSE(adapters::Enabled(f->butNext));
    EXPECT_TRUE(adapters::Enabled(f->butFyrri));
    QTest::mouseClick(f->butNext, Qt::LeftButton);
    EXPECT_EQ(f->tabStofnhluti->Tab(), 2);
    EXPECT_TRUE(texts().isEmpty());
}

// The owners' stores go out at once: a group check the server refused keeps them locked, as a group
// with a new parcel does.
TEST_F(Stofn2Test, OwnersTabStaysLockedWhenTheGroupCheckIsRefused) {
    frmStofn2* f = openForChange("100001");
    ASSERT_TRUE(f);
    pointer::clickTab(*f->tabStofnhluti, 1);
    ASSERT_EQ(f->tabStofnhluti->Tab(), 1);
    peer().expect(286, "100001;", 40).list({"007;1203894569;Jón Jónsson;1.0;1.0;21;;;;;21;"});
    peer().expect(114, "7;TALVORN;NYLODTAKKI;L;0;", 0).reply({"01"});
    peer().expect(720, "100001;1;", 0).replyCode(5);
    pointer::clickTab(*f->tabStofnhluti, 2);
    ASSERT_EQ(f->tabStofnhluti->Tab(), 2);
    peer().sync();
    EXPECT_FALSE(adapters::Visible(f->butHenda));
    EXPECT_TRUE(f->sprEigendur->isLocked(1, 1));
    EXPECT_TRUE(f->sprEigendur->isLocked(2, 1));
}

// Opened for change, the editor's filled address counts as unsaved: "back" asks until the name is saved,
// and asks again once a land field is edited.
TEST_F(Stofn2Test, BackButtonAsksOnlyAfterAnEdit) {
    core::session().gLodarkall = 0;
    frmStofn2* f = openForChange("100001");
    ASSERT_TRUE(f);
    boxes.answer(7);
    QTest::mouseClick(f->butTilbaka, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{"Hætta við breytingar ?"});
    ASSERT_TRUE(frmStofn2::ifLoaded());

    // the parcel's name saved from the name tab
    boxes.clear();
    ASSERT_TRUE(toNameTab(f));
    saveTheName(f);
    ASSERT_EQ(texts(), QStringList{});
    ASSERT_TRUE(f->BuidAdVista);

    // a land field edited
    QTest::mouseClick(f->butFyrri, Qt::LeftButton);
    ASSERT_EQ(f->tabStofnhluti->Tab(), 0);
    typing::retype(f->txtHTexti->editor(), QStringLiteral("Íbúðarlóð"));
    boxes.answer(7);
    QTest::mouseClick(f->butTilbaka, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{"Hætta við breytingar ?"});
    ASSERT_TRUE(frmStofn2::ifLoaded());
    boxes.answer(6);
    QTest::mouseClick(f->butTilbaka, Qt::LeftButton);
    ASSERT_FALSE(frmStofn2::ifLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // nothing edited since the name was saved: the editor closes without a question
    f = openForChange("100001");
    ASSERT_TRUE(f);
    ASSERT_TRUE(toNameTab(f));
    saveTheName(f);
    boxes.clear();
    QTest::mouseClick(f->butTilbaka, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{});
    EXPECT_FALSE(frmStofn2::ifLoaded());
}

// Reached from the deletion of a split parcel, the editor takes the deleted parcel's row off the parcel
// list when it closes: the row whose shown number is the editor's land number.
TEST_F(Stofn2Test, ClosingAfterASplitDeletionTakesTheParcelOffTheList) {
    peer().expect(315, "TIMABIL;", 40).list({"1;1 mánuður;", "3;3 mánuðir;"});
    search::frmVLand* list = search::frmVLand::instance();
    adapters::SpreadGrid& g = *list->sprLand;
    // the work list as its loader lists it: the municipality in column 2, the shown number in column 4 and
    // the key in column 18
    auto row = [](const std::string& svfn, const std::string& key) {
        return "0000;00;0000" + key + ";" + key + ";Íbúðarhúsalóð;G;500.5;m2;09.03.2004;2000000;Laugavegur;1;" + svfn +
               ";1;A;0;15;;0;0.5;0;L" + key + ";0;";
    };
    auto expectRight = [this](const std::string& right, const std::string& key) {
        peer().expect(114, "7;TALVORN;" + right + ";L;" + key + ";", 0).reply({"01"});
    };
    peer().expect(193, "7;7;", 40).list({row("Reykjavík", "100000"), row("Reykjavík", "100001"), row("Kópavogur", "100002")});
    expectRight("BREYTA_STOFNHLUTA", "100000");
    expectRight("TEIKN", "0");
    search::FaLandeignalista(g, QStringLiteral("7"), 193, 0);
    ASSERT_EQ(g.MaxRows(), 3);
    ASSERT_EQ(g.GetText(4, 2), "L100001");
    // the row the user moves to asks its rights, state, picture and description
    auto moveTo = [&](int key, const std::string& parcel) {
        expectRight("BREYTA_STOFNHLUTA", parcel);
        peer().expect(311, parcel + ";", 40).replyOk().record("V;SAL;");
        peer().expect(346, "0;" + parcel + ";%;2;", 0).replyOk();
        expectRight("TEIKN", "0");
        peer().expect(751, parcel + ";", 40).list({});
        g.setFocus();
        QTest::keyClick(&g, static_cast<Qt::Key>(key));
        peer().sync();
    };
    moveTo(Qt::Key_Down, "100001");
    ASSERT_EQ(g.ActiveRow(), 2);

    structurelist::installHooks();
    removeSplitParcel("100001");
    EXPECT_EQ(core::session().gLodarkall, 665);
    EXPECT_FALSE(frmStofn2::ifLoaded());
    EXPECT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(search::FjoldiLandeigna(g), 2);
    EXPECT_EQ(g.GetText(18, 1), "100000");
    EXPECT_EQ(g.GetText(18, 2), "100002");
    // the active cell keeps its place: the parcel below moved up into it
    ASSERT_EQ(g.ActiveRow(), 2);

    // the active row is another parcel: the list stays as it is
    removeSplitParcel("100000");
    EXPECT_EQ(core::session().gLodarkall, 665);
    EXPECT_FALSE(frmStofn2::ifLoaded());
    EXPECT_EQ(g.MaxRows(), 2);
    core::session().gLodarkall = 0;
    list->Unload();
}

// The case number and its label show only when the editor is activated with a case number.
TEST_F(Stofn2Test, TheCaseNumberShowsOnlyWhenThereIsOne) {
    for (int malsnumer : {0, 512}) {
        SCOPED_TRACE(malsnumer);
        core::session().gMalsnumer = malsnumer;
        frmStofn2* f = openNew();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QApplication::processEvents();
        EXPECT_EQ(adapters::activeForm(), f);
        EXPECT_EQ(adapters::Visible(f->lblMalsnr), malsnumer > 0);
        EXPECT_EQ(adapters::Visible(f->txtMalsnr), malsnumer > 0);
        f->Unload();
    }
    core::session().gMalsnumer = 0;
}

struct GoturTest : Stofn2Test {
    parcels::frmGotur* open() {
        parcels::frmGotur* g = parcels::frmGotur::instance();
        g->sveit = "1000";
        g->Byggd = "01";
        g->Gata = "56";
        g->txtsveitarfelag->setText("1000-01");
        peer().expect(852, "1000;01;0;", 40).list({"12;55;1;Aðalgata;;;3;Aðalgötu;Aðalgötu;Aðalgötu;Aðalg;",
                                                    "12;56;2;Bær;II;;0;Bæ;Bæ;Bæjar;Bær II;"});
        peer().expect(852, "1000;01;1;56;", 40).list({";;;;;;0;"});
        peer().expect(901, "56;", 40).list({"Skýring ;", "á bæ;"});
        g->opna();
        g->show();
        g->activateWindow();
        return QTest::qWaitForWindowActive(g) ? g : nullptr;
    }
};

TEST_F(GoturTest, ListAndShownIdentifier) {
    parcels::frmGotur* g = open();
    peer().sync();
    EXPECT_EQ(g->sprgotur->MaxRows(), 2);
    const char* row2[] = {"56", "Bær", "II", "", "0", "Bæ", "Bæ", "Bæjar", "2", "Bær II"};
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(g->sprgotur->GetText(c, 2), row2[c - 1]) << c;
    EXPECT_EQ(g->txtHverfi->Text(), "12");
    EXPECT_EQ(g->txtgotunumer->Text(), "56");
    EXPECT_EQ(g->cboTegund->Text(), "2: Bæjarheiti");
    EXPECT_TRUE(adapters::Enabled(g->txtromvnr));
    EXPECT_EQ(g->txtStyttheiti->Text(), "Bær II");
    EXPECT_EQ(g->fplysing->Text(), "Skýringá bæ");   // each piece trimmed, as the fields are
    EXPECT_TRUE(adapters::Enabled(g->cmdEyda));
}

// The parcel editor's settlement-code field with a ';' typed in names no area: the window says so, as the
// grid of new parcels does, and asks the server nothing, neither for its list nor for a store.
TEST_F(GoturTest, AnAreaCodeWithASeparatorIsRefusedAsSuch) {
    parcels::frmGotur* g = parcels::frmGotur::instance();
    g->sveit = "10;0";
    g->Byggd = "01";
    g->txtsveitarfelag->setText("10;0-01");
    g->opna();
    EXPECT_EQ(texts(), QStringList{"Sveitarfélag og byggð ekki ílagi!!!"});
    EXPECT_EQ(g->sprgotur->MaxRows(), 0);
    QTest::mouseClick(g->cmdnygata, Qt::LeftButton);
    g->cboTegund->setListIndex(1);
    typing::retype(g->txtHeitinf->editor(), QStringLiteral("Aðalgata"));
    QTest::mouseClick(g->cmdStadfesta, Qt::LeftButton);
    EXPECT_EQ(texts().last(), "Sveitarfélag og byggð ekki ílagi!!!");
    EXPECT_TRUE(peer().transcript().empty()) << "no 852, no 833";
}

TEST_F(GoturTest, SaveRefusedAsDuplicateSendsNoExplanation) {
    parcels::frmGotur* g = open();
    ASSERT_TRUE(g);
    QTest::mouseClick(g->cmdnygata, Qt::LeftButton);
    // the kind "1: Götuheiti" chosen by keys in its box, the name and the explanation typed
    QTest::mouseClick(g->cboTegund, Qt::LeftButton);
    if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
    for (int k = 0; k < g->cboTegund->ListCount(); ++k) QTest::keyClick(g->cboTegund, Qt::Key_Up);
    QTest::keyClick(g->cboTegund, Qt::Key_Down);
    ASSERT_EQ(g->cboTegund->Text(), "1: Götuheiti");
    typing::retype(g->txtHeitinf->editor(), QStringLiteral("Aðalgata"));
    typing::retype(g->fplysing->editor(), "x");
    peer().expect(833, "0;Aðalgata;;;;Aðalgata;;;1;12;1000;;", 40).replyCode(268);
    QTest::mouseClick(g->cmdStadfesta, Qt::LeftButton);
    peer().sync();
    EXPECT_EQ(texts().last(), "Villa staðvísir þegar til í byggð 1000-01, ekki er leyfilegt að tvískrá sama "
                              "staðvísir innan byggðar.");
}

TEST_F(GoturTest, ALongExplanationGoesInPiecesBeforeItsRequest) {
    parcels::frmGotur* g = open();
    ASSERT_TRUE(g);
    typing::retype(g->fplysing->editor(), QString(600, 'a'));
    peer().expect(833, "56;Bær;Bæ;Bæ;Bæjar;Bær II;;II;2;12;1000;;", 40).replyOk().record("56;");
    peer().expect(787, "1;250;" + std::string(250, 'a'), 0).replyOk();
    peer().expect(787, "0;250;" + std::string(250, 'a'), 0).replyOk();
    peer().expect(787, "0;100;" + std::string(100, 'a'), 0).replyOk();
    peer().expect(900, "56;7;", 40).replyOk();
    peer().expect(852, "1000;01;0;", 40).list({"12;56;2;Bær;II;;0;Bæ;Bæ;Bæjar;Bær II;"});
    QTest::mouseClick(g->cmdStadfesta, Qt::LeftButton);
    peer().sync();
    EXPECT_EQ(g->Gata, "56");
}

// A refused first piece of the explanation: the hand-over's message, no explanation request, and the
// list is reloaded all the same.
TEST_F(GoturTest, ARefusedExplanationIsNotRegisteredButTheListIsReloaded) {
    parcels::frmGotur* g = open();
    ASSERT_TRUE(g);
    typing::retype(g->fplysing->editor(), QString(600, 'a'));
    peer().expect(833, "56;Bær;Bæ;Bæ;Bæjar;Bær II;;II;2;12;1000;;", 40).replyOk().record("56;");
    peer().expect(787, "1;250;" + std::string(250, 'a'), 0).replyCode(5);
    peer().expect(852, "1000;01;0;", 40).list({"12;56;2;Bær;II;;0;Bæ;Bæ;Bæjar;Bær II;"});
    QTest::mouseClick(g->cmdStadfesta, Qt::LeftButton);
    peer().sync();
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.boxes().back().title, "Villuskilaboð");
    EXPECT_TRUE(boxes.boxes().back().text.endsWith(" villa ")) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(g->sprgotur->MaxRows(), 1);
}

}  // namespace

namespace {

struct AssignCase {
    const char* name;
    long code;
    QString expected;
};

TEST_F(Stofn2Test, AssigningALandNumber) {
    const AssignCase cases[] = {
        {"in the work database", 239, "Villa: 239 úthluta landnúmeri, staðgreinir 1000-01-12 þegar til í vinnugrunni"},
        {"in the register", 268, "Villa: 268 úthluta landnúmeri, staðgreinir 1000-01-12 þegar til í Tarnvel"},
        {"assigned", 0, ""},
    };
    core::session().gMalsnumer = 4;
    frmStofn2* f = openForAssignment();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->txtSvfnb->Text(), "1000-01");
    ASSERT_TRUE(adapters::Enabled(f->butLandnr(0)));
    for (const AssignCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        peer().expect(109, "1", 0).replyOk();
        peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
        auto& step = peer().expect(637, "1000;01;12;7;0;0;4;", 1);
        if (c.code) step.replyCode(c.code);
        else step.replyOk().record("300001;L300001;");
        QTest::mouseClick(f->butLandnr(0), Qt::LeftButton);
        peer().sync();
        // the request layer has told the code first
        EXPECT_EQ(texts().isEmpty() ? QString() : texts().last(), c.expected);
    }
    EXPECT_EQ(f->intLandnr->Tag(), "300001");
    EXPECT_EQ(f->Caption(), "Ný lóð/jörð L300001");
}

// The parcel opened for change, its municipality's name taken for the name tab by a click on it (the
// field check asks for it), its fee decided by a click and a typed note, stored by "Staðfesta".
TEST_F(Stofn2Test, StoringAParcelSendsTheRecordTheFeeAndTheLocationCodeAndCloses) {
    frmStofn2* f = openForChange("100001");
    ASSERT_TRUE(f);
    QTest::mouseClick(f->labSveitarfelag, Qt::LeftButton);
    ASSERT_TRUE(f->frGjaldtaka->isVisible());
    pointer::clickMark(f->opGjald(0));
    typing::retype(f->txtSkyring->editor(), "já;takk");
    peer().expect(109, "1", 0).replyOk();
    peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
    peer().expect(293, "100001;321;100001;Aðalgata;5;;;55;;", 40).list({});   // the field check: description, then code
    peer().expect(638, "100001;1000;01;12;10;Íbúð;L;0;850;m²;;7;Aðalgata;5;;1;;321;;;;;;55;;Aðalgata;;", 1)
        .replyOk().record("321;");
    peer().expect(389, "100001;00;J;7;já takk;", 0).replyOk();
    peer().expect(836, ";;321;100001;55;5;;;;;;", 40).replyOk();
    QTest::mouseClick(f->butLandnr(2), Qt::LeftButton);
    peer().sync();
    EXPECT_FALSE(frmStofn2::ifLoaded());
    expectTheWordStands(QStringLiteral("Færsla uppfærð"));
}

TEST_F(Stofn2Test, ARefusedStoreLeavesTheEditorOpen) {
    frmStofn2* f = openForChange("100001");
    ASSERT_TRUE(f);
    QTest::mouseClick(f->labSveitarfelag, Qt::LeftButton);
    peer().expect(109, "1", 0).replyOk();
    peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
    peer().expect(293, "100001;321;100001;Aðalgata;5;;;55;;", 40).list({});   // the field check: description, then code
    peer().expectMatch(638, ".*", 1).replyCode(7);
    QTest::mouseClick(f->butLandnr(2), Qt::LeftButton);
    peer().sync();
    EXPECT_TRUE(texts().contains("Villa: 7 úthluta heitisnúmeri/uppfæra land"));
    EXPECT_TRUE(frmStofn2::ifLoaded());
}

TEST_F(Stofn2Test, AnUnknownHolderDoesNotOpenTheEditor) {
    core::session().gBirtLandnr = "L100001";
    core::session().gBreytingarhamur = 1;
    peer().expect(520, "100001;", 1).replyCode(-201);
    parcels::BreytaLandeign("100001", QString());
    peer().sync();
    EXPECT_EQ(texts(), QStringList{"sqlvilla -201"});
    EXPECT_FALSE(frmStofn2::ifLoaded());
}

TEST_F(Stofn2Test, OpeningAParcelForChange) {
    core::Session& s = core::session();
    s.gBirtLandnr = "L100001";
    {
        SCOPED_TRACE("held by another user");
        for (int i = 0; i < 2; ++i) {
            peer().expect(520, "100001;", 1).replyOk().record("9;x;B;3;0;");
            peer().expect(291, "9;anna;", 1).replyOk().record("Bjarni");
        }
        parcels::BreytaLandeign("100001", QString());
        peer().sync();
        EXPECT_FALSE(texts().isEmpty());
        EXPECT_FALSE(frmStofn2::ifLoaded());
    }
    {
        SCOPED_TRACE("not in the work database");
        boxes.clear();
        s.gBreytingarhamur = 0;
        peer().expect(315, "GERDLODAR;", 40).list({"J;Jörð;", "L;Lóð;"});
        peer().expect(285, "100001;1;", 40).replyCode(100);
        parcels::BreytaLandeign("100001", QString());
        peer().sync();
        EXPECT_EQ(texts().last(), "Landeign L100001 ekki í vinnugrunni");
    }
    {
        SCOPED_TRACE("view mode fills and locks");
        boxes.clear();
        frmStofn2* f = frmStofn2::instance();
        QStringList parcel(26, QString());
        parcel[0] = "1000"; parcel[1] = "01"; parcel[2] = "12"; parcel[3] = "100001"; parcel[5] = "Íbúð";
        parcel[6] = "10"; parcel[12] = "J"; parcel[14] = "ha"; parcel[15] = "2.5"; parcel[23] = "0.25"; parcel[24] = "L100001";
        peer().expect(285, "100001;1;", 40)
            .list({parcel.join(';').toStdString(), "321;Bær;;;Aðalgata;5    ;B;1;;;Ný;;55;"});
        peer().expect(200, "1000;01;S;", 1).replyOk().record("Bær");
        peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
        peer().expect(291, "7;anna;", 1).replyOk().record("Anna");
        peer().expect(834, "321", 40).replyOk().record("55;;;;;nf;tf;þgf;ef;12;");
        peer().expect(648, "100001;1;", 40).list({"Aðalgata 5B;321;"});
        peer().expect(851, "100001;", 1).replyOk().record("12;");
        parcels::BreytaLandeign("100001", QString());
        peer().sync();
        EXPECT_EQ(texts(), QStringList{});
        EXPECT_EQ(f->Caption(), "Breyta landeign L100001");
        EXPECT_TRUE(f->optHa());
        EXPECT_EQ(f->txtFLproc->Value(), 0.25);
        EXPECT_EQ(f->HeinumLodar, "321");
        EXPECT_EQ(f->txtIHnum->Text(), "5");
        EXPECT_EQ(f->cmbGerd->Text(), "J: Jörð");
        EXPECT_EQ(f->sprStadfong->GetText(3, 1), "Aðalgata 5B");
        EXPECT_EQ(core::session().gLodBreytt, -1);
        EXPECT_FALSE(adapters::Enabled(f->cmbGerd));
    }
}

// Opened for change, the editor asks whether the parcel is only in the work database (the key with its
// ";", as every caller sends it): a new parcel cannot be split or merged yet.
TEST_F(Stofn2Test, AParcelOnlyInTheWorkDatabaseOpensWithoutSplitAndMerge) {
    core::Session& s = core::session();
    s.gBirtLandnr = "L100001";
    s.gUppflettingVirk = false;
    QStringList parcel(25, QString());
    parcel[0] = "1000"; parcel[1] = "01"; parcel[2] = "12"; parcel[3] = "100001"; parcel[5] = "Íbúð";
    parcel[6] = "10"; parcel[12] = "L"; parcel[14] = "m²"; parcel[15] = "850"; parcel[24] = "L100001";
    parcelopening::expectOpenedForChange(peer(), parcel.join(';').toStdString());
    parcels::BreytaLandeign("100001", QString());
    peer().sync();
    frmStofn2* f = frmStofn2::instance();
    EXPECT_EQ(f->Caption(), "Breyta landeign L100001");
    EXPECT_FALSE(adapters::Visible(f->cmdStofnaLodir));
    EXPECT_FALSE(adapters::Visible(f->cmdSameina));
}

// ---------------------------------------------------------------- merging

struct MergeTest : Stofn2Test {
    void SetUp() override {
        Stofn2Test::SetUp();
        core::reportHooks() = {};
        core::reportHooks().frmskyrslur = [this] { return &frame; };
        core::session().gMalsnumer = 4;
        structures::installHooks();   // the land record loader, which opens a kept parcel
    }
    void TearDown() override {
        if (auto* m = adapters::globalForm<parcels::frmSamruni>().ifLoaded()) m->Unload();
        core::reportHooks() = {};
        EXPECT_FALSE(core::session().gIVinnslu) << "a merge left its transaction open";
        Stofn2Test::TearDown();
    }
    // The merge grid as the merge window leaves it: one row per key, the key in the given column
    // (2 new parcel, 7 kept parcel), and the grid's trailing empty row.
    void mergeRows(const QStringList& keys, int col) {
        adapters::SpreadGrid& g = *parcels::samruni().sprSamruni;
        g.setMaxRows(int(keys.size()) + 1);
        for (int r = 1; r <= keys.size(); ++r) {
            g.SetText(2, r, col == 2 ? keys[r - 1] : "L" + keys[r - 1]);
            g.SetText(3, r, "Heiti " + keys[r - 1]);
            g.SetText(4, r, "100");
            g.SetText(5, r, "m²");
            g.SetText(7, r, keys[r - 1]);
        }
    }
    // The merge started by the merge button of parcel L100001's editor: the stored merge lists the
    // parcels, Down in the last row adds the grid's trailing empty row, and the confirm without a kept
    // parcel starts the new parcel in a fresh editor, where the user types what its land number needs.
    frmStofn2* mergeIntoANewParcel(const QStringList& keys) {
        frmStofn2* f = openForChange("100001", false);
        if (!f) return nullptr;
        std::vector<std::string> stored;
        QString m;
        for (const QString& k : keys) {
            stored.push_back(("0;" + k + ";Heiti " + k + ";100;m²;0;" + k + ";0;0;").toStdString());
            m += k + u'#';
        }
        peer().expect(894, "100001;", 40).list(stored);
        boxes.onDialog("frmSamruni", [&](QDialog& d) {
            auto& w = static_cast<parcels::frmSamruni&>(d);
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            pointer::clickCell(*w.sprSamruni, 2, int(keys.size()));
            QTest::keyClick(w.sprSamruni, Qt::Key_Down);
            ASSERT_EQ(w.sprSamruni->MaxRows(), int(keys.size()) + 1);
            peer().expect(787, "1;" + std::to_string(m.size()) + ";" + m.toStdString() + ";").replyOk();
            peer().expect(788, "", 0).replyOk();
            expectLoad();
            expectMunicipalityLookup();
            QTest::mouseClick(w.cmdStadfesta, Qt::LeftButton);
        });
        QTest::mouseClick(f->cmdSameina, Qt::LeftButton);
        peer().sync();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmStofn2* nyr = frmStofn2::ifLoaded();
        if (!nyr || !showActive(nyr)) return nullptr;
        typing::retype(nyr->txtLodnr->editor(), "12");
        typing::retype(nyr->txtINotk->editor(), "10");
        peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
        QTest::keyClick(nyr->txtINotk->editor(), Qt::Key_Tab);
        peer().sync();
        typing::retype(nyr->txtHTexti->editor(), QStringLiteral("Íbúð"));
        return nyr;
    }
    // The merge of parcels 100001 and 100002 that keeps 100001, confirmed in the merge window opened by the
    // merge button of 100001's editor; the editor back on screen and active.
    frmStofn2* mergeKeepingTheParcel() {
        frmStofn2* f = openForChange("100001", false);
        if (!f) return nullptr;
        peer().expect(894, "100001;", 40).list({"0;100001;Heiti 100001;100;m²;0;100001;0;0;",
                                                "0;100002;Heiti 100002;50;m²;0;100002;0;0;"});
        // the keep command of a row's popup
        adapters::setPopupMenuHook([](adapters::VbMenu* m) { return m->items().first(); });
        boxes.onDialog("frmSamruni", [&](QDialog& d) {
            auto& w = static_cast<parcels::frmSamruni&>(d);
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            pointer::clickCell(*w.sprSamruni, 2, 1, Qt::RightButton);
            ASSERT_EQ(w.sprSamruni->GetText(1, 1), "1");
            peer().expect(787, "1;14;100001#100002#;").replyOk();
            peer().expect(788, "", 0).replyOk();
            // the editor loaded afresh for the merge; the land record loader finds the parcel held by the
            // user and opens it there for change, with its fee
            expectLoad();
            peer().expect(520, "100001;", 1).replyOk().record("7;0;B;7;0;");
            peer().expect(291, "7;anna;", 1).replyOk().record("Anna");
            expectOpeningForChange("100001", false, "10", false);
            peer().expect(390, "100001;00;", 0).replyCode(100);
            // activated, the editor lists the streets of its municipality and runs the confirm: to the
            // work database, the usage looked up, and the field check stops
            peer().expect(852, "1000;01;", 40).list({"12;55;1;Aðalgata;;;0;;;;A;"});
            peer().expect(109, "1", 0).replyOk();
            peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
            QTest::mouseClick(w.cmdStadfesta, Qt::LeftButton);
        });
        QTest::mouseClick(f->cmdSameina, Qt::LeftButton);
        peer().sync();
        adapters::setPopupMenuHook({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmStofn2* back = frmStofn2::ifLoaded();
        if (!back) return nullptr;
        if (!showActive(back)) return nullptr;
        peer().sync();
        return back;
    }
    // One listed parcel's steps: group, pending action, owners move and, for another key, the merge note.
    void expectParcel(const std::string& key, const std::string& target, int hopFyrir, bool flytja = true,
                      bool merkja = true) {
        peer().expect(784, key + ";" + target + ";7; ;" + std::to_string(hopFyrir) + ";4;", 0).replyOk().record("12;");
        peer().expect(722, key + ";*;304;", 0).replyOk();
        if (flytja) peer().expect(451, target + ";" + key + ";55;", 1).replyOk();
        if (merkja) peer().expect(685, key + ";7;99;Landeign sameinuð við " + target + ";-1;1;", 0).replyOk();
    }
    // The editor active, then left for another window and active again, as when a window over it closes.
    static void activate(QWidget* editor) {
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        QApplication::processEvents();
    }
    static void leaveAndComeBack(QWidget* editor) {
        QPointer<QWidget> back(editor);
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        back->activateWindow();
        // what the activation runs may close the editor
        ASSERT_TRUE(QTest::qWaitFor([&] { return !back || !back->isVisible() || back->isActiveWindow(); }));
        QApplication::processEvents();
    }
    RecordingReportFrame frame;
};

TEST_F(MergeTest, StartingAMergeHandsTheParcelToTheMergeWindow) {
    {
        SCOPED_TRACE("left without confirming");
        frmStofn2* f = openForChange("100001", false);
        ASSERT_TRUE(f);
        // the size typed in hectares, the name typed on the name tab
        pointer::clickMark(f->optHa_);
        typing::retype(f->txtFFlmal->editor(), "2,5");
        ASSERT_TRUE(toNameTab(f));
        typing::retype(f->txtHeita->editor(), QStringLiteral("Bær"));
        pointer::clickTab(*f->tabStofnhluti, 0);
        ASSERT_EQ(f->tabStofnhluti->Tab(), 0) << texts().join(u'|').toStdString();
        ASSERT_TRUE(f->cmdSameina->isVisible());
        // nothing stored: the one record that comes after a failure is read and dropped
        peer().expect(894, "100001;", 40).replyCode(100).record("Ekkert vistað");
        peer().expect(462, "100001;", 0).replyOk().record("2;1;");
        QStringList row;
        boxes.onDialog("frmSamruni", [&](QDialog&) {
            parcels::frmSamruni& m = parcels::samruni();
            for (int c = 2; c <= 8; ++c) row << m.sprSamruni->GetText(c, 1);
            EXPECT_FALSE(frmStofn2::ifLoaded());
            EXPECT_EQ(m.gfrmKalladi, "Nyja");
            EXPECT_EQ(m.sveitarfelag, "1000-01");
            QTest::mouseClick(m.cmdTilBaka, Qt::LeftButton);
        });
        QTest::mouseClick(f->cmdSameina, Qt::LeftButton);
        peer().sync();
        EXPECT_EQ(row, (QStringList{"L100001", "Bær", "2,50", "ha", "2", "100001", "1"}));
        EXPECT_FALSE(frmStofn2::ifLoaded());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        SCOPED_TRACE("confirmed into a new parcel");
        frmStofn2* f = openForChange("100001", false);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->cmdSameina->isVisible());
        peer().expect(894, "100001;", 40).list({"0;100001;Bær;100;m²;0;100001;0;0;", "0;100002;Hóll;50;m²;0;100002;0;0;"});
        boxes.onDialog("frmSamruni", [&](QDialog&) {
            parcels::frmSamruni& m = parcels::samruni();
            EXPECT_EQ(m.sprSamruni->GetText(2, 2), "100002");   // the stored merge, no row from the editor
            peer().expect(787, "1;14;100001#100002#;").replyOk();
            peer().expect(788, "", 0).replyOk();
            expectLoad();
            expectMunicipalityLookup();
            QTest::mouseClick(m.cmdStadfesta, Qt::LeftButton);
        });
        QTest::mouseClick(f->cmdSameina, Qt::LeftButton);
        peer().sync();
        frmStofn2* nyr = frmStofn2::ifLoaded();
        ASSERT_TRUE(nyr);
        EXPECT_TRUE(nyr->Samruni);
        EXPECT_EQ(nyr->intLandnr->Tag(), "0");
        EXPECT_EQ(nyr->Caption(), "Ný landeign  (Samruni landeigna)");
        EXPECT_EQ(nyr->txtFFlmal->Value(), 150);
    }
}

TEST_F(MergeTest, MergingIntoANewParcelCompletesAtTheAssignment) {
    struct Case {
        const char* name;
        bool refused;
        bool beginRefused = false;   // by its status: the merge goes no further
    };
    for (const Case c : {Case{"every step", false}, Case{"a refused pending action", true},
                         Case{"the begin refused", false, true}}) {
        SCOPED_TRACE(c.name);
        frmStofn2* f = mergeIntoANewParcel({"101", "102", "103"});
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->Samruni);
        peer().expect(109, "1", 0).replyOk();
        peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
        peer().expect(637, "1000;01;12;7;0;0;4;", 1).replyOk().record("300001;L300001;");
        peer().expect(803, "", 0).replyCode(0, c.beginRefused ? "01" : "00");
        if (c.beginRefused) {
            QTest::mouseClick(f->butLandnr(0), Qt::LeftButton);
            peer().sync();
            EXPECT_EQ(status.message().simplified(), "Villa: 01 . Gögn ekki send");
            EXPECT_NE(f->radnumer, "55");
            EXPECT_FALSE(core::session().gIVinnslu);
            EXPECT_EQ(link.problems(), "") << "no sequence number, no merge record";
            f->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        peer().expect(412, "", 0).replyOk().record("55;");
        expectParcel("101", "300001", 0);
        if (!c.refused) {
            expectParcel("102", "300001", 12);
            expectParcel("103", "300001", 12);
            peer().expect(804, "", 0).replyOk();
        } else {
            // the later rows still register their group and their merge note, then all is rolled back
            peer().expect(784, "102;300001;7; ;12;4;", 0).replyOk().record("12;");
            peer().expect(722, "102;*;304;", 0).replyCode(5);
            peer().expect(685, "102;7;99;Landeign sameinuð við 300001;-1;1;", 0).replyOk();
            peer().expect(784, "103;300001;7; ;12;4;", 0).replyOk().record("12;");
            peer().expect(685, "103;7;99;Landeign sameinuð við 300001;-1;1;", 0).replyOk();
            peer().expect(503, "", 0).replyOk();
        }
        QTest::mouseClick(f->butLandnr(0), Qt::LeftButton);
        peer().sync();
        EXPECT_EQ(f->radnumer, "55");
        EXPECT_EQ(f->Caption(), "Ný lóð/jörð L300001");
        EXPECT_FALSE(core::session().gIVinnslu);
        EXPECT_TRUE(frmStofn2::ifLoaded());
        f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The merge that keeps parcel 100001: its editor opened for change, the merge button pressed, the stored
// merge of 100001 and 100002 listed, 100001 kept through its row's popup and the merge confirmed. The
// merge window opens the kept parcel again through its land record loader, and the editor comes back
// active: its activation runs the confirm once, which stops at the name tab's municipality, as the load
// for change leaves it empty ("Sveitarfélag ekki til!!!"). The user then takes the municipality's name
// by a click on it, as for a new parcel, and confirms on the owners tab.
TEST_F(MergeTest, MergingIntoAKeptParcelStopsAtTheMunicipalityUntilTheUserTakesItsName) {
    struct Case {
        const char* name;
        bool committed;
        bool beginRefused = false;
    };
    for (const Case c : {Case{"stored", true}, Case{"a refused commit", false}, Case{"a refused begin", false, true}}) {
        SCOPED_TRACE(c.name);
        frame.shown = 0;
        boxes.clear();
        frmStofn2* f = mergeKeepingTheParcel();
        ASSERT_TRUE(f);
        EXPECT_EQ(texts(), QStringList{"Sveitarfélag ekki til!!!"});
        EXPECT_TRUE(f->Samruni && f->Halda);
        EXPECT_EQ(f->Caption(), "Breyta landeign L100001  (Samruni landeigna)");
        leaveAndComeBack(f);   // the box closed: the confirm is not run again
        peer().sync();
        EXPECT_EQ(texts().size(), 1);

        boxes.clear();
        QTest::mouseClick(f->labSveitarfelag, Qt::LeftButton);
        EXPECT_EQ(f->labsveit->Caption(), "Bær");
        peer().expect(109, "1", 0).replyOk();
        peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
        peer().expect(293, "100001;321;100001;Aðalgata;5;;;55;;", 40).list({});
        if (c.beginRefused) {
            peer().expect(803, "", 0).replyCode(0, "01");
            QTest::mouseClick(f->butLandnr(2), Qt::LeftButton);
            peer().sync();
            EXPECT_TRUE(frmStofn2::ifLoaded());
            EXPECT_EQ(frame.shown, 0);
            EXPECT_TRUE(status.history().contains(QStringLiteral("Villa: 01 . Gögn ekki send")));
            EXPECT_FALSE(core::session().gIVinnslu);
            leaveAndComeBack(f);   // the editor active again sends nothing of the merge
            peer().sync();
            EXPECT_EQ(link.problems(), "");
            f->Unload();
            continue;
        }
        peer().expect(803, "", 0).replyOk();
        peer().expect(412, "", 0).replyOk().record("55;");
        expectParcel("100001", "100001", 0, true, false);
        expectParcel("100002", "100001", 12);
        peer().expect(733, "100001;7;;7;638;BSL;Sameining lóða 100001,100002;RAU;4;", 0).replyOk();
        peer().expectMatch(805, "100001;1000;01;12;10;Íbúð;L;.*", 1).replyOk().record("321;");
        peer().expect(389, "100001;00;N;7;;", 0).replyOk();   // the fee decision, none chosen
        if (c.committed) {
            peer().expect(804, "", 0).replyOk();
            peer().expect(286, "100001;", 40).list({"001;0101302989;Jón Jónsson;1.0;1.0;21;;;;;21;"});
            peer().expect(836, ";;321;100001;55;5;;;;;;", 40).replyOk();
        } else {
            peer().expect(804, "", 0).replyCode(7);
            peer().expect(503, "", 0).replyOk();
        }
        QTest::mouseClick(f->butLandnr(2), Qt::LeftButton);
        peer().sync();
        EXPECT_EQ(frame.shown, c.committed ? 1 : 0);
        EXPECT_EQ(frmStofn2::ifLoaded() == nullptr, c.committed);
        if (c.committed) {
            EXPECT_TRUE(frame.doc.texts().contains("Jón Jónsson"));
        } else {
            leaveAndComeBack(f);   // the editor active again sends nothing
            peer().sync();
            f->Unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct LongCase {
    const char* name;
    int keys;
    QString note;
};

TEST_F(MergeTest, BuildingOfficialsSendNoOwnersMoveAndLongKeyListsGoAhead) {
    core::session().gByggingarfulltrui = true;
    const LongCase cases[] = {
        {"short", 2, "Sameining lóða 1000000,1000001"},
        {"over 255 characters", 40, "Sameining lóða LANGUR"},
        {"over 490 characters, cut", 70, "Sameining lóða LANGUR"},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        frmStofn2* f = openFilled();
        ASSERT_TRUE(f);
        f->intLandnr->setTag("1000000");
        f->radnumer = "55";
        QStringList keys;
        for (int i = 0; i < c.keys; ++i) keys << QString::number(1000000 + i);
        mergeRows(keys, 7);
        QString listi = keys.join(',');
        for (int i = 0; i < c.keys; ++i) {
            const std::string k = keys[i].toStdString();
            peer().expect(784, k + ";1000000;7; ;" + (i ? "12" : "0") + ";4;", 0).replyOk().record("12;");
            peer().expect(722, k + ";*;304;", 0).replyOk();
        }
        if (listi.size() > 490) listi = listi.left(490) + "..";
        if (listi.size() > 255) {
            for (int at = 0; at < listi.size(); at += 250) {
                const QString piece = listi.mid(at, 250);
                peer().expect(787, ((at ? "0;" : "1;") + QString::number(piece.size()) + ";" + piece).toStdString(), 0).replyOk();
            }
        }
        peer().expect(733, ("1000000;7;;7;638;BSL;" + c.note + ";RAU;4;").toStdString(), 0).replyOk();
        // the editor's own completion step, as the store calls it
        EXPECT_TRUE(f->ljukaSamruna(true));
        peer().sync();
        f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MergeTest, TheSummaryListsTheMergedParcelsTheSizeAndTheOwnersOnFramedPages) {
    struct Case {
        const char* name;
        bool embaetti;
    };
    const FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 5)));
    for (const Case c : {Case{"register", false}, Case{"building officials", true}}) {
        SCOPED_TRACE(c.name);
        frame.shown = 0;
        core::session().gByggingarfulltrui = c.embaetti;
        frmStofn2* f = openFilled();
        ASSERT_TRUE(f);
        f->labSveitarfelag->setCaption("Bær");
        f->txtHeita->setText("  Nýja lóðin ");
        f->optHa_->setValue(true);
        f->txtFFlmal->setValue(c.embaetti ? 9 : 1.5);
        parcels::samruni().gStaerdLodar = "1,5";
        QStringList keys;
        for (int i = 0; i < 120; ++i) keys << QString::number(100100 + i);
        mergeRows(keys, 2);
        peer().expect(286, "100001;", 40).list({"001;0101302989;Jón Jónsson;1.0;1.0;21;;;;;21;", "002;;;1.0;1.0;21;;;;;21;"});
        f->PrentaSamrunayfirlit();
        peer().sync();
        ASSERT_EQ(frame.shown, 1);
        const QStringList t = frame.doc.texts();
        EXPECT_EQ(t.first(), "1000-01  Bær");
        EXPECT_TRUE(t.contains("Eftirfarandi landeignir voru sameinaðar til að mynda: 100001  Nýja lóðin"));
        EXPECT_EQ(t.count("Sameinaðar landeignir"), 1);
        EXPECT_EQ(t.count("Heiti landareignar"), 1);
        // the heading is wider than its column of 1300 twips in 8-point bold: divided at the column's edge
        EXPECT_TRUE(t.contains("Landeignarnúme"));
        EXPECT_TRUE(t.contains("r"));
        EXPECT_TRUE(t.contains("Heiti 100100"));
        EXPECT_TRUE(t.contains("Stærð nýju landeignarinnar er 15000 fm"));
        EXPECT_TRUE(t.contains("Jón Jónsson"));
        EXPECT_TRUE(t.contains("0101302989"));
        EXPECT_EQ(t.count("Heiti "), 0);   // the trailing empty row prints nothing
        const int n = frame.doc.PageCount();
        ASSERT_GE(n, 3);
        for (int p = 0; p < n; ++p) {
            const QStringList page = frame.doc.pages()[p].texts();
            EXPECT_TRUE(page.contains("Yfirlit yfir sameinaðar landeignir"));
            EXPECT_TRUE(page.contains("Falkrast"));
            EXPECT_TRUE(page.contains(QString("%1 af %2").arg(p + 1).arg(n)));
            EXPECT_TRUE(page.contains("Prentað: "));
            EXPECT_TRUE(page.contains("04.03.2026"));
            EXPECT_TRUE(page.contains(" 09:05"));
        }
        EXPECT_EQ(frame.sMarginTop, 1000);
        EXPECT_EQ(frame.sMarginLeft, 600);
        EXPECT_EQ(frame.HausFontName, "Arial Narrow");
        EXPECT_EQ(frame.sHaus, "");
        if (!c.embaetti) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath("samruni.pdf");
            ASSERT_TRUE(frame.doc.exportPdf(pdf, "Yfirlit"));
            QProcess p;
            p.start("pdftotext", {pdf, "-"});
            ASSERT_TRUE(p.waitForFinished(30000));
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_TRUE(text.contains("Yfirlit yfir sameinaðar landeignir"));
            EXPECT_TRUE(text.contains("Stærð nýju landeignarinnar er 15000 fm"));
            EXPECT_TRUE(text.contains(QString("Síða: 3 af %1").arg(n)) || text.contains("3 af"));
            EXPECT_TRUE(text.contains("04.03.2026"));
        }
        f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MergeTest, TheMergeNoteTellsItsOutcome) {
    frmStofn2* f = openFilled();
    ASSERT_TRUE(f);
    peer().expect(685, "K;7;99;Landeign sameinuð við T;-1;1;", 0).replyOk();
    EXPECT_TRUE(f->MerkjaSameinada("K", "T"));
    peer().expect(685, "K;7;99;Landeign sameinuð við T;-1;1;", 0).replyCode(12);
    EXPECT_FALSE(f->MerkjaSameinada("K", "T"));
    peer().sync();
}

// No parcel list open: the main window's "Breyta landeign" has no row to change.
TEST_F(Stofn2Test, ChangeCommandOnAnEmptyRowAsksForAParcel) {
    adapters::MdiFrame frame(QStringLiteral("frmRammi"));
    adapters::VbMenu* item = shell::MatMenus::install(frame)->mnuBreytaLod;
    ASSERT_TRUE(item->Visible() && item->Enabled());
    item->action()->trigger();
    EXPECT_EQ(texts(), QStringList{"Vantar að velja landeign"});
}

// ---------------------------------------------------------------- parcels made from this one

TEST_F(Stofn2Test, CreatingParcelsIsRefusedWithoutStreetsOrLandRegistration) {
    frmStofn2* f = openFilled();
    ASSERT_TRUE(f);
    f->cboGotur->Clear();
    QTest::mouseClick(f->cmdStofnaLodir, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{"Ekki hægt að stofna nýjar landeignir þar sem staðvísaskrá (götuskrá) fyrir hverfi er tóm"});
    EXPECT_EQ(boxes.boxes().last().style, 16);
    boxes.clear();
    f->cboGotur->AddItem("Aðalgata");
    peer().expect(118, "100001;", 1).replyOk();
    QTest::mouseClick(f->cmdStofnaLodir, Qt::LeftButton);
    peer().sync();
    EXPECT_EQ(texts(), QStringList{"Ekki hægt að stofna landeignir uppúr óþinglýstri landeign"});
    EXPECT_FALSE(adapters::Enabled(f->cmdStofnaLodir));
}

TEST_F(Stofn2Test, TheNewParcelWindowOpensWithTheOriginAndTheEarlierParcels) {
    struct Case {
        const char* name;
        std::vector<std::string> earlier;
        int first;
        bool smaller;
    };
    const Case cases[] = {
        {"three earlier parcels", {"200001;11;1000-01;10;L;400;m²;13;0.3;Aðalgata 7;N;Skipt;",
                                   "200002;12;1000-01;10;J;300;m²;14;0.3;Aðalgata 9;;;",
                                   "200003;13;1000-01;10;L;200;m²;15;0.3;Aðalgata 11;J;;"}, 5, false},
        {"none, and the origin made smaller", {}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmStofn2* f = openFilled();
        ASSERT_TRUE(f);
        f->HeinumLodar = "321";
        f->txtIHeinum->setText("321");
        f->txtFFlmal->setValue(800);
        adapters::setVisible(f->frGjaldtaka, false);
        peer().expect(118, "100001;", 1).replyCode(9999);
        peer().expect(862, "100001;", 0).list(c.earlier);
        bool checked = false;
        boxes.onDialog("FrmStofnaLodir2", [&](QDialog&) {
            parcels::FrmStofnaLodir2& w = parcels::stofnaLodir();
            adapters::SpreadGrid& g = *w.sprLodir;
            EXPECT_EQ(w.Caption(), "Stofna landeignir úr landeign nr 100001");
            EXPECT_EQ(w.byrjairod, c.first);
            EXPECT_EQ(g.MaxRows(), c.first);
            EXPECT_EQ(g.GetText(14, 1), "100001");
            for (int r = 1; r < c.first; ++r) {
                g.setRow(r);
                g.setCol(3);
                EXPECT_TRUE(g.Lock());
                EXPECT_EQ(g.BackColor(), 0xFFFF);
            }
            EXPECT_EQ(g.GetText(12, c.first), "Já");
            EXPECT_EQ(g.GetText(6, c.first), f->cmbGerd->Text());
            if (c.first == 5) {
                EXPECT_EQ(g.GetText(1, 2), "L200001");
                EXPECT_EQ(g.GetText(12, 2), "Nei");
                EXPECT_EQ(g.GetText(12, 3), "Já");
                EXPECT_EQ(g.GetText(6, 3), "J: Jörð");
            }
            EXPECT_EQ(w.gStaerdLodar, f->txtFFlmal->Text());
            checked = true;
            peer().expect(852, "1000;01;", 40).list({"12;55;1;Aðalgata;;;0;;;;A;"});
            if (c.smaller) {
                f->txtFFlmal->setValue(500);
                peer().expect(109, "1", 0).replyOk();
                peer().expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
                peer().expect(293, "100001;321;100001;Aðalgata;;;;55;;", 40).list({});
                peer().expectMatch(638, "100001;1000;01;12;10;Íbúð;L;0;500.*", 1).replyOk().record("321;");
                peer().expect(836, ";;321;100001;55;;;;;;;", 40).replyOk();
            }
            w.Vistad = true;
            w.Unload();
        });
        QTest::mouseClick(f->cmdStofnaLodir, Qt::LeftButton);
        peer().sync();
        EXPECT_TRUE(checked);
        EXPECT_EQ(frmStofn2::ifLoaded() == nullptr, c.smaller);   // the store closed the editor
        if (frmStofn2* g = frmStofn2::ifLoaded()) g->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Stofn2Test, TheOriginReportsAndTheSplitRemovalGoThroughTheirHooks) {
    QStringList calls;
    core::reportHooks().PrentaUppruna = [&](const QString& k, const QString& s) { calls << "uppruni " + k + "/" + s; };
    core::reportHooks().PrentaUrtoku = [&](const QString& k, const QString& s) { calls << "urtoku " + k + "/" + s; };
    parcels::stofnHooks().EydaStofnhluta = [&](const QString& k, QString& s) { calls << "eyda " + k + "/" + s; };
    const auto press = [](adapters::VbButton* b) {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->Caption().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    };
    // a new parcel without its land number removes nothing
    frmStofn2* f = openNew();
    ASSERT_TRUE(showActive(f));
    press(f->butEydaStofnhl);
    EXPECT_TRUE(frmStofn2::ifLoaded());
    press(f->butTilbaka);
    ASSERT_FALSE(frmStofn2::ifLoaded());
    f = openForChange("100001");
    ASSERT_TRUE(f);
    press(f->cmdStofn);
    press(f->cmdAdurStofnad);
    press(f->butEydaStofnhl);
    EXPECT_FALSE(frmStofn2::ifLoaded());
    EXPECT_EQ(calls, (QStringList{"uppruni 100001/L100001", "urtoku 100001/L100001", "eyda 100001/L100001"}));
    core::reportHooks() = {};
    parcels::stofnHooks() = {};
}


// The register's numbers of the parcel record (area, utilisation ratio) and of its points as the editor
// shows them: the decimal comma, an unreadable one empty and logged.
TEST_F(Stofn2Test, TheRegistersNumbersShowWithTheDecimalComma) {
    using namespace registernumbers;
    core::session().gKembiham = true;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.register_);
        QFile::remove(core::logFilePath());
        parcelFields = {{16, reg(c)}, {24, reg(c)}};
        const std::vector<std::string> points = {"88;" + reg(c) + ";" + reg(c) + ";2;;"};
        // a fresh editor for each: an open one keeps what the last parcel gave fields no record sets
        if (frmStofn2* open = frmStofn2::ifLoaded()) {
            open->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        frmStofn2* f = openForChange("100001", true, "10", points);
        ASSERT_TRUE(f);
        ASSERT_EQ(link.problems(), "");
        const QString log = link.debugLog();
        struct Shown {
            QString text;
            Form form;
            const char* name;
        };
        const Shown shownFields[] = {{f->txtFFlmal->Text(), Free, "txtFFlmal"},
                                     {f->txtFLproc->Text(), Free, "txtFLproc"},
                                     {f->sprHnit->GetText(2, 1), Cell3, "sprHnit(2,1)"},
                                     {f->sprHnit->GetText(3, 1), Cell3, "sprHnit(3,1)"}};
        for (const Shown& s : shownFields) {
            SCOPED_TRACE(s.name);
            EXPECT_EQ(s.text, shown(c, s.form));
            EXPECT_EQ(log.contains(QStringLiteral(" ") + QString::fromUtf8(s.name) + QStringLiteral(": \"")), c.unreadable)
                << log.toStdString();
        }
    }
}

}  // namespace

// The clerk types each point's note and moves down while the register stores the row left: "310" Down
// "1234" Down "5678" Down stores each note with its own point, in order, the register quick or slow.
TEST_F(Stofn2Test, NotesTypedOnWhileThePointsAreStoredReachTheirOwnPoints) {
    for (const int slowMs : {120, 400}) {
        SCOPED_TRACE(slowMs);
        frmStofn2* f = openForChange("100001", true, "10",
                                     {"88;356000.1;407000.1;1;a;", "89;356000.2;407000.2;1;b;", "90;356000.3;407000.3;1;c;",
                                      "91;356000.4;407000.4;1;d;"});
        ASSERT_TRUE(f);
        adapters::SpreadGrid& g = *f->sprHnit;
        ASSERT_TRUE(toNameTab(f));
        ASSERT_TRUE(g.isVisible());
        for (const char* point : {"88;321;.*;310", "89;321;.*;1234", "90;321;.*;5678"})
            peer().expectMatch(413, std::string(point) + ";7;;", 1).replyOk().delayMs(slowMs);
        TypingOn typist(peer(), 413, &g, {QStringLiteral("1234"), QStringLiteral("5678")});
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.viewport()->mapFrom(&g, g.cellRect(6, 1).center()));
        for (char c : std::string("310")) QTest::keyClick(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        typist.stop();
        peer().sync();
        EXPECT_EQ(link.problems(), "") << "a store of each point, in order";
        EXPECT_EQ(g.ActiveRow(), 4);
        f->Unload();
    }
}
#include "waysout.h"

namespace {

// An owner typed into the owners' empty row, its cells left by Tab: every way out stores the row, as a
// click on "Til baka" does by leaving the grid, then asks as the click does.
TEST_F(Stofn2Test, EveryWayOutStoresTheOwnerRowFirst) {
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    for (const waysout::Road road : waysout::kRoads) {
        SCOPED_TRACE("left by " + waysout::nameOf(road));
        frmStofn2* f = openForChange("100001");
        ASSERT_TRUE(f);
        ASSERT_TRUE(toOwners(f, "100001"));
        adapters::SpreadGrid& g = *f->sprEigendur;
        typeInCell(g, 1, 1, "7");
        key(Qt::Key_Tab);
        peer().expect(153, "1203894569", 1).replyOk().record("Jón Jónsson");
        typeInCell(g, 2, 1, "1203894569");
        key(Qt::Key_Tab);
        peer().sync();
        ASSERT_FALSE(g.EditMode());
        ASSERT_EQ(g.ActiveCol(), 3);
        peer().expect(647, ("100001;007;1203894569;Jón Jónsson;;21;;;21;" + today + ";" + today + ";" + today + ";7;")
                               .toStdString(), 0)
            .replyOk();
        peer().expect(286, "100001;", 40).list({"007;1203894569;Jón Jónsson;1.0;1.0;21;;;;;21;"});
        boxes.clear();
        boxes.answer(6);
        waysout::take(road, f, f->butTilbaka);
        peer().sync();
        EXPECT_EQ(texts(), QStringList{"Hætta við breytingar ?"});
        EXPECT_FALSE(frmStofn2::ifLoaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A serial number the owners' check refused as it was left by Tab. The way out's leave refuses it again:
// the editor stays with the check's word and asks nothing; Esc or the close box taken again leaves it, after
// its question, with nothing stored. Alt+B presses the button, whose field check holds it as every button
// does; Esc then leaves. A click on "Til baka" is no press the grid's refusal holds back: it asks and
// leaves at once, storing nothing either.
TEST_F(Stofn2Test, AnOwnerCellTheWayOutsLeaveRefusesKeepsTheEditorUntilTheWayOutIsTakenAgain) {
    for (const waysout::Road road : waysout::kRoads) {
        SCOPED_TRACE("left by " + waysout::nameOf(road));
        frmStofn2* f = openForChange("100001");
        ASSERT_TRUE(f);
        ASSERT_TRUE(toOwners(f, "100001"));
        adapters::SpreadGrid& g = *f->sprEigendur;
        typeInCell(g, 1, 1, "0");
        key(Qt::Key_Tab);
        ASSERT_EQ(status.message(), "Ólöglegt eigandanúmer");
        ASSERT_FALSE(g.EditMode());
        const qsizetype told = status.history().count("Ólöglegt eigandanúmer");
        boxes.clear();
        boxes.answer(6);
        waysout::take(road, f, f->butTilbaka);
        if (road != waysout::Road::Click) {
            EXPECT_EQ(status.history().count("Ólöglegt eigandanúmer"), told + 1);
            EXPECT_EQ(texts(), QStringList{});
            ASSERT_TRUE(frmStofn2::ifLoaded());
            waysout::take(road == waysout::Road::AltB ? waysout::Road::Esc : road, f, f->butTilbaka);
        }
        peer().sync();   // no 647
        EXPECT_EQ(texts(), QStringList{"Hætta við breytingar ?"});
        EXPECT_FALSE(frmStofn2::ifLoaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
