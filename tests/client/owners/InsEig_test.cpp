/*
 * Works the owner dialog with real keys and clicks while the server's answers are scripted, from
 * the owner number through the id and share to confirming or backing out. Leaving a field sends
 * requests of its own, so the helpers script the answers before pressing the key that moves the
 * focus. Confirming sends the record, adds the row to the owner window's grid and shows the new
 * total. The dialog is deleted late, so tests carry out the pending deletions before checking that
 * it is gone.
 */
#include "ownersfixture.h"

#include "fixedclock.h"
#include "fpedit.h"
#include "pointer.h"
#include "toflur.h"
#include "typing.h"
#include "vbcolor.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QTest>

namespace {

using owners::InsEig;

class InsEigTest : public OwnersTest {
protected:
    void SetUp() override {
        OwnersTest::SetUp();
        core::Session& s = core::session();
        // Mode 2 is the entry of a new owner. The two keys come back in the requests: 2001234 in
        // 288, 196 and 552, 123456 in the question about the right.
        s.gEigandahamur = 2;
        s.gEignarlykill = QStringLiteral("2001234");
        s.gLandeignarlykill = QStringLiteral("123456");
        f = InsEig::instance();
    }
    // The right asked for the owner number, and the key check that a held right brings.
    void expectEntitled(bool held) {
        expectRight("STADFESTA_STOFNHLUTA", "123456", held);
        if (held) peer().expect(288, "2001234;7;", 0).replyOk();
    }
    void showForKeys() {
        f->Show();
        f->activateWindow();
        // Keys are sent to the focus widget, and there is one only once the window is active. A
        // failed ASSERT_TRUE leaves this helper alone, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    // The owner number typed and left for the id field with Tab; the number is checked as it is left.
    void typeNumber(const QString& number, bool held = false) {
        typing::retype(f->PICeignr->editor(), number);
        // Scripted before the Tab, because the check runs while the key is being handled.
        expectEntitled(held);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The id typed and Enter pressed: the register gives the name and the owners' total, the id is looked
    // up again as the focus leaves it for the share.
    void enterId(const QString& id, const std::string& name, const std::string& total) {
        typing::retype(f->PICkt->editor(), id);
        const std::string kt = QString(id).remove(u'-').toStdString();
        peer().expect(153, kt, 1).replyOk().record(name);
        // The total is the third figure of 196; the share proposed is what is left of 100, so 37,5
        // gives 62,5000.
        peer().expect(196, "2001234", 1).replyOk().record("0,0;0,0;" + total);
        peer().expect(153, kt, 1).replyOk().record(name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    InsEig* f = nullptr;
};

TEST_F(InsEigTest, EveryFieldStandsInOneFrameUnderItsLabel) {
    const struct {
        QWidget* field;
        const char* label;
        bool shown;
    } fields[] = {{f->PICeignr, "Eig.nr.", true},    {f->PICkt, "Kennitala", true},
                  {f->PICnafn, "Nafn", true},        {f->PICepros, "Hlutfall", true},
                  {f->PICeheim, "Heimild", false},   {f->PICgpros, "Gjaldhlutfall", false},
                  {f->PICgheim, "Heimild", false},   {f->PICtilv, "Tilvísun", false},
                  {f->PICkaupd, "Kaupdagur", false}, {f->PICfluttd, "Afhendingardagur", false}};
    // A child widget counts as visible only when its window is shown, so this comes before the
    // checks.
    showForKeys();
    const QList<adapters::VbLabel*> labels = f->Frame1->findChildren<adapters::VbLabel*>();
    EXPECT_EQ(labels.size(), 10);
    for (const auto& c : fields) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(f->Frame1->isAncestorOf(c.field));
        EXPECT_EQ(c.field->isVisible(), c.shown);
        using adapters::Height;
        using adapters::Left;
        using adapters::Top;
        adapters::VbLabel* above = nullptr;
        // The field's label is the lowest one that starts at the same left edge and ends above the
        // field; labels of fields higher up in the same column lose to it.
        for (adapters::VbLabel* l : labels)
            if (Left(l) == Left(c.field) && Top(l) + Height(l) <= Top(c.field) &&
                (!above || Top(l) > Top(above)))
                above = l;
        ASSERT_NE(above, nullptr);
        EXPECT_EQ(above->Caption(), QString::fromUtf8(c.label));
        EXPECT_EQ(above->isVisible(), c.shown);
    }
    // the buttons stand to the right of the frame, one above the other
    EXPECT_GE(adapters::Left(f->Command1), adapters::Left(f->Frame1) + adapters::Width(f->Frame1));
    EXPECT_EQ(adapters::Left(f->Command1), adapters::Left(f->HaettaCMD));
    EXPECT_LE(adapters::Top(f->Command1) + adapters::Height(f->Command1), adapters::Top(f->HaettaCMD));
}

TEST_F(InsEigTest, OwnerNumberTakesThePrefixOfTheUsersRight) {
    struct Case {
        const char* name;
        bool held;
        const char* typed;
        const char* shown;
        bool cancel;
        const char* status = "";
    };
    // With the right, 7 is filled up to 007; without it the number gets the holders' leading 2, so
    // 7 becomes 207 and 12 becomes 212. 305 is refused without the right, 000 even with it. The
    // accepted numbers stand first, so no earlier message can disturb the empty status they
    // expect.
    const Case cases[] = {
        {"entitled, one digit", true, "7", "007", false},
        {"holder only, one digit", false, "7", "207", false},
        {"holder only, two digits", false, "12", "212", false},
        {"holder only, a holder's number", false, "205", "205", false},
        {"holder only, another kind", false, "305", "305", true, "Ólöglegt eigandanúmer"},
        {"zero", true, "000", "000", true, "Ólöglegt eigandanúmer"},
        {"empty", false, "", "", false, "Ólöglegt eigandanúmer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showForKeys();
        typeNumber(QString::fromUtf8(c.typed), c.held);
        EXPECT_EQ(f->PICeignr->Value(), c.shown);
        // a refused number, and an empty one, keep the user in the field
        const bool stays = c.cancel || !*c.typed;
        // Waited for, since the focus may settle only after the key itself has been handled.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QApplication::focusWidget() == (stays ? f->PICeignr : f->PICkt)->editor();
        }));
        EXPECT_EQ(status.message(), c.status);
        f->Unload();
        // The next round needs a new dialog, and f must follow it or the keys would go to the
        // unloaded one.
        f = InsEig::instance();
    }
}

TEST_F(InsEigTest, EnterInTheIdLooksTheNameUpAndProposesTheRest) {
    showForKeys();
    typeNumber(QStringLiteral("205"));
    enterId(QStringLiteral("010130-2989"), "Jón Jónsson", "37,5");
    EXPECT_EQ(f->PICnafn->Value(), "Jón Jónsson");
    EXPECT_EQ(f->PICepros->Text(), "62,5000");
    EXPECT_EQ(f->ActiveControl(), f->PICepros);

    // a total above 100 proposes nothing
    enterId(QStringLiteral("010130-2989"), "Jón Jónsson", "120");
    // 100 less 120 would be negative, so the share stays at zero.
    EXPECT_EQ(f->PICepros->Text(), "0,0000");

    // Enter in the share goes to the confirm button
    ASSERT_EQ(QApplication::focusWidget(), f->PICepros->editor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->ActiveControl(), f->Command1);
}

// Enter or Tab in the id looks the name up: a click on "Staðfesta" made while the register answers confirms
// nothing afterwards, and the share still takes the keys.
TEST_F(InsEigTest, AClickWhileTheIdIsLookedUpConfirmsNothing) {
    for (const auto key : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Enter");
        f = InsEig::instance();
        showForKeys();
        typeNumber(QStringLiteral("205"));
        typing::retype(f->PICkt->editor(), QStringLiteral("010130-2989"));
        // The delay keeps the lookup waiting long enough for the click to fall into it.
        peer().expect(153, "0101302989", 1).replyOk().record("Jón Jónsson").delayMs(100);
        peer().expect(196, "2001234", 1).replyOk().record("0,0;0,0;37,5");
        peer().expect(153, "0101302989", 1).replyOk().record("Jón Jónsson");
        // Arranged before the key, because keyClick returns only after the lookup it starts.
        pointer::clickLater(f->Command1);
        QTest::keyClick(QApplication::focusWidget(), key);
        // A click held back during the lookup would be delivered here, so the checks come after
        // it.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(f->PICnafn->Value(), "Jón Jónsson");
        EXPECT_EQ(boxes.texts(), QStringList{}) << "no confirmation asked";
        EXPECT_EQ(QApplication::focusWidget(), f->PICepros->editor());
        EXPECT_EQ(link.problems(), "");
        f->Unload();
        // Carries out the deletion before the next round asks for a new instance.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(InsEigTest, ANameOfTwoCharactersIsNoOwner) {
    // the name field takes no typing: the name is the register's for the id
    showForKeys();
    typeNumber(QStringLiteral("205"));
    // Two characters, though three bytes in UTF-8: a limit counted in bytes would see a longer
    // name.
    enterId(QStringLiteral("010130-2989"), "Jó", "0");
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Eiganda vantar");
    EXPECT_EQ(boxes.boxes()[0].style, 64);
    // The dialog stays open after the message, so the same window takes a new id below.
    EXPECT_NE(InsEig::ifLoaded(), nullptr);

    // No to the question closes without a request
    boxes.clear();
    enterId(QStringLiteral("010130-2989"), "Jón Jónsson", "0");
    // 7 is No. The question is the only box, and since no 552 is scripted a request would be
    // unexpected.
    boxes.answer(7);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Staðfesta skráningu"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(InsEig::ifLoaded(), nullptr);
}

TEST_F(InsEigTest, ConfirmationRegistersTheOwnerRecord) {
    // The record carries the current day twice, so the clock is held at 15.03.2024 to match the
    // 552 text below.
    FixedClock clock(QDate(2024, 3, 15));
    adapters::SpreadGrid& g = *owners::frmTengi::instance()->FastSpread;
    g.setMaxRows(4);
    g.SetText(15, 1, QStringLiteral("F"));
    g.SetText(15, 2, QStringLiteral("A"));
    g.SetText(15, 3, QStringLiteral("F"));
    // The entry starts from the main unit in row 2. The group has no owners yet, so the new row
    // goes to 3, in front of the second property.
    core::session().gEigandaRod = 2;
    g.setRow(2);
    showForKeys();
    typeNumber(QStringLiteral("205"));
    enterId(QStringLiteral("010130-2989"), "Jón Jónsson", "37,5");
    boxes.answer(6);
    peer().expect(552, "2001234;205;0101302989;Jón Jónsson;62,5000;21;0,0000;21;;  ;15.03.2024;15.03.2024;7;", 0)
        .replyOk();
    // The total is fetched again after registering, and this new figure, not the 37,5 from the
    // lookup, goes to the status line.
    peer().expect(196, "2001234", 1).replyOk().record("0,0;0,0;100");
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(g.GetText(2, 3), "Jón Jónsson");
    EXPECT_EQ(status.message(), "%=100");
    g.setRow(2);
    g.setCol(1);
    // The main unit has its resting colour back once the entry is over.
    EXPECT_EQ(g.ForeColor(), adapters::RGB(128, 0, 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(InsEig::ifLoaded(), nullptr);
}

TEST_F(InsEigTest, BackEndsTheEntryAndShowsTheTotal) {
    adapters::SpreadGrid& g = *owners::frmTengi::instance()->FastSpread;
    g.setMaxRows(3);
    g.SetText(15, 1, QStringLiteral("A"));
    g.SetText(15, 2, QStringLiteral("U"));
    // Backing out walks up from the unit in row 2 to the main unit in row 1. The dialog is not
    // shown or typed in here, so the total is the only request scripted.
    g.setRow(2);
    peer().expect(196, "2001234", 1).replyOk().record("0,0;0,0;50");
    pointer::clickButton(f->HaettaCMD);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(status.message(), "%=50");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(InsEig::ifLoaded(), nullptr);
}

}  // namespace
