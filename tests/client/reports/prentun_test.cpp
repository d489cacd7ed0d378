/*
 * Runs the printed reports and the text window with its mail against a scripted register, and
 * checks what comes out. Each expected request and its reply are queued on peer() before the call
 * under test; the result is then read from the preview's document, the records of a recording
 * print device, the text window or the boxes shown. The reports reach their surroundings through
 * shared globals, namely the session, the work windows, the property hooks and the printer, so
 * PrentunTest sets these up anew for each test and clears them afterwards. MailTest builds on it
 * with an open text window and a mail sender that records instead of sending.
 */
#include "controlfactory.h"
#include "directprinter.h"
#include "fixedclock.h"
#include "fpedit.h"
#include "frmPrentun.h"
#include "frmskyrslur.h"
#include "keyedlistview.h"
#include "mailsender.h"
#include "afhendingarkrokar.h"
#include "vinnugluggar.h"
#include "prentun.h"
#include "propertyhooks.h"
#include "recordingmailsender.h"
#include "scopedenv.h"
#include "session.h"
#include "skjolaeign.h"
#include "skyrslur.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "twips.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vinnugluggar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using adapters::PrintRecord;

// A property work window as the report reads it.
class StandInPropertyWindow : public adapters::VbForm, public core::Uthlutunargluggi {
public:
    // The structure may be absent (nullopt) or an empty string, and the two are kept apart so that
    // tests can hand over either.
    explicit StandInPropertyWindow(const QString& name, std::optional<QString> mhl)
        : adapters::VbForm(name), m_mhl(std::move(mhl)) {
        list = new adapters::KeyedListView(this);
        // Eight columns, 0 to 7, because add() writes the status into subitem 7.
        for (int i = 0; i < 8; ++i) list->columnHeaders().Add(QString::number(i));
    }
    QString parcelKey() const override { return parcelShown(); }
    QString parcelShown() const override { return QStringLiteral("100200"); }
    std::optional<QString> structure() const override { return m_mhl; }
    QString municipality() const override { return QStringLiteral("Bæjarhreppur"); }
    adapters::KeyedListView* propertyList() override { return list; }
    // The key goes into the row's tag rather than a column. It comes back in the 885 requests: the
    // row tagged K1 is asked for as "K1;".
    void add(const QString& number, const QString& marking, const QString& address, const QString& status,
             const QString& key) {
        adapters::ListItem* i = list->listItems().Add(0, QString(), number);
        i->setSubItems(1, marking);
        i->setSubItems(2, address);
        i->setSubItems(7, status);
        i->setTag(key);
    }
    adapters::KeyedListView* list = nullptr;

private:
    std::optional<QString> m_mhl;
};

// The delivery window as its receipt list reads it.
class StandInDelivery : public core::Afhendingargluggi {
public:
    // Eighty rows leave blank ones below the longest list used here, 60 rows, so the report meets
    // an empty row and stops.
    StandInDelivery() {
        grid.setMaxCols(5);
        grid.setMaxRows(80);
    }
    adapters::SpreadGrid& sprVinnugrGrid() override { return grid; }
    QString fpAthText() const override { return notes; }
    QString txtPLandnrText() const override { return QStringLiteral("100200"); }
    QString txtPHeitiText() const override { return QStringLiteral("Aðalgata 3"); }
    QString labSveitCaption() const override { return QStringLiteral("Bæjarhreppur"); }
    // Grid cells count from 1 and the string list from 0, hence cells[c - 1]. Writing goes through
    // the active cell, so that cell is left on the last one written; a report has to place it
    // itself before reading.
    void setRow(int row, const QStringList& cells) {
        for (int c = 1; c <= cells.size(); ++c) {
            grid.setCol(c);
            grid.setRow(row);
            grid.setText(cells[c - 1]);
        }
    }
    adapters::SpreadGrid grid;
    QString notes;
};

// Shared ground for the report tests. The values set here turn up in the expected requests and
// texts: user 7 and "jon" make the request "7;jon;", and the status panel's name is the one in
// "Afgreitt af Jón Jónsson".
struct PrentunTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        // Hooks and work windows are emptied before installHooks() fills in the report's own, so
        // nothing set by an earlier test is left among them.
        core::propertyHooks() = {};
        core::workWindows() = {};
        reports::installHooks();
        core::Session& s = core::session();
        s.gNotandaNr = 7;
        s.gNotandi = QStringLiteral("jon");
        s.gBeidniFlagg = 40;
        // With a printer named here the reports print at once; the value "unknown" would bring up
        // the printer question first.
        s.gPrentari = QStringLiteral("Recorder");
        s.gHlutfallsletur = QStringLiteral("Arial");
        s.gJafnbreidLetur = QStringLiteral("Courier New");
        status.setPanelText(core::StatusPanel::panNot, QStringLiteral("Jón Jónsson"));
        adapters::Printer().setDevice(printer);
    }
    // Undoes what outlives a test. The printer object is shared, so a left scale a report has set
    // would shift the x positions of the next one. The text window is looked up with ifLoaded(),
    // which doesn't bring one into being just to delete it, and the base class is torn down last.
    void TearDown() override {
        adapters::Printer().setDevice(nullptr);
        adapters::Printer().setScaleLeft(0);
        delete work.data();
        if (auto* f = reports::frmPrentun::ifLoaded()) delete f;
        if (auto* f = adapters::findForm(QStringLiteral("frmskyrslur"))) f->Unload();
        core::workWindows() = {};
        core::propertyHooks() = {};
        ClientTest::TearDown();
    }
    // Makes the window and registers it as the one the reports read. A test that needs a second
    // window deletes the first before calling again, since work keeps hold of one at a time.
    StandInPropertyWindow& openWork(const QString& name = QStringLiteral("frmFasteignir"),
                                    std::optional<QString> mhl = QString()) {
        work = new StandInPropertyWindow(name, std::move(mhl));
        work->Load();
        core::workWindows().gVinnugluggi.set(work);
        return *work;
    }
    // Finds the nth record with exactly this text, counting from 0. The countdown stands last in
    // the condition, so it moves on matches alone: with nth = 1 the first match lowers it to 0 and
    // the second is returned. The pointer goes into the device's records and holds only while
    // these aren't added to or the device replaced.
    const PrintRecord* printed(const QString& t, int nth = 0) const {
        for (const PrintRecord& r : printer->records)
            if (r.kind == PrintRecord::Text && r.text == t && nth-- == 0) return &r;
        return nullptr;
    }
    double height() const { return printer->printableSize(QPageLayout::Portrait).height(); }
    double width() const { return printer->printableSize(QPageLayout::Portrait).width(); }
    // Fixes the time at 4 March 2025, 09:05, which the expected dates and the PDF's file name are
    // built on.
    FixedClock clock{QDateTime(QDate(2025, 3, 4), QTime(9, 5))};
    StandInMainWindow main;
    std::shared_ptr<adapters::RecordingPrintDevice> printer = std::make_shared<adapters::RecordingPrintDevice>();
    // Goes null by itself when the window is destroyed, so the delete in TearDown does no harm if
    // the test has closed it already.
    QPointer<StandInPropertyWindow> work;
};

// A number of nine digits is taken as one that has lost its leading zero: 123456789 becomes
// 0123456789 and then 012345-6789. Text that isn't a number comes back as it was.
TEST(Kennitala, NineDigitsGetTheirLeadingZero) {
    EXPECT_EQ(reports::kennitala(QStringLiteral("123456789")), QStringLiteral("012345-6789"));
    EXPECT_EQ(reports::kennitala(QStringLiteral("1234567890")), QStringLiteral("123456-7890"));
    EXPECT_EQ(reports::kennitala(QStringLiteral("0123456789")), QStringLiteral("012345-6789"));
    EXPECT_EQ(reports::kennitala(QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST_F(PrentunTest, DocumentsOnPropertyEveryKind) {
    // 60 + 60 + 10 characters with no space to break at, and a different letter for each expected
    // row, so a break in the wrong place shows in the text.
    const QString t130 = QString(60, QLatin1Char('a')) + QString(60, QLatin1Char('b')) + QString(10, QLatin1Char('c'));
    // One record of each kind the test covers, with empty fields among them: the second S record
    // has no number or status, and the owner's number comes with nine digits.
    peer().expect(211, "2001234;", 40).list({
        "EI;2001234;Aðalgata 3;íbúð",
        "S;Andlag eitt;Lýsing;meira;4;Fullgert",
        "S;x;Önnur;lína;;",
        "T;;" + t130.toStdString(),
        "E;;123456789;50;;S-1;;;;01.01.2020;02.01.2020;;Jón Jónsson;Afsal",
        "ZZ;furðulegt",
        "KK;;K-9;;;Kvöð;Umferðarréttur",
    });
    core::PrentaSkjolAEign(QStringLiteral("2001234"));
    auto* preview = reports::frmskyrslur::instance();
    ASSERT_TRUE(preview->isVisible());
    const adapters::ReportDocument& d = preview->VSskyrsla();
    EXPECT_EQ(d.DocName(), QStringLiteral("Skjöl"));
    const QStringList t = d.texts();
    for (const char* s : {"Andlag eitt", "Lýsing meira", "4:Fullgert", "Önnur lína", "Þinglýstur eigandi / eigendur",
                          "012345-6789", "Jón Jónsson", "Villa", "Kvaðir", "Umferðarréttur", "Skjöl á eign",
                          "2001234 Aðalgata 3  íbúð", "Falkrast", "Síða: ", "1 af 1", "Prentað: ", "04.03.2025", " 09:05"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(t.contains(QStringLiteral("x")));   // F2 on the section's first row only
    EXPECT_FALSE(t.contains(QStringLiteral("2001234")));   // the EI record prints nothing
    // the 130 characters in three rows of 60, 60 and 10
    for (const QString& line : {QString(60, QLatin1Char('a')), QString(60, QLatin1Char('b')), QString(10, QLatin1Char('c'))})
        EXPECT_TRUE(t.contains(line)) << line.toStdString();
    // The texts stand in the order they were drawn, so comparing positions shows the owner heading
    // ahead of the owner's number, and "Villa" ahead of the section from the last record.
    const int owner = int(t.indexOf(QStringLiteral("Þinglýstur eigandi / eigendur")));
    EXPECT_LT(owner, int(t.indexOf(QStringLiteral("012345-6789"))));
    EXPECT_LT(int(t.indexOf(QStringLiteral("Villa"))), int(t.indexOf(QStringLiteral("Kvaðir"))));
    EXPECT_TRUE(preview->sNewPageTable);
    EXPECT_EQ(preview->sHaus, QStringLiteral("Kvaðir"));

    const int pages = d.PageCount();
    // A copy is needed, because d refers to the preview's own document and would follow a change
    // made by the second call.
    const QStringList before = d.texts();
    peer().expect(211, "2001234;", 40).replyCode(100);
    core::PrentaSkjolAEign(QStringLiteral("2001234"));
    EXPECT_EQ(d.texts(), before);   // refused: no document started
    EXPECT_EQ(d.PageCount(), pages);
}

TEST_F(PrentunTest, DocumentsOnPropertyEveryPageHasItsHeader) {
    // 150 documents are far more than a page holds, which forces the break that the test is about.
    std::vector<std::string> rows{"EI;2001234;Gata;1"};
    for (int i = 0; i < 150; ++i) rows.push_back("ON;;S-" + std::to_string(i) + ";;01.01.2020;02.01.2020;;Veðskuldabréf");
    peer().expect(211, "2001234;", 40).list(rows);
    core::PrentaSkjolAEign(QStringLiteral("2001234"));
    const adapters::ReportDocument& d = reports::frmskyrslur::instance()->VSskyrsla();
    // An assertion and not an expectation, as pages()[1] is read further down.
    ASSERT_GE(d.PageCount(), 2);
    for (int p = 0; p < d.PageCount(); ++p) {
        const QStringList t = d.pages()[size_t(p)].texts();
        EXPECT_TRUE(t.contains(QStringLiteral("Skjöl á eign"))) << p;
        // The first of two pages reads "1 af 2". The total is known only once the last page has
        // been laid out, so this also shows that earlier pages get the final count.
        EXPECT_TRUE(t.contains(QStringLiteral("%1 af %2").arg(p + 1).arg(d.PageCount()))) << p;
        EXPECT_TRUE(t.contains(QStringLiteral("2001234 Gata  1"))) << p;
    }
    // the section title and table header repeat on the next page
    EXPECT_TRUE(d.pages()[1].texts().contains(QStringLiteral("Önnur þinglýst skjöl")));
}

// The code 642 gives the list to the commissioner, with its own title and the agency's signature
// at the foot and without the lead line. The code 257, used in the next test, gives the other
// list.
TEST_F(PrentunTest, ReceiptListToTheCommissioner) {
    StandInDelivery a;
    a.setRow(1, {"100200", "Aðalgata 3", "Íbúð", "01", "4"});
    a.setRow(2, {"100201", "Bakki", "Hús", "02", "7"});
    a.setRow(4, {"100209", "Seinna", "Hús", "03", "7"});   // after a blank column 4: not listed
    a.notes = QStringLiteral("Fyrsta lína\r\nönnur");
    // The request carries the session's user number and user name, 7 and jon.
    peer().expect(291, "7;jon;", 1).replyOk().record("Jón Jónsson");
    EXPECT_EQ(core::PrentaMottokulista(a, 642), 0);
    ASSERT_EQ(printer->jobCount(), 1);
    EXPECT_EQ(printer->orientations[0], QPageLayout::Portrait);
    const PrintRecord* title = printed(QStringLiteral("Afhending til sýslumanns"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.pointSize(), 20);
    EXPECT_TRUE(title->font.bold());
    EXPECT_NEAR(title->rect.y(), 1644, 1);
    EXPECT_EQ(printed(QStringLiteral("Eftirfarandi gögn um fasteignir sendast hér með:")), nullptr);
    const PrintRecord* agency = printed(QStringLiteral("f. h. Falkrast"));
    ASSERT_NE(agency, nullptr);
    // The signature block is placed from the bottom of the page, so its position follows the
    // printable height: 667 above the foot for the agency and 440 for the name.
    EXPECT_NEAR(agency->rect.y(), std::floor(height()) - 667, 1);
    EXPECT_NEAR(agency->rect.x(), 7938, 1);
    const PrintRecord* name = printed(QStringLiteral("Jón Jónsson"));
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->rect.y(), std::floor(height()) - 440, 1);
    ASSERT_NE(printed(QStringLiteral("jon, 04.03.2025")), nullptr);
    EXPECT_NE(printed(QStringLiteral("Bls: 1")), nullptr);
    EXPECT_EQ(printed(QStringLiteral("100209")), nullptr);
    EXPECT_EQ(a.grid.Col(), 4);   // the active cell stays on the blank column 4
    EXPECT_EQ(a.grid.Row(), 3);
    const PrintRecord* notes = printed(QStringLiteral("Skýringar með afhendingu:"));
    ASSERT_NE(notes, nullptr);
    // Two rows were listed at 227 each, so the heading falls at 4309 + 454 = 4763.
    EXPECT_NEAR(notes->rect.y(), 4309 + 2 * 227, 1);
    const PrintRecord* second = printed(QStringLiteral("önnur"));
    ASSERT_NE(second, nullptr);   // a line break in the notes starts a new line
    // The second line of the notes falls at 4763 + 454 + 227 = 5444, one line height below where
    // the first belongs.
    EXPECT_NEAR(second->rect.y(), 4763 + 2 * 227 + 227, 1);
    EXPECT_NEAR(second->rect.x(), 227, 1);
    EXPECT_EQ(status.history().last(), QStringLiteral("Prentun lokið"));
}

// Sixty rows are too many for one page, so this covers the column positions, the row spacing, the
// break and the start of the next page.
TEST_F(PrentunTest, ReceiptListRowsAndPageBreak) {
    StandInDelivery a;
    for (int r = 1; r <= 60; ++r)
        a.setRow(r, {QStringLiteral("1002%1").arg(r, 2, 10, QLatin1Char('0')), "Heiti", "Hús", QString::number(r), "4"});
    EXPECT_EQ(core::PrentaMottokulista(a, 257), 0);
    ASSERT_NE(printed(QStringLiteral("Móttökulisti fyrir matsgögn")), nullptr);
    const PrintRecord* lead = printed(QStringLiteral("Eftirfarandi gögn um fasteignir sendast hér með:"));
    ASSERT_NE(lead, nullptr);
    EXPECT_NEAR(lead->rect.y(), 2495, 1);
    EXPECT_EQ(printed(QStringLiteral("f. h. Falkrast")), nullptr);
    // One text from each column of the first row and the x it should have; all four share the y of
    // the first row, 4082.
    struct At { QString text; double x; };
    for (const At& a2 : {At{"100201", 227}, At{"Heiti", 1400}, At{"Hús", 4600}, At{"1", 7420}}) {
        const PrintRecord* r = printed(a2.text);
        ASSERT_NE(r, nullptr) << a2.text.toStdString();
        EXPECT_NEAR(r->rect.x(), a2.x, 1);
        EXPECT_NEAR(r->rect.y(), 4082, 1);
    }
    EXPECT_NEAR(printed(QStringLiteral("100202"))->rect.y(), 4082 + 227, 1);
    const PrintRecord* page2 = printed(QStringLiteral("Bls: 2"));
    ASSERT_NE(page2, nullptr);
    double lowest = 0;
    int firstOnTwo = -1;
    for (int r = 1; r <= 60; ++r) {
        const PrintRecord* p = printed(QStringLiteral("1002%1").arg(r, 2, 10, QLatin1Char('0')));
        ASSERT_NE(p, nullptr);
        lowest = std::max(lowest, p->rect.y());
        // The records lie one after another in memory in printing order, so a higher address means
        // printed later. The first row found beyond "Bls: 2" is therefore the first on page two,
        // which relies on the page number being printed ahead of the rows.
        if (firstOnTwo < 0 && &*p > page2) firstOnTwo = r;
    }
    // No row may come lower than 2098 above the foot of the page.
    EXPECT_LE(lowest, std::floor(height()) - 2098);
    // Catches both a list that never reached page two, where the value is still -1, and a first
    // page without rows.
    ASSERT_GT(firstOnTwo, 1);
    // Rows start again at the height they had on page one.
    EXPECT_NEAR(printed(QStringLiteral("1002%1").arg(firstOnTwo, 2, 10, QLatin1Char('0')))->rect.y(), 4082, 1);
}

// The printer question, and where the list goes: to the printer in use when the clerk keeps none; to a
// new file in the documents folder, which a box names, on the program's own PDF printer (chosen, or the
// one there is on a machine with no printer); nowhere on a printer that writes to a file.
TEST_F(PrentunTest, ThePrinterQuestionAndAFileIsNoPrinter) {
    QTemporaryDir home;
    // Both variables point into the temporary folder, so the documents folder resolves there and
    // neither the real one nor the user's own settings for it come into play.
    ScopedEnv h("HOME", QFile::encodeName(home.path()));
    ScopedEnv x("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    // The lookup is a shared function object. It is kept here and put back at the end, or later
    // tests would go on finding no default printer.
    const auto systemDefault = adapters::systemDefaultPrinter();
    adapters::systemDefaultPrinter() = [] { return QString(); };
    const QString docs = home.filePath(QStringLiteral("Documents"));
    // The name holds the fixed clock's date and time, with dots between hours, minutes and
    // seconds.
    const QString file = docs + QStringLiteral("/Móttökulisti fyrir matsgögn 2025-03-04 09.05.00.pdf");
    StandInDelivery a;
    a.setRow(1, {"100200", "Aðalgata 3", "Íbúð", "01", "4"});
    enum Printer { InUse, WritesToAFile, NoneOnTheMachine };
    struct Case { QString setting; int answer; Printer printer; QString status; int jobs; bool toFile; };
    // An answer of 0 stands for no printer question. The first case keeps the setting "unknown"
    // and answers 7, which prints on the device in use; an empty or blank setting with the same
    // answer prints nothing.
    for (const Case& c : {Case{"unknown", 7, InUse, "Prentun lokið", 1, false},
                          Case{"", 7, InUse, "Listi ekki prentaður", 0, false},
                          Case{"  ", 7, InUse, "Listi ekki prentaður", 0, false},
                          Case{"", 7, NoneOnTheMachine, "Listi ekki prentaður", 0, false},
                          Case{"unknown", 7, NoneOnTheMachine, "Prentun lokið", 0, true},
                          Case{"PDF", 0, InUse, "Prentun lokið", 0, true},
                          Case{"Skrá", 0, WritesToAFile, "Prentara port ekki prentari", 0, false}}) {
        SCOPED_TRACE((c.setting + u' ' + QString::number(c.printer)).toStdString());
        // A new device for each case, so its job count starts from zero.
        printer = std::make_shared<adapters::RecordingPrintDevice>(QSizeF(11000, 15500), QStringLiteral("Skrá"));
        if (c.printer == WritesToAFile) printer->portName = QStringLiteral("FILE:");
        // In the case without a printer the recording device is made but not installed; its job
        // count then proves that nothing reached it.
        adapters::Printer().setDevice(c.printer == NoneOnTheMachine ? nullptr : printer);
        boxes.clear();
        core::session().gPrentari = c.setting;
        if (c.answer) boxes.answer(c.answer);
        core::PrentaMottokulista(a, 257);
        EXPECT_EQ(status.history().last(), c.status);
        QCoreApplication::sendPostedEvents();   // a file printed is told once the print's work is done
        // The box texts expected, in order: the question first, if there is one, and then the box
        // that names the file.
        QStringList told = c.answer ? QStringList{"Stilla á prentara"} : QStringList{};
        if (c.toFile) told << QStringLiteral("Prentað í skrá: ") + file;
        EXPECT_EQ(boxes.texts(), told);
        if (c.answer) {
            EXPECT_EQ(boxes.boxes()[0].style, 36);
        }
        // A list that goes to the PDF file counts no job on the recording device, which tells the
        // two roads apart.
        EXPECT_EQ(printer->jobCount(), c.jobs);
        QFile pdf(file);
        // Compared with toFile in both directions: the PDF must be there when one is expected and
        // must not be when none is. A file that can't be opened counts as missing.
        EXPECT_EQ(pdf.open(QIODevice::ReadOnly) && pdf.read(5).startsWith("%PDF"), c.toFile);
        pdf.close();
        // The clock stands still, so each case would write the same file name; a file left behind
        // would make the next case look as if it had printed.
        QDir(docs).removeRecursively();
    }
    adapters::systemDefaultPrinter() = systemDefault;
}

// Mode 2 puts the report in the text window. The four rows cover an active number with origins, an
// inactive one, a new one whose origins are refused, and a number too long for its column.
TEST_F(PrentunTest, AssignedNumbersInTheTextWindow) {
    StandInPropertyWindow& w = openWork();
    w.add("2001234", "010101", "Aðalgata 3", "Virk", "K1");
    // No 885 request is queued for K2, since an inactive number is left out before its origins are
    // asked for.
    w.add("2001235", "020101", "Aðalgata 5", "Óvirk", "K2");
    w.add("2001236", "030101", "Bakki", "Óstaðfest/Ný", "K3");
    w.add("20012345678901234567", "030102", "Langt", "Virk", "K4");
    peer().expect(458, "Nyfasteign;", 1).replyOk().record("https://falkrast.example/umsokn");
    // The second, fourth and sixth fields of a record make an origin line, and "&&&&" ends the
    // list.
    peer().expect(885, "K1;", 0).replyOk().records({"X;1000001;x;0101;x;Gamla gata 1", "X;1000002;x;0102;x;Gamla gata 2", "&&&&"});
    // A refusal for one number doesn't stop the report: the number is still listed, without
    // origins.
    peer().expect(885, "K3;", 0).replyCode(100);
    peer().expect(885, "K4;", 0).replyOk().records({"&&&&"});
    QString caption, subject, text;
    // Starts as true, so that false afterwards can only have come from the window.
    bool baraNy = true;
    // The values are copied out while the window is up, and the click then closes it so that
    // PrentaUthlutun can return. Reading them after the call would depend on the window still
    // being there.
    boxes.onDialog(QStringLiteral("frmPrentun"), [&](QDialog&) {
        auto* f = reports::frmPrentun::ifLoaded();
        caption = f->Caption();
        subject = f->txtsub->Text();
        text = f->RTBox->Text();
        baraNy = f->BaraNy;
        QTest::mouseClick(f->cmdTilBaka, Qt::LeftButton);
    });
    reports::PrentaUthlutun(w.parcelShown(), QString(), 2, false);
    EXPECT_EQ(caption, QStringLiteral("Prentun fasteignanúmera"));
    EXPECT_EQ(subject, QStringLiteral("Úthlutun fasteignanúmera"));
    EXPECT_FALSE(baraNy);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 21);
    EXPECT_EQ(lines[0], QStringLiteral("Úthlutun fasteignanúmera"));
    EXPECT_EQ(lines[1], QStringLiteral("Dags.: 04-mar-2025 09:05"));
    EXPECT_EQ(lines[2], QStringLiteral("Afgreitt af Jón Jónsson"));
    EXPECT_EQ(lines[11], QStringLiteral("https://falkrast.example/umsokn"));
    EXPECT_EQ(lines[16], QStringLiteral("Landeignanúmer: 100200"));
    EXPECT_EQ(lines[17], QStringLiteral("Sveitarfélag: Bæjarhreppur"));
    EXPECT_EQ(lines[18], QStringLiteral("Staðfang: "));   // no structure list open
    EXPECT_EQ(lines[20], QStringLiteral("Fasteignanúmer Merking  Heiti "));
    // Number, marking and address are padded to 15, 8 and 30 characters but never cut, so the
    // number of 20 digits runs straight into its marking. The origin heading and the blank line
    // after it appear only where a number has origins.
    EXPECT_EQ(lines.mid(21), (QStringList{
                                 "2001234        010101  Aðalgata 3                    ",
                                 "\tUppruni   Merking Staðfang",
                                 "\t1000001  0101  Gamla gata 1",
                                 "\t1000002  0102  Gamla gata 2",
                                 "",
                                 "2001236        030101  Bakki                         ",
                                 "20012345678901234567030102  Langt                         ",
                             }));
    EXPECT_EQ(status.history().last(), QStringLiteral("Prentun lokið"));
}

// The structure filter goes by the start of the marking: "03" keeps 030101 and 030102. The flag
// for new ones keeps only the status "Óstaðfest/Ný", and with both set a row has to pass both.
TEST_F(PrentunTest, AssignedNumbersFilters) {
    StandInPropertyWindow& w = openWork();
    w.add("2001234", "010101", "A", "Virk", "K1");
    w.add("2001236", "030101", "B", "Óstaðfest/Ný", "K3");
    w.add("2001237", "030102", "C", "Virk", "K4");
    struct Case { QString mhl; bool baraNy; QStringList keys; };
    for (const Case& c : {Case{"", true, {"K3"}}, Case{"03", false, {"K3", "K4"}}, Case{"03", true, {"K3"}}}) {
        SCOPED_TRACE(c.mhl.toStdString());
        peer().expect(458, "Nyfasteign;", 1).replyOk().record("x");
        // Requests are queued for the kept rows alone, in list order, so the script states which
        // rows the filter should let through.
        for (const QString& k : c.keys) peer().expect(885, (k + ";").toStdString(), 0).replyOk().records({"&&&&"});
        QStringList numbers;
        boxes.onDialog(QStringLiteral("frmPrentun"), [&](QDialog&) {
            auto* f = reports::frmPrentun::ifLoaded();
            // Skips the fixed heading and counts the number rows; origin lines begin with a tab
            // and don't match.
            for (const QString& l : f->RTBox->Text().split(QStringLiteral("\r\n")).mid(21))
                if (l.startsWith(QStringLiteral("200"))) numbers << l.left(7);
            EXPECT_EQ(f->BaraNy, c.baraNy);
            QTest::mouseClick(f->cmdTilBaka, Qt::LeftButton);
        });
        reports::PrentaUthlutun(w.parcelShown(), c.mhl, 2, c.baraNy);
        EXPECT_EQ(numbers.size(), c.keys.size());
    }
}

// Mode 1 goes straight to the printer, and no 458 request is queued, as the application address
// belongs to the text window.
TEST_F(PrentunTest, AssignedNumbersOnThePrinter) {
    StandInPropertyWindow& w = openWork();
    for (int i = 0; i < 40; ++i)
        w.add(QStringLiteral("20012%1").arg(i, 2, 10, QLatin1Char('0')), "010101", "Gata", "Virk", QStringLiteral("K%1").arg(i));
    // Each number has one origin, so it takes several lines and 40 of them are enough to pass the
    // first page.
    for (int i = 0; i < 40; ++i)
        peer().expect(885, ("K" + std::to_string(i) + ";").c_str(), 0)
            .replyOk().records({"X;100000" + std::to_string(i) + ";x;0101;x;Gamla", "&&&&"});
    reports::PrentaUthlutun(w.parcelShown(), QString(), 1, false);
    ASSERT_EQ(printer->jobCount(), 1);
    const double W = std::floor(width());
    const PrintRecord* title = printed(QStringLiteral("Úthlutun fasteignanúmera"));
    const PrintRecord* page = printed(QStringLiteral("Bls 1"));
    ASSERT_TRUE(title && page);
    EXPECT_NEAR(title->rect.y(), page->rect.y(), 1);
    adapters::DirectPrinter& p = adapters::Printer();
    for (const char* s : {"Dags.: 04-mar-2025 09:05", "Prentað af Jón Jónsson"}) {
        const PrintRecord* r = printed(QString::fromUtf8(s));
        ASSERT_NE(r, nullptr) << s;
        // TextWidth measures in the printer's current font, so the font of the record is set
        // first; otherwise the right edge would be worked out from whatever font was used last.
        p.setFontName(r->font.family());
        p.setFontSize(r->font.pointSizeF());
        p.setFontBold(r->font.bold());
        // x on the scale (600 in) plus the width ends 700 before the printable width
        EXPECT_NEAR(r->rect.x() - 600 + p.TextWidth(r->text), W - 700, 2) << s;
    }
    const PrintRecord* number = printed(QStringLiteral("2001200"));
    ASSERT_NE(number, nullptr);
    EXPECT_NEAR(number->rect.x(), 600, 1);
    // The report counts x from a left scale of 600, which the records include: the marking column
    // at 2288 is recorded at 2888 and the address column at 3888 at 4488.
    EXPECT_NEAR(printed(QStringLiteral("010101"))->rect.x(), 2288 + 600, 1);
    EXPECT_NEAR(printed(QStringLiteral("Gata"))->rect.x(), 3888 + 600, 1);
    EXPECT_NEAR(printed(QStringLiteral("010101"))->rect.y(), number->rect.y(), 1);
    EXPECT_NE(printed(QStringLiteral("Uppruni  Merking Staðfang")), nullptr);
    EXPECT_NE(printed(QStringLiteral("1000000  0101 Gamla")), nullptr);
    ASSERT_NE(printed(QStringLiteral("Bls 2")), nullptr);
    // An nth of 1 asks for the second title, so the page head has been printed again on page two.
    EXPECT_NE(printed(QStringLiteral("Úthlutun fasteignanúmera"), 1), nullptr);   // the head again
    for (const PrintRecord& r : printer->records)
        if (r.kind == PrintRecord::Text) {
            // Nothing may start below the printable height, which would happen if a break came too
            // late.
            EXPECT_LE(r.rect.y(), height()) << r.text.toStdString();
        }
}

// The road through the printer question has to break pages too. Sixty numbers without origins are
// plenty for a second page, and the one key they share keeps the script short.
TEST_F(PrentunTest, AssignedNumbersBreakAlsoAfterThePrinterQuestion) {
    core::session().gPrentari = QStringLiteral("unknown");
    StandInPropertyWindow& w = openWork();
    for (int i = 0; i < 60; ++i) w.add(QStringLiteral("20012%1").arg(i, 2, 10, QLatin1Char('0')), "010101", "Gata", "Virk", "K");
    for (int i = 0; i < 60; ++i) peer().expect(885, "K;", 0).replyOk().records({"&&&&"});
    boxes.answer(7);
    reports::PrentaUthlutun(w.parcelShown(), QString(), 1, false);
    EXPECT_EQ(boxes.texts(), QStringList{"Stilla á prentara"});
    EXPECT_NE(printed(QStringLiteral("Bls 2")), nullptr);
}

// Starts with the text window open but out of mail mode. Show(0) returns at once, so the tests can
// click the buttons themselves.
struct MailTest : PrentunTest {
    void SetUp() override {
        PrentunTest::SetUp();
        f = reports::frmPrentun::instance();
        f->RTBox->setText(QStringLiteral("Skýrslan"));
        f->txtsub->setText(QStringLiteral("Úthlutun fasteignanúmera"));
        f->Show(0);
    }
    // Takes the place of the desktop sender. A test that installs another puts this one back at
    // its end.
    RecordingMailSender mail;
    QPointer<reports::frmPrentun> f;
};

TEST_F(MailTest, SendWithARecipient) {
    // Taken before mail mode moves the text box, to be compared once the window is back in its
    // normal state.
    const int top = adapters::Top(f->RTBox);
    const int height = adapters::Height(f->RTBox);
    QTest::mouseClick(f->cmdMail, Qt::LeftButton);
    EXPECT_EQ(f->Caption(), QStringLiteral("Senda póst"));
    EXPECT_TRUE(f->FraPostur->isVisible());
    EXPECT_TRUE(f->cmdSenda->isVisible());
    EXPECT_TRUE(f->Command1->isVisible());
    EXPECT_TRUE(f->cmdTilBaka->isVisible());
    EXPECT_FALSE(f->cmdMail->isVisible());
    EXPECT_FALSE(f->cmdPrenta->isVisible());
    // Mail mode pushes the text box down by 1230 to make room for the address fields, and the box
    // also has to shrink so that it stays clear of the send button.
    EXPECT_EQ(adapters::Top(f->RTBox), top + 1230);
    EXPECT_LT(adapters::Top(f->RTBox) + adapters::Height(f->RTBox), adapters::Top(f->cmdSenda));
    mail.pick(QStringLiteral("anna@example.is"));
    QTest::mouseClick(f->CmdVidtakandi, Qt::LeftButton);
    EXPECT_EQ(f->txtvidtakandi->Text(), QStringLiteral("anna@example.is"));
    EXPECT_EQ(mail.captions, QStringList{"Póstföng viðtakenda"});
    // The text is changed after the recipient is picked, which shows that the body is read from
    // the box at the moment of sending.
    f->RTBox->setText(QStringLiteral("Breytt skýrsla"));
    QTest::mouseClick(f->cmdSenda, Qt::LeftButton);
    ASSERT_EQ(mail.sent.size(), 1);
    EXPECT_EQ(mail.sent[0].to, QStringLiteral("anna@example.is"));
    EXPECT_EQ(mail.sent[0].subject, QStringLiteral("Úthlutun fasteignanúmera"));
    EXPECT_EQ(mail.sent[0].body, QStringLiteral("Breytt skýrsla"));
    EXPECT_EQ(boxes.texts(), QStringList{"Pósturinn hefur verið afhentur póstforritinu"});
    // A finished send leaves mail mode, signs off and brings back the window's caption, size and
    // buttons.
    EXPECT_FALSE(f->mailMode());
    EXPECT_EQ(mail.SessionID(), 0);
    EXPECT_EQ(f->Caption(), QStringLiteral("Prentun fasteignanúmera"));
    EXPECT_EQ(adapters::Top(f->RTBox), top);
    EXPECT_EQ(adapters::Height(f->RTBox), height);
    EXPECT_TRUE(f->cmdMail->isVisible());
    EXPECT_TRUE(f->cmdPrenta->isVisible());
    EXPECT_FALSE(f->Command1->isVisible());
}

TEST_F(MailTest, CancelledAddressBookAndOutlookWithoutRecipient) {
    // Command1 without a recipient tells of it and sends nothing, and doesn't offer the address
    // book.
    QTest::mouseClick(f->cmdMail, Qt::LeftButton);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Það vantar viðtakanda"});
    EXPECT_TRUE(mail.sent.isEmpty());

    boxes.clear();
    mail.pick(std::nullopt);   // the book cancelled
    mail.pick(std::nullopt);   // and again after OK
    // The first box is answered with OK, which opens the book a second time; the second answer
    // gives up. That makes two books and two boxes.
    boxes.answer(1);
    boxes.answer(2);
    QTest::mouseClick(f->cmdSenda, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), (QStringList{"Vinsamlegast veljið viðtakanda. Ef ekki á að senda póst, ýtið þá á hætta",
                                          "Vinsamlegast veljið viðtakanda. Ef ekki á að senda póst, ýtið þá á hætta"}));
    EXPECT_EQ(boxes.boxes()[0].style, 1);
    EXPECT_EQ(mail.books, 2);
    // Giving up stays in mail mode, so the text and address fields remain, but the session is
    // closed.
    EXPECT_TRUE(f->mailMode());
    EXPECT_EQ(mail.SessionID(), 0);
    EXPECT_TRUE(mail.sent.isEmpty());

    const int before = mail.signOns;   // the next send signs on again
    f->txtvidtakandi->setText(QStringLiteral("siggi@example.is"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);   // the direct road leaves the mail mode as it is
    ASSERT_EQ(mail.sent.size(), 1);
    EXPECT_TRUE(f->mailMode());
    EXPECT_EQ(f->txtvidtakandi->Text(), QStringLiteral("siggi@example.is"));
    QTest::mouseClick(f->cmdSenda, Qt::LeftButton);
    // One sign-on for the two sends together: cmdSenda needs a session, while Command1 goes
    // without one.
    EXPECT_EQ(mail.signOns, before + 1);
    EXPECT_EQ(mail.sent.size(), 2);
}

TEST_F(MailTest, FailuresNeverEndTheProgram) {
    QTest::mouseClick(f->cmdMail, Qt::LeftButton);
    // Two failures are queued, one for the first try and one for the retry, so the error reaches
    // the user. With one, the retry would have opened the book.
    mail.failNextBooks(2, vb::Error{32002, QStringLiteral("Unspecified failure")});
    const int signOns = mail.signOns;
    QTest::mouseClick(f->CmdVidtakandi, Qt::LeftButton);   // signs on anew and retries once, then tells
    EXPECT_EQ(mail.books, 2);
    EXPECT_EQ(mail.signOns, signOns + 1);
    EXPECT_EQ(boxes.texts(), QStringList{"32002 Unspecified failure"});

    boxes.clear();
    f->txtvidtakandi->setText(QStringLiteral("anna@example.is"));
    mail.failNextSend(vb::Error{32003, QStringLiteral("Login failed")});
    QTest::mouseClick(f->cmdSenda, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"32003 Login failed"});
    // A failed send ends the same way as a good one, out of mail mode and signed off; the error is
    // told in a box and isn't passed on.
    EXPECT_FALSE(f->mailMode());
    EXPECT_EQ(mail.SessionID(), 0);
    EXPECT_FALSE(boxes.programEnded());

    QTest::mouseClick(f->cmdMail, Qt::LeftButton);
    // Makes sure there is a session to close, or the check after Unload() would prove nothing.
    EXPECT_NE(mail.SessionID(), 0);
    f->Unload();   // the close box signs off first
    EXPECT_EQ(mail.SessionID(), 0);
}

TEST_F(MailTest, TheDesktopSenderHandsTheMessageToTheMailProgram) {
    // Installing null brings back the desktop sender, whose process calls are caught by the boxes
    // object instead of being run.
    adapters::installMailSender(nullptr);
    adapters::MailSender& m = adapters::mailSender();
    m.SignOn();
    m.Compose();
    m.setRecipDisplayName(QStringLiteral("anna@example.is"));
    m.ResolveName();
    m.setMsgSubject(QStringLiteral("Efni"));
    m.setMsgNoteText(QStringLiteral("Texti"));
    m.Send();
    m.SignOff();
    ASSERT_EQ(boxes.processes().size(), 1);
    // Subject and body follow their options and the recipient comes last, with each value as an
    // argument of its own, so no quoting is needed.
    EXPECT_EQ(boxes.processes()[0], (QStringList{"xdg-email", "--utf8", "--subject", "Efni", "--body", "Texti",
                                                 "anna@example.is"}));
    boxes.onDialog(QStringLiteral("Postfong"), [](QDialog& d) { d.reject(); });
    m.SignOn();
    try {
        m.showAddressBook(QStringLiteral("Póstföng viðtakenda"));
        // Reached only if the cancelled book returned normally; the error number is what callers
        // use to tell a cancel from a failure.
        ADD_FAILURE() << "a cancelled book raises";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number, 32001);
    }
    // A recipient that begins like an option is refused, since xdg-email would read it as one and
    // not as an address.
    EXPECT_THROW(m.sendDirect(QStringLiteral("--help"), QString(), QString()), vb::Error);
    m.SignOff();
    adapters::installMailSender(&mail);
}

TEST_F(MailTest, TheBoxSaysWhatTheMailProgramDidWithTheMessage) {
    adapters::installMailSender(nullptr);   // the desktop sender, its processes through the sink
    // The result holds whether the process started, its exit code and whether it is still running.
    // Still running counts as handed over, because some mail programs keep the call open until
    // they are closed.
    struct Case { const char* name; adapters::ProcessResult result; const char* text; int style; bool mailMode; };
    const Case cases[] = {
        {"no xdg-email", {false, -1}, "Ekki tókst að afhenda póstforriti póstinn", 48, false},
        {"xdg-email failed", {true, 4}, "Ekki tókst að afhenda póstforriti póstinn", 48, false},
        {"xdg-email ended well", {true, 0}, "Pósturinn hefur verið afhentur póstforritinu", 0, false},
        {"the mail program stays open", {true, 0, true}, "Pósturinn hefur verið afhentur póstforritinu", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Each pass has to enter mail mode again, because cmdSenda leaves it whether the handover
        // worked or not.
        QTest::mouseClick(f->cmdMail, Qt::LeftButton);
        f->txtvidtakandi->setText(QStringLiteral("anna@example.is"));
        boxes.processResult(c.result);
        QTest::mouseClick(f->cmdSenda, Qt::LeftButton);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(boxes.boxes()[0].style, c.style);
        EXPECT_EQ(f->mailMode(), c.mailMode);
        EXPECT_EQ(adapters::mailSender().SessionID(), 0);
    }
    // the direct road tells the same and stays in mail mode
    boxes.clear();
    // The exit code 1 gives the same box as the failures above, but Command1 doesn't leave mail
    // mode.
    QTest::mouseClick(f->cmdMail, Qt::LeftButton);
    f->txtvidtakandi->setText(QStringLiteral("anna@example.is"));
    boxes.processResult({true, 1});
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki tókst að afhenda póstforriti póstinn"});
    EXPECT_TRUE(f->mailMode());
    QTest::mouseClick(f->cmdTilBaka, Qt::LeftButton);
    adapters::installMailSender(&mail);
}

// The print button closes the text window and runs the report again in mode 1, with the parcel and
// structure read from the work window and the flag from the text window.
TEST_F(PrentunTest, PrintFromTheTextWindowRunsTheReportOnThePrinter) {
    struct Call { QString birtLandnr, mhl; int hamur; bool baraNy; };
    QList<Call> calls;
    // The hook is replaced by a recorder after SetUp has installed the real one, so the click is
    // caught here and nothing is printed.
    core::propertyHooks().PrentaUthlutun = [&](const QString& b, const QString& m, int h, bool n) { calls.append({b, m, h, n}); };
    // This window has no structure at all; the hook should still get an empty string.
    openWork(QStringLiteral("frmTengjaFasteign"), std::nullopt);
    reports::frmPrentun* f = reports::frmPrentun::instance();
    f->BaraNy = true;
    QPointer<reports::frmPrentun> gone(f);
    QTest::mouseClick(f->cmdPrenta, Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].birtLandnr, QStringLiteral("100200"));
    EXPECT_EQ(calls[0].mhl, QString());
    EXPECT_EQ(calls[0].hamur, 1);
    EXPECT_TRUE(calls[0].baraNy);
    // Deletion by deleteLater() waits for an event loop, which isn't running here, so the deferred
    // deletes are sent by hand. The check then accepts a window that is gone or merely unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull() || !gone->isLoaded());

    // The first work window goes before the second is opened, as openWork() overwrites the pointer
    // to it.
    delete work.data();
    openWork(QStringLiteral("frmFasteignir"), QStringLiteral("03"));
    f = reports::frmPrentun::instance();
    QTest::mouseClick(f->cmdPrenta, Qt::LeftButton);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].mhl, QStringLiteral("03"));
    // The flag set on the first window must not carry over to the new one.
    EXPECT_FALSE(calls[1].baraNy);

    f = reports::frmPrentun::instance();
    f->Show(0);
    // The tolerance of 15 twips is one pixel at 96 dpi, the most that rounding to whole pixels
    // should cost.
    EXPECT_NEAR(adapters::pixelsToTwips(f->width(), f), 14000, 15);
    // Width and height are each held at 4000 or more on their own: 3000 by 6000 becomes 4000 by
    // 6000, and 5000 by 2000 gets a height of 4000.
    f->resize(adapters::twipsToPixels(3000, f), adapters::twipsToPixels(6000, f));
    EXPECT_NEAR(adapters::pixelsToTwips(f->width(), f), 4000, 15);
    EXPECT_NEAR(adapters::pixelsToTwips(f->height(), f), 6000, 15);
    f->resize(adapters::twipsToPixels(5000, f), adapters::twipsToPixels(2000, f));
    EXPECT_NEAR(adapters::pixelsToTwips(f->height(), f), 4000, 15);
}

// The address line takes its text from a label in another open window, found by the names of the
// form and the label; with no such window it stays empty, as the text window test above expects.
// The work window has no rows here, so no origins are asked for.
TEST_F(PrentunTest, AssignedNumbersNameTheParcelOfTheOpenStructureList) {
    StandInPropertyWindow& w = openWork();
    adapters::VbForm list(QStringLiteral("frmVMhl"));
    auto* label = adapters::named(new adapters::VbLabel(&list), QStringLiteral("txtPLodNafn"));
    label->setCaption(QStringLiteral("Aðalgata"));
    list.Load();
    peer().expect(458, "Nyfasteign;", 1).replyOk().record("x");
    QString line;
    boxes.onDialog(QStringLiteral("frmPrentun"), [&](QDialog&) {
        auto* f = reports::frmPrentun::ifLoaded();
        line = f->RTBox->Text().split(QStringLiteral("\r\n")).value(18);
        QTest::mouseClick(f->cmdTilBaka, Qt::LeftButton);
    });
    reports::PrentaUthlutun(w.parcelShown(), QString(), 2, false);
    EXPECT_EQ(line, QStringLiteral("Staðfang: Aðalgata"));
}

}  // namespace
