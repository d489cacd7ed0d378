/*
 * Tests the window that passes the work on a parcel to another user, changes its origin user, or
 * both. The open() helper scripts the rights, the holder and the names the window asks for as it
 * comes up; a test then fills the recipient and origin boxes and presses confirm. Which boxes
 * changed, and whether chkuppruni is ticked, decides between requests 507, 406 and 875.
 * Expectations are queued in the order the window sends its requests, ahead of the action that
 * triggers them. The outcome is read from the message boxes, the status line, the session and the
 * recorded reloads.
 */
#include "frmSenda.h"

#include "fpedit.h"
#include "matshlutalistaskil.h"
#include "pointer.h"
#include "qtprint.h"
#include "searchhooks.h"
#include "session.h"
#include "standinmainwindow.h"
#include "statusline.h"
#include "testlink.h"
#include "typing.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbkeys.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using search::frmSenda;

// The structure list as the finish sees it.
class FakeStructureList : public adapters::VbForm, public search::Matshlutalisti {
public:
    // Both overrides that matter to the finish only write a word to the log, so a test can tell
    // which of them was called: "utan" after a completed transfer.
    FakeStructureList() : adapters::VbForm(QStringLiteral("frmVMhl")) {}
    void synaUtanVinnugrunns() override { log << "utan"; }
    void butTilbaka_Click() override { log << "tilbaka"; }
    void setLodarnafn(const QString&) override {}
    QStringList log;
};

// The signed-in user is 105 and the parcel 123456, and gGrunnur starts at 1 so that a transfer can
// be seen to set it to 0. The hooks are global and the reload hook captures this fixture, so they
// are emptied again in TearDown.
struct SendaTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        core::session().gNotandaNr = 105;
        core::session().gNotandi = "anna";
        core::session().gLandnr = "123456";
        core::session().gGrunnur = 1;
        search::searchHooks() = {};
        // Keeps the parcel and gGrunnur value of each reload as one string, such as "123456;0",
        // and drops the third argument.
        search::searchHooks().FaMatshlutalista = [this](const QString& l, int g, bool) {
            reloads << QStringLiteral("%1;%2").arg(l).arg(g);
        };
        list = new FakeStructureList;
        list->Load();
    }
    void TearDown() override {
        if (frmSenda* f = frmSenda::ifLoaded()) f->Unload();
        // The QPointer turns null if the form has been deleted in the meantime, so this never
        // unloads a dead object.
        if (list) list->Unload();
        search::searchHooks() = {};
        ClientTest::TearDown();
    }
    // Scripts one rights question. right(300, "AFHENDA_QVR", "123456", true) expects
    // "300;TALVORN;AFHENDA_QVR;L;123456;" and answers with the row "01"; a refusal is a plain OK
    // without any row, not an error code.
    void right(int user, const std::string& right, const std::string& key, bool allowed) {
        auto& s = peer().expect(114, std::to_string(user) + ";TALVORN;" + right + ";L;" + key + ";", 0);
        if (allowed) s.reply({"01"});
        else s.replyOk();
    }
    // Scripts the lookup of a user's name. The second field is the signed-in user's gNotandi, set
    // to "anna" in SetUp.
    void name(int user, const std::string& n) { peer().expect(291, std::to_string(user) + ";anna;", 1).replyOk().record(n); }
    // Loaded with the origin rights as given, filled as the forwarding set-up fills it, and activated
    // with holder 205.
    frmSenda* open(bool sendaNotenda, bool breytaUppruna = false) {
        right(105, "SENDA_NOTENDA", "0", sendaNotenda);
        // The second right is asked only when the first is held, so breytaUppruna has no effect
        // while sendaNotenda is false.
        if (sendaNotenda) right(105, "BREYTAUPPRUNA", "0", breytaUppruna);
        frmSenda* f = frmSenda::instance();
        f->txtPLandnr->setText("123-456");
        f->txtPLandnr->setTag("123456");
        f->txtINotId->setText("205");
        peer().expect(520, "123456;", 1).replyOk().record("205;x;B;205;0;");
        name(205, "Jón");
        name(205, "Jón");   // the holder written into the origin box shows the name
        f->Show();   // the holder is asked when the window becomes active
        // EXPECT is used because a gtest ASSERT returns without a value and does not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        peer().sync();
        EXPECT_EQ(f->txtIUppruni->Text(), "205");
        return f;
    }
    // An OK without a record means that the parcel belongs to no group, and the confirmation goes
    // on to its next question.
    void noGroup() { peer().expect(720, "123456;0;", 0).replyOk(); }
    StandInMainWindow mainWindow;
    QStringList reloads;
    QPointer<FakeStructureList> list;
};

// The limit lies between 99 and 100: 99 leaves confirm off and no name is scripted for it, while
// 100 turns it on and fetches the name. Without SENDA_NOTENDA the origin's list button is hidden
// and its box disabled.
TEST_F(SendaTest, UserBoxesEnableConfirmFrom100AndShowTheName) {
    frmSenda* f = open(false);
    EXPECT_FALSE(f->ButUnot->isVisibleTo(f));
    EXPECT_FALSE(f->txtIUppruni->isEnabled());
    typing::retype(f->txtINyrNot->editor(), QStringLiteral("99"));
    EXPECT_FALSE(f->butStadfesta->isEnabled());
    name(100, "Gunna");
    typing::retype(f->txtINyrNot->editor(), QStringLiteral("100"));
    EXPECT_TRUE(f->butStadfesta->isEnabled());
    EXPECT_EQ(f->txtPNafnMott->Caption(), "Gunna");
}

TEST_F(SendaTest, AnUnknownOriginLeavesTheBoxEmptyAndConfirmOff) {
    right(105, "SENDA_NOTENDA", "0", false);
    frmSenda* f = frmSenda::instance();
    f->txtPLandnr->setText("123-456");   // as the forwarding set-up fills it before it shows the window
    f->txtPLandnr->setTag("123456");
    f->txtINotId->setText("205");
    // The failed holder request gives the "sqlvilla -201" box and no origin. No name request is
    // scripted after it, not even for the recipient 100 typed later.
    peer().expect(520, "123456;", 1).replyCode(-201);
    f->Show();   // the holder is asked when the window becomes active
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    peer().sync();
    EXPECT_EQ(f->txtIUppruni->Text(), "");
    EXPECT_FALSE(f->butStadfesta->isEnabled());
    EXPECT_EQ(boxes.texts(), QStringList{"sqlvilla -201"});
    // a recipient typed does not make up for the unknown origin: no name asked, nothing to confirm
    f->txtINyrNot->setFocus();
    QTest::keyClicks(f->txtINyrNot->editor(), QStringLiteral("100"));
    EXPECT_EQ(f->txtINyrNot->Text(), "100");
    EXPECT_FALSE(f->butStadfesta->isEnabled());
}

// Page Down adds one and Page Up takes one away, 205 to 206 and back, and each step fetches the
// name of the new number.
TEST_F(SendaTest, PageKeysStepTheRecipient) {
    frmSenda* f = open(false);
    name(205, "Jón");
    typing::retype(f->txtINyrNot->editor(), QStringLiteral("205"));
    name(206, "Siggi");
    QTest::keyClick(f->txtINyrNot->editor(), Qt::Key_PageDown);
    EXPECT_EQ(f->txtINyrNot->Text(), "206");
    EXPECT_EQ(f->txtPNafnMott->Caption(), "Siggi");
    name(205, "Jón");
    QTest::keyClick(f->txtINyrNot->editor(), Qt::Key_PageUp);
    EXPECT_EQ(f->txtINyrNot->Text(), "205");
}

// Both list buttons fill the same lstNot, so the window has to remember which one opened it:
// butLNot for the recipient, ButUnot for the origin. The last check makes sure that choosing an
// origin leaves the recipient at 101.
TEST_F(SendaTest, AListLineFillsTheBoxItWasOpenedFor) {
    frmSenda* f = open(true);
    EXPECT_TRUE(f->ButUnot->isVisibleTo(f));
    EXPECT_FALSE(f->chkuppruni->isVisibleTo(f));
    peer().expect(765, "TALVORN;AFHENDA_QVR;L;123456;", 1).list({"101;Anna;", "102;Bjarni;"});
    QTest::mouseClick(f->butLNot, Qt::LeftButton);
    EXPECT_TRUE(f->lstNot->isVisibleTo(f));
    EXPECT_EQ(f->lstNot->List(0), "101: Anna");
    // Queued before the double click, because writing the number into the box is what asks for the
    // name.
    name(101, "Anna");
    pointer::doubleClickRow(*f->lstNot, f->lstNot->item(0));
    EXPECT_EQ(f->txtINyrNot->Text(), "101");
    EXPECT_FALSE(f->lstNot->isVisibleTo(f));
    peer().expect(765, "TALVORN;AFHENDA_QVR;L;123456;", 1).list({"102;Bjarni;"});
    QTest::mouseClick(f->ButUnot, Qt::LeftButton);
    name(102, "Bjarni");
    pointer::doubleClickRow(*f->lstNot, f->lstNot->item(0));
    EXPECT_EQ(f->txtIUppruni->Text(), "102");
    EXPECT_EQ(f->txtINyrNot->Text(), "101");
}

// With the origin left at 205, confirm asks for the recipient's right, the group and the user's
// own right, and then sends 507 with holder, parcel, recipient and note. Success closes the
// window, so each case opens a new one.
TEST_F(SendaTest, OnlyTheRecipientChangedSendsTheWork) {
    struct Case {
        const char* name;
        QString note;
        std::string sent;
        bool longNote = false;
    };
    const Case cases[] = {
        {"the note with ';' made safe and trimmed", " a;b;c ", "a b,c"},
        {"a note over 255 characters goes ahead in pieces", QString(300, u'x'), "LANGUR", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSenda* f = open(false);
        name(300, "Móttakandi");
        typing::retype(f->txtINyrNot->editor(), QStringLiteral("300"));
        f->fpAth->setText(c.note);
        right(300, "AFHENDA_QVR", "123456", true);
        noGroup();
        right(105, "SENDA_NOTENDA", "0", false);
        // The 300 characters go out as 250 and 50, the first piece flagged 1 and the last 0, each
        // with its length. The 507 that follows carries the word LANGUR in place of the note.
        if (c.longNote) {
            peer().expect(787, "1;250;" + std::string(250, 'x')).replyOk();
            peer().expect(787, "0;50;" + std::string(50, 'x')).replyOk();
        }
        peer().expect(507, "205;123456;300;" + c.sent + ";", 0).replyOk();
        f->butStadfesta->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Búið að flytja gögn"});
        EXPECT_EQ(status.panelText(core::StatusPanel::panBas), "Matsgrunnur");
        EXPECT_EQ(core::session().gGrunnur, 0);
        EXPECT_EQ(reloads, QStringList{"123456;0"});
        EXPECT_EQ(list->log, QStringList{"utan"});
        EXPECT_FALSE(frmSenda::ifLoaded());
        // SetUp does not run between the cases, so the records are emptied here; otherwise the
        // next case would compare against two sets of results.
        boxes.clear();
        reloads.clear();
        list->log.clear();
    }
}

TEST_F(SendaTest, ARefusedTransferKeepsTheWindow) {
    frmSenda* f = open(false);
    name(300, "Móttakandi");
    typing::retype(f->txtINyrNot->editor(), QStringLiteral("300"));
    right(300, "AFHENDA_QVR", "123456", true);
    noGroup();
    right(105, "SENDA_NOTENDA", "0", false);
    // The blank note still takes up its field, hence the two semicolons at the end. Code 12 is
    // reported on the status line, and nothing is reloaded.
    peer().expect(507, "205;123456;300;;", 0).replyCode(12);
    f->butStadfesta->click();
    EXPECT_EQ(status.message().simplified(), "Villa: 12 . Gögn ekki send");
    EXPECT_TRUE(frmSenda::ifLoaded());
    EXPECT_TRUE(reloads.isEmpty());
}

TEST_F(SendaTest, ARecipientWithoutTheRightIsNamed) {
    frmSenda* f = open(false);
    name(300, "Móttakandi");
    typing::retype(f->txtINyrNot->editor(), QStringLiteral("300"));
    right(300, "AFHENDA_QVR", "123456", false);
    // The name is fetched a second time, now for the message. The refusal ends the confirmation,
    // so no group question or transfer is scripted.
    name(300, "Móttakandi");
    f->butStadfesta->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Notandi Móttakandi ekki með vinnugrunnsréttindi fyrir landeignina"});
}

TEST_F(SendaTest, AnEmptyRecipientChecksTheOriginUser) {
    frmSenda* f = open(false);
    right(205, "AFHENDA_QVR", "123456", false);
    name(205, "Jón");
    // click() does nothing on a disabled button, so the box that follows also shows that confirm
    // is on with a known origin and no recipient.
    f->butStadfesta->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Notandi Jón ekki með vinnugrunnsréttindi fyrir landeignina"});
}

TEST_F(SendaTest, TheOriginBoxTickedMovesEverythingInOneRequest) {
    frmSenda* f = open(true, true);
    EXPECT_TRUE(f->chkuppruni->isVisibleTo(f));
    name(300, "Móttakandi");
    typing::retype(f->txtINyrNot->editor(), QStringLiteral("300"));
    name(400, "Uppruni");
    typing::retype(f->txtIUppruni->editor(), QStringLiteral("400"));
    f->chkuppruni->setValue(1);
    right(300, "AFHENDA_QVR", "123456", true);
    noGroup();
    right(105, "SENDA_NOTENDA", "0", true);
    // Answers the question box with 6, Yes; its style 4 offers Yes and No. The answer must be set
    // before the click that raises the box.
    boxes.answer(6);
    // The fields are the signed-in user 105, the present holder 205, the new origin 400 and the
    // recipient 300. There is no parcel number, as the request moves all of the holder's work.
    peer().expect(875, "105;205;400;300;", 0).replyOk();
    f->butStadfesta->click();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, "Færa allt sem er í vinnugrunni og upprunnið hjá 205 í vinnugrunn hjá 300 og í uppruna hjá 400");
    EXPECT_EQ(boxes.boxes()[0].style, 4);
    EXPECT_EQ(boxes.boxes()[0].title, "Breyta uppruna og setja í vinnugrunn annars");
    EXPECT_EQ(boxes.boxes()[1].text, "Búið að breyta uppruna");
    EXPECT_TRUE(frmSenda::ifLoaded());   // no 507 follows a ticked box
}

// The origin box still holds 205, so the tick contradicts it. The rights and group questions are
// still asked first, then a warning (48) stops the confirmation before any 875 or 507.
TEST_F(SendaTest, TickedWithTheOriginUnchangedSendsNothing) {
    frmSenda* f = open(true, true);
    name(300, "Móttakandi");
    typing::retype(f->txtINyrNot->editor(), QStringLiteral("300"));
    f->chkuppruni->setValue(1);
    right(300, "AFHENDA_QVR", "123456", true);
    noGroup();
    right(105, "SENDA_NOTENDA", "0", true);
    f->butStadfesta->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Hakað við að breyta uppruna en uppruna hefur ekki verið breytt"});
    EXPECT_EQ(boxes.boxes()[0].style, 48);
}

TEST_F(SendaTest, TheOriginAloneChangedIsChangedAndTheWindowCloses) {
    frmSenda* f = open(true);
    name(400, "Uppruni");
    typing::retype(f->txtIUppruni->editor(), QStringLiteral("400"));
    // With no recipient, the right is checked for the new origin user 400. Request 406 then names
    // the old origin, the new one and the parcel, and no question box comes first.
    right(400, "AFHENDA_QVR", "123456", true);
    noGroup();
    right(105, "SENDA_NOTENDA", "0", true);
    peer().expect(406, "205;400;123456;", 0).replyOk();
    f->butStadfesta->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Búið að breyta uppruna"});
    EXPECT_FALSE(frmSenda::ifLoaded());
    EXPECT_EQ(reloads, QStringList{"123456;0"});
}

}  // namespace
