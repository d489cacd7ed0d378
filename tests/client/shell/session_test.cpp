// The main window after a start-up: the user switch, the toolbar's window commands, the heartbeat as the
// settings set it, and the shutdown.
#include "shellfixture.h"

#include "frmadg.h"
#include "frmStillingar.h"
#include "frmUm.h"
#include "matmenus.h"
#include "shellstate.h"
#include "timertick.h"
#include "typing.h"

#include "fpedit.h"
#include "frmVMhl.h"
#include "matshlutalisti.h"
#include "pointer.h"
#include "qtprint.h"
#include "session.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbform.h"
#include "vbtimer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include "commondialog.h"
#include <QMdiArea>

namespace {

// A key as the user types it, into the widget that has the focus in the dialog.
void typeInto(QDialog& d, Qt::Key key) {
    // focusWidget() is null when no child of the dialog has taken the focus; the key then goes to
    // the dialog itself, since keyClick needs a widget.
    QWidget* to = d.focusWidget() ? d.focusWidget() : &d;
    QTest::keyClick(to, key);
}

// Fixture for tests that begin with a running program. SetUp leaves the main window active, the
// boxes cleared and base set to the number of requests sent so far, so a test can compare boxes
// and requests with exact lists that leave out the start-up.
struct StartedTest : ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        // The answers have to be queued before start(), which sends the requests they belong to.
        expectFullStart(options);
        ASSERT_TRUE(start()) << boxes.texts().join(u'|').toStdString();
        // hasFocus() is true only inside the active window, so the focus checks and typed keys of
        // the tests depend on this activation.
        mat->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mat));
        boxes.clear();
        base = peer().transcript().size();
    }
    // A release of the mouse button over the user panel of the status bar, the keys held.
    void clickUserPanel(Qt::MouseButton button, Qt::KeyboardModifiers keys) {
        // A failed ASSERT here leaves only this helper; the calling test goes on without the
        // click.
        ASSERT_TRUE(mat->panNot->isVisible());
        QTest::mouseClick(mat->panNot, button, keys, mat->panNot->rect().center());
    }
    // The switch: Shift+Alt and a right click on the user panel.
    void openSwitch() { clickUserPanel(Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier); }
    void pressToolbar(int index) {
        ASSERT_TRUE(mat->Command3D1[size_t(index)]->isVisible());
        QTest::mouseClick(mat->Command3D1[size_t(index)], Qt::LeftButton);
    }
    // An entry of the municipality list chosen by keys: the first, then down to the entry.
    void chooseMunicipality(int index) {
        mat->cmbSveit->setFocus();
        ASSERT_TRUE(mat->cmbSveit->hasFocus());
        QTest::keyClick(mat->cmbSveit, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(mat->cmbSveit, Qt::Key_Down);
        ASSERT_EQ(mat->cmbSveit->ListIndex(), index);
    }
    // The requests since the end of SetUp, as text. The sync comes first so that the list is read
    // when the peer is up to date. The whole list is held in one local because both iterators have
    // to come from the same vector.
    std::vector<std::string> later() {
        peer().sync();
        const std::vector<std::string> all = requests();
        return {all.begin() + long(base), all.end()};
    }
    size_t base = 0;
    // Read in SetUp. A derived fixture changes it in its constructor, which gtest runs before
    // SetUp.
    StartOptions options;
};

// A user who may confirm structures: the toolbar shows the task picture.
struct TaskPictureTest : StartedTest {
    TaskPictureTest() { options.rights.push_back("STADFESTA_MANNVIRKI"); }
};

// Registers the answer to the switch dialog, so it must be called before openSwitch(). The lambda
// copies the two strings, because the references may name temporaries that are gone when the
// dialog opens. The shown list is held by pointer and must outlive the dialog.
void answerSwitch(MessageSinkRecorder& boxes, const QString& user, const QString& password,
                  QStringList* shown = nullptr) {
    boxes.onDialog(QStringLiteral("frmAdg"), [=](QDialog& d) {
        auto& adg = static_cast<shell::frmAdg&>(d);
        // Collected before anything is typed, in the order of the button array, hidden buttons
        // left out.
        if (shown)
            for (auto* b : adg.butAdg)
                if (adapters::Visible(b)) *shown << b->Caption();
        typing::retype(adg.txtNotandi->editor(), user);
        typing::retype(adg.txtPasswd->editor(), password);
        typeInto(d, Qt::Key_Return);   // Enter runs the switch
        // A refused log-in leaves the dialog loaded, and the click on its cancel button then
        // closes it. After a successful switch it is already unloaded and there is nothing to
        // click.
        if (adg.isLoaded()) pointer::clickButton(adg.butAdg[shell::frmAdg::butHaetta]);
    });
}

TEST_F(StartedTest, EnterInABoxOverTheSwitchDialogClosesOnlyTheBox) {
    core::Session& s = core::session();
    // One answer for one log-in. Should the Enter meant for a box reach the dialog below as well,
    // a second 111 would show in the request list at the end.
    peer().expect(111, "bjorn;rangt;", 1).replyOk().record("password");
    boxes.showOwnBoxes(true);
    boxes.showPlainBoxes(true);
    QStringList typedIn;
    bool switchOpenUnderTheBoxes = true;
    for (const char* name : {"frmBodBox", "MsgBox"})
        boxes.onDialog(QString::fromLatin1(name), [&](QDialog& d) {
            typedIn << d.objectName();
            typeInto(d, Qt::Key_Return);
            // Once false it stays false, so the flag tells whether the switch dialog was there
            // after both boxes had their Enter.
            switchOpenUnderTheBoxes = switchOpenUnderTheBoxes && adapters::findForm(QStringLiteral("frmAdg"));
        });
    boxes.onDialog(QStringLiteral("frmAdg"), [&](QDialog& d) {
        auto& adg = static_cast<shell::frmAdg&>(d);
        typing::retype(adg.txtNotandi->editor(), QStringLiteral("bjorn"));
        typing::retype(adg.txtPasswd->editor(), QStringLiteral("rangt"));
        typeInto(d, Qt::Key_Return);
        // EXPECT with an if, not ASSERT: the handler has to go on to the cancel button while the
        // dialog is loaded.
        EXPECT_TRUE(adg.isLoaded());
        if (adg.isLoaded()) pointer::clickButton(adg.butAdg[shell::frmAdg::butHaetta]);
    });
    openSwitch();

    EXPECT_EQ(typedIn, QStringList({"frmBodBox", "MsgBox"}));
    EXPECT_TRUE(switchOpenUnderTheBoxes);
    // The text holds the request number, the third argument of expect() and then the data:
    // expect(111, "bjorn;rangt;", 1) is matched by "111 1 bjorn;rangt;". With empty data, as in
    // 999, the text ends in a blank.
    EXPECT_EQ(later(), std::vector<std::string>({"VQtalvorn 111 1 bjorn;rangt;"})) << "one log-in, no second one";
    EXPECT_EQ(s.gNotandaNr, 7);
    EXPECT_TRUE(mat->isLoaded());
}

TEST_F(StartedTest, EnterInTheAboutBoxsSystemInformationBoxClosesOnlyThatBox) {
    boxes.showPlainBoxes(true);
    QStringList texts;
    boxes.onDialog(QStringLiteral("MsgBox"), [&](QDialog& d) {
        texts << static_cast<QMessageBox&>(d).text();
        typeInto(d, Qt::Key_Return);
    });
    bool openAfterTheBox = false;
    boxes.onDialog(QStringLiteral("frmUm"), [&](QDialog& d) {
        auto& um = static_cast<shell::frmUm&>(d);
        pointer::clickButton(um.cmdSysInfo);
        // Deletions asked for with deleteLater wait for the event loop; they are run here so that
        // the check below sees the state after them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openAfterTheBox = um.isLoaded() && um.isVisible();
        typeInto(d, Qt::Key_Escape);   // the About box's own cancel button
    });
    shell::frmUm::showModal();
    EXPECT_EQ(texts, QStringList({"System Information Is Unavailable At This Time"}));
    EXPECT_TRUE(openAfterTheBox);
    EXPECT_EQ(adapters::findForm(QStringLiteral("frmUm")), nullptr);
    EXPECT_TRUE(mat->isLoaded());
}

TEST_F(StartedTest, EscInTheTemplateChooserClosesOnlyTheChooser) {
    adapters::setCommonDialogBackend(nullptr);   // the real dialogs
    // Modeless, so the call returns at once and the test can press the form's button itself.
    shell::frmStillingar* settings = shell::frmStillingar::showModeless();
    const QString before = settings->templatePath();
    bool openUnderTheChooser = false;
    boxes.onDialog(QStringLiteral("CommonDialogFile"), [&](QDialog& d) {
        EXPECT_EQ(d.parentWidget(), mat.data()) << "the main window's common dialog";
        typeInto(d, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openUnderTheChooser = settings->isLoaded();
    });
    pointer::clickButton(settings->Command1);
    EXPECT_EQ(boxes.dialogsShown(), QStringList({"CommonDialogFile"}));
    EXPECT_TRUE(openUnderTheChooser);
    EXPECT_TRUE(settings->isLoaded());
    EXPECT_EQ(settings->templatePath(), before);
    // it opened over the main window, not at the desktop's corner
    const QPoint centre = settings->frameGeometry().center(), mainCentre = mat->frameGeometry().center();
    // Centres are whole pixels, so a difference of up to two is taken as rounding.
    EXPECT_LE(std::abs(centre.x() - mainCentre.x()), 2);
    EXPECT_LE(std::abs(centre.y() - mainCentre.y()), 2);
    pointer::clickButton(settings->cmdTilBaka);
}

TEST_F(StartedTest, SwitchWithAWrongPasswordChangesNothing) {
    core::Session& s = core::session();
    // Set by hand as a marker: a switch that reset the rights before the log-in was accepted would
    // clear it, and the check below would fail.
    s.gRettBreytaLod = true;
    peer().expect(111, "bjorn;rangt;", 1).replyOk().record("password");
    QStringList shown;
    answerSwitch(boxes, QStringLiteral("bjorn"), QStringLiteral("rangt"), &shown);
    openSwitch();

    EXPECT_EQ(shown, QStringList({"&Skipta", "&Hætta", "Á&fram"}));
    EXPECT_EQ(boxes.texts(), QStringList({"Lykilorð rangt", "Rangt notandanafn eða leyniorð"}));
    // 7 and anna are the user of the start-up. The numbers, the name, the panels and the title
    // must all still be that user's.
    EXPECT_EQ(s.gNotandaNr, 7);
    EXPECT_EQ(s.gInnskrNr, 7);
    EXPECT_EQ(s.gNotandi, "anna");
    EXPECT_TRUE(s.gRettBreytaLod);
    EXPECT_EQ(mat->panNot->Caption(), "Anna Jónsdóttir");
    EXPECT_EQ(mat->panVer->Caption(), "7");
    EXPECT_EQ(mat->Caption(), "Talvorn - Falkrast");
    EXPECT_EQ(later(), std::vector<std::string>({"VQtalvorn 111 1 bjorn;rangt;"}));
}

TEST_F(StartedTest, SwitchTakesOverTheUserOnlyAfterTheLogIn) {
    core::Session& s = core::session();
    // The second field, 12, becomes the new user number; the requests that follow carry it.
    peer().expect(111, "bjorn;gott;", 1).replyOk().record("tengdur;12;0;;;");
    peer().expect(291, "12;bjorn;", 1).replyOk().record("Björn Jónsson");
    // The lookahead (?!TEIKN;) matches a question about a right other than TEIKN. This line and
    // the loop make 1 + 15 = 16 such answers, whatever the order of the rights, and leave TEIKN to
    // its own expectation.
    peer().expectMatch(114, "12;TALVORN;(?!TEIKN;).*;L;0;", 0).replyOk();
    for (int i = 0; i < 15; ++i) peer().expectMatch(114, "12;TALVORN;(?!TEIKN;).*;L;0;", 0).replyOk();
    // Status 01 is what grants the right: gRettTeikn is true afterwards, while gRettBreytaLod is
    // false.
    peer().expect(114, "12;TALVORN;TEIKN;L;0;", 0).reply({.stada = "01"});
    // Expected twice with the same answer. It shows in gByggingarfulltrui and in the ending of the
    // window title.
    peer().expect(861, "12;", 1).replyOk().record("Byggfulltr");
    peer().expect(861, "12;", 1).replyOk().record("Byggfulltr");
    answerSwitch(boxes, QStringLiteral("bjorn"), QStringLiteral("gott"));
    openSwitch();

    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(s.gNotandaNr, 12);
    EXPECT_EQ(s.gNotandi, "bjorn");
    EXPECT_TRUE(s.gRettTeikn);
    EXPECT_FALSE(s.gRettBreytaLod);
    EXPECT_TRUE(s.gByggingarfulltrui);
    EXPECT_EQ(mat->panNot->Caption(), "Björn Jónsson");
    EXPECT_EQ(mat->panVer->Caption(), "12");
    EXPECT_EQ(mat->Caption(), "Talvorn - Falkrast - Byggingarfulltrúar");
}

TEST_F(StartedTest, OnlyShiftAndAltWithTheRightButtonOpenTheSwitch) {
    clickUserPanel(Qt::RightButton, Qt::ShiftModifier);
    // Shift and Alt are both held here, but so is Control: the keys must match exactly, an extra
    // one is refused too.
    clickUserPanel(Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    clickUserPanel(Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());
    boxes.onDialog(QStringLiteral("frmAdg"), [](QDialog& d) {
        pointer::clickButton(static_cast<shell::frmAdg&>(d).butAdg[shell::frmAdg::butHaetta]);
    });
    openSwitch();
    EXPECT_EQ(boxes.dialogsShown(), QStringList({"frmAdg"}));
    // Opening the dialog and cancelling it sends no request.
    EXPECT_TRUE(later().empty());
}

TEST_F(StartedTest, CloseWindowCommandsActOnTheChildWindows) {
    pressToolbar(2);
    EXPECT_EQ(boxes.texts(), QStringList({"Allir gluggar lokaðir"}));

    int searchWindows = 0;
    shell::matHooks().showSearchWindow = [&] { ++searchWindows; };
    // QPointer turns null when the form is deleted, so the check after the close can accept a
    // deleted form as well as an unloaded one.
    QPointer<adapters::VbForm> first = new adapters::VbForm(QStringLiteral("frmFyrsti"));
    QPointer<adapters::VbForm> second = new adapters::VbForm(QStringLiteral("frmAnnar"));
    for (adapters::VbForm* f : {first.data(), second.data()}) {
        f->setMdiChild(true);
        f->Show();
    }
    // The main window counts as a form: 1 + 2 children. The close of the active child brings this
    // to 2, the close of the rest to 1.
    ASSERT_EQ(adapters::formsCount(), 3);
    ASSERT_EQ(mat->ActiveForm(), second.data());
    pressToolbar(2);
    EXPECT_FALSE(second && second->isLoaded());
    EXPECT_EQ(adapters::formsCount(), 2);

    // The first child is still open but no longer active. The command then shows the box about the
    // main window, a different one from that shown with no child open.
    mat->mdiArea()->setActiveSubWindow(nullptr);
    boxes.clear();
    pressToolbar(2);
    EXPECT_EQ(boxes.texts(), QStringList({"Ekki hægt að loka aðalglugga"}));

    // This button closes the remaining child even though it is not active, and then calls the
    // search window hook once.
    pressToolbar(3);
    EXPECT_EQ(adapters::formsCount(), 1);
    EXPECT_EQ(searchWindows, 1);
}

TEST_F(StartedTest, ShutdownStoresTheChosenMunicipalityAndSaysGoodbye) {
    chooseMunicipality(8);
    peer().expect(999, "", 0).replyOk();
    EXPECT_TRUE(endsProgram([&] { mat->unloadMainWindow(); }));
    // The stored value is the list index, 8, not the municipality's number.
    EXPECT_EQ(setting("Almennt", "Idef"), "8");
    EXPECT_EQ(later(), std::vector<std::string>({"VQtalvorn 999 0 "}));
}

TEST_F(StartedTest, ClosingTheWindowIsTheShutdownToo) {
    peer().expect(999, "", 0).replyOk();
    mat->close();
    EXPECT_TRUE(boxes.programEnded());
    EXPECT_EQ(later(), std::vector<std::string>({"VQtalvorn 999 0 "}));
}

// A parcel's structure list, taken into the own work database, closed by its close box when the switch
// back is refused: one 109, the request layer's box and the list's own once each, then the main window
// ends the program.
TEST_F(StartedTest, ARefusedSwitchBackFromTheStructureListEndsTheProgramOnce) {
    core::Session& s = core::session();
    // the parcel list's current row, as its "&Matshlutar" leaves it
    s.gLandnr = QStringLiteral("123456");
    s.gBirtLandnr = QStringLiteral("123456");
    s.gSvaedisnr = QStringLiteral("000000");
    s.gStadarnumer = QStringLiteral("01234567");
    s.gLodarheiti = QStringLiteral("Aðalgata 1");
    const std::string lod = "00;1;0;L;Íbúðarhúsalóð;01.02.2024;1001;1001;;;12.5;0;100.0;0;S;0;0;";
    // Status 01 grants the right to change structures.
    peer().expect(114, "7;TALVORN;BREYTA_MANNVIRKI;L;123456;", 0).reply({"01"});
    // The list is read with a leading 0 here and with 1 after the take-over below, the value
    // gGrunnur then has. Both reads return the same record.
    peer().expect(660, "0;123456;", 40).list({lod});
    int flagg = 0;
    structurelist::FaMatshlutalista(s.gLandnr, 0, flagg);
    QPointer<structurelist::frmVMhl> f = structurelist::frmVMhl::ifLoaded();
    ASSERT_TRUE(f);

    // From here to 118 are the answers for the one click on butVinnug; they must be queued before
    // it.
    peer().expect(114, "7;TALVORN;SKODA_VINNUGRUNN;L;123456;", 0).replyOk();
    // Code 100 does not stop the take-over: the later requests follow and gGrunnur ends as 1.
    peer().expect(520, "123456;", 1).replyCode(100);
    peer().expect(311, "123456;", 1).replyOk().record("V;;;;;0;12;");
    peer().expect(740, "123456;", 0).list({"0;0;0;;0;;"});
    peer().expect(107, "7;123456;", 0).replyOk();
    peer().expect(723, "123456;*;305;", 0).replyOk();
    peer().expect(723, "123456;*;306;", 0).replyOk();
    peer().expect(722, "123456;*;304;", 0).replyOk();
    peer().expect(660, "1;123456;", 40).list({lod});
    peer().expect(118, "123456;", 1).replyOk();
    QTest::mouseClick(f->butVinnug, Qt::LeftButton);
    ASSERT_EQ(s.gGrunnur, 1);

    boxes.clear();
    // The requests of the opening and the take-over are counted here, so that they can be cut off
    // the list after the close.
    const size_t before = later().size();
    // The refusal. Its code 5 is the number in both box texts below.
    peer().expect(109, "0", 0).replyCode(5);
    peer().expect(999, "", 0).replyOk();
    (void)endsProgram([&] { f->close(); });
    EXPECT_TRUE(boxes.programEnded());
    EXPECT_EQ(boxes.texts(), QStringList({"sqlvilla 5", "Villa: 5 loka vinnugrunni, loka forriti"}));
    std::vector<std::string> after = later();
    after.erase(after.begin(), after.begin() + long(before));
    EXPECT_EQ(after, std::vector<std::string>({"VQtalvorn 109 0 0", "VQtalvorn 999 0 "}));
}

TEST_F(TaskPictureTest, LeavingTheMunicipalityComboKeepsTheChosenScope) {
    // Entries: seven regions, then Reykjavík (0) and Kópavogur (100000).
    // the focus leaves the combo for the task picture, clicked (which recounts the tasks)
    const auto leave = [&] {
        // The click sends a 445 count, so each leave needs its own answer.
        peer().expect(445, ";", 40).replyOk().record("5");
        QTest::mouseClick(mat->picVerkefni, Qt::LeftButton);
        ASSERT_FALSE(mat->cmbSveit->hasFocus());
    };
    chooseMunicipality(8);
    leave();
    // Index 8 is the second entry after the seven regions 0 to 6, thus Kópavogur: 100000 gives
    // "1000*".
    EXPECT_EQ(core::lookupState().gSveitarfelag, "1000*");
    chooseMunicipality(2);
    leave();
    // Index 2 is the third region and gives "3*", filled with four blanks to six characters. The
    // blanks are part of the value compared.
    EXPECT_EQ(core::lookupState().gSveitarfelag, "3*    ");
}

TEST_F(TaskPictureTest, TaskPictureRecountsOnAClickAndOnAKey) {
    peer().expect(445, ";", 40).replyOk().record("5");
    ASSERT_TRUE(mat->picVerkefni->isVisible());
    QTest::mouseClick(mat->picVerkefni, Qt::LeftButton);
    EXPECT_EQ(mat->lblVinnLiFj->Caption(), "5");
    // Code 100 counts as no tasks: the caption goes from 5 to 0 instead of keeping the old number.
    peer().expect(445, ";", 40).replyCode(100);
    mat->picVerkefni->setFocus();
    QTest::keyClick(mat->picVerkefni, Qt::Key_A);
    EXPECT_EQ(mat->lblVinnLiFj->Caption(), "0");
}

TEST_F(StartedTest, HelpButtonOpensTheHelpFile) {
    pressToolbar(1);
    // ASSERT, because the next line reads element 0.
    ASSERT_EQ(boxes.openedFiles().size(), 1);
    EXPECT_TRUE(boxes.openedFiles()[0].endsWith(QStringLiteral("/mat.hlp")));
}

TEST_F(StartedTest, AttachmentPictureRunsTheArchiveSearchItem) {
    int clicks = 0;
    // Listening on the menu entry itself shows that the picture goes through the menu's Click,
    // once for one click.
    QObject::connect(shell::MatMenus::of(*mat)->mnuSkodaVidhengi, &adapters::VbMenu::Click, [&] { ++clicks; });
    ASSERT_TRUE(mat->PicVidhengi->isVisible());
    QTest::mouseClick(mat->PicVidhengi, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

struct PulsCase {
    const char* name;
    QString setting;
    int period;
};

// Uses ShellTest and not StartedTest, because the setting has to be written before the program
// starts.
TEST_F(ShellTest, HeartbeatPeriodComesFromTheSettings) {
    const PulsCase cases[] = {
        {"one minute", QStringLiteral("1"), 1},
        {"off", QStringLiteral("0"), 0},
        {"not a number is off", QStringLiteral("oft"), 0},
    };
    for (const PulsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp for the first case, so each round takes the fixture down and
        // builds it anew. The last round is taken down by gtest.
        TearDown();
        boxes.clear();
        SetUp();
        setSetting("puls", "puls", c.setting);
        expectFullStart();
        ASSERT_TRUE(start()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(shell::shellState().gPulsBil, c.period);
        // Counted after the start-up, so the difference below comes from the one tick.
        const size_t before = peer().transcript().size();
        if (c.period == 1) peer().expect(1, "1;", 0).replyOk().record("OK");
        tickOnce(*mat->adgerdarleysi);
        peer().sync();
        // With period 1 a single tick sends one request, before + 1. With period 0, whether set as
        // 0 or as text that is no number, the count stays the same.
        EXPECT_EQ(peer().transcript().size(), before + (c.period == 1 ? 1 : 0));
        if (c.period == 1) { EXPECT_EQ(peer().transcript().back().utf8(), "1;"); }
    }
}

}  // namespace
