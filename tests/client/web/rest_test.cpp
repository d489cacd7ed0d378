// The call layer, the token cache and the call-log purge, against the scripted transfer and peer.
#include "webfixture.h"

#include "documents.h"

#include <QFileInfo>

namespace {

// Sends calls through web::REST_Kall with scripted replies and a clock the tests can set. A call
// takes a bearer token from a cache kept per scope, or gets the credential from the peer and posts
// it to the token service; then it sends the request, writes a log and returns the body. Cache,
// clock, message line and boxes carry over between calls within a test, so the order of
// expectations and calls matters. The last tests build dated log folders in temporary directories
// and check which of them the purge deletes.
QString call(const QString& apiPath, QString& file, int& code, const QString& logName = QStringLiteral("REST_Get_PDF")) {
    web::RestProfile p;
    web::ProfileRegistrationSystem(p);
    // REST_Kall writes the full URL back into its path argument, so it gets a copy and the
    // caller's apiPath stays as it was.
    QString path = apiPath;
    // Goes in as a bare file name and comes back as the full path of the log in the folder for
    // logName, with the extension changed when the reply is an HTML page.
    file = QStringLiteral("Skjal_x_143005.json");
    return web::REST_Kall(p, path, logName, file, code, QStringLiteral("GET"));
}

}  // namespace

// Queues no token, unlike DocumentsTest, because the tests here script the token exchange in
// different ways.
struct RestTest : WebTest {};

TEST_F(RestTest, FetchesTheTokenOnceAndSendsItAsBearer) {
    expectToken(QStringLiteral("rafraenarThinglysingar.syslumenn"));
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/a")).withBody("{\"message\":\"ok\"}");
    QString file;
    int code = 0;
    EXPECT_EQ(call(QStringLiteral("/a"), file, code), "{\"message\":\"ok\"}");
    EXPECT_EQ(code, 200);
    // One POST for the token, then the GET itself.
    ASSERT_EQ(inet.requests().size(), 2);
    const auto& post = inet.requests().at(0);
    // The credential record arrives without its closing brace; the call appends the scope and the
    // brace to complete the JSON.
    EXPECT_EQ(post.data, QByteArray::fromStdString(kCredential) + ",\"scope\":\"rafraenarThinglysingar.syslumenn\"}");
    EXPECT_EQ(post.headers, "accept: application/json\r\nContent-Type: application/json-patch+json\r\n");
    EXPECT_EQ(inet.requests().at(1).headers, "Authorization: Bearer tokenid-123456\r\n");

    // An hour later the cached token goes without a word to the server or the token service.
    now = now.addSecs(3600);
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/b"));
    call(QStringLiteral("/b"), file, code);
    // Only the GET was added, so the count goes from 2 to 3; a second token request would have
    // made it 4.
    EXPECT_EQ(inet.requests().size(), 3);

    // The other profile's scope has its own token.
    expectToken(QStringLiteral("thinglysingSvc.read"), "annad-tokenid");
    inet.expect(QStringLiteral("GET"), kDocumentClient + QStringLiteral("/c"));
    web::RestProfile other;
    web::ProfileDocumentClient(other);
    QString path = QStringLiteral("/c");
    file = QStringLiteral("Skjal_c.json");
    web::REST_Kall(other, path, QStringLiteral("REST_Get_Skannad"), file, code, QStringLiteral("GET"));
    // A new scope costs a POST and a GET again, 3 + 2 = 5. The failures and the history are
    // printed to show which step went missing.
    ASSERT_EQ(inet.requests().size(), 5) << inet.failures().toStdString() << line().history().join(u'|').toStdString();
    EXPECT_TRUE(inet.requests().at(3).data.endsWith(",\"scope\":\"thinglysingSvc.read\"}"));
    EXPECT_EQ(inet.requests().at(4).headers, "Authorization: Bearer annad-tokenid\r\n");
    EXPECT_EQ(path, kDocumentClient + QStringLiteral("/c"));
}

// A token's age is counted in clock hours crossed, not in time elapsed. Fetched at 10:59, it is
// still used at 19:59:59 (19 - 10 = 9) and replaced at 20:00 (20 - 10 = 10), though it is then
// only nine hours and one minute old.
TEST_F(RestTest, ATokenIsReplacedAtTheTenthHourBoundary) {
    now = QDateTime(QDate(2026, 12, 14), QTime(10, 59));
    expectToken({});
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/a"));
    QString file;
    int code = 0;
    call(QStringLiteral("/a"), file, code);
    now = QDateTime(QDate(2026, 12, 14), QTime(19, 59, 59));
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/a"));
    call(QStringLiteral("/a"), file, code);
    // One POST and two GETs: the call at 19:59:59 still used the first token.
    EXPECT_EQ(inet.requests().size(), 3);
    now = QDateTime(QDate(2026, 12, 14), QTime(20, 0));
    expectToken({}, "nytt-tokenid");
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/a"));
    call(QStringLiteral("/a"), file, code);
    EXPECT_EQ(inet.requests().last().headers, "Authorization: Bearer nytt-tokenid\r\n");
}

TEST_F(RestTest, CredentialsWithoutASecretSendNothing) {
    // The record has a client_id but no secret, so the call has to stop before it posts anything.
    peer().expect(904, "IdentityServer_Live", 40).replyOk().record(R"({"client_id":"talvorn")");
    QString file;
    // Starts at 7 so that the 0 checked below must have been written by the call.
    int code = 7;
    EXPECT_EQ(call(QStringLiteral("/a"), file, code), "");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(inet.requests().isEmpty());
    EXPECT_TRUE(line().history().contains(QStringLiteral("Villa við að sækja JWT tóken (Grunnurinn)")));
    EXPECT_EQ(line().message(), "IDS tóken vantar");
}

// When the peer refuses the credential, the call ends without a request and the user sees a box
// naming the step that failed.
TEST_F(RestTest, ARefusedCredentialRequestIsShown) {
    peer().expect(904, "IdentityServer_Live", 40).replyCode(4711);
    QString file;
    int code = 0;
    EXPECT_EQ(call(QStringLiteral("/a"), file, code), "");
    EXPECT_TRUE(inet.requests().isEmpty());
    ASSERT_FALSE(boxes.boxes().isEmpty());
    const auto& box = boxes.boxes().last();
    EXPECT_EQ(box.text, "Villa við að sækja Token");
    EXPECT_EQ(box.title, "Villuboð");
    EXPECT_EQ(box.caption1, "REST_Saekja_Leyndo (token)");
}

TEST_F(RestTest, OnlyAWholeQuotedTokenReplyIsCached) {
    struct Case {
        const char* name;
        QByteArray body;
        int code = 200;
    };
    // Each body breaks one condition for a token: quotes at both ends, status 200, a reply that
    // fits in one chunk (this one is 5002 bytes) and more than one character. A lone quote is both
    // the first and the last character, so checking the two ends would not be enough to reject it.
    const Case cases[] = {
        {"not quoted", "tokenid-123456"},
        {"refused", "\"tokenid-123456\"", 401},
        {"longer than one chunk", '"' + QByteArray(5000, 'x') + '"'},
        {"one character", "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes are compared as a whole list below, so those from the previous case must go
        // first.
        boxes.clear();
        // The credential is asked for again in every round, because a failed exchange leaves
        // nothing in the cache.
        peer().expect(904, "IdentityServer_Live", 40).replyOk().record(kCredential);
        inet.expect(QStringLiteral("POST"), kTokenUrl).withBody(c.body).withStatus(c.code, QStringLiteral("x"));
        QString file;
        int code = 0;
        EXPECT_EQ(call(QStringLiteral("/a"), file, code), "");
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Sambandsleysi við ID server")});
        EXPECT_EQ(web::gcolJWT().count(), 0);
        EXPECT_EQ(line().message(), "IDS tóken vantar");
    }
}

TEST_F(RestTest, AShortTokenStopsTheCall) {
    expectToken({}, "12345");
    QString file;
    int code = 0;
    EXPECT_EQ(call(QStringLiteral("/a"), file, code), "");
    // The token request is the only one sent; a five-character token stops the call before its
    // GET.
    EXPECT_EQ(inet.requests().size(), 1);
    EXPECT_EQ(line().message(), "IDS tóken vantar");

    // Emptied so that the next call fetches a token of its own, whatever the first half left
    // behind. Six characters are then enough.
    web::gcolJWT().Clear();
    expectToken({}, "123456");
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/a"));
    call(QStringLiteral("/a"), file, code);
    EXPECT_EQ(inet.requests().last().headers, "Authorization: Bearer 123456\r\n");
}

// The status code does not decide what is returned: a 404 still hands its body to the caller, who
// has to look at code. An HTML page is replaced by the word VILLA.
TEST_F(RestTest, RepliesStatusesAndTheLog) {
    expectToken({});
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/html")).withBody("<!DOCTYPE html><p>villa</p>");
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/lower")).withBody("<!doctype html>");
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/missing"))
        .withStatus(404, QStringLiteral("Not Found"))
        .withBody("{\"Skeyti\":\"fannst ekki\"}");
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/empty")).withBody("");
    QString file;
    int code = 0;

    EXPECT_EQ(call(QStringLiteral("/html"), file, code), "VILLA");
    EXPECT_EQ(file, logFolder(QStringLiteral("REST_Get_PDF")) + QStringLiteral("Skjal_x_143005.html"));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(logFolder(QStringLiteral("REST_Get_PDF")) + QStringLiteral("Skjal_x_143005.json")));

    // The doctype is matched with case, so the lower-case form passes through as an ordinary body.
    EXPECT_EQ(call(QStringLiteral("/lower"), file, code), "<!doctype html>");
    EXPECT_EQ(call(QStringLiteral("/missing"), file, code), "{\"Skeyti\":\"fannst ekki\"}");
    EXPECT_EQ(code, 404);
    EXPECT_EQ(call(QStringLiteral("/empty"), file, code, QStringLiteral("REST_Get_Skannad")), "");
    EXPECT_EQ(code, 200);

    // The log of the last call, its entries in order; no credential or token in it.
    EXPECT_EQ(file, logFolder(QStringLiteral("REST_Get_Skannad")) + QStringLiteral("Skjal_x_143005.json"));
    // Readable by its owner only.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QString log = readAll(file);
    const QString sep = QStringLiteral("-------------------------\r\n");
    const QString url = kRegistration + QStringLiteral("/empty");
    // The log is compared as one string, so an entry added, dropped or moved in REST_Kall means a
    // change here too. ResponseCode stays 0 for a transfer that went through; the HTTP status has
    // its own entry, GetStatusCode.
    const QString expected =
        sep + QStringLiteral("Grunnur: IdentityServer_Live\r\nScope: rafraenarThinglysingar.syslumenn\r\nServer: ") +
        kRegistration + QStringLiteral("\r\n") + sep + QStringLiteral("pURL: ") + url + QStringLiteral("\r\n") + sep +
        QStringLiteral("pHTTP_Method: GET\r\n") + sep + QStringLiteral("ResponseCode: 0\r\n") + sep +
        QStringLiteral("ResponseInfo: \r\n") + sep + QStringLiteral("ResponseCode: 0\r\n") + sep +
        QStringLiteral("ResponseInfo: \r\n") + sep + QStringLiteral("GetStatusCode: 200\r\n") + sep +
        QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n") + sep + sep + url +
        QStringLiteral("\r\n") + sep + QStringLiteral("5\r\n") + sep + QStringLiteral("GET\r\n") + sep +
        QStringLiteral("ResponseCode: 0\r\n") + sep + QStringLiteral("ResponseInfo: \r\n") + sep +
        QStringLiteral("-- REST_Kall           --\r\n") + sep + QStringLiteral("\r\n") + sep;
    EXPECT_EQ(log, expected);
    // The token used here contains "tokenid", so this search would find it. Keep these two checks
    // even if the expected text above is changed.
    EXPECT_FALSE(log.contains(QStringLiteral("tokenid")));
    EXPECT_FALSE(log.contains(QStringLiteral("leyndo")));
    EXPECT_EQ(line().message(), "");
}

// A transfer that stalls, breaks off or never starts gives the caller the same result: an empty
// body and status 0. One token serves all three, so a failed transfer does not drop it from the
// cache.
TEST_F(RestTest, AStalledOrFailedTransferFailsTheCall) {
    expectToken({});
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/a")).stalls();
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/b")).failsWith(12029);
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/c")).failsToStart(12005);
    for (const char* p : {"/a", "/b", "/c"}) {
        SCOPED_TRACE(p);
        QString file;
        int code = 9;
        EXPECT_EQ(call(QString::fromLatin1(p), file, code), "");
        EXPECT_EQ(code, 0);
        // The timer must be off and its interval 0 after every failure, so that nothing fires once
        // the call is over.
        EXPECT_FALSE(timer.Enabled());
        EXPECT_EQ(timer.Interval(), 0);
    }
}

TEST_F(RestTest, OneCallAtATimeAndTokensOnlyOverHttps) {
    expectToken({});
    inet.expect(QStringLiteral("GET"), kRegistration + QStringLiteral("/a")).stalls();
    QString nested = QStringLiteral("-");
    int nestedStatus = 5;
    // Runs while /a is still waiting. The nested call to /b must be turned away at once, with its
    // result and status overwritten, and only then is the timer's signal raised.
    inet.stallTick = [&] {
        QString file;
        nested = call(QStringLiteral("/b"), file, nestedStatus);
        emit timer.Timer();
    };
    QString file;
    int code = 0;
    call(QStringLiteral("/a"), file, code);
    EXPECT_EQ(nested, "");
    EXPECT_EQ(nestedStatus, 0);
    // The token POST and the GET for /a; the nested call sent nothing.
    EXPECT_EQ(inet.requests().size(), 2);

    web::RestProfile plain;
    web::ProfileRegistrationSystem(plain);
    // The token is already cached by now, so what is stopped here is sending it over plain http,
    // not fetching it.
    plain.Server = QStringLiteral("http://api.test/client/thinglysingarkerfi");
    QString path = QStringLiteral("/a");
    file = QStringLiteral("Skjal_h.json");
    EXPECT_EQ(web::REST_Kall(plain, path, QStringLiteral("REST_Get_PDF"), file, code, QStringLiteral("GET")), "");
    EXPECT_EQ(inet.requests().size(), 2);
}

// Three errors but two boxes: a body that is not JSON, such as the 502 page, shows nothing. With
// status 0 there is no body to quote, so the text names the call.
TEST_F(RestTest, RestErrorsAreShown) {
    web::ShowRestError(500, QStringLiteral("{\"Skeyti\":\"x\"}"), QStringLiteral("REST_Get_Skannad"));
    web::ShowRestError(0, QString(), QStringLiteral("REST_Get_Skannad"));
    web::ShowRestError(502, QStringLiteral("<html>"), QStringLiteral("REST_Get_Skannad"));
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes().at(0).text, "x\r\nREST StatusCode: 500");
    EXPECT_EQ(boxes.boxes().at(0).style, 64);
    EXPECT_EQ(boxes.boxes().at(1).text, "REST StatusCode: 0\r\nSambandsleysi: REST_Get_Skannad");
}

// The number is the second word of the first line. Without one the result is 0, the same value a
// call gives when no reply came.
TEST(StatusFromHeader, ReadsTheStatusLine) {
    EXPECT_EQ(web::StatusFromHeader(QStringLiteral("HTTP/1.1 200 OK\r\nA: b")), 200);
    EXPECT_EQ(web::StatusFromHeader(QStringLiteral("HTTP/1.1 404 Not Found")), 404);
    EXPECT_EQ(web::StatusFromHeader(QStringLiteral("HTTP/1.1")), 0);
    EXPECT_EQ(web::StatusFromHeader(QString()), 0);
}

// QString copies share one buffer until one of them is written to. The scrub must change only the
// string it is given, so a caller holding copies has to scrub each of them.
TEST(ScrubString, KeepsTheLengthAndLosesTheText) {
    QString secret = QStringLiteral("client_secret-leyndo");
    const QString copy = secret;
    web::ScrubString(secret);
    EXPECT_EQ(secret.size(), copy.size());
    EXPECT_NE(secret, copy);
    EXPECT_EQ(copy, "client_secret-leyndo");
}

// ---- the call-log purge

namespace {

// The file inside makes the folder non-empty, so the purge must remove contents as well. A failed
// ASSERT leaves only this helper, not the test that called it.
void makeFolder(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path));
    QFile f(path + QStringLiteral("/kall.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace

// The current and the previous month stay, and the purge reaches back three calendar years. On 15
// May 2026 the months up to March go and so do the years 2025 to 2023, while 2022 is out of reach.
// In January the previous month lies in last year, so 2026 loses only its months up to November;
// in February the whole of 2026 goes.
TEST(PurgeRestLogs, DeletesWhatTheDateListsAndKeepsTheRest) {
    struct Case {
        const char* name;
        QDate today;
        std::vector<const char*> gone;
        std::vector<const char*> kept;
    };
    const Case cases[] = {
        {"May: March goes", QDate(2026, 5, 15), {"2026/03", "2026/02", "2026/01", "2025", "2024", "2023"},
         {"2026/04", "2026/05", "2022", "2027/01", "2026/xx"}},
        {"December", QDate(2026, 12, 14), {"2026/10", "2026/01", "2025", "2024", "2023"},
         {"2026/11", "2026/12", "2022"}},
        {"January: December stays", QDate(2027, 1, 14), {"2026/11", "2026/01", "2025", "2024"},
         {"2026/12", "2027/01", "2023", "2022"}},
        {"February", QDate(2027, 2, 14), {"2026", "2025", "2024"}, {"2027/01", "2027/02", "2023"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, since the purge before it has removed part of the tree.
        QTemporaryDir root;
        const QString r = root.path();
        for (const char* f : {"2022/05", "2023/06", "2024/11/03/a", "2025/12", "2026/01", "2026/02/14/b", "2026/03",
                              "2026/04", "2026/05", "2026/10", "2026/11", "2026/12", "2027/01", "2027/02", "2026/xx"})
            makeFolder(r + u'/' + QLatin1String(f));
        web::PurgeRestLogs(c.today, r);
        // A folder that was never made would pass here too, so each name in gone must also be
        // created by the list above.
        for (const char* g : c.gone) EXPECT_FALSE(QFileInfo::exists(r + u'/' + QLatin1String(g))) << g;
        for (const char* k : c.kept) EXPECT_TRUE(QFileInfo::exists(r + u'/' + QLatin1String(k))) << k;
    }
}

TEST(PurgeRestLogs, NeverFollowsALink) {
    QTemporaryDir root, outside;
    const QString r = root.path();
    makeFolder(outside.path() + QStringLiteral("/geymt"));
    makeFolder(outside.path() + QStringLiteral("/03"));
    // The first argument is the target and the second the link, so the year folder 2025 is itself
    // a link to a directory outside the root. That directory has a folder 03, which looks like a
    // month, to show any deletion that goes through the link.
    ASSERT_TRUE(QFile::link(outside.path(), r + QStringLiteral("/2025")));
    makeFolder(r + QStringLiteral("/2026/02"));
    // The second link sits inside a month that is due to go, where a recursive delete would meet
    // it.
    ASSERT_TRUE(QFile::link(outside.path(), r + QStringLiteral("/2026/02/tengill")));
    web::PurgeRestLogs(QDate(2026, 5, 15), r);
    // The link itself is removed, but the files it leads to must still be there.
    EXPECT_FALSE(QFileInfo(r + QStringLiteral("/2025")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(r + QStringLiteral("/2026/02")));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + QStringLiteral("/geymt/kall.json")));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + QStringLiteral("/03/kall.json")));

    QTemporaryDir base;
    const QString linkedRoot = base.filePath(QStringLiteral("talvorn"));
    ASSERT_TRUE(QFile::link(outside.path(), linkedRoot));
    makeFolder(outside.path() + QStringLiteral("/2020"));
    web::PurgeRestLogs(QDate(2026, 5, 15), linkedRoot);
    EXPECT_TRUE(QFileInfo::exists(outside.path() + QStringLiteral("/2020/kall.json")));
    // A root that does not exist is accepted; the call only has to return.
    web::PurgeRestLogs(QDate(2026, 5, 15), base.filePath(QStringLiteral("ekki-til")));
}
