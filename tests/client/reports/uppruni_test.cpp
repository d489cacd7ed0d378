/*
 * Checks the origin reports of properties and parcels against scripted server replies. A test
 * first queues the request it expects together with its reply, then calls a print function, and
 * last reads the caption, document name and texts of the report window. That window is shared
 * through the fixture, so a later report in the same test replaces the earlier one. Message boxes
 * are recorded by the base fixture, which lets a test tell "no data" from an empty report.
 */
#include "uppruni.h"

#include "fixedclock.h"
#include "frmskyrslur.h"
#include "scopedenv.h"
#include "session.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcontrols.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct UppruniTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        // The parcel requests 785 and 786 are expected with this same 40 as their last argument,
        // while the property requests 885 and 887 are expected with 0.
        core::session().gBeidniFlagg = 40;
        reports::installHooks();
        w = reports::frmskyrslur::instance();
    }
    void TearDown() override {
        // The form is looked up by name instead of through w, so a window that is already gone is
        // skipped. It is unloaded while the session of the base fixture still stands.
        if (auto* f = adapters::findForm(QStringLiteral("frmskyrslur"))) f->Unload();
        ClientTest::TearDown();
    }
    QStringList texts() const { return w->VSskyrsla().texts(); }
    // The body cells of the page, the header rows left out.
    QColor fillUnder(const QString& text) const {
        // Looks at the first page alone, so a page must exist before this is called: front() of an
        // empty container is undefined.
        const auto& items = w->VSskyrsla().pages().front().items;
        // Pairs a text with the first fill whose rectangle holds the centre of the text. When no
        // fill lies under it the result is an invalid QColor, which differs from any real colour
        // in a comparison.
        for (const auto& t : items)
            if (t.kind == adapters::ReportItem::Text && t.text == text)
                for (const auto& f : items)
                    if (f.kind == adapters::ReportItem::Fill && f.rect.contains(t.rect.center())) return f.color;
        return {};
    }
    FixedClock clock{QDateTime(QDate(2026, 3, 4), QTime(9, 5))};
    StandInMainWindow main;
    reports::frmskyrslur* w = nullptr;
};

TEST_F(UppruniTest, PropertyReportByKind) {
    // The kind picks both request and wording: 0 sends 885 and titles the report "uppruni", 1
    // sends 887 and titles it "úrtekið".
    struct Case { int kind; int request; const char* title; const char* caption; const char* first; };
    const Case cases[] = {
        {0, 885, "Fasteign 200-1234 uppruni", "Uppruni fasteignar ", "Uppruni"},
        {1, 887, "Fasteign 200-1234 úrtekið", "Tekið úr fasteign ", "Úrtekið"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Counted from 1, fields 1 and 3 are filled with x or y because the columns do not use
        // them; the other fields carry their own number, so a swapped column shows up in the
        // comparison.
        peer().expect(c.request, "2001234;", 0).list({"x;F2;x;F4;F5;F6;F7;", "y;G2;y;G4;G5;G6;G7;"});
        reports::PrentaUpprunaFasteignar(QStringLiteral("2001234"), QStringLiteral("200-1234"), c.kind);
        EXPECT_EQ(w->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->VSskyrsla().DocName(), QString::fromUtf8(c.title));
        // Still one page in the second round, so the second report has taken the place of the
        // first and was not added to it.
        EXPECT_EQ(w->VSskyrsla().PageCount(), 1);
        const QStringList t = texts();
        const QString first = QString::fromUtf8(c.first);
        // the header row once, then fields 2, 4, 6, 5 and 7 of each record
        EXPECT_EQ(t.mid(0, 15), (QStringList{first, "Merking", "Staðfang", "Staða", "Vinnslustaða", "F2", "F4", "F6",
                                             "F5", "F7", "G2", "G4", "G6", "G5", "G7"}));
        EXPECT_EQ(t.count(first), 1);
        EXPECT_EQ(fillUnder(first), QColor(255, 255, 0));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.title)));
        // Contains on a list compares whole entries, so label, date and time must each be a text
        // item of its own, with the leading space of the time kept.
        for (const char* cell : {"Síða: ", "1 af 1", "Falkrast", "Prentað: ",  "04.03.2026", " 09:05"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(cell))) << cell;
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// Two ways of having no data: an empty list for the property request, and reply code 9999 for the
// two parcel requests. Each gives its own message and stops before the preview is touched, so the
// caption set beforehand survives and no page is made.
TEST_F(UppruniTest, NoDataLeavesThePreviewAsItWas) {
    w->setReportCaption(QStringLiteral("Fyrri"));
    peer().expect(887, "2001234;", 0).list({});
    reports::PrentaUpprunaFasteignar(QStringLiteral("2001234"), QStringLiteral("200-1234"), 1);
    peer().expect(785, "123456;", 40).replyCode(9999);
    reports::PrentaUppruna(QStringLiteral("123456"), QStringLiteral("12-3456"));
    peer().expect(786, "123456;", 40).replyCode(9999);
    reports::PrentaUrtoku(QStringLiteral("123456"), QStringLiteral("12-3456"));
    EXPECT_EQ(boxes.texts(), (QStringList{"Upplýsingar um uppruna/úrtöku ekki til", "Upplýsingar um uppruna ekki til",
                                          "Engar upplýsingar um landeignir stofnaðar úr 12-3456"}));
    EXPECT_EQ(w->Caption(), QStringLiteral("Fyrri"));
    EXPECT_EQ(w->VSskyrsla().PageCount(), 0);
}

// The record whose first field is the parcel's own number, 123456, supplies the 450 in the title
// and is left out of the rows. The others print fields 6, 2, 3, 5 and 4, the last with "m²" added:
// "b;L3;Gata 3;120;X;S2;" becomes S2, L3, Gata 3, Staðfest X, 120m².
TEST_F(UppruniTest, ParcelOriginTitleComesFromTheParcelsOwnRecord) {
    peer().expect(785, "123456;", 40).list({
        "123456;L1;Gata 1;450;x;",
        "a;L2;Gata 2;300;óstaðfest;S1;",
        "b;L3;Gata 3;120;X;S2;",
    });
    reports::PrentaUppruna(QStringLiteral("123456"), QStringLiteral("12-3456"));
    const QString title = QStringLiteral("Landeign (12-3456 450) stofnuð úr \n");
    EXPECT_EQ(w->Caption(), QStringLiteral("Uppruni landeignar "));
    EXPECT_EQ(w->VSskyrsla().DocName(), title);
    const QStringList t = texts();
    // The status "óstaðfest" is printed as it came, while another value, here X, gets "Staðfest "
    // in front.
    EXPECT_EQ(t.mid(0, 15), (QStringList{"Sería", "Landeign", "Staðfang", "Staða", "Stærð", "S1", "L2", "Gata 2",
                                         "óstaðfest", "300m²", "S2", "L3", "Gata 3", "Staðfest X", "120m²"}));
    EXPECT_FALSE(t.contains(QStringLiteral("Gata 1")));
    EXPECT_EQ(boxes.texts(), QStringList{});
}

// With no row left after the own record is taken out, the column headings are dropped too, but the
// title is still built from that record.
TEST_F(UppruniTest, ParcelOriginWithOnlyItsOwnRecordHasNoRows) {
    peer().expect(785, "123456;", 40).list({"123456;L1;Gata 1;450;x;"});
    reports::PrentaUppruna(QStringLiteral("123456"), QStringLiteral("12-3456"));
    EXPECT_FALSE(texts().contains(QStringLiteral("Sería")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Landeign (12-3456 450) stofnuð úr \n")));
}

// Here field 4 decides the status: S gives "Staðfest" with field 5 after it, so "S;2020" reads
// "Staðfest 2020". Empty or N gives "Ný" and field 5 is not used, even when it holds x.
TEST_F(UppruniTest, CreatedFromReportStatusAndSize) {
    peer().expect(786, "123456;", 40).list({"L7;S7;Gata 7;S;2020;88;", "L8;S8;Gata 8;;2021;99;", "L9;S9;Gata 9;N;x;1;"});
    reports::PrentaUrtoku(QStringLiteral("123456"), QStringLiteral("12-3456"));
    EXPECT_EQ(w->Caption(), QStringLiteral("Tekið úr landeign 12-3456"));
    const QStringList t = texts();
    // Skips the five column headings and takes three rows of five cells.
    EXPECT_EQ(t.mid(5, 15), (QStringList{"S7", "L7", "Gata 7", "Staðfest 2020", "88m²", "S8", "L8", "Gata 8", "Ný",
                                         "99m²", "S9", "L9", "Gata 9", "Ný", "1m²"}));
}

// An empty list in a good reply is a valid answer for request 786: one page without headings and
// no message. Reply code 9999 is what brings the message.
TEST_F(UppruniTest, CreatedFromWithoutRecordsIsAReportWithoutRows) {
    peer().expect(786, "123456;", 40).list({});
    reports::PrentaUrtoku(QStringLiteral("123456"), QStringLiteral("12-3456"));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(w->VSskyrsla().PageCount(), 1);
    EXPECT_FALSE(texts().contains(QStringLiteral("Sería")));
}

TEST_F(UppruniTest, PdfOfAParcelReportIsNamedByItsCaptionNotAnEarlierHeading) {
    // Declared before the two environment guards, so it is destroyed after them and the folder
    // exists for as long as the variables point to it.
    QTemporaryDir home;
    ScopedEnv h("HOME", home.path().toUtf8());
    // The configuration folder is moved as well, since a user-dirs file there could send Documents
    // somewhere else.
    ScopedEnv x("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    // Values as an earlier report could have left them in the window; neither may turn up in the
    // file name.
    w->sHaus = QStringLiteral("X");
    w->vidbskra = QStringLiteral("7");
    peer().expect(785, "123456;", 40).list({"123456;L1;Gata 1;450;x;"});
    reports::PrentaUppruna(QStringLiteral("123456"), QStringLiteral("12-3456"));
    // The caption ends in a space, and that space is kept in front of the extension.
    const QString path = home.filePath(QStringLiteral("Documents/Uppruni landeignar .pdf"));
    QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
    // The second press saves under the same name again and gives the same message, so no number is
    // added when the file already exists.
    QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("Ath skjalið var vistað sem ") + path));
}

}  // namespace
