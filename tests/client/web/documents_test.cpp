// The document calls: registration lookup, registered and scanned documents, the URL encoders.
#include "webfixture.h"

#include "documents.h"

#include <QFileInfo>

// Runs the document calls against scripted HTTP replies and checks what they return, the files
// they leave in the log folder and the boxes they show. The lookup turns a registration number
// into a "?documentId=" query, which REST_Get_PDF takes to fetch the document;
// OpenRegisteredDocument chains the two, or goes to the scanned documents instead. Replies are
// queued before the calls that use them, in call order. This fixture also queues one token
// exchange per test, enough because later calls reuse the cached token.
struct DocumentsTest : WebTest {
    void SetUp() override {
        WebTest::SetUp();
        expectToken({});
    }
};

// The name match ignores case and the first match wins, so g1 is taken before g2, while g0 is
// passed over for its name. The slash in 123/2024 becomes %2F in the URL and an underscore in the
// log file name.
TEST_F(DocumentsTest, TheLookupFindsTheFirstSubmittedDocument) {
    inet.expect(QStringLiteral("GET"),
                kRegistration + QStringLiteral("/v1/district-commissioner/document/registration/123%2F2024"))
        .withBody(R"([{"documentName":"Fylgiskjal","documentFileGuid":"g0"},
                      {"documentName":"INNSENT SKJAL","documentFileGuid":"g1"},
                      {"documentName":"Innsent skjal","documentFileGuid":"g2"}])");
    EXPECT_EQ(web::REST_Fa_skjol_thinglysingar_ID(QStringLiteral("123/2024")), "?documentId=g1");
    EXPECT_TRUE(QFileInfo::exists(logFolder(QStringLiteral("REST_Fa_skjol_thinglysingar_ID")) +
                                  QStringLiteral("INFO_123_2024_143005.json")));
}

// An error object, an HTML page and JSON of another shape all come back as an empty string; the
// error's code and message go to the message line's history.
TEST_F(DocumentsTest, TheLookupsErrorsGiveNothing) {
    const QString url = kRegistration + QStringLiteral("/v1/district-commissioner/document/registration/9");
    inet.expect(QStringLiteral("GET"), url).withBody(R"({"Code":"E1","message":"Ekki til"})");
    EXPECT_EQ(web::REST_Fa_skjol_thinglysingar_ID(QStringLiteral("9")), "");
    EXPECT_TRUE(line().history().contains(QStringLiteral("REST_Fa_skjol_thinglysingar_ID : E1: Ekki til")));
    inet.expect(QStringLiteral("GET"), url).withBody("<!DOCTYPE html>");
    EXPECT_EQ(web::REST_Fa_skjol_thinglysingar_ID(QStringLiteral("9")), "");
    inet.expect(QStringLiteral("GET"), url).withBody(R"({"annad":1})");
    EXPECT_EQ(web::REST_Fa_skjol_thinglysingar_ID(QStringLiteral("9")), "");
}

TEST_F(DocumentsTest, ARegisteredDocumentOpensAsPdfOrAsItsLog) {
    const QString url = kRegistration + QStringLiteral("/v1/district-commissioner/document/find-document?documentId=g1");
    const QByteArray pdf = "%PDF-1.4 skjal";
    // Three replies for one URL, used in order: "ok" without data gives the path of the JSON log,
    // data gives the decoded PDF, and an error code gives an empty path and the only box.
    inet.expect(QStringLiteral("GET"), url).withBody(R"({"message":"ok"})");
    inet.expect(QStringLiteral("GET"), url)
        .withBody("{\"message\":\"OK\",\"data\":{\"documentBase64Encoded\":\"" + pdf.toBase64() + "\"}}");
    inet.expect(QStringLiteral("GET"), url).withBody(R"({"Code":"404","message":"Fannst ekki"})");

    const QString log = logFolder(QStringLiteral("REST_Get_PDF")) + QStringLiteral("Skjal_g1_143005.json");
    EXPECT_EQ(web::REST_Get_PDF(QStringLiteral("?documentId=g1")), log);
    const QString pdfPath = logFolder(QStringLiteral("REST_Get_PDF")) + QStringLiteral("Skjal_g1_143005.PDF");
    EXPECT_EQ(web::REST_Get_PDF(QStringLiteral("?documentId=g1")), pdfPath);
    QFile f(pdfPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
    EXPECT_EQ(web::REST_Get_PDF(QStringLiteral("?documentId=g1")), "");
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Villa: ")});
    EXPECT_EQ(web::REST_Get_PDF(QString()), "");
}

TEST_F(DocumentsTest, OpenRegisteredDocumentTakesTheElectronicRoad) {
    inet.expect(QStringLiteral("GET"),
                kRegistration + QStringLiteral("/v1/district-commissioner/document/registration/411-A-12%2F2020"))
        .withBody(R"([{"documentName":"Innsent skjal","documentFileGuid":"g7"}])");
    inet.expect(QStringLiteral("GET"),
                kRegistration + QStringLiteral("/v1/district-commissioner/document/find-document?documentId=g7"))
        .withBody(R"({"message":"ok"})");
    QString nr = QStringLiteral("411-A-12/2020");
    QString tegund = QStringLiteral("1");
    web::OpenRegisteredDocument(nr, tegund);
    // tegund is passed by reference and comes back holding the lookup's query, the same string
    // that leads to document g7.
    EXPECT_EQ(tegund, "?documentId=g7");
    EXPECT_EQ(boxes.openedFiles(),
              QStringList{logFolder(QStringLiteral("REST_Get_PDF")) + QStringLiteral("Skjal_g7_143005.json")});
}

// Queues no token in SetUp, so each test here must call expectScannedToken before its first
// request.
struct ScannedTest : WebTest {
    void expectScannedToken() {
        peer().expect(904, "IdentityServer_Live", 40).replyOk().record(kCredential);
        inet.expect(QStringLiteral("POST"), kTokenUrl).withBody("\"skannad-tokenid\"");
    }
};

TEST_F(ScannedTest, AScannedDocumentByItsNumber) {
    expectScannedToken();
    const QByteArray pdf = "%PDF skannad";
    inet.expect(QStringLiteral("GET"), kDocumentClient + QStringLiteral("/Skonnun/12%2F3/3"))
        .withBody("{\"$type\":\"thinglysingar.svör.svarpdf, thinglysingar\",\"PDF\":{\"$value\":\"" + pdf.toBase64() +
                  "\"}}");
    // The blanks around the number are dropped before it is used: " 12/3 " asks for 12%2F3 and is
    // saved as 12_3.
    QString nr = QStringLiteral(" 12/3 ");
    QString tegund;
    web::OpenRegisteredDocument(nr, tegund);
    const QString pdfPath = logFolder(QStringLiteral("REST_Get_Skannad")) + QStringLiteral("Skjal_12_3_143005.PDF");
    EXPECT_EQ(boxes.openedFiles(), QStringList{pdfPath});
    QFile f(pdfPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
}

// A 500 shows the reply's Skeyti text with the status, and a failed transfer shows status 0 with
// the name of the call. A good status with an unknown $type shows no box and returns the path of
// the log.
TEST_F(ScannedTest, ScannedFailuresAreShown) {
    expectScannedToken();
    const QString url = kDocumentClient + QStringLiteral("/Skonnun/77/3");
    inet.expect(QStringLiteral("GET"), url).withStatus(500, QStringLiteral("Error")).withBody(R"({"Skeyti":"x"})");
    inet.expect(QStringLiteral("GET"), url).failsWith(12029);
    inet.expect(QStringLiteral("GET"), url).withBody(R"({"$type":"annad"})");
    EXPECT_EQ(web::REST_Get_Skannad(QStringLiteral("77"), 3), "");
    EXPECT_EQ(web::REST_Get_Skannad(QStringLiteral("77"), 3), "");
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("x\r\nREST StatusCode: 500"),
                                          QStringLiteral("REST StatusCode: 0\r\nSambandsleysi: REST_Get_Skannad")}));
    EXPECT_EQ(web::REST_Get_Skannad(QStringLiteral("77"), 3),
              logFolder(QStringLiteral("REST_Get_Skannad")) + QStringLiteral("Skjal_77_143005.json"));
}

TEST(UrlEncoders, PercentEncodeAndPlainCharacters) {
    struct Case {
        QString in;
        QString percent;
    };
    // Escapes are made per UTF-8 byte, so "€" gives three. The tab shows that the hex is padded to
    // two digits: %09, not %9.
    const Case cases[] = {{QStringLiteral("á"), QStringLiteral("%C3%A1")},
                          {QStringLiteral("Ð"), QStringLiteral("%C3%90")},
                          {QStringLiteral("\t"), QStringLiteral("%09")},
                          {QStringLiteral("-"), QStringLiteral("%2D")},
                          {QStringLiteral("A1"), QStringLiteral("A1")},
                          {QStringLiteral("€"), QStringLiteral("%E2%82%AC")}};
    for (const Case& c : cases) EXPECT_EQ(web::PercentEncodeUtf8(c.in), c.percent) << c.in.toStdString();
    // UrlEncode leaves '-' and '+' as they are, though PercentEncodeUtf8 alone would make '-' into
    // %2D.
    EXPECT_EQ(web::UrlEncode(QStringLiteral("a-b+c d")), "a-b+c%20d");
    EXPECT_TRUE(web::IsPlainUrlChar(u'+'));
    // A digit is not a plain character, yet it still comes out unchanged because the percent
    // encoder leaves ASCII letters and digits alone.
    EXPECT_FALSE(web::IsPlainUrlChar(u'5'));
}
