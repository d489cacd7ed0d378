/*
 * Exercises the remarks window together with the parcel list it writes back to. Request 656 loads
 * a parcel's remarks and request 655 stores a new one or marks one as done; a successful store or
 * mark is followed by a fresh 656. Each load also sets column 17 of the parcel's row to "1" or
 * "0", depending on whether open remarks remain. Replies are queued on the peer before the action
 * that triggers them, in the order the window asks.
 */
#include "frmAthugasemd.h"

#include "fpedit.h"
#include "pointer.h"
#include "session.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "typing.h"
#include "vbcolor.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

namespace {

using delivery::frmAthugasemd;

// A remark of request 656: date, (shown author), text, status, author number, weight.
std::string remark(const std::string& dags, const std::string& text, int stada, int vaegi) {
    // For example, remark("01.02.2024", "Lokið", 1, 0) gives "01.02.2024;Jón;Lokið;1;7;0;". The
    // author number is fixed at 7, apart from the user number 12 set below, so that the tests can
    // tell the two apart.
    return dags + ";Jón;" + text + ";" + std::to_string(stada) + ";7;" + std::to_string(vaegi) + ";";
}

class RemarksTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // This number goes out as the second field when a new remark is saved.
        core::session().gNotandaNr = 12;
        // The parcel list with the parcel's row active, its remarks flag set.
        list = new adapters::VbForm(QStringLiteral("frmVLand"));
        sprLand = adapters::named(new adapters::SpreadGrid(list), QStringLiteral("sprLand"));
        sprLand->setMaxCols(18);
        sprLand->setMaxRows(1);
        // Column 18 holds the parcel number with its leading letter, column 17 the remarks flag.
        sprLand->SetText(18, 1, QStringLiteral("L123456"));
        sprLand->SetText(17, 1, QStringLiteral("1"));
        sprLand->setActiveCell(1, 1);
        list->Load();
    }
    void TearDown() override {
        if (frmAthugasemd* f = frmAthugasemd::ifLoaded()) f->Unload();
        // The QPointer turns null if the form has already been destroyed.
        if (list) list->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClientTest::TearDown();
    }
    // The remarks loaded for the parcel and the window in sight, as the menu command shows it.
    frmAthugasemd* load(const std::vector<std::string>& remarks) {
        // The letter of "L123456" is dropped in the request.
        peer().expect(656, "123456;", 1).list(remarks);
        frmAthugasemd* f = frmAthugasemd::instance();
        f->SaekjaAthugasemdir(QStringLiteral("L123456"));
        f->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        f->activateWindow();
        // Qt reports keyboard focus only in an active window, which the focus check and the typing
        // rely on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void type(frmAthugasemd* f, const QString& text) { typing::typeText(f->txtAth->editor(), text); }
    // Reads column 1 for the whole row, and leaves that cell as the grid's current one.
    static long rowColour(adapters::SpreadGrid* g, int row, bool back) {
        g->setRow(row);
        g->setCol(1);
        return back ? g->BackColor() : g->ForeColor();
    }

    QPointer<adapters::VbForm> list;
    adapters::SpreadGrid* sprLand = nullptr;
    StandInMainWindow main;
};

TEST_F(RemarksTest, AllDoneHidesEveryRowAndClearsTheParcelsFlag) {
    // Status 1 and status 2 both count as done. The second remark has weight 1, which gives the
    // yellow background even when done; the blue text is kept for open ones.
    frmAthugasemd* f = load({remark("01.02.2024", "Lokið", 1, 0), remark("02.02.2024", "Líka lokið", 2, 1)});
    EXPECT_EQ(f->sprListi->MaxRows(), 2);
    EXPECT_TRUE(f->sprListi->RowHidden(1));
    EXPECT_TRUE(f->sprListi->RowHidden(2));
    EXPECT_TRUE(f->SSCsjaeldri->isVisibleTo(f));
    EXPECT_EQ(f->txtAth->Text(), "");
    // SetUp left "1" here, so the "0" must come from the load.
    EXPECT_EQ(sprLand->GetText(17, 1), "0");
    EXPECT_EQ(rowColour(f->sprListi, 2, true), adapters::RGB(255, 255, 0));
    EXPECT_NE(rowColour(f->sprListi, 2, false), adapters::RGB(0, 0, 255));   // done: yellow only

    pointer::clickMark(f->SSCsjaeldri);
    EXPECT_EQ(f->SSCsjaeldri->Value(), 1);
    EXPECT_FALSE(f->sprListi->RowHidden(1));
    EXPECT_FALSE(f->sprListi->RowHidden(2));
    EXPECT_EQ(f->txtAth->Text(), "Lokið");   // the active row's remark
    pointer::clickMark(f->SSCsjaeldri);
    EXPECT_TRUE(f->sprListi->RowHidden(1));
    EXPECT_EQ(f->txtAth->Text(), "");
}

TEST_F(RemarksTest, OpenRemarksShowTheFirstAndSetTheFlag) {
    // Starts from "0" so that the "1" checked below can only come from the load.
    sprLand->SetText(17, 1, QStringLiteral("0"));
    frmAthugasemd* f = load({remark("01.02.2024", "Gamalt", 1, 0), remark("02.02.2024", "Mikilvægt", 0, 1),
                             remark("03.02.2024", "Venjulegt mál", 0, 0)});
    EXPECT_EQ(sprLand->GetText(17, 1), "1");
    // Row 1 is done, so the first open remark is the one in row 2.
    EXPECT_EQ(f->txtAth->Text(), "Mikilvægt");
    EXPECT_TRUE(f->vaegi(1)->Value());
    EXPECT_FALSE(f->vaegi(0)->isEnabled());
    EXPECT_EQ(rowColour(f->sprListi, 2, false), adapters::RGB(0, 0, 255));
    EXPECT_NE(rowColour(f->sprListi, 3, false), adapters::RGB(0, 0, 255));
    EXPECT_EQ(f->sprListi->GetText(3, 3), "Venjulegt mál");
    EXPECT_EQ(f->athugasemdir().value("K2").notandi, "7");

    // clickCell takes column, then row.
    pointer::clickCell(*f->sprListi, 3, 3);
    EXPECT_EQ(f->txtAth->Text(), "Venjulegt mál");
    EXPECT_TRUE(f->vaegi(0)->Value());
    EXPECT_TRUE(f->Checklokid->isVisibleTo(f));
    pointer::clickCell(*f->sprListi, 1, 2);
    EXPECT_EQ(f->txtAth->Text(), "Mikilvægt");
    EXPECT_TRUE(f->vaegi(1)->Value());
}

TEST_F(RemarksTest, RefusedListIsEmptyAndClearsTheFlag) {
    peer().expect(656, "123456;", 1).replyCode(100);
    frmAthugasemd* f = frmAthugasemd::instance();
    f->SaekjaAthugasemdir(QStringLiteral("L123456"));
    EXPECT_EQ(f->sprListi->MaxRows(), 0);
    EXPECT_EQ(sprLand->GetText(17, 1), "0");
    // A refused load stays silent, whereas a refused save or mark shows a box.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(RemarksTest, NewRemarkIsCleanedSavedAndTheListLoadedAgain) {
    frmAthugasemd* f = load({remark("01.02.2024", "Gamalt", 1, 0)});
    pointer::clickMark(f->SSCsjaeldri);
    // One button serves both steps: the first click opens an empty entry, the second sends it.
    click(f->cmdskra);
    EXPECT_EQ(f->cmdskra->text(), "Staðfesta");
    EXPECT_EQ(f->Label1->Caption(), "Skráðu athugasemd");
    EXPECT_TRUE(f->vaegi(1)->isEnabled());
    EXPECT_FALSE(f->Checklokid->isVisibleTo(f));
    EXPECT_TRUE(f->txtAth->editor()->hasFocus());
    type(f, QStringLiteral("a;b;c;d"));
    pointer::clickMark(f->vaegi(1));
    // Semicolons part the fields of a request, so none may stay in the text: in "a;b;c;d" the
    // first becomes a blank and the later ones commas. The last field is the chosen weight.
    peer().expect(655, "123456;12;a b,c,d;1;", 1).replyOk();
    peer().expect(656, "123456;", 1).list({remark("01.02.2024", "Gamalt", 1, 0), remark("03.02.2024", "a b,c,d", 0, 1)});
    click(f->cmdskra);
    EXPECT_EQ(f->cmdskra->text(), "Skrá nýja");
    EXPECT_EQ(f->Label1->Caption(), "Athugasemd nánar");
    EXPECT_FALSE(f->vaegi(1)->isEnabled());
    // It was ticked before the entry began, so the save has reset it.
    EXPECT_EQ(f->SSCsjaeldri->Value(), 0);
    EXPECT_TRUE(f->sprListi->RowHidden(1));   // saving hides the done ones again
    EXPECT_EQ(f->txtAth->Text(), "a b,c,d");

    // A refused save says so and loads the list all the same.
    click(f->cmdskra);
    type(f, QStringLiteral("x"));
    // The weight was not clicked this time; the 1 comes from the open remark shown after the
    // reload.
    peer().expect(655, "123456;12;x;1;", 1).replyCode(100);   // the shown weight stays chosen
    peer().expect(656, "123456;", 1).list({});
    click(f->cmdskra);
    EXPECT_EQ(boxes.texts(), QStringList{"Tókst ekki að skrá færslu"});
    EXPECT_EQ(boxes.boxes().at(0).style, 16);
}

TEST_F(RemarksTest, MovingToARowEndsAnEntryWithoutSaving) {
    frmAthugasemd* f = load({remark("01.02.2024", "Fyrsta", 0, 0), remark("02.02.2024", "Önnur", 0, 1)});
    click(f->cmdskra);
    type(f, QStringLiteral("hálfskrifað"));
    // No request 655 is queued, since leaving the entry this way must drop the half-typed text.
    pointer::clickCell(*f->sprListi, 3, 2);
    EXPECT_EQ(f->cmdskra->text(), "Skrá nýja");
    EXPECT_EQ(f->txtAth->Text(), "Önnur");
    EXPECT_TRUE(f->txtAth->Locked());
    EXPECT_FALSE(f->vaegi(0)->isEnabled());
    EXPECT_FALSE(f->vaegi(1)->isEnabled());
}

TEST_F(RemarksTest, MarkingDoneSendsTheRemarkBackWithTheParcelNumberAsReceived) {
    frmAthugasemd* f = load({remark("01.02.2024", "Fyrsta", 0, 0), remark("02.02.2024", "Önnur", 0, 1)});
    pointer::clickCell(*f->sprListi, 3, 2);
    ASSERT_TRUE(f->Checklokid->isVisibleTo(f));
    // Unlike a new remark, this keeps the letter of the parcel number and carries the remark's own
    // author 7 and date, not user 12.
    peer().expect(655, "L123456;7;Önnur;1;1;02.02.2024;", 1).replyCode(100);
    pointer::clickMark(f->Checklokid);
    EXPECT_EQ(boxes.texts(), QStringList{"Tókst ekki að merkja færslu"});
    // The tick falls back after a refusal, and no reload is queued, so the same remark can be
    // marked again below.
    EXPECT_EQ(f->Checklokid->Value(), 0);

    peer().expect(655, "L123456;7;Önnur;1;1;02.02.2024;", 1).replyOk();
    peer().expect(656, "123456;", 1).list({remark("01.02.2024", "Fyrsta", 0, 0), remark("02.02.2024", "Önnur", 1, 1)});
    pointer::clickMark(f->Checklokid);
    EXPECT_EQ(f->Checklokid->Value(), 0);
    // Row 1 is still open, yet the tick box is out of sight after the reload; it was seen above
    // after a click on a row.
    EXPECT_FALSE(f->Checklokid->isVisibleTo(f));
    EXPECT_TRUE(f->sprListi->RowHidden(2));
}

}  // namespace
