/*
 * Tests the query window against a scripted peer, whose expected requests and replies must be
 * queued before the call that triggers them. The reply to 449 defines the input fields that
 * faGildi builds; Framkvaemafyrirsp gathers their values into request 447, and the reply fills the
 * result list. Printing and export then work from that list. Some tests skip the fields and fill
 * the list directly through result().
 */
#include "frmFyrirspurnir.h"

#include "fixedclock.h"
#include "scopedenv.h"
#include "workbookwriter.h"
#include "fpedit.h"
#include "frmskyrslur.h"
#include "session.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcombo.h"
#include "vbcontrol.h"
#include "vbcontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

struct FyrirspurnirTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        reports::installHooks();
        w = new reports::frmFyrirspurnir;
    }
    void TearDown() override {
        // The form may already be gone, for instance after Escape; the pointer is then null and
        // the delete does nothing.
        delete w.data();
        if (auto* f = adapters::findForm(QStringLiteral("frmskyrslur"))) f->Unload();
        ClientTest::TearDown();
    }
    // Finds the input of the n-th definition by its object name, for example "Gildi3", counting
    // from 1. The result is null if there is no such control or if it is not of type T.
    template <class T = QWidget>
    T* field(int n) const { return w->findChild<T*>(QStringLiteral("Gildi") + QString::number(n)); }
    // Fills the result list without going through the input fields: the reply to 447 is queued
    // first, then the same text is run as the request, so the two match.
    void result(const std::vector<std::string>& records, const std::string& text = "101;") {
        peer().expect(447, text, 0).list(records);
        w->framkvaema(core::RequestText::bare({core::joined(QString::fromStdString(text))}));
    }
    // the export's sheet: (row, column) of the last workbook
    const adapters::WorkbookCell* cell(int r, int c) const { return w->workbook() ? w->workbook()->cell(0, r, c) : nullptr; }
    // Lists files only. If the folder does not exist or is itself a file, the list is empty.
    QStringList workbooks() const {
        return QDir(link.folder() + QStringLiteral("/home/Documents")).entryList(QDir::Files);
    }
    // A fixed time makes the year field's default and the time stamp in the export's file name
    // predictable.
    FixedClock clock{QDateTime(QDate(2026, 3, 4), QTime(9, 5))};
    // The initializer uses the link's folder, which is there because the base class is constructed
    // before these members.
    ScopedEnv home{"HOME", QFile::encodeName(link.folder() + QStringLiteral("/home"))};
    StandInMainWindow main;
    QPointer<reports::frmFyrirspurnir> w;
};

TEST_F(FyrirspurnirTest, FieldsStandInOneRowUnderTheirHeadersAndTheRunSendsTheirValues) {
    // A definition holds header, type, kind and tooltip: "Heiti;TEXT;;Nafn;" gives a header
    // "Heiti" over a text box with the tooltip "Nafn". The kind picks the control; the last record
    // has an empty kind and the type DOUBLE, which gets no control.
    peer().expect(449, "101;", 0).list({"Heiti;TEXT;;Nafn;", "Merkt;TEXT;CHECKBOX;", "Notkun;TEXT;NOTKUN;",
                                        "Dags;TEXT;DATE;", "Ár;INT;AR;", "Annað;DOUBLE;;"});
    // The one NOTKUN field takes its items from two replies. "005Fjölbýli" comes in both and is
    // kept twice, hence the count of 4 below.
    peer().expect(170, "1;999;", 0).list({"001Einbýli", "005Fjölbýli"});
    peer().expect(170, "5;999;", 0).list({"005Fjölbýli", "670Annað"});
    w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QStringLiteral("Allar lóðir"));
    EXPECT_EQ(w->fyrirspurnNr, 101);
    EXPECT_EQ(w->Caption(), QStringLiteral("Lóðir"));
    EXPECT_EQ(w->lblysing->Caption(), QStringLiteral("Allar lóðir"));
    // Measures a throwaway label with the same caption, so the expected widths follow the fonts of
    // the machine and need no fixed numbers.
    const auto autoWidth = [&](const QString& caption) {
        adapters::VbLabel probe(caption, w);
        probe.setAutoSize(true);
        return adapters::Width(&probe);
    };
    struct Case { int n; const char* caption; int widen; };
    // The check box header is 600 wider than its caption and the NOTKUN header 2000 wider, because
    // a field takes over the width of its header.
    for (const Case c : {Case{1, "Heiti", 0}, Case{2, "Merkt", 600}, Case{3, "Notkun", 2000}, Case{5, "Ár", 0}}) {
        SCOPED_TRACE(c.n);
        // twips go through whole pixels on the screen
        EXPECT_NEAR(adapters::Width(w->lblfyrirsogn(c.n)), autoWidth(QString::fromUtf8(c.caption)) + c.widen, 15);
    }
    EXPECT_EQ(adapters::Left(w->lblfyrirsogn(1)), 330);
    // Headers form a chain: the first stands at 330, and each later one starts 100 after the right
    // edge of the one before. One wrong width would therefore shift the headers to its right.
    for (int n = 2; n <= 6; ++n) {
        SCOPED_TRACE(n);
        adapters::VbLabel* prev = w->lblfyrirsogn(n - 1);
        EXPECT_NEAR(adapters::Left(w->lblfyrirsogn(n)), adapters::Left(prev) + adapters::Width(prev) + 100, 15);
    }
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        adapters::VbLabel* h = w->lblfyrirsogn(n);
        ASSERT_NE(field(n), nullptr);
        EXPECT_NEAR(adapters::Top(field(n)), adapters::Top(h) + adapters::Height(h) + 100, 15);
        EXPECT_NEAR(adapters::Width(field(n)), adapters::Width(h), 15);
    }
    EXPECT_EQ(field(6), nullptr);   // a type the window does not know: a header only
    EXPECT_EQ(adapters::ToolTipText(field(1)), QStringLiteral("Nafn"));
    auto* notkun = field<adapters::VbCombo>(3);
    EXPECT_EQ(notkun->ListCount(), 4);
    // The year field opens on the clock's year, fixed at 2026 by the fixture.
    EXPECT_EQ(field<adapters::FpLongInteger>(5)->Value(), 2026);

    field<adapters::VbTextBox>(1)->setText(QStringLiteral("a;b"));
    field<adapters::VbCheck>(2)->setValue(1);
    notkun->setListIndex(1);
    // Queued before the run, because the question comes up inside it.
    boxes.answer(6);   // the empty date: sent as a blank
    // The values follow the order of the fields: "a;b" goes as "a b" because ";" separates fields,
    // the ticked box as 1, the chosen "005Fjölbýli" as its three-character code, the empty date as
    // a blank and the year as 2026. The sixth definition has no control and adds nothing.
    peer().expect(447, "101;a b;1;005; ;2026;", 0).list({"D;3;A;B;C", "x;1;2;3"});
    w->Framkvaemafyrirsp();
    ASSERT_EQ(boxes.texts(), QStringList{"Ekki hefur verið valið fyrir Dags. Á sviðið að vera tómt?"});
    EXPECT_EQ(boxes.boxes()[0].style, 260);
    // The "D" record only defines columns, so one row is left from two records.
    EXPECT_EQ(w->lstvutlistun->listItems().Count(), 1);
}

TEST_F(FyrirspurnirTest, FixedListsOpenOnTheirItemAndSendTheirCodes) {
    // This number fills the USERID field below, which is disabled so that the user cannot change
    // it.
    core::session().gInnskrNr = 7;
    peer().expect(449, "101;", 0).list({"Umd;TEXT;UMDÆMI;", "Gerð;TEXT;GERDHUS;", "Notandi;TEXT;USERID;", "Stig;TEXT;BSTIG;"});
    std::vector<std::string> stages;
    // Offers stages 0 to 11, of which the list is expected to keep only 1 to 7.
    for (int i = 0; i < 12; ++i) stages.push_back(std::to_string(i) + ";S" + std::to_string(i) + ";");
    peer().expect(315, "TBSTIG;", 40).list(stages);
    w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QString());
    EXPECT_EQ(field<adapters::VbCombo>(1)->Text(), QStringLiteral("1. Vestfirðir"));
    EXPECT_EQ(field<adapters::VbList>(2)->currentRow(), 1);
    EXPECT_EQ(field<adapters::VbTextBox>(3)->Text(), QStringLiteral("7"));
    EXPECT_FALSE(field(3)->isEnabled());
    auto* stig = field<adapters::VbCombo>(4);
    QStringList items;
    // Keeps the part before the colon, which is the code of the item.
    for (int i = 0; i < stig->ListCount(); ++i) items << stig->List(i).section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(items, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    stig->setListIndex(2);
    // The district goes as its whole text, the second field as 1, the user number as 7, and the
    // stage as the code 3 found at index 2. No question is expected, as each field has a value.
    peer().expect(447, "101;1. Vestfirðir;1;7;3;", 0).list({});
    w->Framkvaemafyrirsp();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A ";" typed into any field, a list's as well as a text box's, stays inside that field of 447.
TEST_F(FyrirspurnirTest, TypedSeparatorsStayInTheirFields) {
    peer().expect(449, "101;", 0).list({"Heiti;TEXT;;", "Stig;TEXT;BSTIG;", "Notkun;TEXT;NOTKUN;"});
    peer().expect(315, "TBSTIG;", 40).list({"1;S1;", "2;S2;"});
    peer().expect(170, "1;999;", 0).list({"001Einbýli"});
    w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QString());
    QTest::keyClicks(field<adapters::VbTextBox>(1)->editor(), QStringLiteral("a;b;c"));
    for (int n : {2, 3}) {
        auto* combo = field<adapters::VbCombo>(n);
        // Only an editable combo has a line edit, so this also checks that free text can be typed.
        ASSERT_TRUE(combo->lineEdit());
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), n == 2 ? QStringLiteral("1;1900") : QStringLiteral("01;9"));
    }
    // In the text box the first ";" becomes a blank and the second a comma: "a;b;c" gives "a b,c".
    // The stage list sends "1;1900" as "1 1900". The NOTKUN list keeps three characters, so "01;9"
    // ends as "01 ".
    peer().expect(447, "101;a b,c;1 1900;01 ;", 0).list({});
    w->cmdSaekja->click();
    ASSERT_FALSE(peer().transcript().empty());
    // One separator after the number and one after each of the three fields; any more would mean
    // that a typed ";" had split a field.
    EXPECT_EQ(QString::fromStdString(peer().transcript().back().text).count(u';'), 4);
}

TEST_F(FyrirspurnirTest, DecliningAnEmptyFieldSendsNothing) {
    peer().expect(449, "101;", 0).list({"Heiti;TEXT;;"});
    w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QString());
    // the platform's own box, in the program's words, declined with a click on "Nei"
    boxes.showPlainBoxes(true);
    QStringList shown;
    boxes.onDialog(QStringLiteral("MsgBox"), [&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        shown << box.text();
        for (QAbstractButton* b : box.buttons()) shown << b->text();
        if (QAbstractButton* no = box.button(QMessageBox::No)) QTest::mouseClick(no, Qt::LeftButton);
    });
    // No reply to 447 is queued: after the "Nei" the run has to stop before it sends anything.
    w->Framkvaemafyrirsp();
    // The question and two button texts. Another count would mean that the box did not appear,
    // appeared twice or had other buttons.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("Ekki hefur verið valið fyrir Heiti. Á sviðið að vera tómt?"));
    // Checked by content and not by position, because the order of the buttons depends on the
    // platform's style.
    EXPECT_TRUE(shown.mid(1).contains(QStringLiteral("&Já")));
    EXPECT_TRUE(shown.mid(1).contains(QStringLiteral("&Nei")));
}

TEST_F(FyrirspurnirTest, NoParametersSendsTheNumberAndOneSemicolon) {
    peer().expect(449, "101;", 0).list({});
    w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QString());
    // Without fields the request is the number with its separator. The empty reply is reported in
    // the status line and not in a box.
    peer().expect(447, "101;", 0).list({});
    w->Framkvaemafyrirsp();
    EXPECT_EQ(core::statusLine().panelText(core::StatusPanel::panBod), QStringLiteral("Ekkert fannst"));
}

TEST_F(FyrirspurnirTest, TheResultListTakesItsColumnsFromTheDefinitionRecord) {
    // The "D" record gives the number of columns and their titles. In a data record the first part
    // is skipped: "x;1;2;3" makes the row "1", "2", "3". Rows are keyed K0, K1 and so on.
    result({"D;3;A;B;C", "x;1;2;3", "-villa;", "y;4;5;6"});
    adapters::KeyedListView& list = *w->lstvutlistun;
    ASSERT_EQ(list.columnHeaders().Count(), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(list.columnHeaders().Item(i)->Width(), 1000);
    EXPECT_EQ(list.columnHeaders().Item(2)->Text(), QStringLiteral("B"));
    EXPECT_EQ(list.listItems().Item(QStringLiteral("K0"))->Text(), QStringLiteral("1"));
    EXPECT_EQ(list.listItems().Item(QStringLiteral("K0"))->SubItems(2), QStringLiteral("3"));
    EXPECT_EQ(list.listItems().Count(), 3);   // the error text is listed too
    ASSERT_EQ(boxes.texts(), QStringList{"-villa;"});
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Villa sækja lista"));
}

// A column count that is no whole number is a run-time error: its number alone in the program's own box
// (no title, the OK button), and the reply's next records are listed.
TEST_F(FyrirspurnirTest, ARunTimeErrorInTheRunShowsItsNumberInTheProgramsBox) {
    // The third record raises the error, and "y;3;4" must still be listed under the columns of the
    // first definition. Its key is K1, so keys count the listed rows and not the records received.
    result({"D;2;A;B", "x;1;2", "D;tveir;A;B", "y;3;4"});
    ASSERT_EQ(boxes.boxes().size(), 1);
    const MessageSinkRecorder::Box& box = boxes.boxes()[0];
    EXPECT_FALSE(box.plain);
    EXPECT_EQ(box.text, QStringLiteral("13"));
    EXPECT_EQ(box.style, 0);
    EXPECT_TRUE(box.title.isEmpty());
    adapters::KeyedListView& list = *w->lstvutlistun;
    ASSERT_EQ(list.listItems().Count(), 2);
    EXPECT_EQ(list.listItems().Item(QStringLiteral("K1"))->SubItems(1), QStringLiteral("4"));
}

TEST_F(FyrirspurnirTest, AMissingStoredQueryIsNamedAndTheListStays) {
    // Puts one row in the list first, so the last check can show that a failed run does not clear
    // it.
    result({"D;1;A", "x;1"});
    peer().expect(447, "101;", 0).replyCode(674);
    w->framkvaema(core::RequestText{core::number(101)});
    // Only the start and the end of the text are compared; the trailing blank belongs to the
    // message.
    EXPECT_TRUE(boxes.texts().last().endsWith(" (Fann ekki stefju), gat ekki framkvæmt fyrirspurn "));
    EXPECT_TRUE(boxes.texts().last().startsWith("Villa "));
    EXPECT_EQ(w->lstvutlistun->listItems().Count(), 1);
}

TEST_F(FyrirspurnirTest, HeaderClickMarksANumericColumnAndTakesItBack) {
    result({"D;2;A;B", "x;1;2"});
    adapters::ColumnHeader* b = w->lstvutlistun->columnHeaders().Item(2);
    // The first click marks the column as numeric, in its tag and its alignment, and the second
    // undoes both. The export reads the same "INT" tag when it types cells.
    w->lstvutlistun_ColumnClick(b);
    EXPECT_EQ(w->gDalkur, 2);
    EXPECT_EQ(b->Tag(), QStringLiteral("INT"));
    EXPECT_EQ(b->Alignment(), 1);
    w->lstvutlistun_ColumnClick(b);
    EXPECT_EQ(b->Tag(), QString());
    EXPECT_EQ(b->Alignment(), 0);
    // The first column is remembered as the clicked one, but its alignment does not change.
    w->lstvutlistun_ColumnClick(w->lstvutlistun->columnHeaders().Item(1));
    EXPECT_EQ(w->gDalkur, 1);
    EXPECT_EQ(w->lstvutlistun->columnHeaders().Item(1)->Alignment(), 0);
}

TEST_F(FyrirspurnirTest, EmptyListHasNothingToPrint) {
    w->cmdPrenta->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Ekkert til að prenta"});
}

TEST_F(FyrirspurnirTest, CountersOfOneKeyAddUpInTheUsersNumbers) {
    // The comma is the decimal sign: 12,5 + 3,5 = 16. The second call has the same key K1 and adds
    // to the first entry, while K2 comes with an empty number and must not make an entry.
    w->Samtolur({{}, {}, QStringLiteral("12,5"), QStringLiteral("K1"), QStringLiteral(" a ")});
    w->Samtolur({{}, {}, QStringLiteral("3,5"), QStringLiteral("K1"), QStringLiteral("a")});
    w->Samtolur({{}, {}, QString(), QStringLiteral("K2"), {}});
    ASSERT_EQ(w->coSundurlidun.size(), 1);
    EXPECT_EQ(w->coSundurlidun.first().Gildi, QStringLiteral("16"));
}

TEST_F(FyrirspurnirTest, PrintoutTotalsTheGreenColumnsAndTurnsWideListsToLandscape) {
    peer().expect(449, "101;", 0).list({"Heiti;TEXT;;", "Notandi;TEXT;USERID;"});
    w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QString());
    field<adapters::VbTextBox>(1)->setText(QStringLiteral("Gata"));
    result({"D;3;A;B;C", "x;a;1;10", "x;b;2;5"});
    adapters::KeyedListView& list = *w->lstvutlistun;
    // The list item's text is column 1, so sub item 2 is column 3, titled C. Its values 10 and 5
    // give the total of 15 expected below.
    for (int i = 1; i <= 2; ++i) list.listItems().Item(i)->ListSubItems(2).setForeColor(65280);
    w->PrentaSkyrslu();
    auto* preview = reports::frmskyrslur::instance();
    const QStringList t = preview->VSskyrsla().texts();
    EXPECT_EQ(preview->Caption(), QStringLiteral("Lóðir"));
    EXPECT_EQ(preview->VSskyrsla().Orientation(), 0);
    const int at = int(t.indexOf(QStringLiteral("Samtals")));
    ASSERT_GE(at, 0);
    // The total stands directly after "Samtals", so column B, which is not coloured, has added
    // nothing in between.
    EXPECT_EQ(t.mid(at, 2), (QStringList{"Samtals", "15"}));
    EXPECT_TRUE(t.contains(QStringLiteral("Grenmark Íslands")));
    EXPECT_TRUE(t.contains(QStringLiteral("Heiti Gata   ")));   // the last line is not trimmed
    // The USERID field is left out of the criteria on the printout, while the typed "Gata" is
    // shown.
    EXPECT_FALSE(t.join(QLatin1Char(' ')).contains(QStringLiteral("Notandi")));
    EXPECT_FALSE(w->Gangurinn->isVisible());

    // Widening one column makes the list too wide for an upright page, and printing again turns
    // the orientation from 0 to 1.
    list.columnHeaders().Item(1)->setWidth(12000);
    w->PrentaSkyrslu();
    EXPECT_EQ(preview->VSskyrsla().Orientation(), 1);
}

TEST_F(FyrirspurnirTest, ExportLaysTheListOutUnderItsHeadersWithSumsUnderGreenColumns) {
    peer().expect(449, "101;", 0).list({});
    const QString title = QStringLiteral("Lóðir eftir sveitarfélögum og götum: öll");   // 40 characters
    w->faGildi(QStringLiteral("101"), title, QString());
    result({"D;3;A;B;C", "x;a,b;1;10", "x;c;2;5"});
    adapters::KeyedListView& list = *w->lstvutlistun;
    // Colouring the cell in one row is enough to mark the whole column B for a sum.
    list.listItems().Item(1)->ListSubItems(1).setForeColor(65280);
    list.columnHeaders().Item(3)->setWidth(30);
    w->Cmdexcel->click();
    ASSERT_NE(w->workbook(), nullptr);
    // Excel allows 31 characters in a sheet name. The cut after 31 also drops the colon, which
    // stands at position 36 and is not allowed there.
    EXPECT_EQ(w->workbook()->sheet(0).name, title.left(31));
    QStringList headers;
    for (int c = 1; c <= 3; ++c) headers << cell(1, c)->text;
    EXPECT_EQ(headers, (QStringList{"A", "B", "C"}));
    // Row 1 holds the headers and row 2 stays empty, so the two records land in rows 3 and 4 and
    // the sum in row 5.
    EXPECT_EQ(cell(2, 1), nullptr);
    EXPECT_EQ(cell(3, 1)->kind, adapters::WorkbookCell::Text);
    EXPECT_EQ(cell(3, 1)->text, QStringLiteral("a,b"));
    EXPECT_EQ(cell(4, 2)->number, 2);
    ASSERT_NE(cell(5, 2), nullptr);
    EXPECT_EQ(cell(5, 2)->formula(2), QStringLiteral("=SUM(B3:B4)"));
    EXPECT_EQ(cell(5, 3), nullptr);
    // The fallback of -1 keeps a column without a stored width from passing as hidden.
    EXPECT_EQ(w->workbook()->sheet(0).widths.value(3, -1), 0);   // collapsed: hidden
    ASSERT_EQ(workbooks().size(), 1);
    // The cut title followed by the fixture's time, 4 March 2026 at 09:05:00.
    EXPECT_EQ(workbooks().first(), title.left(31) + QStringLiteral(" 20260304-090500.xlsx"));
    EXPECT_EQ(boxes.openedFiles().size(), 1);
    EXPECT_FALSE(w->Gangurinn->isVisible());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FyrirspurnirTest, ExportTypesEachCellByItsTextAndTheColumnMarks) {
    // intColumn stands for the "INT" tag on the column header and thousands for the "Þ" tag on the
    // single cell; the last three members are what the export should make of the text.
    struct Case { const char* text; bool intColumn; bool thousands; adapters::WorkbookCell::Kind kind; double number; const char* format; };
    using K = adapters::WorkbookCell;
    const Case cases[] = {
        {"12,5", false, false, K::Number, 12.5, "0.0"},
        {"1.234", false, false, K::Number, 1234, "#,##0"},
        {"07", false, false, K::Text, 0, ""},
        {"007", false, false, K::Number, 7, "0"},
        {"5.000.000.000", false, false, K::Number, 5e9, "#,##0"},
        {"01/02/2020", false, false, K::Date, 0, "dd/mm/yyyy"},
        {"01/02/2020 10:30", false, false, K::Date, 0, "dd/mm/yyyy HH:MM:SS"},
        {"orð", false, false, K::Text, 0, ""},
        {"1,23456789", false, false, K::Number, 1.23456789, "0.000000"},
        {"1.234,56", true, true, K::Number, 1234.56, "#,##0.00"},
        {"1234", true, true, K::Number, 1234, "#,##0"},
        {"07", true, false, K::Number, 7, "0"},
        {"1,5", true, false, K::Number, 1.5, "0.0"},
        {"01/02/2020", true, false, K::Date, 0, "dd/mm/yyyy"},
    };
    adapters::KeyedListView& list = *w->lstvutlistun;
    // A leading column is needed because the first one is exported as text; the cases start in the
    // second.
    list.columnHeaders().Add(QStringLiteral("Lykill"), 1000);
    for (const Case& c : cases) {
        adapters::ColumnHeader* h = list.columnHeaders().Add(QString::fromUtf8(c.text), 1000);
        if (c.intColumn) h->setTag(QStringLiteral("INT"));
    }
    adapters::ListItem* row = list.listItems().Add(0, QStringLiteral("K0"), QStringLiteral("1"));
    for (int j = 1; j <= int(std::size(cases)); ++j) {
        // Sub item j is the j-th case, counted from 1, and lands in sheet column j + 1 after the
        // "Lykill" column.
        row->setSubItems(j, QString::fromUtf8(cases[j - 1].text));
        if (cases[j - 1].thousands) row->ListSubItems(j).setTag(QString::fromUtf8("Þ"));
    }
    w->KeyraExcel();
    ASSERT_NE(w->workbook(), nullptr);
    EXPECT_EQ(cell(3, 1)->kind, K::Text);   // the first column is never a number
    for (int j = 1; j <= int(std::size(cases)); ++j) {
        const Case& c = cases[j - 1];
        SCOPED_TRACE(std::string(c.text) + (c.intColumn ? " INT" : ""));
        const adapters::WorkbookCell* x = cell(3, j + 1);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->kind, c.kind);
        EXPECT_EQ(x->format, QString::fromUtf8(c.format));
        if (c.kind == K::Number) { EXPECT_DOUBLE_EQ(x->number, c.number); }
        if (c.kind == K::Text) { EXPECT_EQ(x->text, QString::fromUtf8(c.text)); }
    }
    // Column 8 holds the seventh case, "01/02/2020 10:30". The day comes first, so this is 1
    // February and not 2 January.
    EXPECT_EQ(cell(3, 8)->date, QDateTime(QDate(2020, 2, 1), QTime(10, 30)));
}

TEST_F(FyrirspurnirTest, AFailedExportSaysWhereAndLeavesNoFile) {
    // the documents folder is a plain file: nothing can be written in it
    QDir().mkpath(link.folder() + QStringLiteral("/home"));
    QFile blocker(link.folder() + QStringLiteral("/home/Documents"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    result({"D;2;A;B", "x;a;1"});
    w->KeyraExcel();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Villa 75"));
    // Row 3 is the first data row, below the headers and the empty row.
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Kom upp við að Setja inn gögn í excel lína(3).  ")));
    EXPECT_TRUE(boxes.openedFiles().isEmpty());
    EXPECT_TRUE(workbooks().isEmpty());
}

TEST_F(FyrirspurnirTest, AltKeysRunTheButtonsAndEscapeCloses) {
    peer().expect(449, "101;", 0).list({});
    w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QString());
    // Shown first, because shortcuts only reach a visible window.
    w->Show(0);
    QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(w, Qt::Key_E, Qt::AltModifier);
    // Printing and exporting an empty list give the same text, so two entries show that both keys
    // worked.
    EXPECT_EQ(boxes.texts(), (QStringList{"Ekkert til að prenta", "Ekkert til að prenta"}));
    peer().expect(447, "101;", 0).list({"D;1;A", "x;1"});
    QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(w->lstvutlistun->listItems().Count(), 1);
    QTest::keyClick(w, Qt::Key_Escape);
    // Null is tested first, since closing may destroy the window and a call through the pointer
    // would then fail.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(FyrirspurnirTest, AreaListsSendTheirCodes) {
    // The user number opens both 686 requests below.
    core::session().gNotandaNr = 7;
    peer().expect(449, "101;", 0).list({"Svæði;TEXT;SVEIT1;", "Byggð;TEXT;SVEITBYG;"});
    peer().expect(686, "7;TALVORN;", 0).list({"0000;Reykjavík;Reykjavík;"});
    peer().expect(686, "7;TALVORN;", 0).list({"1000;01;Kópavogur vestur;"});
    w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QString());
    auto* svaedi = field<adapters::VbCombo>(1);
    EXPECT_EQ(svaedi->Text(), QStringLiteral("1:Höfuðborgarsvæðið"));
    // Searched by text, so the test does not depend on how many regions stand before this one.
    int vesturland = -1;
    for (int i = 0; i < svaedi->ListCount(); ++i)
        if (svaedi->List(i) == QStringLiteral("3:Vesturland")) vesturland = i;
    ASSERT_GE(vesturland, 0);
    svaedi->setListIndex(vesturland);
    auto* byggd = field<adapters::VbCombo>(2);
    ASSERT_EQ(byggd->ListCount(), 1);
    EXPECT_EQ(byggd->List(0), QStringLiteral("1000-01: Kópavogur vestur"));
    byggd->setListIndex(0);
    // A region sends its number and a star, "3:Vesturland" giving "3*". The settlement "1000-01:
    // Kópavogur vestur" sends 1000 and 01 joined without the dash.
    peer().expect(447, "101;3*;100001;", 0).list({});
    w->Framkvaemafyrirsp();
    // The municipality from the reply stands after the fixed regions, at the end of the list.
    svaedi->setListIndex(svaedi->ListCount() - 1);   // a municipality keeps its whole code
    ASSERT_EQ(svaedi->Text(), QStringLiteral("0000: Reykjavík"));
    peer().expect(447, "101;0000;100001;", 0).list({});
    w->Framkvaemafyrirsp();
}

}  // namespace

// Keys as the desktop sends them: to the window, and on to whatever has the focus when each arrives.
TEST_F(FyrirspurnirTest, AltFRunsTheQueryOnceWhateverItsQuestionDoes) {
    struct Case {
        const char* what;
        bool realBox;     // the question shown and answered by a key on it, else answered No by the recorder
        bool yes;         // the Yes button focused before Enter, else Enter presses the default
    };
    const Case cases[] = {{"No moves the focus to the field", false, false},
                          {"Enter on the question takes its default, No", true, false},
                          {"Enter on Yes", true, true}};
    QString defaultButton;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer().expect(449, "101;", 0).list({"Heiti;TEXT;;"});
        w->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QString());
        w->Show(0);
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w, 1000);
        // Focus starts on the button, so the check below can tell that a "No" really moved it to
        // the empty field.
        w->cmdSaekja->setFocus();
        QApplication::processEvents();
        boxes.clear();
        boxes.showPlainBoxes(c.realBox);
        if (!c.realBox) boxes.answer(7);
        defaultButton.clear();
        // Used only when the real box is shown. The case is captured by value and the rest by
        // reference.
        boxes.onDialog(QStringLiteral("MsgBox"), [&, c](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            if (box.defaultButton()) defaultButton = box.defaultButton()->text();
            if (c.yes) box.button(QMessageBox::Yes)->setFocus();
            // Sent to the window and not to a button, so Enter goes to whatever has the focus, as
            // it does on a desktop.
            QTest::keyClick(d.windowHandle(), Qt::Key_Return);
        });
        // Only the "Yes" round may send the query, with the empty field as a blank. The other
        // rounds queue no reply because nothing should go out.
        if (c.yes) peer().expect(447, "101; ;", 0).list({"D;1;A", "x;1"});
        QTest::keyClick(w->windowHandle(), Qt::Key_F, Qt::AltModifier);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Ekki hefur verið valið fyrir Heiti. Á sviðið að vera tómt?")});
        // value(0) gives a default entry if no box came up, so the check fails without reading
        // past the end.
        EXPECT_EQ(boxes.boxes().value(0).style, 260);
        if (c.realBox) { EXPECT_EQ(defaultButton, QStringLiteral("&Nei")); }
        EXPECT_EQ(w->lstvutlistun->listItems().Count(), c.yes ? 1 : 0);
        if (!c.yes) { EXPECT_EQ(w->focusWidget(), field<adapters::VbTextBox>(1)->editor()); }
        EXPECT_EQ(field<adapters::VbTextBox>(1)->Text(), QString());   // Alt+F types nothing where the focus went
        // Emptied so that the row count of the next round starts from zero.
        w->lstvutlistun->listItems().Clear();
    }
}
