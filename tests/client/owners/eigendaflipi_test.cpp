#include "ownersfixture.h"

#include "fixedclock.h"
#include "formroutines.h"
#include "fpedit.h"
#include "frmVMhl.h"
#include "ist120.h"
#include "pointer.h"
#include "typing.h"
#include "uppflettingar.h"
#include "vbcolor.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "vinnugluggar.h"

#include <QTest>

namespace {

using adapters::SpreadGrid;
using owners::frmTengi;
using owners::InsEig;

constexpr long kLightRed = adapters::RGB(255, 0, 0);
constexpr long kLightBlue = adapters::RGB(0, 0, 255);
constexpr long kDarkRed = adapters::RGB(128, 0, 0);
constexpr long kDarkBlue = adapters::RGB(0, 0, 128);

// The overview of parcel 123456 on its owners tab: property 2001234 with its main unit, another unit and
// three owners (the last a holder), property 2001235 with its main unit and one owner, the empty row.
class OwnerTabTest : public OwnersTest {
protected:
    void SetUp() override {
        OwnersTest::SetUp();
        core::Session& s = core::session();
        s.gRettSkraGjaldendur = true;
        s.gRettStadfestaStofnhluta = true;
        s.gDagsSkil = QStringLiteral(".");
        f = openOverviewShown();
        expectOwners();
        pointer::clickTab(*f->tabLod, 2);
        g = f->FastSpread;
    }
    void TearDown() override {
        if (auto* l = structurelist::frmVMhl::ifLoaded()) l->Unload();
        core::lookupState() = {};
        core::ist120State() = {};
        OwnersTest::TearDown();
    }

    static std::string property(const std::string& nr) {
        return record({{1, "F0"}, {2, nr}, {3, "0101"}, {4, "Íbúð"}, {5, "1012345"}, {6, "120.5"}, {7, "30000000"},
                       {8, "45000000"}, {9, "1110"}, {11, "Sandholt 1"}},
                      11);
    }
    // `number` the unit's assessment number, "0" when it has none
    static std::string unit(const std::string& nr, bool adal, const std::string& number = {}) {
        return record({{1, "F"}, {2, nr}, {3, "123456"}, {4, "01"}, {7, "010101"}, {8, "Íbúð"}, {11, "120.5"},
                       {12, "m2"}, {17, "1000"}, {18, "1000"}, {19, "0"}, {21, number.empty() ? nr : number},
                       {22, adal ? "" : "8001"}, {24, adal ? "1" : "0"}, {25, "01 0101"}},
                      25);
    }
    static std::string owner(const std::string& nr, const std::string& kt, const std::string& nafn,
                             const std::string& key, const std::string& afhent = "02/02/2000") {
        return record({{1, "E"}, {2, nr}, {3, kt}, {4, nafn}, {5, "50,0000"}, {6, "3,5"}, {7, "22"}, {8, "T-1"},
                       {9, "01/01/2000"}, {11, afhent}, {12, "23"}, {13, key}},
                      13);
    }
    // The first owner has no hand-over date; `otherUnit` is the number of the first property's other unit.
    void expectOwners(const std::string& otherUnit = "2001240") {
        peer().expect(539, "1012345", 40).list(
            {property("2001234"), unit("2001234", true), unit("2001240", false, otherUnit),
             owner("001", "0101302989", "Jón Jónsson", "2001234", ""), owner("002", "0202302989", "Anna Jónsdóttir", "2001234"),
             owner("205", "0303302989", "Húsfélagið", "2001234"), property("2001235"), unit("2001235", true),
             owner("001", "0404302989", "Gunna Jónsdóttir", "2001235")});
        peer().expect(684, "2001234;", 1).replyOk().record("Sandholt 1, íbúð");
    }
    void expectCheck(const std::string& key, bool passes = true) {
        auto& step = peer().expect(288, key + ";7;", 0);
        if (passes) step.replyOk();
        else step.reply({"01"});
    }

    // A left click on a cell of the owner grid, with the keys held.
    void click(int col, int row, Qt::KeyboardModifiers keys = {}) { pointer::clickCell(*g, col, row, Qt::LeftButton, keys); }
    // An owner row marked or unmarked by a Ctrl click: the row reached is checked, and checked again for the
    // mark. Rows 4 to 6 are owners of the first property, row 9 of the second.
    void ctrlClick(int row) {
        const std::string key = row == 9 ? "2001235" : "2001234";
        expectCheck(key);
        expectCheck(key);
        click(2, row, Qt::ControlModifier);
    }
    // A dialog over the overview has closed: the window manager makes the overview the active window again.
    void backFromDialog() {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    // A click on a button the user sees; a button that is off takes none.
    static void press(adapters::VbButton* b) {
        ASSERT_TRUE(b->isVisible()) << b->Caption().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    long foreColor(int row) {
        g->setRow(row);
        g->setCol(2);
        return g->ForeColor();
    }
    long backColor(int row) {
        g->setRow(row);
        g->setCol(2);
        return g->BackColor();
    }
    QStringList column(int col) const {
        QStringList c;
        for (int r = 1; r <= g->MaxRows(); ++r) c << g->GetText(col, r);
        return c;
    }

    frmTengi* f = nullptr;
    SpreadGrid* g = nullptr;
};

TEST_F(OwnerTabTest, RegisteringStartsOnAPropertyOrMainUnitRow) {
    FixedClock clock(QDate(2024, 3, 15));
    click(1, 3);
    press(f->butESkra);
    expectCheck("2001234");   // the owner row reached
    expectCheck("2001234");   // and left for the button
    click(1, 4);
    press(f->butESkra);
    EXPECT_EQ(boxes.texts(), (QStringList{"Veldu aðaleign eða landeign", "Veldu aðaleign eða landeign"}));
    EXPECT_EQ(boxes.boxes()[0].style, 64);
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());

    // on the property row: the row marked, the dialog for a new owner, the owner after the group's owners
    boxes.clear();
    click(2, 1);
    boxes.onDialog(QStringLiteral("InsEig"), [&](QDialog& dialog) {
        InsEig* d = InsEig::ifLoaded();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(d->Caption(), "Skráning umráðanda");
        EXPECT_EQ(foreColor(1), kLightRed);
        EXPECT_EQ(core::session().gEignarlykill, "2001234");
        EXPECT_EQ(core::session().gEigandahamur, 2);
        // The owner number is checked as the user goes on to the id; Enter in the id brings the name from
        // the register and the share left, and the id is looked up again as the focus leaves it.
        typing::retype(d->PICeignr->editor(), QStringLiteral("206"));
        expectRight("STADFESTA_STOFNHLUTA", "123456", false);
        typing::retype(d->PICkt->editor(), QStringLiteral("0505302989"));
        peer().expect(153, "0505302989", 1).replyOk().record("Sigga Jónsdóttir");
        peer().expect(196, "2001234", 1).replyOk().record("0,0;0,0;100");
        peer().expect(153, "0505302989", 1).replyOk().record("Sigga Jónsdóttir");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d->PICnafn->Value(), "Sigga Jónsdóttir");
        ASSERT_EQ(QApplication::focusWidget(), d->PICepros->editor());
        typing::retype(d->PICepros->editor(), QStringLiteral("10"));
        boxes.answer(6);
        peer().expect(552, "2001234;206;0505302989;Sigga Jónsdóttir;10,0000;21;0,0000;21;;  ;15.03.2024;15.03.2024;7;", 0)
            .replyOk();
        peer().expect(196, "2001234", 1).replyOk().record("0,0;0,0;110");
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    press(f->butESkra);
    backFromDialog();
    EXPECT_EQ(boxes.dialogsShown(), QStringList{"InsEig"});
    EXPECT_EQ(column(3).mid(3, 5), (QStringList{"001", "002", "205", "206", "0101"}));
    EXPECT_EQ(g->GetText(15, 7), "E");
    EXPECT_EQ(g->GetText(15, 8), "F");
    EXPECT_EQ(status.message(), "%=110");
    EXPECT_EQ(foreColor(1), kDarkRed);

    // back out of the dialog from the main unit row: the total and the row's colour
    expectCheck("2001234");
    expectCheck("2001234");
    click(2, 2);
    boxes.onDialog(QStringLiteral("InsEig"), [&](QDialog&) {
        EXPECT_EQ(foreColor(2), kLightRed);
        // the click takes the focus from the empty owner number, whose check runs and lets it go
        expectRight("STADFESTA_STOFNHLUTA", "123456", false);
        peer().expect(196, "2001234", 1).replyOk().record("0,0;0,0;110");
        QTest::mouseClick(InsEig::ifLoaded()->HaettaCMD, Qt::LeftButton);
    });
    press(f->butESkra);
    EXPECT_EQ(status.message(), "%=110");
    EXPECT_EQ(foreColor(2), kDarkRed);
    EXPECT_EQ(g->ActiveRow(), 2);
}

TEST_F(OwnerTabTest, ChangingFillsTheDialogFromTheOwnerRow) {
    FixedClock clock(QDate(2024, 3, 15));
    // off on the property and the unit of its own, on but asking for an owner row on the main unit
    for (int row : {1, 3}) {
        click(1, row);
        EXPECT_FALSE(f->butEBreyta->isEnabled()) << row;
    }
    expectCheck("2001234");
    expectCheck("2001234");
    click(1, 2);
    press(f->butEBreyta);
    EXPECT_EQ(boxes.texts(), QStringList{"Veldu eigandalínu fyrst"});
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());

    boxes.clear();
    core::session().gHlutfallFokus = true;
    expectCheck("2001234");
    expectCheck("2001234");
    click(1, 5);
    boxes.onDialog(QStringLiteral("InsEig"), [&](QDialog& dialog) {
        InsEig* d = InsEig::ifLoaded();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(d->Caption(), "Breyta Eigandafærslu");
        EXPECT_EQ(core::session().gEigandahamur, 4);
        EXPECT_EQ(core::session().gEignarlykill, "2001234");
        EXPECT_EQ(foreColor(5), kLightBlue);
        EXPECT_EQ(d->PICeignr->Value(), "002");
        EXPECT_EQ(d->PICkt->Value(), "0202302989");
        EXPECT_EQ(d->PICnafn->Value(), "Anna Jónsdóttir");
        EXPECT_EQ(d->PICepros->Value(), 50);
        EXPECT_EQ(d->PICgpros->Value(), 3.5);
        EXPECT_EQ(d->PICkaupd->Text(), "01.01.2000");
        EXPECT_EQ(d->PICfluttd->Text(), "02.02.2000");
        EXPECT_EQ(d->PICkt->ControlType(), 1);
        EXPECT_EQ(d->PICeignr->ControlType(), 1);
        // the button cleared the flag, so the activation put the focus on the share
        EXPECT_TRUE(core::session().gHlutfallFokus);
        EXPECT_EQ(QApplication::focusWidget(), d->PICepros->editor());
        typing::retype(d->PICepros->editor(), QStringLiteral("25"));
        boxes.answer(6);
        // the authorities and dates of the record are the register's, not the row's
        peer().expect(553, "2001234;002;0202302989;Anna Jónsdóttir;25,0000;21;3,5000;21;;  ;15.03.2024;15.03.2024;7;", 0)
            .replyOk();
        peer().expect(196, "2001234", 1).replyOk().record("0,0;0,0;75");
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    press(f->butEBreyta);
    backFromDialog();
    EXPECT_EQ(boxes.dialogsShown(), QStringList{"InsEig"});
    EXPECT_EQ(g->GetText(5, 5), "25,0000");
    EXPECT_EQ(g->GetText(8, 5), "15.03.2024");
    EXPECT_EQ(foreColor(5), kDarkBlue);
    EXPECT_EQ(status.message(), "%=75");

    // an owner without a hand-over date opens with an empty one
    expectCheck("2001234");
    expectCheck("2001234");
    click(1, 4);
    boxes.onDialog(QStringLiteral("InsEig"), [&](QDialog&) {
        EXPECT_EQ(InsEig::ifLoaded()->PICfluttd->Text(), "");
        peer().expect(196, "2001234", 1).replyOk().record("0,0;0,0;75");
        QTest::mouseClick(InsEig::ifLoaded()->HaettaCMD, Qt::LeftButton);
    });
    press(f->butEBreyta);
    EXPECT_EQ(boxes.dialogsShown(), (QStringList{"InsEig", "InsEig"}));
    EXPECT_EQ(foreColor(4), kDarkBlue);
}

TEST_F(OwnerTabTest, MarkedOwnersAreDeletedInOneRun) {
    for (int row : {4, 5, 9}) ctrlClick(row);
    EXPECT_EQ(f->FjoldiMerktra, 3);
    EXPECT_EQ(f->butEEyda->Caption(), "Ey&ða M");
    EXPECT_EQ(backColor(5), adapters::vbcolor::Yellow);
    EXPECT_TRUE(f->butEEyda->isEnabled());

    expectCheck("2001235");   // the grid left for the button
    boxes.answer(6);
    peer().expect(551, "200123401013029890017", 0).reply({"00", 0, 1});
    peer().expect(551, "200123402023029890027", 0).reply({"00", 0, 1});
    peer().expect(551, "200123504043029890017", 0).reply({"00", 0, 1});
    press(f->butEEyda);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Eyða merktum eigendum?");
    EXPECT_EQ(boxes.boxes()[0].title, "Eyða eigendum");
    EXPECT_EQ(boxes.boxes()[0].style, 4);
    EXPECT_EQ(column(15), (QStringList{"F", "A", "U", "E", "F", "A", ""}));
    EXPECT_EQ(f->butEEyda->Caption(), "Ey&ða");
    EXPECT_EQ(f->FjoldiMerktra, 0);
    EXPECT_FALSE(f->butEEyda->isEnabled());
    EXPECT_FALSE(f->butEBreyta->isEnabled());
}

TEST_F(OwnerTabTest, ARefusedMarkedOwnerKeepsItsMarkAndIsNotAskedForAgain) {
    for (int row : {4, 5, 9}) ctrlClick(row);
    expectCheck("2001235");
    boxes.answer(6);
    peer().expect(551, "200123401013029890017", 0).replyCode(7);
    peer().expect(551, "200123402023029890027", 0).reply({"00", 0, 1});
    peer().expect(551, "200123504043029890017", 0).reply({"00", 0, 0});
    press(f->butEEyda);
    EXPECT_EQ(column(3).mid(3, 2), (QStringList{"001", "205"}));
    EXPECT_EQ(backColor(4), adapters::vbcolor::Yellow);
    EXPECT_EQ(g->GetText(1, 8), "040430-2989");
    EXPECT_EQ(backColor(8), adapters::vbcolor::Yellow);
    // the rows still marked are what the button counts
    EXPECT_EQ(f->FjoldiMerktra, 2);
    EXPECT_EQ(f->butEEyda->Caption(), "Ey&ða M");
    EXPECT_EQ(boxes.texts().count("Eyða merktum eigendum?"), 1);
}

TEST_F(OwnerTabTest, NoToTheMarkedOwnersTakesTheMarksAway) {
    for (int row : {4, 6}) ctrlClick(row);
    expectCheck("2001234");
    boxes.answer(7);
    press(f->butEEyda);
    EXPECT_EQ(backColor(4), adapters::vbcolor::Window);
    EXPECT_EQ(backColor(6), adapters::vbcolor::Window);
    EXPECT_EQ(backColor(5), adapters::vbcolor::White);
    EXPECT_EQ(f->butEEyda->Caption(), "Ey&ða");
    EXPECT_EQ(f->FjoldiMerktra, 0);
    EXPECT_EQ(g->MaxRows(), 10);
}

TEST_F(OwnerTabTest, MarkingTakesAnOwnerRowTheUserMayChange) {
    // twice on the same row: marked, then unmarked
    ctrlClick(4);
    EXPECT_EQ(backColor(4), adapters::vbcolor::Yellow);
    EXPECT_EQ(f->FjoldiMerktra, 1);
    expectCheck("2001234");   // the row is not left: the mark's check alone
    click(2, 4, Qt::ControlModifier);
    EXPECT_EQ(backColor(4), adapters::vbcolor::Window);
    EXPECT_EQ(f->FjoldiMerktra, 0);
    EXPECT_EQ(f->butEEyda->Caption(), "Ey&ða");

    // not an owner row, a held key, another modifier, a user without the right: nothing
    click(2, 1, Qt::ControlModifier);
    expectCheck("2001234", false);
    expectCheck("2001234", false);
    click(2, 5, Qt::ControlModifier);
    expectCheck("2001234");
    click(2, 6, Qt::ControlModifier | Qt::ShiftModifier);
    core::session().gRettStadfestaStofnhluta = false;
    click(2, 6, Qt::ControlModifier);
    core::session().gRettStadfestaStofnhluta = true;
    // outside edit mode the check answers without asking, and nothing is marked
    core::session().gBreytingarhamur = 0;
    click(2, 6, Qt::ControlModifier);
    EXPECT_EQ(f->FjoldiMerktra, 0);
    for (int row : {1, 5, 6}) EXPECT_NE(backColor(row), adapters::vbcolor::Yellow) << row;
}

TEST_F(OwnerTabTest, DeletingTheOwnersOfOneRow) {
    click(1, 3);   // a unit row names no owner: the button stays off
    EXPECT_FALSE(f->butEEyda->isEnabled());

    // an owner: asked, deleted, and the buttons follow the owner that took its place
    expectCheck("2001234");
    expectCheck("2001234");
    click(1, 4);
    boxes.answer(6);
    peer().expect(551, "200123401013029890017", 0).reply({"00", 0, 1});
    expectCheck("2001234");
    press(f->butEEyda);
    EXPECT_EQ(boxes.texts(), QStringList{"Staðfesta brottfellingu eiganda"});
    EXPECT_EQ(core::session().gEigandahamur, 6);
    EXPECT_EQ(g->GetText(3, 4), "002");
    EXPECT_TRUE(f->butEEyda->isEnabled());
    EXPECT_TRUE(f->butEBreyta->isEnabled());

    // the right to register owners gone while they are on: after the next deletion they stay off
    core::session().gRettSkraGjaldendur = false;
    boxes.answer(6);
    peer().expect(551, "200123402023029890027", 0).reply({"00", 0, 1});
    expectCheck("2001234");
    press(f->butEEyda);
    EXPECT_EQ(g->GetText(3, 4), "205");
    EXPECT_FALSE(f->butEEyda->isEnabled());
    EXPECT_FALSE(f->butEBreyta->isEnabled());
}

TEST_F(OwnerTabTest, FetchingTheOwnersAgain) {
    click(1, 3);   // a unit row names no owners: the button stays hidden
    EXPECT_FALSE(f->cmdEndursaekja->isVisible());

    // on the main unit, its key
    expectCheck("2001234");
    expectCheck("2001234");
    click(1, 2);
    boxes.answer(6);
    peer().expect(446, "2001234;", 0).replyOk();
    expectOwners();
    press(f->cmdEndursaekja);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Ertu viss um að þú viljir henda eigendum og sækja upp á nýtt fyrir 2001234");
    EXPECT_EQ(boxes.boxes()[0].title, "Stofna eigendur");
    EXPECT_FALSE(f->cmdEndursaekja->isVisible()) << "the grid refilled";

    // on an owner row, its group's key
    expectCheck("2001234");
    click(1, 5);
    struct Case { const char* name; long code; const char* text; };
    const Case cases[] = {{"too many", 99, "Ekki tókst að sækja eigendur. Of margir!!!!"},
                          {"another code", 7, "Ekki tókst að sækja eigendur aftur!!!(7)"}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int beeps = boxes.beeps();
        if (first) expectCheck("2001234");   // the grid left for the button
        first = false;
        boxes.answer(6);
        peer().expect(446, "2001234;", 0).replyCode(c.code);
        press(f->cmdEndursaekja);
        EXPECT_EQ(status.message(), c.text);
        EXPECT_GT(boxes.beeps(), beeps);
    }
    boxes.answer(7);
    press(f->cmdEndursaekja);
}

TEST_F(OwnerTabTest, ChangingAUnitOfTheUnitsTab) {
    peer().expect(328, "123456", 40).list(
        {record({{1, "2001240"}, {2, "010101"}, {3, "01"}, {17, "1012345"}}, 26), record({{17, "1012345"}}, 26)});
    pointer::clickTab(*f->tabLod, 1);
    adapters::SpreadGrid& units = *f->sprFaste;
    pointer::clickCell(units, 1, 1);
    press(f->butBreyta);   // without the right to change structure parts: nothing
    core::session().gRettBreytaStofnhluta = true;
    pointer::clickCell(units, 1, 2);
    press(f->butBreyta);   // no unit number: nothing
    pointer::clickCell(units, 1, 1);
    peer().expect(661, "F;123456;01;* ;* ;2001240;", 1).replyCode(100);
    press(f->butBreyta);
    EXPECT_EQ(status.message(), "Villa: (100) lesa faste");
    EXPECT_EQ(core::session().gHeitiSveitarfelags, "Kópavogur");
}

TEST_F(OwnerTabTest, DroppingAPropertyOnAnotherCopiesItsOwners) {
    // a property's number dragged with the right button: the grid drops where the button comes up
    auto drag = [&](int fromRow, int toCol, int toRow) {
        pointer::dragCell(*g, Qt::RightButton, 1, fromRow, toCol, toRow);
        EXPECT_FALSE(g->isDragging());
    };
    boxes.answer(6);
    expectCheck("2001235");
    peer().expect(632, "2001234;2001235;", 0).replyOk();
    expectOwners();
    drag(1, 2, 7);
    EXPECT_EQ(boxes.texts(), QStringList{"Afrita eigendur frá 2001234 yfir á eignina 2001235"});
    EXPECT_EQ(boxes.boxes()[0].style, 36);
    EXPECT_EQ(status.message(), "eigendur afritaðir");

    struct Case {
        const char* name;
        int from, toRow;
        int check = -1;     // -1 no check asked, 0 passes, 1 held by someone
        bool right = true;
        long code = 0;      // of 632, after a Yes
        const char* status = "";
        const char* box = "";
    };
    const Case cases[] = {
        {"onto itself", 1, 1, 0, true, 0, "Til og frá eign sú sama"},
        {"onto an owner row", 1, 4, -1, true, 0, "Aðeins er hægt að afrita eigendur milli fasteigna"},
        {"from a unit row", 2, 7, -1, true, 0, "Veldu fasteign"},
        {"owners in the register", 1, 7, 1, true, 0, "", "Ath. til eigendur í Tarnvel"},
        {"no right to register owners", 1, 7, 0, false, 0, "", "Ekki réttindi til að skrá eigendur"},
        {"refused", 1, 7, 0, true, 7, "Villa: 7, afrita eigendur", "Afrita eigendur frá 2001234 yfir á eignina 2001235"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        core::SetjaStodu(QString());
        core::session().gRettSkraGjaldendur = c.right;
        const std::string key = c.toRow == 1 ? "2001234" : "2001235";
        if (c.check >= 0) expectCheck(key, c.check == 0);
        if (c.code != 0) {
            boxes.answer(6);
            peer().expect(632, "2001234;2001235;", 0).replyCode(c.code);
        }
        drag(c.from, 3, c.toRow);
        EXPECT_EQ(status.message(), c.status);
        if (*c.box) EXPECT_TRUE(boxes.texts().contains(QString::fromUtf8(c.box))) << qPrintable(boxes.texts().join(u'|'));
        else EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'|'));
    }

    // released on a number: no drop, the drag ends
    core::session().gRettSkraGjaldendur = true;
    QTest::mousePress(g->viewport(), Qt::RightButton, Qt::NoModifier, pointer::cellPoint(*g, 1, 1));
    EXPECT_TRUE(g->isDragging());
    QTest::mouseMove(g->viewport(), pointer::cellPoint(*g, 1, 7));
    QTest::mouseRelease(g->viewport(), Qt::RightButton, Qt::NoModifier, pointer::cellPoint(*g, 1, 7));
    EXPECT_FALSE(g->isDragging());
    // pressed off the number: no drag, the row still made active
    QTest::mousePress(g->viewport(), Qt::RightButton, Qt::NoModifier, pointer::cellPoint(*g, 3, 8));
    EXPECT_FALSE(g->isDragging());
    EXPECT_EQ(g->ActiveRow(), 8);
    QTest::mouseRelease(g->viewport(), Qt::RightButton, Qt::NoModifier, pointer::cellPoint(*g, 3, 8));
    // outside edit mode the check answers without asking and nothing is copied
    core::session().gBreytingarhamur = 0;
    boxes.clear();
    drag(1, 2, 7);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(OwnerTabTest, DoubleClickOnTheClassOfAPropertyChangesIt) {
    for (const auto& [code, name] : {std::pair{"1110", "Íbúð"}, std::pair{"1210", "Fjölbýli"}}) {
        auto klass = std::make_shared<core::clsist120>();
        klass->ist120 = QString::fromUtf8(code);
        klass->Heiti = QString::fromUtf8(name);
        klass->birtheiti = QString::fromUtf8(name);
        core::ist120State().gIst120.Add(klass, QStringLiteral("K") + QString::fromUtf8(code));
    }
    QString picked, before;
    boxes.onDialog(QStringLiteral("frmist120"), [&](QDialog& d) {
        EXPECT_EQ(core::frmist120::ifLoaded()->validIst120(), before.left(4));
        EXPECT_EQ(f->txtist120->Text(), before);
        if (!picked.isEmpty()) core::pickers().gMarkreitur.setText(picked);
        static_cast<adapters::VbForm&>(d).Unload();
    });
    // each case starts from the class the one before left
    struct Case { const char* name; const char* picked; long code = -1; const char* cell = "1110 Íbúð"; };
    const Case cases[] = {
        {"cancelled", ""},
        {"a code the classes lack", "9999"},
        {"refused", "1210", 7, "1210 Fjölbýli"},
        {"stored", "1110", 0, "1110 Íbúð"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        before = g->GetText(4, 1);
        picked = QString::fromUtf8(c.picked);
        if (c.code >= 0) {
            const QString shown = QString::fromUtf8(c.cell);
            auto& step = peer().expect(878, "2001234;" + shown.left(4).toStdString() + ';' + shown.mid(5).toStdString() + ';', 0);
            if (c.code == 0) step.replyOk();
            else step.replyCode(c.code);
        }
        pointer::doubleClickCell(*g, 4, 1);
        EXPECT_EQ(boxes.dialogsShown(), QStringList{"frmist120"});
        EXPECT_EQ(g->GetText(4, 1), c.cell);
        EXPECT_EQ(boxes.texts().contains("ekki uppfært"), c.code > 0);
    }
}

TEST_F(OwnerTabTest, DoubleClickOpensThePropertyCardAndRefillsTheGrid) {
    // in building-officials mode the class column opens the card too; the card failing, the grid is refilled
    core::session().gByggingarfulltrui = true;
    peer().expect(535, "2001234;", 40).replyCode(100);
    expectOwners("0");   // the other unit now without a number
    pointer::doubleClickCell(*g, 4, 1);
    EXPECT_TRUE(boxes.texts().contains("Tókst ekki að sækja gögn"));
    EXPECT_EQ(g->MaxRows(), 10);
    EXPECT_EQ(g->GetText(16, 3), "0");
    core::session().gByggingarfulltrui = false;

    // a unit without a number and an owner: nothing opens
    boxes.clear();
    pointer::doubleClickCell(*g, 1, 3);
    expectCheck("2001234");
    pointer::doubleClickCell(*g, 1, 4);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());
}

TEST_F(OwnerTabTest, MovingTheCellSetsTheOwnerButtonsForTheRow) {
    struct Case {
        const char* name;
        int row;
        const char* check = "";     // key of the check asked
        bool held = false;
        bool stofnhluti = true;
        bool enabled = false;
        bool refetch = false;
    };
    const Case cases[] = {
        {"an owner", 4, "2001234", false, true, true, true},
        {"an owner the key check refuses", 5, "2001234", true, true, false, true},
        {"a holder, whatever the check says", 6, "2001234", true, true, true, true},
        {"a main unit", 2, "2001234", false, true, true, true},
        {"an owner of kind E, without that right", 4, "2001234", false, false, false, true},
        {"a main unit, without the right to confirm parts", 2, "2001234", false, false, false, true},
        {"a property row", 1, "", false, true, false, false},
        {"an owner of the other property", 9, "2001235", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::session().gRettStadfestaStofnhluta = c.stofnhluti;
        if (*c.check) expectCheck(c.check, !c.held);
        click(1, c.row);
        EXPECT_EQ(f->butEEyda->isEnabled(), c.enabled);
        EXPECT_EQ(f->butEBreyta->isEnabled(), c.enabled);
        EXPECT_EQ(f->cmdEndursaekja->isVisible(), c.refetch);
    }
    // the grid left for a button: the row left is checked again, and now held, the click finds the button off
    expectCheck("2001235", false);
    press(f->butEEyda);
    EXPECT_FALSE(f->butEEyda->isEnabled());
    EXPECT_FALSE(f->butEBreyta->isEnabled());
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // outside edit mode nothing is asked and every owner button stays off
    core::session().gBreytingarhamur = 0;
    for (int row : {4, 6, 2}) {
        click(1, row);
        EXPECT_FALSE(f->butEEyda->isEnabled()) << row;
        EXPECT_FALSE(f->cmdEndursaekja->isVisible()) << row;
    }

    // the user's arrow key moves the cell and the buttons follow
    core::session().gBreytingarhamur = 1;
    click(2, 3);
    expectCheck("2001234");
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->ActiveRow(), 4);
    EXPECT_TRUE(f->butEEyda->isEnabled());
}

TEST_F(OwnerTabTest, SidewaysAndPagingKeysAreIgnored) {
    // outside edit mode, so that the cell moving asks nothing
    core::session().gBreytingarhamur = 0;
    struct Case { const char* name; Qt::Key key; Qt::KeyboardModifiers keys; int col, row; };
    const Case cases[] = {
        {"page up", Qt::Key_PageUp, {}, 2, 4},       {"page down", Qt::Key_PageDown, {}, 2, 4},
        {"left", Qt::Key_Left, {}, 2, 4},            {"right", Qt::Key_Right, {}, 2, 4},
        {"tab", Qt::Key_Tab, {}, 2, 4},              {"shift tab", Qt::Key_Backtab, Qt::ShiftModifier, 2, 4},
        {"ctrl tab", Qt::Key_Tab, Qt::ControlModifier, 3, 4},
        {"down", Qt::Key_Down, {}, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(2, 4);
        QTest::keyClick(g, c.key, c.keys);
        EXPECT_EQ(g->ActiveCol(), c.col);
        EXPECT_EQ(g->ActiveRow(), c.row);
        EXPECT_TRUE(g->hasFocus());
    }
}

TEST_F(OwnerTabTest, DocumentsAndAllPropertiesOfTheRow) {
    QStringList listed;
    core::propertyHooks().saekjaskjol = [&](const QString& lykill, const QString& teg, QWidget* eigandi) {
        listed << lykill + u'|' + teg;
        EXPECT_EQ(eigandi, &main.window);
    };
    for (int row : {1, 2, 3, 5}) {
        if (row == 2 || row == 5) {
            expectCheck("2001234");   // the row reached
            expectCheck("2001234");   // and left for the button
        }
        click(1, row);
        press(f->cmdthinglyst);
    }
    EXPECT_EQ(listed, (QStringList{"2001234|F", "2001234|F", "2001234|F"}));
    int shown = 0;
    core::propertyHooks().frmAllarFasteignir = [&] { ++shown; };
    peer().expect(328, "123456", 40).list({record({{17, "1012345"}}, 26)});
    pointer::clickTab(*f->tabLod, 1);
    press(f->cmdFasteign);
    EXPECT_EQ(shown, 1);
}

TEST_F(OwnerTabTest, TheLinkingWindowOpensForTheRowInTheParcelsMunicipality) {
    structurelist::frmVMhl::instance()->txtPStadgr->setText(QStringLiteral("1000-01"));
    core::lookupState().gSveitarfelag = QStringLiteral("0000*");
    struct Opened { QString landnr, birt, matseining, heinum, sveitarfelag; long colour = 0; };
    QList<Opened> opened;
    core::propertyHooks().frmTengjaFasteign = [&](const QString& l, const QString& b, const QString& m,
                                                  const QString& h) {
        opened.append({l, b, m, h, core::lookupState().gSveitarfelag, foreColor(g->ActiveRow())});
    };
    struct Case { const char* name; int row; const char* matseining; const char* heinum; bool marked; };
    const Case cases[] = {
        {"a property", 1, "2001234", "1012345", true},
        {"a unit with a name number of its own", 3, "2001240", "8001", true},
        {"an owner", 4, "0", "1012345", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        if (c.row == 4) {
            expectCheck("2001234");
            expectCheck("2001234");
        }
        click(1, c.row);
        expectOwners();
        press(f->CmdTengjaFasteignir);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].landnr, "123456");
        EXPECT_EQ(opened[0].birt, "L123456");
        EXPECT_EQ(opened[0].matseining, c.matseining);
        EXPECT_EQ(opened[0].heinum, c.heinum);
        EXPECT_EQ(opened[0].sveitarfelag, "100001*");
        EXPECT_EQ(opened[0].colour == kLightRed, c.marked);
        EXPECT_EQ(core::lookupState().gSveitarfelag, "0000*");
        EXPECT_FALSE(core::workWindows().gVinnugluggi);
        EXPECT_EQ(foreColor(1), kDarkRed);   // the grid refilled
        EXPECT_TRUE(g->hasFocus());
    }
}

}  // namespace
