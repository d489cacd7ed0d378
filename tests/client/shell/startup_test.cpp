/*
 * Runs the whole start-up against a scripted server and checks what the user, the server and the
 * settings files see. A test usually adjusts Korvall.ini, the command line or a hook, queues the
 * expected requests, says how the log-in dialog is answered, and then calls start(). The dialog
 * handlers run inside that call, so what they observe is stored in local variables and checked
 * afterwards. Tests of an early stop script just the requests up to the stop and look at the
 * message box, the files put back and the requests that must be absent. Those with a table of
 * cases tear down and set up again for each row.
 */
#include "shellfixture.h"

#include "frmadg.h"
#include "frmsplash.h"
#include "matmenus.h"
#include "shellstate.h"
#include "startchecks.h"

#include "bodbox.h"
#include "commandline.h"
#include "fpedit.h"
#include "pointer.h"
#include "qtprint.h"
#include "session.h"
#include "settingsfiles.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbform.h"
#include "vbtimer.h"

#include <QApplication>
#include <QTest>

namespace {

// Keeps the order in which the boxes were shown, so the result can be compared with a whole list.
QStringList plainTexts(const MessageSinkRecorder& r) {
    QStringList out;
    for (const auto& b : r.boxes())
        if (b.plain) out << b.text;
    return out;
}

// Compares the complete text, trailing blanks included, and gives the first match or null. Tests
// therefore assert that the result is not null before they look at style or title.
const MessageSinkRecorder::Box* boxWith(const MessageSinkRecorder& r, const QString& text) {
    for (const auto& b : r.boxes())
        if (b.text == text) return &b;
    return nullptr;
}

// Works on the lines from requests(), where the request number stands between blanks. With the
// blanks in the mark, 99 does not match "VQtalvorn 999 0 ".
bool sent(const std::vector<std::string>& requests, int nr) {
    const std::string mark = " " + std::to_string(nr) + " ";
    for (const std::string& r : requests)
        if (r.find(mark) != std::string::npos) return true;
    return false;
}

// The reference run: every request in order, then the state, the window and the goodbye. The
// stored port is blanked first and the peer's answer is padded with blanks, so the plain number
// found in Korvall.ini at the end can only come from the lookup, trimmed.
TEST_F(ShellTest, StartUpSendsItsRequestsInOrderAndLeavesTheMainWindowReady) {
    setKorvall("Socket Korvall", "VQtalvorn", QString());
    expectPortLookup("  " + std::to_string(peer().port()) + "  ");
    expectLogIn({.rights = {"BREYTA_VQLOD", "STADFESTA_MANNVIRKI"}});
    expectConnectionCheck();
    expectStartData();
    expectVersionCheck();
    peer().expect(458, "Kortasja;", 1).replyOk().record("https://kort.example/");
    peer().expect(458, "Loftmyndir;", 1).replyOk().record("https://loftmyndir.example/");
    peer().expect(315, "TALVREPORT;", 40).list({"R1;Skýrsla 1;", "R2;Skýrsla 2;"});
    peer().expect(448, "R1;", 0).list({"101;Lóðir;Lóðir sveitarfélags"});
    peer().expect(448, "R2;", 0).list({"102;Eigendur;Eigendur lóða"});

    ASSERT_TRUE(start()) << boxes.texts().join(u'|').toStdString();

    // Built anew after the start-up; versionText() restores the session number, so the checks on
    // the session below are not disturbed.
    const std::string version = versionText();
    const std::vector<std::string> expected = {
        "PortServer 777 1 VQtalvorn",
        "VQtalvorn 111 1 anna;lykill;",
        "VQtalvorn 113 40 ",
        "VQtalvorn 861 1 7;",
        "VQtalvorn 708 40 ",
        "VQtalvorn 472 0 ",
        "VQtalvorn 664 40 ",
        "VQtalvorn 445 40 ;",
        "VQtalvorn 291 1 7;anna;",
        "VQtalvorn 204 40 ",
        "VQtalvorn 657 1 " + version,
        "VQtalvorn 458 1 Kortasja;",
        "VQtalvorn 458 1 Loftmyndir;",
        "VQtalvorn 315 40 TALVREPORT;",
        "VQtalvorn 448 0 R1;",
        "VQtalvorn 448 0 R2;",
    };
    // Comparing the full list catches an extra or misplaced request as well as a lacking one. The
    // two 448 requests come from the two records answered to 315, one for each report.
    EXPECT_EQ(requests(), expected);
    EXPECT_TRUE(peer().agreed());
    // Two connections were opened, one to the port service and one to the main service, and each
    // begins with a hello.
    ASSERT_EQ(peer().hellos().size(), 2u);
    EXPECT_EQ(peer().hellos()[0], "Gestir");
    EXPECT_EQ(korvall("Socket Korvall", "VQtalvorn"), QString::number(peer().port()));
    EXPECT_EQ(korvall("Socket Korvall", "Server"), "127.0.0.1");

    const core::Session& s = core::session();
    EXPECT_EQ(s.gNotandaNr, 7);
    EXPECT_EQ(s.gNotandi, "anna");
    EXPECT_EQ(s.gBeidniFlagg, 40);
    EXPECT_EQ(s.gBreytingarhamur, 1);
    EXPECT_EQ(s.gGrunnur, 0);
    EXPECT_FALSE(s.gByggingarfulltrui);
    const shell::ShellState& st = shell::shellState();
    EXPECT_EQ(s.gKortasjaSlod, "https://kort.example/");
    EXPECT_EQ(st.gLoftmyndaSlod, "https://loftmyndir.example/");
    EXPECT_EQ(st.gThjonustuheiti, "127.0.0.1");
    EXPECT_EQ(st.gTegundaStafir[0], "E");
    EXPECT_EQ(st.gTegundaStafir[5], "R");
    EXPECT_EQ(st.gTegundaStafir[9], "");

    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(mat->Caption(), "Talvorn - Falkrast");
    EXPECT_EQ(mat->panNot->Caption(), "Anna Jónsdóttir");
    EXPECT_EQ(mat->panVer->Caption(), "7");
    EXPECT_EQ(mat->panBod->Caption(), "");
    // The text is the record the peer gave to 445.
    EXPECT_EQ(mat->lblVinnLiFj->Caption(), "3");
    EXPECT_TRUE(adapters::Visible(mat->picLock));
    EXPECT_TRUE(adapters::Visible(mat->picVerkefni));
    EXPECT_TRUE(mat->isVisible());
    // Seven regions, then the municipalities; the position of "Idef" is chosen.
    EXPECT_EQ(mat->cmbSveit->ListCount(), 9);
    // The settings file is new and holds no "Idef", and position 1 is then chosen. Unusable stored
    // values give the same position, as StartUpReadsTheUsersSettings shows.
    EXPECT_EQ(mat->cmbSveit->ListIndex(), 1);
    // The one record answered to 204, followed by an end mark that the peer did not put in its
    // list.
    EXPECT_EQ(core::lookupState().gUpphafslisti, QStringList({"upphaf 1", "&&&"}));
    ASSERT_EQ(mat->colSkyrslur().count(), 2);
    // Item() counts from 1 but the menu array below counts from 0, so Item(2) and mnuReport(1) are
    // the same report. The menu caption is the second field: "102;Eigendur;Eigendur lóða" gives
    // "Eigendur".
    EXPECT_EQ(mat->colSkyrslur().Item(2)->Gildi(), "102;Eigendur;Eigendur lóða");
    shell::MatMenus* menus = shell::MatMenus::of(*mat);
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->mnuReport.Count(), 2);
    EXPECT_EQ(menus->mnuReport(0)->Caption(), "Lóðir");
    EXPECT_EQ(menus->mnuReport(1)->Caption(), "Eigendur");
    EXPECT_TRUE(menus->mnuSyslumTilkynning->Visible());
    // No colour is stored in the new settings file, so this is the default. A stored "Shadow" that
    // is not a number falls back to the same value.
    EXPECT_EQ(adapters::BackColor(mat->PicToolBar), 8421440L);
    EXPECT_EQ(adapters::BackColor(mat->frVinnufj), 8421440L);
    // The splash window is gone and the log-in dialog unloaded: the main window is the only window.
    EXPECT_EQ(adapters::formsCount(), 1);
    EXPECT_EQ(mat->adgerdarleysi->Interval(), 60000);

    // Closing the main window stores the municipality position and says goodbye.
    peer().expect(999, "", 0).replyOk();
    // Unloading the main window ends the program, so the call is wrapped in endsProgram. The
    // goodbye 999 is scripted just before it because start() has already run through the rest of
    // the script.
    EXPECT_TRUE(endsProgram([&] { mat->unloadMainWindow(); }));
    EXPECT_TRUE(boxes.programEnded());
    EXPECT_EQ(setting("Almennt", "Idef"), "1");
}

// The names under .invalid never resolve, so a lookup that reaches the peer proves that /udo chose
// the other server. The peer refuses with code 100; the program must then stop before any main
// connection and leave the normal server's name in Korvall.ini.
TEST_F(ShellTest, RefusedPortLookupEndsTheProgramWithTheServerPutBack) {
    // The normal server cannot be reached: only the alternative one leads to the peer.
    setKorvall("GRUNNUR", "LIVE", QStringLiteral("ekki-til.invalid"));
    setKorvall("GRUNNUR", "UDO", QStringLiteral("127.0.0.1"));
    adapters::setCommandLine(QStringLiteral("/udo"));
    peer().expect(777, talvpeer::kMainService, 1).on(talvpeer::kPortService).replyCode(100);

    EXPECT_FALSE(start());
    EXPECT_TRUE(boxes.programEnded());
    const auto* stop = boxWith(boxes, QStringLiteral("Tókst ekki að opna port"));
    ASSERT_NE(stop, nullptr) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(stop->style, 16);
    EXPECT_EQ(korvall("Socket Korvall", "Server"), "ekki-til.invalid");
    EXPECT_EQ(peer().connections(talvpeer::kMainService), 0);
}

// Here the port lookup succeeds and the second connection fails, because the answered port is 1.
// The connector's own box is announced to the link in advance, since TearDown checks that the link
// has no box problems to report.
TEST_F(ShellTest, FailedMainConnectionEndsTheProgram) {
    setSetting("Almennt", "Idef", QStringLiteral("0"));
    adapters::setCommandLine(QStringLiteral("/debug"));
    // A port where nothing listens.
    expectPortLookup("1");
    link.expectConnectorBox(QStringLiteral("connect: Villa 10061, tengingu hafnað"));

    EXPECT_FALSE(start());
    EXPECT_TRUE(boxes.programEnded());
    const QString log = link.debugLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Reyni að opna samband...")));
    EXPECT_TRUE(log.contains(QStringLiteral("\r\nSplash"))) << log.toStdString();
    // The log must reach the splash step but hold no "áfram", which marks how far the start-up may
    // come without a main connection.
    EXPECT_FALSE(log.contains(QStringLiteral("áfram")));
    EXPECT_EQ(peer().connections(talvpeer::kMainService), 0);
    EXPECT_LE(core::session().gTengi, 0);
}

// The switches are given with extra blanks and in capitals to show that neither matters. Quitting
// in the log-in dialog is enough here: by then both links have been made, and the name in
// Korvall.ini can be checked.
TEST_F(ShellTest, AlternativeServerCarriesBothLinksAndTheNormalOneIsPutBack) {
    setKorvall("GRUNNUR", "LIVE", QStringLiteral("ekki-til.invalid"));
    setKorvall("GRUNNUR", "UDO", QStringLiteral("127.0.0.1"));
    adapters::setCommandLine(QStringLiteral("  /debug  /UDO"));
    expectPortLookup();
    boxes.onDialog(QStringLiteral("frmAdg"), [](QDialog& d) {
        pointer::clickButton(static_cast<shell::frmAdg&>(d).butAdg[shell::frmAdg::butHaetta]);
    });

    EXPECT_FALSE(start());
    EXPECT_EQ(peer().connections(talvpeer::kPortService), 1);
    EXPECT_EQ(peer().connections(talvpeer::kMainService), 1);
    EXPECT_EQ(korvall("Socket Korvall", "Server"), "ekki-til.invalid");
    EXPECT_EQ(shell::shellState().gThjonustuheiti, "127.0.0.1");
    EXPECT_TRUE(link.debugLog().contains(QStringLiteral("stGrunnur=127.0.0.1")));
}

// SetUp writes a LIVE server but no UDO one. The switch then leaves the normal server in use and
// in the file, while gThjonustuheiti becomes "unknown".
TEST_F(ShellTest, AlternativeSwitchWithoutAnAlternativeServerKeepsTheNormalOne) {
    adapters::setCommandLine(QStringLiteral("/udo"));
    expectPortLookup();
    boxes.onDialog(QStringLiteral("frmAdg"), [](QDialog& d) {
        pointer::clickButton(static_cast<shell::frmAdg&>(d).butAdg[shell::frmAdg::butHaetta]);
    });
    EXPECT_FALSE(start());
    EXPECT_EQ(korvall("Socket Korvall", "Server"), "127.0.0.1");
    EXPECT_EQ(shell::shellState().gThjonustuheiti, "unknown");
}

// Three steps in one dialog: a blank name, a wrong password, then quit. The peer scripts a single
// log-in, so the blank name must be stopped in the dialog. Its answer "password" stands where an
// accepted log-in has "tengdur".
TEST_F(ShellTest, LogInDialogRefusesABlankNameAndAWrongPasswordAndQuitEndsWithoutGoodbye) {
    expectPortLookup();
    peer().expect(111, "anna;rangt;", 1).replyOk().record("password");
    int sentBefore = -1, sentAfterBlank = -1;
    bool passwordSelected = false;
    // Starts as "?" so that a handler that never ran is not taken for a user name left empty.
    QString userAfterRefusal = QStringLiteral("?");
    QStringList buttonsShown;
    boxes.onDialog(QStringLiteral("frmAdg"), [&](QDialog& d) {
        auto& adg = static_cast<shell::frmAdg&>(d);
        for (auto* b : adg.butAdg)
            if (adapters::Visible(b)) buttonsShown << b->Caption();
        sentBefore = int(peer().transcript().size());
        adg.txtNotandi->setText(QStringLiteral("   "));
        pointer::clickButton(adg.butAdg[shell::frmAdg::butAfram]);
        // The peer is synced before counting, so a request still on its way would show in the
        // number.
        peer().sync();
        sentAfterBlank = int(peer().transcript().size());
        adg.txtNotandi->setText(QStringLiteral("anna"));
        adg.txtPasswd->setText(QStringLiteral("rangt"));
        pointer::clickButton(adg.butAdg[shell::frmAdg::butAfram]);
        // 5 is the length of "rangt": the whole password is selected, ready to be typed over.
        passwordSelected = adg.txtPasswd->SelLength() == 5;
        userAfterRefusal = core::session().gNotandi;
        pointer::clickButton(adg.butAdg[shell::frmAdg::butHaetta]);
    });

    EXPECT_FALSE(start());
    EXPECT_TRUE(boxes.programEnded());
    EXPECT_EQ(buttonsShown, QStringList({"&Hætta", "Á&fram"}));
    EXPECT_EQ(sentAfterBlank, sentBefore);
    EXPECT_TRUE(passwordSelected);
    EXPECT_EQ(userAfterRefusal, "");
    EXPECT_EQ(boxes.beeps(), 1);
    // Four boxes in all, of which "Lykilorð rangt" is not a plain one; the list of plain texts
    // below therefore has three.
    EXPECT_EQ(boxes.texts(), QStringList({"Vantar notandanafn", "Lykilorð rangt", "Rangt notandanafn eða leyniorð",
                                          "Tengingu hafnað "}));
    EXPECT_EQ(plainTexts(boxes),
              QStringList({"Vantar notandanafn", "Rangt notandanafn eða leyniorð", "Tengingu hafnað "}));
    // The link was closed, so the shutdown sends nothing on it; the empty list leaves no position.
    EXPECT_FALSE(sent(requests(), 999));
    EXPECT_EQ(setting("Almennt", "Idef"), "-1");
}

// A ";" in the typed password would shift the log-in's fields: it is refused before anything is sent, with
// the server's own refusal of a password and then the dialog's; the password typed again logs in.
TEST_F(ShellTest, APasswordWithASeparatorIsRefusedBeforeSendingAndRetypedLogsIn) {
    // Scripts one log-in, with the password "lykill", and registers an answer for the dialog. The
    // handler registered below takes the place of that answer, so it must come after this call.
    expectFullStart();
    std::vector<MessageSinkRecorder::Box> refusal;
    int beeps = -1;
    bool passwordSelected = false;
    // True until the handler has looked through the transcript, so the test fails if the dialog
    // never appears.
    bool sentWithSeparator = true;
    boxes.onDialog(QStringLiteral("frmAdg"), [&](QDialog& d) {
        auto& adg = static_cast<shell::frmAdg&>(d);
        QTest::keyClicks(adg.txtNotandi->editor(), QStringLiteral("anna"));
        QTest::keyClicks(adg.txtPasswd->editor(), QStringLiteral("sand;kassi"));
        QTest::mouseClick(adg.butAdg[shell::frmAdg::butAfram], Qt::LeftButton);
        peer().sync();
        sentWithSeparator = false;
        for (const talvpeer::Frame& f : peer().transcript()) sentWithSeparator = sentWithSeparator || f.nr == 111;
        // A copy taken at this moment, so boxes shown later in the start-up do not get into the
        // comparison.
        refusal = {boxes.boxes().begin(), boxes.boxes().end()};
        beeps = boxes.beeps();
        // "sand;kassi" has 4 + 1 + 5 = 10 characters, so all of it is selected. That matters for
        // the next step, where the typed "lykill" must replace the text and not be added to it.
        passwordSelected = adg.txtPasswd->SelLength() == 10;
        QTest::keyClicks(adg.txtPasswd->editor(), QStringLiteral("lykill"));   // over the selected text
        QTest::mouseClick(adg.butAdg[shell::frmAdg::butAfram], Qt::LeftButton);
    });

    ASSERT_TRUE(start()) << boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(sentWithSeparator);
    ASSERT_EQ(refusal.size(), 2u);
    EXPECT_EQ(refusal[0].text, "Leyniorð ekki rétt");
    EXPECT_EQ(refusal[0].style, 16);   // the stop picture
    EXPECT_FALSE(refusal[0].plain);
    EXPECT_EQ(refusal[1].text, "Rangt notandanafn eða leyniorð");
    EXPECT_TRUE(refusal[1].plain);
    EXPECT_EQ(beeps, 2);   // the refusal's own, then the dialog's
    EXPECT_TRUE(passwordSelected);
    EXPECT_EQ(core::session().gNotandaNr, 7);
}

// The log-in itself is accepted but request 113 fails, so expectLogIn() cannot be used and just
// the dialog's answer is taken from the fixture. The program must halt before the connection
// check, 708, is sent.
TEST_F(ShellTest, RightsThatCannotBeFetchedEndTheProgram) {
    expectPortLookup();
    peer().expect(111, "anna;lykill;", 1).replyOk().record("tengdur;7;0;;;");
    peer().expect(113, "", 40).replyCode(-201);
    answerLogIn();
    EXPECT_FALSE(start());
    EXPECT_TRUE(boxes.programEnded());
    const auto* halt = boxWith(boxes, QStringLiteral("Ekki var hægt að sækja leyfi notanda"));
    ASSERT_NE(halt, nullptr) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(halt->title, "HALT");
    EXPECT_EQ(halt->style, 16);
    EXPECT_FALSE(sent(requests(), 708));
}

// The text answered to 708 decides this: the fixture's "Sandkassi" leaves the caption plain, while
// this text, trailing blanks included, brings the notice and the mark. The start-up still runs to
// its end.
TEST_F(ShellTest, DevelopmentServerIsMarkedInTheCaption) {
    expectFullStart({.connection = "tengt við prufuqvr  "});
    ASSERT_TRUE(start());
    const auto* notice = boxWith(boxes, QStringLiteral("Verið er að tengjast þróunarvél"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->style, 64);
    EXPECT_EQ(mat->Caption(), "Talvorn - Falkrast - ÞRÓUNARVÉL");
    EXPECT_EQ(mat->Tag(), "Talvorn - Falkrast - ÞRÓUNARVÉL");
    EXPECT_TRUE(core::session().gThrounarvel);
}

// An answer that arrives but has an empty first field is fatal, and no start data is asked for. A
// database error on the same request is not; see the next test.
TEST_F(ShellTest, ConnectionCheckWithoutConnectionInformationEndsTheProgram) {
    expectPortLookup();
    expectLogIn();
    expectConnectionCheck({.connection = ""});
    EXPECT_FALSE(start());
    EXPECT_TRUE(boxes.programEnded());
    const auto* box = boxWith(boxes, QStringLiteral("VILLA í AthugaGrunn. Fallið skilaði ekki upplýsingum um "
                                                    "tenginguna !\r\nForritið hættir keyrslu.  Vinsamlegast reyndu aftur"));
    ASSERT_NE(box, nullptr) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(box->style, 48);
    EXPECT_FALSE(sent(requests(), 472));
}

// The script is put together from its parts, because expectFullStart() would queue a good answer
// to 708. All requests after the failed check must still be sent.
TEST_F(ShellTest, ConnectionCheckWithADatabaseErrorOnlyTellsTheUser) {
    expectPortLookup();
    expectLogIn();
    peer().expect(708, "", 40).replyCode(-201);
    expectStartData();
    expectVersionCheck();
    expectAfterVersion();
    ASSERT_TRUE(start());
    EXPECT_NE(boxWith(boxes, QStringLiteral("Samskiptavilla við gagnagrunn ")), nullptr);
}

// One row of the version check. The status picks the offer: "-1" makes the second button "Hætta"
// and the program ends whichever button is pressed, while "05" makes it "Halda áfram" and the
// program ends only if the user fetches. Answer 6 fetches and opens the address, 7 is the other
// button, and 0 means that no question is expected.
struct VersionCase {
    const char* name;
    std::string stada;
    int answer;                 // the button the user presses
    bool readsRecord = true;
    QString caption2 = {};
    bool ends = false;
    QString opened = {};
};

const VersionCase kVersionCases[] = {
    {"must fetch, fetches", "-1", 6, true, QStringLiteral("Hætta"), true, QStringLiteral("https://dl.example/kelmora")},
    {"must fetch, quits", "-1", 7, true, QStringLiteral("Hætta"), true},
    {"may fetch, goes on", "05", 7, true, QStringLiteral("Halda áfram"), false},
    {"may fetch, fetches", "05", 6, true, QStringLiteral("Halda áfram"), true, QStringLiteral("https://dl.example/kelmora")},
    {"nothing newer", "00", 0, false},
};

// The framework calls SetUp before the first row and TearDown after the last, so the pair at the
// top of the loop closes the previous run and opens the next. The box recorder belongs to the
// fixture and outlives both, hence the separate clear().
TEST_F(ShellTest, VersionCheckOffersANewerVersion) {
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        boxes.clear();
        SetUp();
        expectPortLookup();
        expectLogIn();
        expectConnectionCheck();
        expectStartData();
        auto& step = peer().expect(657, versionText(), 1)
                         .reply({.stada = c.stada});
        // The record goes with the answers that make an offer; for "00" there is none to read.
        if (c.readsRecord) step.record("Ný útgáfa er komin;https://dl.example/kelmora;");
        // When the program ends at the offer, the requests after it are never sent, so they must
        // not be in the script either.
        if (!c.ends) expectAfterVersion();
        if (c.answer) boxes.answer(c.answer);

        EXPECT_EQ(start(), !c.ends);
        EXPECT_EQ(boxes.programEnded(), c.ends);
        const auto* offer = boxWith(boxes, QStringLiteral("Ný útgáfa er komin"));
        if (!c.readsRecord) {
            EXPECT_EQ(offer, nullptr);
            continue;
        }
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->title, "Nýrri útgáfa til");
        EXPECT_EQ(offer->style, 4);
        EXPECT_EQ(offer->caption1, "Sækja");
        EXPECT_EQ(offer->caption2, c.caption2);
        if (c.opened.isEmpty()) EXPECT_TRUE(boxes.openedUrls().isEmpty());
        else EXPECT_EQ(boxes.openedUrls(), QList<QUrl>({QUrl(c.opened)}));
    }
}

// The same answers as in the first row of kVersionCases, except that the address is a file and not
// a web page. It must not be opened, but the obligatory update still ends the program.
TEST_F(ShellTest, VersionOfferWithAnAddressThatIsNoWebAddressOpensNothing) {
    expectPortLookup();
    expectLogIn();
    expectConnectionCheck();
    expectStartData();
    peer().expect(657, versionText(), 1)
        .reply({.stada = "-1"})
        .record("Ný útgáfa;file:///etc/passwd;");
    boxes.answer(6);
    EXPECT_FALSE(start());
    EXPECT_TRUE(boxes.programEnded());
    EXPECT_TRUE(boxes.openedUrls().isEmpty());
}

// A return code comes with a record where a negative result or 1 to 99 does: the record is read and
// passed over, nothing is offered, and the start-up goes on.
TEST_F(ShellTest, VersionCheckAnsweredWithACodeOffersNothing) {
    struct Case { const char* name; long code; std::string stada; bool record; };
    const Case cases[] = {
        {"a database error", -201, "-1", true},
        {"a code of 1 to 99", 5, "00", true},
        {"a code of 100 or more", 100, "-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        boxes.clear();
        SetUp();
        expectPortLookup();
        expectLogIn();
        expectConnectionCheck();
        expectStartData();
        auto& step = peer().expect(657, versionText(), 1).replyCode(c.code, c.stada);
        // The record must be sent in just those cases where the program reads one, as the two
        // sides would otherwise disagree on where the reply ends. The code 100 case has none.
        if (c.record) step.record("Ný útgáfa er komin;https://dl.example/kelmora;");
        expectAfterVersion();
        EXPECT_TRUE(start()) << boxes.texts().join(u'|').toStdString();
        for (const auto& b : boxes.boxes()) EXPECT_NE(b.title, "Nýrri útgáfa til") << b.text.toStdString();
        EXPECT_EQ(boxWith(boxes, QStringLiteral("Ný útgáfa er komin")), nullptr);
        EXPECT_TRUE(boxes.openedUrls().isEmpty());
    }
}

// The lookup is answered, but its port cannot be stored. /udo has put the other server's name in
// Korvall.ini by then, so this also shows that the name is put back on this way out. The port
// under "VQtalvorn" stays the one SetUp wrote.
TEST_F(ShellTest, APortThatCannotBeWrittenEndsTheStartUpWithItsMessage) {
    setKorvall("GRUNNUR", "LIVE", QStringLiteral("ekki-til.invalid"));
    setKorvall("GRUNNUR", "UDO", QStringLiteral("127.0.0.1"));
    adapters::setCommandLine(QStringLiteral("/udo"));
    // A line break inside the port would forge a line of the settings file: the file refuses it.
    expectPortLookup("50\n01");
    EXPECT_FALSE(start());
    EXPECT_TRUE(boxes.programEnded());
    EXPECT_EQ(boxes.texts(), QStringList{"Tókst ekki að opna port"}) << "no run-time error box";
    EXPECT_EQ(boxes.boxes()[0].style, 16);
    EXPECT_EQ(korvall("Socket Korvall", "Server"), "ekki-til.invalid") << "the server is put back";
    EXPECT_EQ(korvall("Socket Korvall", "VQtalvorn"), QString::number(peer().port()));
    EXPECT_EQ(peer().connections(talvpeer::kMainService), 0);
}

// Replaces the comma that SetUp supplies, after SetUp has run and before the window is loaded. The
// main link is up at this point, yet the program must stop without sending 999.
TEST_F(ShellTest, WrongDecimalSeparatorEndsTheProgramWithoutGoodbye) {
    shell::matHooks().localeDecimalSeparator = [] { return QStringLiteral("."); };
    expectFullStart();
    EXPECT_FALSE(start());
    EXPECT_TRUE(boxes.programEnded());
    const auto* box = boxWith(boxes, QStringLiteral("Stýrikerfið er ranglega stillt. Það er ekki stillt samkvæmt "
                                                    "íslenskum talnastöðlum.  Að nota Talvorn í þessari stöðu getur "
                                                    "valdið villum í gögnum. Keyrslu verður hætt."));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, "Aðvörun");
    EXPECT_EQ(box->style, 16);
    EXPECT_FALSE(sent(requests(), 999));
}

// The group answered to 861 decides. The mark goes into the caption but not into Tag, which keeps
// the plain title, unlike the development server's mark, which goes into both. Hooks count the two
// windows that open by themselves.
TEST_F(ShellTest, BuildingOfficialsGetTheCaptionMarkAndTheNoticeList) {
    int noticeLists = 0, searchWindows = 0;
    shell::matHooks().showNoticeList = [&] { ++noticeLists; };
    shell::matHooks().showSearchWindow = [&] { ++searchWindows; };
    expectFullStart({.group = "Byggfulltr"});
    ASSERT_TRUE(start());
    EXPECT_TRUE(core::session().gByggingarfulltrui);
    EXPECT_EQ(mat->Caption(), "Talvorn - Falkrast - Byggingarfulltrúar");
    EXPECT_EQ(mat->Tag(), "Talvorn - Falkrast");
    EXPECT_EQ(noticeLists, 1);
    EXPECT_EQ(searchWindows, 1);
    // Without the right to confirm structures there is no task count to see.
    EXPECT_FALSE(adapters::Visible(mat->picVerkefni));
    EXPECT_FALSE(adapters::Visible(mat->frVinnufj));
}

// The group is the fixture's "Almennur", so the mark can come only from /B. gRofiS is expected to
// be set as well, though the line has no switch of that letter.
TEST_F(ShellTest, SwitchBMarksTheCaptionForAnyGroup) {
    adapters::setCommandLine(QStringLiteral("/B /f"));
    expectFullStart();
    ASSERT_TRUE(start());
    EXPECT_EQ(mat->Caption(), "Talvorn - Falkrast - Byggingarfulltrúar");
    EXPECT_TRUE(shell::shellState().gRofiF);
    EXPECT_TRUE(shell::shellState().gRofiS);
}

// A row gives the stored position and help folder as text, and the position and help file the
// program should make of them.
struct SettingsCase {
    const char* name;
    const char* idef;
    int position;
    const char* folder;
    QString help;
};

// Quitting in the log-in dialog is enough, because the settings have been read by then. A position
// that is negative, not a number or too large becomes 1, while 0 is valid and stays. The folder is
// trimmed and joined with a single slash: "/opt/hjalp/" and "  /opt/hjalp  " both give
// "/opt/hjalp/mat.hlp", and "unknown" gives the bare file name.
TEST_F(ShellTest, StartUpReadsTheUsersSettings) {
    const SettingsCase cases[] = {
        {"negative position", "-3", 1, "/opt/hjalp/", QStringLiteral("/opt/hjalp/mat.hlp")},
        {"position not a number", "abc", 1, "  /opt/hjalp  ", QStringLiteral("/opt/hjalp/mat.hlp")},
        {"first entry", "0", 0, "unknown", QStringLiteral("mat.hlp")},
        {"position too large for a setting", "99999", 1, "unknown", QStringLiteral("mat.hlp")},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        boxes.clear();
        SetUp();
        setSetting("Almennt", "Idef", QString::fromLatin1(c.idef));
        setSetting("Almennt", "Skráarsafn", QString::fromLatin1(c.folder));
        // One colour that can be read and one that cannot: 255 is taken over as the button colour,
        // and "grænt" gives way to the default shadow colour 8421440.
        setSetting("Litir", "Back", QStringLiteral("255"));
        setSetting("Litir", "Shadow", QStringLiteral("grænt"));
        expectPortLookup();
        boxes.onDialog(QStringLiteral("frmAdg"), [](QDialog& d) {
            pointer::clickButton(static_cast<shell::frmAdg&>(d).butAdg[shell::frmAdg::butHaetta]);
        });
        EXPECT_FALSE(start());
        const shell::ShellState& st = shell::shellState();
        EXPECT_EQ(st.idef, c.position);
        EXPECT_EQ(st.helpFile, c.help);
        EXPECT_EQ(st.gHnappalitur, 255);
        EXPECT_EQ(core::session().gSkuggalitur, 8421440);
        // No printer of the user's and none in vardel.ini: "unknown" is taken and kept.
        EXPECT_EQ(core::session().gPrentari, "unknown");
        EXPECT_EQ(setting("Prt", "Prentari"), "unknown");
        // No font is stored in the test's settings, so this is the default.
        EXPECT_EQ(core::session().gJafnbreidLetur, "Courier New");
    }
}

}  // namespace
