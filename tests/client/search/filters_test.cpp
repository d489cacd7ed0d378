/*
 * Drives the search filters from the dialogs to the list they act on. A test stores filter strings
 * or builds a parcel list, queues the server replies, opens a dialog through its instance() and
 * presses its confirm button. It then checks three effects: the string written to the settings,
 * the star in the column heading and the caption beside the list, and the rows that are hidden.
 * The filters work on the list together, so a test of one filter sets the municipality range wide
 * enough to hide nothing.
 */
#include "filtersfixture.h"

#include "byggskjol.h"
#include "vbcolor.h"
#include "vbcombo.h"

namespace {

// Letter and name of each class; the dialog joins them as "B: Brýnn".
const std::vector<std::string> kFlokkar = {"A;Almennur;", "B;Brýnn;", "C;Geymdur;"};

// Follows one unchecked class all the way: B is switched off, the row with B disappears, the
// caption names A and C, and the dialog is hidden but stays loaded.
TEST_F(FiltersTest, AnUncheckedClassIsStoredMarkedAndHidden) {
    adapters::SpreadGrid* grid = parcelList(4);
    grid->SetText(16, 1, QStringLiteral("A"));
    // Column 16 carries the class letter that is compared with the boxes.
    grid->SetText(16, 2, QStringLiteral("B"));
    grid->SetText(16, 3, QStringLiteral("C"));   // row 4 has no class: hidden only by a box tagged "ANN"
    storeAllMunicipalities();
    peer().expect(746, "", 40).list(kFlokkar);
    search::frmSia* f = search::frmSia::instance();
    // Three classes and box 0, which exists before any class is loaded. The class boxes therefore
    // start at index 1.
    ASSERT_EQ(f->ChkFlokkur.Count(), 4);
    EXPECT_EQ(f->ChkFlokkur(2)->Caption(), QStringLiteral("B: Brýnn"));
    EXPECT_EQ(f->ChkFlokkur(2)->Value(), 1);   // nothing stored: every box checked
    f->ChkFlokkur(2)->setValue(0);
    // Confirming makes the list ask for the municipalities, so the reply is queued before the
    // click.
    scriptMunicipalities();
    f->cmdAfram->click();
    // The string starts with a bar, so that after splitting at the bars piece 1 belongs to box 1
    // and piece 0 is empty.
    EXPECT_EQ(search::lesaSiu(search::kSiur), QStringLiteral("|1|0|1"));
    EXPECT_EQ(grid->GetText(16, 0), QStringLiteral("Fl*"));
    EXPECT_EQ(label("lblFlokkar"), QStringLiteral("Valdir flokkar : A, C"));
    EXPECT_EQ(hiddenRows(*grid), QList<int>{2});
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->isLoaded());
}

// A box without a flag stays checked: "|0" reaches box 1 alone and leaves 2 and 3 at 1, and an
// empty string leaves all three checked.
TEST_F(FiltersTest, StoredClassFlagsCheckTheBoxesTheyReach) {
    struct Case { const char* name; const char* stored; QList<int> values; };
    const Case cases[] = {
        {"all three", "|0|1|0", {0, 1, 0}},
        {"fewer flags than classes", "|0", {0, 1, 1}},
        {"empty", "", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search::vistaSiu(search::kSiur, QString::fromUtf8(c.stored));
        peer().expect(746, "", 40).list(kFlokkar);
        search::frmSia* f = search::frmSia::instance();
        QList<int> values;
        for (int i = 1; i <= 3; ++i) values << f->ChkFlokkur(i)->Value();
        EXPECT_EQ(values, c.values);
        // Unloaded so that the next instance() loads again and reads the newly stored string; this
        // is also why request 746 is queued in every round.
        f->Unload();
    }
}

// When every class is checked the filter counts as off: the heading has no star and the caption
// says "Allir" instead of listing the letters.
TEST_F(FiltersTest, AllClassesCheckedIsNoFilter) {
    adapters::SpreadGrid* grid = parcelList(1);
    storeAllMunicipalities();
    peer().expect(746, "", 40).list(kFlokkar);
    scriptMunicipalities();
    search::frmSia::instance()->cmdAfram->click();
    EXPECT_EQ(grid->GetText(16, 0), QStringLiteral("Fl."));
    EXPECT_EQ(label("lblFlokkar"), QStringLiteral("Valdir flokkar : Allir"));
}

// Unlike the class string this one has no leading bar, so the first piece is the first box. Two
// flags set the first two boxes and leave the other two checked: "0|1" gives 0, 1, 1, 1.
TEST_F(FiltersTest, LandTypeLoadReadsTwoOrFourFlags) {
    struct Case { const char* stored; QList<int> values; };
    for (const Case& c : {Case{"0|1", {0, 1, 1, 1}}, Case{"1|0|0|1", {1, 0, 0, 1}}, Case{"", {1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.stored);
        search::vistaSiu(search::kLodir, QString::fromUtf8(c.stored));
        search::frmSiaLod* f = search::frmSiaLod::instance();
        EXPECT_EQ((QList<int>{f->ChkIbudir->Value(), f->ChkIdnadur->Value(), f->chksumar->Value(),
                              f->chkjardir->Value()}),
                  c.values);
        f->Unload();
    }
}

// The uses are tried at the ends of their ranges: 10 to 19 belong to box 0, 20 to 59 to box 1, 60
// to 69 to box 2. Numbers outside these, such as 5 and 75, fall to box 3.
TEST_F(FiltersTest, LandUsesFallToTheirBox) {
    search::frmSiaLod* f = search::frmSiaLod::instance();
    adapters::VbCheck* landBoxes[] = {f->ChkIbudir, f->ChkIdnadur, f->chksumar, f->chkjardir};
    struct Case { const char* use; int box; };
    const Case cases[] = {{"9", 3}, {"10", 0}, {"19", 0}, {"20", 1}, {"59", 1}, {"60", 2}, {"69", 2}, {"70", 3},
                          {"5", 3}, {"75", 3}};
    for (const Case& c : cases)
        for (int unchecked = 0; unchecked < 4; ++unchecked) {
            SCOPED_TRACE(std::string(c.use) + " with box " + std::to_string(unchecked) + " unchecked");
            // Exactly one box is unchecked at a time, so a use may be filtered out in one of the
            // four rounds, the one where its own box is off.
            for (int i = 0; i < 4; ++i) landBoxes[i]->setValue(i == unchecked ? 0 : 1);
            EXPECT_EQ(search::lodartegundFelur(QString::fromUtf8(c.use)), c.box == unchecked);
        }
    for (adapters::VbCheck* b : landBoxes) b->setValue(0);
    EXPECT_FALSE(search::lodartegundFelur(QStringLiteral("15")));   // all four unchecked: no filter
    // One checked box puts the filter in force again. "abc" must then pass although box 3, which
    // takes the numbers outside the ranges, is unchecked.
    f->ChkIbudir->setValue(1);
    EXPECT_FALSE(search::lodartegundFelur(QStringLiteral("abc")));  // not a number: never hidden
}

// All boxes unchecked means the same as all checked: no star, "Allar" in the caption and no hidden
// row. The stored strings still differ, 0|0|0|0 and 1|1|1|1, so the dialog can show the choice as
// it was made.
TEST_F(FiltersTest, LandTypeConfirmMarksTheList) {
    struct Case { const char* name; QList<int> values; const char* heading; const char* caption; const char* stored;
                  QList<int> hidden; };
    const Case cases[] = {
        {"only dwellings unchecked", {0, 1, 1, 1}, "Notkun*", "Valdar landeignir : Atvinnulóðir, Sumarhúsalóðir, Jarðir",
         "0|1|1|1", {1}},
        {"all unchecked", {0, 0, 0, 0}, "Notkun", "Valdar landeignir : Allar", "0|0|0|0", {}},
        {"all checked", {1, 1, 1, 1}, "Notkun", "Valdar landeignir : Allar", "1|1|1|1", {}},
    };
    storeAllMunicipalities();
    adapters::SpreadGrid* grid = parcelList(2);
    // The use is read from column 11, while the star goes into the heading of column 12. Use 15
    // falls to dwellings and 25 to industry, so unchecking dwellings hides row 1 alone.
    grid->SetText(11, 1, QStringLiteral("15"));
    grid->SetText(11, 2, QStringLiteral("25"));
    // Queued once although the loop confirms three times: the classes and municipalities fetched
    // at the first confirm serve the later rounds.
    peer().expect(746, "", 40).list(kFlokkar);
    scriptMunicipalities();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search::frmSiaLod* f = search::frmSiaLod::instance();
        f->ChkIbudir->setValue(c.values[0]);
        f->ChkIdnadur->setValue(c.values[1]);
        f->chksumar->setValue(c.values[2]);
        f->chkjardir->setValue(c.values[3]);
        f->cmdAfram->click();
        EXPECT_EQ(grid->GetText(12, 0), QString::fromUtf8(c.heading));
        EXPECT_EQ(label("lblLodir"), QString::fromUtf8(c.caption));
        EXPECT_EQ(search::lesaSiu(search::kLodir), QString::fromUtf8(c.stored));
        EXPECT_EQ(hiddenRows(*grid), c.hidden);
    }
}

// Row 2 lies in 9000-00, outside the range 0000-00 to 8999-99, so it is hidden while row 1 stays.
TEST_F(FiltersTest, MunicipalityRangeSelectsStoredEntriesAndMarksTheList) {
    adapters::SpreadGrid* grid = parcelList(2);
    grid->SetText(1, 2, QStringLiteral("9000-00"));
    search::vistaSiu(search::kFraSvfn, QStringLiteral("0000-00: Reykjavík"));
    search::vistaSiu(search::kTilSvfn, QStringLiteral("8999-99: Tilraunasveit"));
    scriptMunicipalities();
    search::frmSiaSvfn* f = search::frmSiaSvfn::instance();
    // The stored texts are looked up among the entries, which are built as number, dash, number,
    // colon and name.
    EXPECT_EQ(f->cmbFsvfn->ListIndex(), 0);
    EXPECT_EQ(f->cmbTsvfn->ListIndex(), 2);   // third from the end
    peer().expect(746, "", 40).list(kFlokkar);
    f->cmdAfram->click();
    EXPECT_EQ(grid->GetText(2, 0), QStringLiteral("Sveitarfélag*"));
    EXPECT_EQ(hiddenRows(*grid), QList<int>{2});
    EXPECT_EQ(label("labSvfn"), QStringLiteral("0000-00: Reykjavík til og með 8999-99: Tilraunasveit"));

    // With the upper end at the last entry the range covers every municipality, so the star is
    // removed and row 2 comes back.
    f->cmbTsvfn->setListIndex(f->cmbTsvfn->ListCount() - 1);
    f->cmdAfram->click();
    EXPECT_EQ(grid->GetText(2, 0), QStringLiteral("Sveitarfélag"));
    EXPECT_EQ(search::lesaSiu(search::kTilSvfn), QStringLiteral("9999-99: Óþekkt"));
    EXPECT_TRUE(hiddenRows(*grid).isEmpty());
}

// Without stored texts neither box gets a default entry; -1 means that nothing is selected.
TEST_F(FiltersTest, FirstLoadWithNothingStoredSelectsNothing) {
    scriptMunicipalities();
    search::frmSiaSvfn* f = search::frmSiaSvfn::instance();
    EXPECT_EQ(f->cmbFsvfn->ListIndex(), -1);
    EXPECT_EQ(f->cmbTsvfn->ListIndex(), -1);
}

TEST_F(FiltersTest, AStateBoxHidesTheRowsOfItsColour) {
    adapters::SpreadGrid* grid = parcelList(3);
    storeAllMunicipalities();
    const long colours[] = {adapters::QBColor(4), adapters::QBColor(2), adapters::QBColor(6)};
    for (int r = 1; r <= 3; ++r) {
        // The colour applies to the current cell, so row and column must be set before it.
        grid->setRow(r);
        grid->setCol(3);
        grid->setForeColor(colours[r - 1]);
    }
    peer().expect(746, "", 40).list(kFlokkar);
    scriptMunicipalities();
    states(4)->setValue(0);   // "Brunam.": text colour 4
    states(3)->setValue(0);   // "Fkr": colour 2 only with the picture "qvr"
    search::SynaSiustodu();
    // Row 2 stays although box 3 is off, since its cell has the colour but no picture; colour 6 in
    // row 3 belongs to neither of the two unchecked boxes.
    EXPECT_EQ(hiddenRows(*grid), QList<int>{1});
    adapters::setVisible(states(0), false);   // the filter is in force only while box 0 is visible
    search::SynaSiustodu();
    EXPECT_TRUE(hiddenRows(*grid).isEmpty());
}

TEST_F(FiltersTest, AnInvertedOfficeRangeIsRefused) {
    scriptOffices();
    search::frmSiaEmnr* f = search::frmSiaEmnr::instance();
    EXPECT_EQ(f->cbfra->Text(), QStringLiteral("411:Höfuðborgarsvæðið"));   // nothing stored: "411|449"
    EXPECT_EQ(f->cbtil->Text(), QStringLiteral("449:Vestmannaeyjar"));
    // Index 3 is office 449 and index 1 is 411, so the range runs from 449 down to 411. The dialog
    // answers with one message and stores nothing.
    f->cbfra->setListIndex(3);
    f->cbtil->setListIndex(1);
    f->Command1->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Embætti frá má ekki hafa hærra númer en embætti til"));
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Röng skilyrði"));
    EXPECT_EQ(search::lesaSiu(search::kEmbaetti), QString());
}

// Office 500 is not in the list, and 0 stands in the first entry, which the search skips. Both
// ends therefore fall back to index 1.
TEST_F(FiltersTest, AStoredOfficeNoLongerOfferedSelectsTheSecondEntry) {
    search::vistaSiu(search::kEmbaetti, QStringLiteral("500|0"));
    scriptOffices();
    search::frmSiaEmnr* f = search::frmSiaEmnr::instance();
    EXPECT_EQ(f->cbfra->ListIndex(), 1);
    EXPECT_EQ(f->cbtil->ListIndex(), 1);   // the first entry is never chosen by the search
}

// An empty reply is treated as a failure to fetch: one message, and the dialog is still created
// with nothing to choose from.
TEST_F(FiltersTest, NoOfficesIsToldAndTheListsStayEmpty) {
    peer().expect(396, "", 40).list({});
    search::frmSiaEmnr* f = search::frmSiaEmnr::instance();
    EXPECT_EQ(boxes.texts(), QStringList{"Tókst ekki að sækja embætti fyrir síur"});
    EXPECT_EQ(f->cbfra->ListCount(), 0);
}

// Five flags without a leading bar, so piece 0 is box 0. Clearing that box turns 1|1|1|1|0 into
// 0|1|1|1|0, and the other boxes are written back as they were read.
TEST_F(FiltersTest, NoticeTypesLoadAndStore) {
    search::vistaSiu(search::kTegundTilkynningar, QStringLiteral("1|1|1|1|0"));
    search::frmSiaTeg* f = search::frmSiaTeg::instance();
    EXPECT_EQ(f->Check1(4)->Value(), 0);
    EXPECT_EQ(f->Check1(3)->Value(), 1);
    f->Check1(0)->setValue(0);
    f->Command1->click();   // no notice list open: nothing to filter
    EXPECT_EQ(search::lesaSiu(search::kTegundTilkynningar), QStringLiteral("0|1|1|1|0"));
}

// Code 99 in the reply answers yes and a plain OK answers no; both are ordinary answers, so
// neither brings a message.
TEST_F(FiltersTest, RegisteredDocumentsAreStatus99) {
    peer().expect(351, "123456", 0).reply({"99"});
    EXPECT_TRUE(web::EruTeiknEsk(QStringLiteral("123456")));
    peer().expect(351, "123456", 0).replyOk();
    EXPECT_FALSE(web::EruTeiknEsk(QStringLiteral("123456")));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
