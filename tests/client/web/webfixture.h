#pragma once
// A session on the scripted peer with the web calls' surroundings: a scripted transfer control lent
// as the main window's, a stop timer whose tick a stalled transfer fires, the hosts in "vardel.ini",
// the cache folder and a clock of the test's own, and an empty token cache.
#include "REST.h"
#include "clock.h"
#include "cp1252string.h"
#include "fakehttptransfer.h"
#include "scopedenv.h"
#include "session.h"
#include "testlink.h"
#include "token.h"
#include "vbtimer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

inline const QString kApi = QStringLiteral("https://api.test");
inline const QString kTokenUrl = QStringLiteral("https://id.test/TokenSvc/Token/ClientToken");
inline const QString kRegistration = QStringLiteral("https://api.test/client/thinglysingarkerfi");
inline const QString kDocumentClient = QStringLiteral("https://api.test/client/thinglysingarclient");
inline const std::string kCredential = R"({"client_id":"talvorn","client_secret":"leyndo-42")";

struct WebTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        core::session().gBeidniFlagg = 40;
        core::session().gNotandaNr = 105;
        cache = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", cacheDir.path().toUtf8());
        writeSettings(QStringLiteral("[Vefur]\r\nThinglysing=api.test\r\nAudkenning=id.test\r\n"));
        web::webWindow() = {&inet, &timer, &stopped};
        QObject::connect(&timer, &adapters::VbTimer::Timer, [this] { stopped = true; });
        inet.stallTick = [this] { emit timer.Timer(); };
        web::gcolJWT().Clear();
        adapters::setClock([this] { return now; });
    }
    void TearDown() override {
        adapters::setClock({});
        web::webWindow() = {};
        web::gcolJWT().Clear();
        EXPECT_EQ(inet.failures(), "");
        EXPECT_FALSE(timer.Enabled() && timer.Interval() != 0);
        ClientTest::TearDown();
    }
    void writeSettings(const QString& ini) {
        QFile f(link.windowsFolder() + QStringLiteral("/vardel.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(adapters::toCp1252(ini));
    }
    // The credential request and the token post, answered with the token.
    void expectToken(const QString& scope, const QByteArray& token = "tokenid-123456") {
        peer().expect(904, "IdentityServer_Live", 40).replyOk().record(kCredential);
        inet.expect(QStringLiteral("POST"), kTokenUrl).withBody('"' + token + '"');
        (void)scope;
    }
    QString logFolder(const QString& logName) const {
        return cacheDir.path() + QStringLiteral("/talvorn/") + now.date().toString(QStringLiteral("yyyy/MM/dd/")) +
               logName + u'/';
    }
    static QString readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? adapters::fromCp1252(f.readAll()) : QString();
    }

    RecordingStatusLine& line() { return status; }

    QTemporaryDir cacheDir;
    std::unique_ptr<ScopedEnv> cache;
    FakeHttpTransfer inet;
    adapters::VbTimer timer{nullptr, 0};
    bool stopped = false;
    QDateTime now{QDate(2026, 12, 14), QTime(14, 30, 5)};
};
