/*
 * Runs the owner functions against the owner window's own grid and checks the rows, colours,
 * session key and status text they leave, with the server's answers scripted. A test fills the
 * grid with known rows, sets the current row (to register or change) or the active cell (to
 * delete), scripts the answer and calls the function. The current row is shared state: the
 * functions start from it and reading a colour moves it, so it is set after a fill and checked
 * before colours are read.
 */
#include "ownersfixture.h"

#include "EigSkpt.h"
#include "fixedclock.h"
#include "toflur.h"
#include "vbcolor.h"

namespace {

// An owner record as the owner window builds it, one field each.
core::RequestText ownerRecord(const std::string& text) {
    core::RequestText r;
    const QStringList fields = QString::fromStdString(text).split(u';');
    // The text ends in ';', so the split yields an empty last piece that is not a field: "a;b;"
    // gives three pieces and two are written. Text without the closing ';' would lose its last
    // field.
    for (qsizetype i = 0; i + 1 < fields.size(); ++i) r << core::raw(fields[i]);
    return r;
}

using adapters::SpreadGrid;

// Dark colours mark rows at rest, blue for owners and red for a main unit. Light red is the mark a
// main unit carries while its deletion is being decided.
constexpr long kDarkBlue = adapters::RGB(0, 0, 128);
constexpr long kDarkRed = adapters::RGB(128, 0, 0);
constexpr long kLightRed = adapters::RGB(255, 0, 0);

class EigSkptTest : public OwnersTest {
protected:
    // The members are named after grid columns, with kind going to column 15. The defaults let a
    // property row be written with three values.
    struct Row {
        const char* kind;
        const char* c14 = "";
        const char* c16 = "";
        const char* c1 = "";
        const char* c3 = "";
    };
    void SetUp() override {
        OwnersTest::SetUp();
        // SkraEiganda and the others take no grid argument, so the tests have to fill the grid of
        // the window itself.
        g = owners::frmTengi::instance()->FastSpread;
    }
    // A property 2001234 with its main unit, one other unit and two owners; a property 2001235 whose
    // owner has no main unit above it; the empty row.
    static std::vector<Row> standard() {
        // Row numbers used throughout: 1 property, 2 main unit, 3 other unit, 4 and 5 its owners,
        // 6 second property, 7 its owner. Row 8 is the empty row that fill adds.
        return {{"F", "", "2001234"},
                {"A", "2001234", "2001234"},
                {"U", "2001240", "2001240"},
                {"E", "2001234", "A", "010130-2989", "001"},
                {"E", "2001234", "A", "020230-2989", "002"},
                {"F", "", "2001235"},
                {"E", "2001235", "G", "030330-2989", "305"}};
    }
    void fill(const std::vector<Row>& rows = standard(), bool emptyRow = true) {
        // Cleared first, because several tests fill the grid again after changing it.
        core::HreinsaToflu(g);
        g->setMaxRows(static_cast<int>(rows.size()) + (emptyRow ? 1 : 0));
        int r = 1;
        for (const Row& row : rows) {
            g->SetText(15, r, QString::fromUtf8(row.kind));
            g->SetText(14, r, QString::fromUtf8(row.c14));
            g->SetText(16, r, QString::fromUtf8(row.c16));
            g->SetText(1, r, QString::fromUtf8(row.c1));
            g->SetText(3, r, QString::fromUtf8(row.c3));
            // A marker that differs by row: if it is still there afterwards, the function left
            // column 4 alone.
            g->SetText(4, r, QStringLiteral("kept %1").arg(r));
            ++r;
        }
    }
    // Moves the grid's current cell to the one asked about, so a check of Row() must come before
    // it.
    long foreColor(int col, int row) {
        g->setCol(col);
        g->setRow(row);
        return g->ForeColor();
    }
    // Column 15 from top to bottom shows in one list where a row was added or removed; the empty
    // row reads as "".
    QStringList kinds() const {
        QStringList k;
        for (int r = 1; r <= g->MaxRows(); ++r) k << g->GetText(15, r);
        return k;
    }

    // The request is expected as this text with "7;" behind it. The grid shows the id with a dash,
    // 0101302989 as 010130-2989.
    static inline const std::string kFaersla =
        "2001234;205;0101302989;Jón Jónsson;62,5000;21;0,0000;21;;  ;15.03.2024;15.03.2024;";
    SpreadGrid* g = nullptr;
};

TEST_F(EigSkptTest, RegisteredOwnerGoesAfterTheGroupsOwners) {
    fill();
    // The walk starts on row 3, the last unit, passes the owners in rows 4 and 5 and stops at the
    // property in row 6. The new owner takes row 6 and the property moves to 7.
    g->setRow(owners::FinnaEndaHops(*g, 2));
    EXPECT_EQ(g->Row(), 3);
    peer().expect(552, kFaersla + "7;", 0).replyOk();
    owners::SkraEiganda(ownerRecord(kFaersla));
    EXPECT_EQ(kinds(), (QStringList{"F", "A", "U", "E", "E", "E", "F", "E", ""}));
    EXPECT_EQ(g->Row(), 6);
    EXPECT_EQ(g->GetText(1, 6), "010130-2989");
    EXPECT_EQ(g->GetText(2, 6), "Jón Jónsson");
    EXPECT_EQ(g->GetText(3, 6), "205");
    EXPECT_EQ(g->GetText(5, 6), "62,5000");
    EXPECT_EQ(g->GetText(7, 6), "15.03.2024");
    EXPECT_EQ(g->GetText(8, 6), "15.03.2024");
    EXPECT_EQ(g->GetText(16, 6), "U");
    EXPECT_EQ(foreColor(2, 6), kDarkBlue);
    EXPECT_EQ(status.message(), "Eigandi skráður í eigandaskrá");

    // a share written with a point, into a group with no owners yet
    fill({{"F", "", "2001236"}, {"A", "2001236", "2001236"}, {"F", "", "2001237"}});
    g->setRow(2);
    const std::string punktur = "2001236;905;0101302989;Jón;12.5;21;0,0000;21;;  ;15.03.2024;15.03.2024;";
    peer().expect(552, punktur + "7;", 0).replyOk();
    owners::SkraEiganda(ownerRecord(punktur));
    EXPECT_EQ(kinds(), (QStringList{"F", "A", "E", "F", ""}));
    // The request carries 12.5 as given; only the grid gets the comma and four decimals.
    EXPECT_EQ(g->GetText(5, 3), "12,5000");
    EXPECT_EQ(g->GetText(16, 3), "");
}

TEST_F(EigSkptTest, TheWalkStopsAtTheLastRow) {
    // Without the empty row only the row count can end the walk, since the last row is itself an
    // owner.
    fill({{"F", "", "2001234"}, {"A", "2001234", "2001234"}, {"E", "2001234", "A", "010130-2989", "001"}}, false);
    g->setRow(2);
    peer().expect(552, kFaersla + "7;", 0).replyOk();
    owners::SkraEiganda(ownerRecord(kFaersla));
    // inserted in front of the last row, which was an owner row
    EXPECT_EQ(g->MaxRows(), 4);
    EXPECT_EQ(g->GetText(2, 3), "Jón Jónsson");
    EXPECT_EQ(g->GetText(1, 4), "010130-2989");
}

TEST_F(EigSkptTest, ARefusedRegistrationLeavesTheGrid) {
    struct Case { long code; const char* text; };
    // 268 has a text of its own; another code is shown in brackets.
    const Case cases[] = {{268, "Aðgerð tókst ekki, athugið eigandanúmer"}, {100, "Aðgerð tókst ekki (100)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        fill();
        g->setRow(3);
        // The count runs on through both cases, so each compares with its own start.
        const int beeps = boxes.beeps();
        peer().expect(552, kFaersla + "7;", 0).replyCode(c.code);
        owners::SkraEiganda(ownerRecord(kFaersla));
        EXPECT_EQ(status.message(), c.text);
        EXPECT_EQ(kinds(), (QStringList{"F", "A", "U", "E", "E", "F", "E", ""}));
        EXPECT_GT(boxes.beeps(), beeps);
    }
}

// The change goes to the current row, here 4. Columns the record does not rewrite, such as 4, 9
// and 14, must keep their text.
TEST_F(EigSkptTest, AChangeRewritesTheOwnersRow) {
    fill();
    g->SetText(9, 4, QStringLiteral("kept"));
    g->setRow(4);
    const std::string faersla = "2001234;001;0101302989;Jón Jónsson;25;21;0,0000;21;;  ;15.03.2024;15.03.2024;";
    peer().expect(553, faersla + "7;", 0).replyOk();
    owners::BreytaEiganda(ownerRecord(faersla));
    EXPECT_EQ(g->GetText(5, 4), "25,0000");
    EXPECT_EQ(g->GetText(4, 4), "kept 4");
    EXPECT_EQ(g->GetText(9, 4), "kept");
    EXPECT_EQ(g->GetText(14, 4), "2001234");
    EXPECT_EQ(status.message(), "Breytingar skráðar í eigandaskrá");

    peer().expect(553, faersla + "7;", 0).replyCode(7);
    // The cell already holds 25,0000 from the first change; a different value is needed to show
    // that the refused one writes nothing.
    g->SetText(5, 4, QStringLiteral("1"));
    owners::BreytaEiganda(ownerRecord(faersla));
    // The code is right-aligned in eight places, hence the seven blanks before 7.
    EXPECT_EQ(status.message(), "Aðgerð tókst ekki(       7)");
    EXPECT_EQ(g->GetText(5, 4), "1");
}

TEST_F(EigSkptTest, DeletingEveryOwnerOfAMainUnit) {
    fill();
    g->setActiveCell(1, 2);
    // 6 is Yes and 7 is No, as MsgBox returns them. Style 36 below is 4 for the Yes and No buttons
    // plus 32 for the question mark.
    boxes.answer(6);
    // Fixed widths: the key in 7 places, the id in 10, the owner number in 3, then 7. A '*' padded
    // with blanks stands for all ids and all numbers. The last value of the reply is how many were
    // deleted, and that many owner rows leave the grid.
    peer().expect(551, "2001234*         *  7", 0).reply({"00", 0, 2});
    EXPECT_EQ(owners::EydaValdaEigendur(true), 6);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Staðfesta brottfellingu eiganda");
    EXPECT_EQ(boxes.boxes()[0].style, 36);
    EXPECT_EQ(core::session().gEignarlykill, "2001234");
    EXPECT_EQ(status.message(), "Samtals 2 eiganda(um) eytt");
    EXPECT_EQ(kinds(), (QStringList{"F", "A", "U", "F", "E", ""}));
    EXPECT_EQ(foreColor(15, 2), kDarkRed);

    // a count beyond the group's owners removes only its owner rows
    fill();
    g->setActiveCell(1, 2);
    peer().expect(551, "2001234*         *  7", 0).reply({"00", 0, 5});
    owners::EydaValdaEigendur(false);
    EXPECT_EQ(kinds(), (QStringList{"F", "A", "U", "F", "E", ""}));
    EXPECT_EQ(foreColor(15, 2), kLightRed);   // not asked: the cell stays marked

    // the server deleted none: a beep and no row
    fill();
    g->setActiveCell(1, 2);
    const int beeps = boxes.beeps();
    peer().expect(551, "2001234*         *  7", 0).reply({"00", 0, 0});
    owners::EydaValdaEigendur(false);
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(g->MaxRows(), 8);
    EXPECT_NE(status.message(), "Samtals 0 eiganda(um) eytt");
}

TEST_F(EigSkptTest, DeletingOneOwnerTakesTheKeyOfItsGroup) {
    struct Case { const char* name; int row; std::string text; const char* key; };
    // For row 5 the text is 2001234, 0202302989, 002 and 7 run together, with the id's dash taken
    // out. Row 7 has no main unit above it, so its key must come from the property's group all the
    // same.
    const Case cases[] = {
        {"an owner under a main unit", 5, "200123402023029890027", "2001234"},
        {"an owner whose property has no main unit", 7, "200123503033029893057", "2001235"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        g->setActiveCell(1, c.row);
        peer().expect(551, c.text, 0).reply({"00", 0, 1});
        // 6 is returned although no question was asked.
        EXPECT_EQ(owners::EydaValdaEigendur(false), 6);
        EXPECT_EQ(core::session().gEignarlykill, c.key);
        EXPECT_EQ(g->MaxRows(), 7);
        EXPECT_EQ(status.message(), "Samtals 1 eiganda(um) eytt");
    }
}

TEST_F(EigSkptTest, NothingIsDeletedOnNoOrOnAnotherRow) {
    fill();
    g->setActiveCell(1, 4);
    boxes.answer(7);
    EXPECT_EQ(owners::EydaValdaEigendur(true), 7);
    EXPECT_EQ(status.message(), "Engum eigendum eytt!");
    EXPECT_EQ(foreColor(2, 4), kDarkBlue);
    // A property row and a unit other than the main one name no owners to delete: 0 comes back and
    // no request goes out.
    for (int row : {1, 3}) {
        g->setActiveCell(1, row);
        EXPECT_EQ(owners::EydaValdaEigendur(false), 0);
        // The hint is followed at once by the closing message, so it can only be found in the
        // history.
        EXPECT_TRUE(status.history().contains("Velja aðaleign eða eiganda"));
        EXPECT_EQ(status.message(), "Engum eigendum eytt!");
    }
    EXPECT_EQ(g->MaxRows(), 8);
}

TEST_F(EigSkptTest, ARefusedDeletionSaysItsCode) {
    fill();
    g->setActiveCell(1, 4);
    OwnersIdleTimer timer;
    peer().expect(551, "200123401013029890017", 0).replyCode(7);
    // The return value is the answer to the question, not the outcome: a refused deletion gives 6
    // as well.
    EXPECT_EQ(owners::EydaValdaEigendur(false), 6);
    EXPECT_EQ(status.message(), "Aðgerð tókst ekki. (7)");
    EXPECT_EQ(g->MaxRows(), 8);
    // The idle timer is off during the request and on again afterwards, even when it is refused.
    EXPECT_EQ(timer.switches, (QList<bool>{false, true}));
}

TEST_F(EigSkptTest, ShareFigures) {
    OwnersIdleTimer timer;
    // A key of seven characters goes to 196 and one of eight to 197; the surrounding blanks of "
    // 2001234 " are sent along. The flag picks the figure: false the third, true the second.
    peer().expect(196, "2001234", 1).replyOk().record("10,0;20,0;37,5");
    EXPECT_EQ(owners::SaekjaProsentur(QStringLiteral("2001234"), false), "37,5");
    peer().expect(196, " 2001234 ", 1).replyOk().record("10,0;20,0;37,5");
    EXPECT_EQ(owners::SaekjaProsentur(QStringLiteral(" 2001234 "), true), "20,0");
    peer().expect(197, "20012345", 1).replyOk().record("100;100;100");
    EXPECT_EQ(owners::SaekjaProsentur(QStringLiteral("20012345"), false), "100");
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(timer.switches.last(), true);

    // above 100 in any figure: two beeps and the holders' share
    peer().expect(196, "2001234", 1).replyOk().record("100,5;20;37,5");
    EXPECT_EQ(owners::SaekjaProsentur(QStringLiteral("2001234"), false), "37,5");
    EXPECT_EQ(boxes.beeps(), 2);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Umráðendahlutur 37,5%");
    EXPECT_EQ(boxes.boxes()[0].style, 0);

    // refused: said, and nothing read but the end
    peer().expect(196, "2001234", 1).replyCode(100).end();
    EXPECT_EQ(owners::SaekjaProsentur(QStringLiteral("2001234"), false), "0,0000");
    // The blank at the end belongs to the message.
    EXPECT_EQ(status.message(), "Tókst ekki að sækja prósentur ");
}

TEST_F(EigSkptTest, ShareFiguresOverAClosedLink) {
    OwnersIdleTimer timer;
    link.close();
    core::session().gTengi = 0;
    link.expectConnectorBox(QStringLiteral("Tókst ekki að lesa lengd"));
    EXPECT_EQ(owners::SaekjaProsentur(QStringLiteral("2001234"), false), "0,0000");
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes()[0].style, 64);
    EXPECT_FALSE(boxes.boxes()[0].text.isEmpty());
    // The timer must come back on when the link fails too, or it would stay off after the error.
    EXPECT_EQ(timer.switches.last(), true);
}

TEST_F(EigSkptTest, EndOfTheOwnerGroupAndOfTheEntry) {
    fill();
    // From the main unit in row 2 the group's head reaches down to the other unit in row 3. From
    // an owner row or the empty last row the walk does not move.
    EXPECT_EQ(owners::FinnaEndaHops(*g, 2), 3);
    EXPECT_EQ(owners::FinnaEndaHops(*g, 4), 4);
    EXPECT_EQ(owners::FinnaEndaHops(*g, 8), 8);

    core::Session& s = core::session();
    // Mode 2 is a new owner: ending it goes back up from row 3 to the main unit and restores its
    // dark red. Mode 4 is a change, after which the owner's own row turns dark blue again.
    s.gEigandahamur = 2;
    g->setRow(3);
    owners::LjukaEigandaskiptum();
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(foreColor(4, 2), kDarkRed);
    s.gEigandahamur = 4;
    g->setRow(4);
    owners::LjukaEigandaskiptum();
    EXPECT_EQ(foreColor(4, 4), kDarkBlue);
}

}  // namespace
