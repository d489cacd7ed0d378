/*
 * Drives the property dialog frmNyFasteign with real key and mouse events, then checks the
 * requests sent, the boxes opened and whether the window stays. The static members are set first,
 * then instance() gives the dialog, its fields are filled and it is shown; replies are queued
 * before the event that triggers them. A save in change mode sends 803 to begin, 541 with nine
 * fields and 804 to commit, and 503 undoes it when 541 or 804 is refused. Create mode asks 877 for
 * a number before it begins, then sends 787 and 842.
 */
#include "propertiesfixture.h"

#include "fpedit.h"
#include "frmLHeiti.h"
#include "pointer.h"
#include "searchhooks.h"
#include "typing.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QTest>

#include <algorithm>

namespace {

using properties::frmNyFasteign;

// Tests that loop over cases end each one with the dialog unloaded, by the save itself or by
// Unload(), so that the next openChange() starts from a fresh window.
class FrmNyFasteignTest : public PropertiesTest {
protected:
    // The last argument of klasi() decides whether a class may be typed: in the tests below 3000,
    // entered with 0, is refused, while 4000, entered with 1, and 1110, entered with the default,
    // are accepted.
    void SetUp() override {
        PropertiesTest::SetUp();
        klasi(QStringLiteral("1110"), QStringLiteral("Einbýlishús"), QStringLiteral("Einbýli"));
        klasi(QStringLiteral("3000"), QStringLiteral("Atvinnuhúsnæði"), QStringLiteral("Atvinna"), 0);
        klasi(QStringLiteral("4000"), QStringLiteral("Annað"), QStringLiteral("Annað"), 1);
    }
    // The dialog in change mode as the property card fills it.
    frmNyFasteign* openChange(const QString& ist120 = QStringLiteral("1110: Einbýlishús"), int stada = 1) {
        // Both statics are set before instance(), because the class box already holds its text
        // when instance() returns; "1110: Einbýlishús" shows there as "1110:Einbýlishús", without
        // the blank.
        frmNyFasteign::FasteignBreyta = true;
        frmNyFasteign::Fasteignist120 = ist120;
        frmNyFasteign* d = frmNyFasteign::instance();
        d->lbluppruni->setCaption(QStringLiteral("F2001234"));
        // The tag, not the caption with its F, is the number that goes out: 802 asks with
        // "2001234;" and 541 carries 2001234 as its first and fourth fields.
        d->lbluppruni->setTag(QStringLiteral("2001234"));
        d->setFasteignHeinum(QStringLiteral("77"));
        d->FasteignLandnr = QStringLiteral("123456");
        d->txtflokkun->setText(QStringLiteral("Einbýli"));
        // The status may be set after instance(), as the combo takes it up by the time the window
        // is active: 2 reads "Óvirk" there.
        d->FasteignStada = stada;
        return d;
    }
    // The dialog shown as its opener shows it; its activation asks for the residential note.
    void show(frmNyFasteign* d) {
        // A second call does nothing, so a test can call type() several times in a row while only
        // the first queues a reply to 802.
        if (d->isVisible()) return;
        peer().expect(802, "2001234;", 0).replyOk();
        d->Show();
        d->activateWindow();
        // A fatal assertion here leaves only this helper, and the calling test runs on with a
        // window that is not active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    }
    // Types over the text of a box and leaves it with Tab, as the user does.
    void type(frmNyFasteign* d, adapters::EditBase* box, const QString& text) {
        show(d);
        box->SetFocus();
        QWidget* editor = box->editor();
        // Selecting all and pressing Delete empties the box even when text is an empty string,
        // which is how SaveInATransaction clears the marking. Leaving with Tab is what sets off
        // the box's check.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        typing::typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
    }
    void type(frmNyFasteign* d, const QString& text) { type(d, d->txtist120, text); }
    // Another window takes the focus and gives it back, as when a window opened over the dialog closes.
    static void leaveAndComeBack(frmNyFasteign* d) {
        // The other window has to become active first, otherwise the dialog would not lose its
        // activation and getting it back would send no new 802.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        other.close();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    }
};

TEST_F(FrmNyFasteignTest, ActivationAsksForTheResidentialNote) {
    frmNyFasteign* d = openChange(QStringLiteral("1110: Einbýlishús"), 2);
    EXPECT_EQ(d->txtist120->Text(), "1110:Einbýlishús");
    EXPECT_EQ(d->txtuppruni->Caption(), "Fasteign:");
    // Code 9999 turns the note on and an ordinary OK hides it again, so the test answers the same
    // request in both ways.
    peer().expect(802, "2001234;", 0).replyCode(9999);
    d->Show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_TRUE(adapters::Visible(d->lblskilabod));
    EXPECT_EQ(d->lblskilabod->Caption(), "Ath flokkun er stillt í íbúðarmatsforsendum fyrir íbúðir");
    EXPECT_EQ(d->cobstada->Text(), "Óvirk");
    // every activation asks again
    peer().expect(802, "2001234;", 0).replyOk();
    leaveAndComeBack(d);
    EXPECT_FALSE(adapters::Visible(d->lblskilabod));
}

// What stands before the colon is the class code, and the rest of the typed text is replaced by
// the name in the table: "1110: hvad sem er" becomes "1110:Einbýlishús". "111:" finds nothing, and
// "11100" shows that a longer number is not cut down to 1110.
TEST_F(FrmNyFasteignTest, TypedClassesAreChecked) {
    const struct {
        const char* typed;
        const char* box;      // "" : refused
        // A null pointer marks a refused class, for which the class name is not compared at all.
        const char* flokkun;
    } cases[] = {
        {"1110", "1110:Einbýlishús", "Einbýli"},
        {"1110: hvad sem er", "1110:Einbýlishús", "Einbýli"},
        {"111:", "", nullptr},
        {"9999", "", nullptr},
        {"3000", "", nullptr},
        {"4000", "4000:Annað", "Annað"},
        {"11100", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The dialog starts with "9: x", which is none of the classes set up, so an accepted text
        // can only come from what was typed.
        frmNyFasteign* d = openChange(QStringLiteral("9: x"));
        boxes.clear();
        type(d, QString::fromUtf8(c.typed));
        EXPECT_EQ(d->txtist120->Text(), QString::fromUtf8(c.box));
        if (c.flokkun) {
            EXPECT_EQ(d->txtflokkun->Text(), QString::fromUtf8(c.flokkun));
            EXPECT_TRUE(boxes.texts().isEmpty());
            // typed() records that a check is owed. An accepted class clears it, while a refused
            // one leaves it set, although the box is by then empty.
            EXPECT_FALSE(d->typed());
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{"Ólögleg flokkun"});
            EXPECT_TRUE(d->typed()) << "the empty box is checked again when left";
        }
        d->Unload();
    }
}

TEST_F(FrmNyFasteignTest, LeavingWithoutTypingChecksNothing) {
    frmNyFasteign* d = openChange(QStringLiteral("9: x"));
    // Text set from code does not count as typing, so typed() does not come into force and Tab
    // leaves a box with an unknown class without a message.
    d->txtist120->setText(QStringLiteral("rangt"));   // as an opener may leave it
    show(d);
    d->txtist120->SetFocus();
    QTest::keyClick(d->txtist120->editor(), Qt::Key_Tab);
    // Shows that the focus really left the box; without this the missing message could also mean
    // that Tab did nothing.
    EXPECT_FALSE(d->txtist120->editor()->hasFocus());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// An unknown class typed and "Hætta við" clicked: the dialog unloads without the class box's check, no
// box, nothing sent.
TEST_F(FrmNyFasteignTest, TheWayOutLeavesWithoutCheckingTheTypedClass) {
    frmNyFasteign* d = openChange(QStringLiteral("9: x"));
    boxes.clear();
    show(d);
    d->txtist120->SetFocus();
    QTest::keyClick(d->txtist120->editor(), Qt::Key_A, Qt::ControlModifier);
    // No Tab follows, so the class box still has the focus and its check is pending when the
    // button is clicked.
    typing::typeText(d->txtist120->editor(), QStringLiteral("9999"));
    // Counted after show(), so the 802 sent on activation is part of the baseline and only what
    // the click sends would change the number.
    const size_t sent = peer().transcript().size();
    QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    // The dialog is gone from here on and d must not be used again.
    EXPECT_EQ(frmNyFasteign::ifLoaded(), nullptr);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(peer().transcript().size(), sent);
    EXPECT_EQ(link.problems(), "");
}

// An unknown class typed and "Hætta við" pressed but not clicked (released off it, or the right button):
// the focus passed through the way out, which checks nothing; the check is still owed, and "Staðfesta"
// runs it before saving, by a click or by its key: the class is refused and nothing is sent.
TEST_F(FrmNyFasteignTest, AClassCheckTheWayOutSkippedIsRunBeforeTheSave) {
    for (const bool rightButton : {false, true})
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(rightButton ? "right click on Hætta við" : "Hætta við released off it") +
                         (byKey ? ", then Alt+S" : ", then a click on Staðfesta"));
            frmNyFasteign* d = openChange(QStringLiteral("9: x"));
            // The ampersand gives the button its Alt+S shortcut, which the keyboard cases press
            // below.
            d->OKButton->setCaption(QStringLiteral("&Staðfesta"));
            boxes.clear();
            show(d);
            d->txtist120->SetFocus();
            QTest::keyClick(d->txtist120->editor(), Qt::Key_A, Qt::ControlModifier);
            typing::typeText(d->txtist120->editor(), QStringLiteral("9999"));
            if (rightButton) {
                QTest::mouseClick(d->CancelButton, Qt::RightButton);
            } else {
                QTest::mousePress(d->CancelButton, Qt::LeftButton);
                // The button goes down under the pointer, but the release at (-20, -20) lies
                // outside it, so Qt emits no click and the window stays open.
                QTest::mouseRelease(d->CancelButton, Qt::LeftButton, {}, QPoint(-20, -20));
            }
            QApplication::processEvents();
            ASSERT_TRUE(frmNyFasteign::ifLoaded());
            EXPECT_TRUE(boxes.texts().isEmpty());
            // Nothing has been sent for the skipped check; the count is taken just before the save
            // to show that the refused class also holds back 803 and 541.
            const size_t sent = peer().transcript().size();
            // The key goes to whichever widget has the focus after the aborted click, since the
            // shortcut works for the whole window and does not need the button focused.
            if (byKey) QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            else QTest::mouseClick(d->OKButton, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_EQ(boxes.texts(), QStringList{"Ólögleg flokkun"});
            EXPECT_EQ(peer().transcript().size(), sent) << "no 541";
            ASSERT_TRUE(frmNyFasteign::ifLoaded());
            // The focus is back in the class box, so the user can type another class at once.
            EXPECT_TRUE(d->txtist120->editor()->hasFocus());
            EXPECT_EQ(link.problems(), "");
            d->Unload();
        }
}

// An emptied marking goes out as three blanks, and the semicolon in "Ein;býli" is sent as a blank
// because semicolons end the fields. The class goes as its code alone, 1110, taken from
// "1110:Einbýlishús".
TEST_F(FrmNyFasteignTest, SaveInATransaction) {
    frmNyFasteign* d = openChange();
    type(d, d->txtmerking, QString());
    type(d, d->txtflokkun, QStringLiteral("Ein;býli"));
    peer().expect(803, "", 0).replyOk();
    peer().expect(541, "2001234;123456;77;2001234;   ;1110;Ein býli;1; ;", 0).replyOk();
    peer().expect(804, "", 0).replyOk();
    QTest::mouseClick(d->OKButton, Qt::LeftButton);
    EXPECT_EQ(frmNyFasteign::ifLoaded(), nullptr);
    // The session's flag has to be down again after the commit, as it would otherwise still report
    // work in progress.
    EXPECT_FALSE(core::session().gIVinnslu);
}

// The code of the refused 541, 12345, must be kept before 503 goes out, because the rollback has a
// result of its own, here OK, and the message would otherwise show that one.
TEST_F(FrmNyFasteignTest, ARefusedSaveRollsBackAndShowsTheCodeReadBeforeIt) {
    frmNyFasteign* d = openChange();
    show(d);
    peer().expect(803, "", 0).replyOk();
    peer().expect(541, "2001234;123456;77;2001234;   ;1110;Einbýli;1; ;", 0).replyCode(12345);
    peer().expect(503, "", 0).replyOk();
    QTest::mouseClick(d->OKButton, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að breyta/búa til fasteign    12345");
    EXPECT_NE(frmNyFasteign::ifLoaded(), nullptr);
}

// A commit the server refuses leaves the property unsaved: the window stays with the user's edits.
TEST_F(FrmNyFasteignTest, ARefusedCommitKeepsTheWindowAndItsEdits) {
    frmNyFasteign* d = openChange();
    type(d, d->txtmerking, QStringLiteral("0101"));
    // Leaving the class box also fills the class name, which is why 541 below carries "Annað"
    // although only 4000 was typed.
    type(d, QStringLiteral("4000"));
    ASSERT_EQ(d->txtist120->Text(), "4000:Annað");
    peer().expect(803, "", 0).replyOk();
    peer().expect(541, "2001234;123456;77;2001234;0101;4000;Annað;1; ;", 0).replyOk();
    peer().expect(804, "", 0).replyCode(-201);
    // A refused commit is followed by a rollback just like a refused 541, so the session is out of
    // the transaction while the window stays open.
    peer().expect(503, "", 0).replyOk();
    QTest::mouseClick(d->OKButton, Qt::LeftButton);
    ASSERT_NE(frmNyFasteign::ifLoaded(), nullptr);
    EXPECT_EQ(d->txtmerking->Text(), "0101");
    EXPECT_EQ(d->txtist120->Text(), "4000:Annað");
    // simplified() folds runs of blanks into one, so the comparison does not depend on the spacing
    // of the message.
    EXPECT_EQ(status.message().simplified(), "Villa: -201 . Gögn ekki send");
    EXPECT_FALSE(core::session().gIVinnslu);
}

// A begin refused by its code or by its status: told once, nothing more sent, the window open.
TEST_F(FrmNyFasteignTest, NoTransactionKeepsTheWindowOpen) {
    const struct {
        long code;
        const char* stada;
        const char* box;
        const char* message;
    } cases[] = {
        {12, "00", "sqlvilla 12", nullptr},
        {0, "01", nullptr, "Villa: 01 . Gögn ekki send"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stada);
        boxes.clear();
        frmNyFasteign* d = openChange();
        show(d);
        peer().expect(803, "", 0).replyCode(c.code, c.stada);
        pointer::clickButton(d->OKButton);
        EXPECT_NE(frmNyFasteign::ifLoaded(), nullptr);
        EXPECT_EQ(boxes.texts(), c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList{});
        if (c.message) EXPECT_EQ(status.message().simplified(), QString::fromUtf8(c.message));
        else EXPECT_FALSE(status.message().contains(QStringLiteral("Gögn ekki send"))) << "the request layer's box alone";
        EXPECT_EQ(link.problems(), "");
        d->Unload();
    }
}

// "a;b" typed into each box of the dialog that takes typing: the save carries its nine fields, the
// separator cleaned, or the box refuses the text and says so.
TEST_F(FrmNyFasteignTest, ASeparatorTypedAnywhereNeverShiftsAField) {
    const struct {
        const char* name;
        // An index into the array built in the loop, since the boxes belong to a dialog that does
        // not exist yet when the table is written.
        int box;
        const char* sent;
        const char* refusal;
    } cases[] = {
        {"the marking", 0, "2001234;123456;77;2001234;a b;1110;Einbýli;1; ;", nullptr},
        {"the class: refused, it keeps the focus and nothing is saved", 1, nullptr, "Ólögleg flokkun"},
        {"the class name", 2, "2001234;123456;77;2001234;   ;1110;a b;1; ;", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmNyFasteign* d = openChange();
        boxes.clear();
        adapters::EditBase* box[] = {d->txtmerking, d->txtist120, d->txtflokkun};
        type(d, box[c.box], QStringLiteral("a;b"));
        EXPECT_EQ(boxes.texts(), c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList{});
        if (c.sent) {
            peer().expect(803, "", 0).replyOk();
            peer().expect(541, c.sent, 0).replyOk();
            peer().expect(804, "", 0).replyOk();
        }
        pointer::clickButton(d->OKButton);
        // The window must be gone exactly when a save was expected; the refused class has to leave
        // it open.
        EXPECT_EQ(frmNyFasteign::ifLoaded() == nullptr, c.sent != nullptr);
        EXPECT_EQ(link.problems(), "");
        // A successful save has already unloaded the dialog, so only the refused case does it
        // here.
        if (!c.sent) d->Unload();
        // Each of the nine fields ends with a semicolon; one typed semicolon let through would
        // make ten and shift the fields behind it.
        for (const auto& f : peer().transcript())
            if (f.nr == 541) EXPECT_EQ(std::count(f.text.begin(), f.text.end(), ';'), 9) << f.text;
    }
}

// Goes through four saves in one window: without a name, without a number from 877, and then with
// both but with the origins refused by 842, the window being usable again after each stop.
TEST_F(FrmNyFasteignTest, CreateModeSendsTheOriginsFirst) {
    search::installHooks();   // the real name picker
    frmNyFasteign::FasteignBreyta = false;
    frmNyFasteign* d = frmNyFasteign::instance();
    d->FasteignLandnr = QStringLiteral("123456");
    d->coUppruni = QStringList{"2001234", "2001235"};
    d->Show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    // The dialog is already visible, so show() inside type() returns at once and queues no 802.
    type(d, d->txtmerking, QStringLiteral("0101"));
    QTest::mouseClick(d->OKButton, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), "Það verður að velja staðgreini (heiti) á fasteignina");

    // the name chosen in the picker of the parcel's names
    peer().expect(648, "123456;1;", 40).list({"Aðalgata 1;77;"});
    // The handler must be in place before cmdheiti is clicked, because the picker is opened and
    // answered within that click.
    boxes.onDialog(QStringLiteral("frmLHeiti"), [](QDialog& picker) {
        auto& p = static_cast<search::frmLHeiti&>(picker);
        pointer::doubleClickRow(*p.lstHeiti, p.lstHeiti->item(0));
    });
    QTest::mouseClick(d->cmdheiti, Qt::LeftButton);
    ASSERT_EQ(d->lblheinum->Caption(), "77");
    // The record "0" gives no usable number, so no transaction is expected after it; the next
    // click starts over by asking 877 again.
    peer().expect(877, "123456;", 1).replyOk().record("0");
    QTest::mouseClick(d->OKButton, Qt::LeftButton);
    peer().expect(877, "123456;", 1).replyOk().record("2009999");
    peer().expect(803, "", 0).replyOk();
    // The 16 is the length of the text that follows: two origins of seven digits, each closed with
    // "#", make 2 x 8 characters.
    peer().expect(787, "1;16;2001234#2001235#;", 0).replyOk();
    // 842 carries the number from 877, 2009999. Its refusal is followed by 503, and its code 7
    // ends up in the message.
    peer().expect(842, "2009999;NYF;", 0).replyCode(7);
    peer().expect(503, "", 0).replyOk();
    QTest::mouseClick(d->OKButton, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), "Tókst ekki að skrá uppruna fasteignar, fasteign ekki stofnuð.        7");
}

// The list is read when the label is clicked, not when the window opens: with one origin the click
// shows nothing, and after a second is added to the open window both appear on lines of their own.
TEST_F(FrmNyFasteignTest, SeveralOriginsAreListedOnAClick) {
    frmNyFasteign* d = frmNyFasteign::instance();
    d->lbluppruni->setCaption(QStringLiteral("Sjá lista"));   // as the opener leaves it
    d->coUppruni = QStringList{"2001234"};
    d->Show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QTest::mouseClick(d->lbluppruni, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty());
    d->coUppruni = QStringList{"2001234", "2001235"};
    QTest::mouseClick(d->lbluppruni, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"2001234\r\n2001235"});
}

}  // namespace
