/*
 * Runs one web service call at a time over a shared transfer control, logs it to a dated file and
 * clears old logs. A profile function fills in server and scope, and REST_Kall then opens the log,
 * gets a token, starts the transfer, waits in bidaEftirFlutningi and reads status and body. The
 * wait keeps the event loop running, so the running flag has to turn away a second call. A status
 * of 0 means that no reply was had, and ShowRestError reports it as such. The folder helpers build
 * the log tree that PurgeRestLogs later removes by year and month.
 */
#include "REST.h"

#include "JSON.h"
#include "bodbox.h"
#include "clock.h"
#include "cp1252string.h"
#include "documents.h"
#include "folders.h"
#include "formroutines.h"
#include "httptransfer.h"
#include "settingsfiles.h"
#include "token.h"
#include "vbscreen.h"
#include "vbtimer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace web {
namespace {

const QString kSeparator = QStringLiteral("-------------------------");
constexpr int kChunk = 31744;
// Both waits are in milliseconds: up to 30 seconds for the reply, then up to 2 for the transfer to
// end.
constexpr int kReplyWait = 30000;
constexpr int kFinishWait = 2000;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder needs the execute right as well, or its owner could not open the files in it.
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The calls share one control, timer and flag, and the waits let the user start another call.
bool g_callRunning = false;

class CallGuard {
public:
    CallGuard() { g_callRunning = true; }
    // Runs on every way out of REST_Kall, so an early return cannot leave the flag set and block
    // later calls.
    ~CallGuard() { g_callRunning = false; }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;
};

// The call log: text entries in the code page, each ended by a line break.
class CallLog {
public:
    bool open(const QString& path) {
        // The old file goes first, so the log starts as a new file, and its rights are narrowed
        // before the first entry is written.
        QFile::remove(path);
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly)) return false;
        m_file.setPermissions(kPrivateFile);
        return true;
    }
    bool write(const QString& entry) {
        return m_file.isOpen() && m_file.write(adapters::toCp1252(entry + QStringLiteral("\r\n"))) >= 0;
    }
    void close() { m_file.close(); }

private:
    QFile m_file;
};

QString apiHost() {
    const QString host = core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Vefur"), QStringLiteral("Thinglysing"));
    // An empty host gives an empty Server in fillProfile, and REST_Kall then stops at its protocol
    // test before it asks for a token.
    return host == u"unknown" ? QString() : host;
}

void fillProfile(RestProfile& p, const QString& basePath, const QString& scope) {
    const QString host = apiHost();
    p.Grunnur = QStringLiteral("IdentityServer_Live");
    p.Server = host.isEmpty() ? QString() : QStringLiteral("https://") + host + basePath;
    p.Scope = scope;
    // Cleared so that a profile used again does not carry the query text of an earlier call.
    p.Optional.clear();
}

QFileInfoList entriesOf(const QString& folder) {
    // Hidden and system entries must be listed too, because one left behind would keep rmdir from
    // removing the folder.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A real folder below the root, reached without a link at any step.
bool realFolder(const QString& root, const QStringList& parts) {
    QString path = root;
    for (const QString& part : parts) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isDir()) return false;
    }
    return true;
}

}  // namespace

WebWindow& webWindow() {
    static WebWindow window;
    return window;
}

void ProfileDocumentClient(RestProfile& profile) {
    fillProfile(profile, QStringLiteral("/client/thinglysingarclient"), QStringLiteral("thinglysingSvc.read"));
}

void ProfileRegistrationSystem(RestProfile& profile) {
    fillProfile(profile, QStringLiteral("/client/thinglysingarkerfi"), QStringLiteral("rafraenarThinglysingar.syslumenn"));
}

// Both the writing of logs and their purge start from this folder, so they work on the same tree.
QString restLogRoot() { return adapters::cacheFolder(); }

// Waits until the transfer ends or the stop flag is set, and returns true when the transfer has
// ended. The window's control, timer and flag must be set beforehand, as REST_Kall checks. State
// changes and timer ticks merely wake the loop, which then tests both conditions again.
bool bidaEftirFlutningi(int milliseconds) {
    WebWindow& w = webWindow();
    *w.gbStopTimer = false;
    w.StopTimer->setInterval(milliseconds);
    w.StopTimer->setEnabled(true);
    {
        QEventLoop loop;
        const auto changed = QObject::connect(w.Inet1, &adapters::HttpTransfer::StateChanged, &loop, &QEventLoop::quit);
        const auto ticked = QObject::connect(w.StopTimer, &adapters::VbTimer::Timer, &loop, &QEventLoop::quit);
        while (w.Inet1->StillExecuting() && !*w.gbStopTimer) adapters::execPump(loop);
        QObject::disconnect(changed);
        QObject::disconnect(ticked);
    }
    w.StopTimer->setEnabled(false);
    w.StopTimer->setInterval(0);
    // Asks the control itself, so a transfer that ends just as the time runs out still counts as
    // ended.
    return !w.Inet1->StillExecuting();
}

QString REST_Kall(const RestProfile& profile, QString& path, const QString& logName, QString& fileName, int& status,
                  const QString& method) {
    // Set before the first return, so a call that is turned away or fails early reads as status 0.
    status = 0;
    QString result;
    WebWindow& w = webWindow();
    if (g_callRunning || !w.Inet1 || !w.StopTimer || !w.gbStopTimer) return result;
    // Taken only after the test above: a guard made earlier would, when a second call is turned
    // away, clear the flag of the call still running.
    CallGuard guard;
    adapters::HttpTransfer& inet = *w.Inet1;

    // PurgeRestLogs relies on this year and month layout, so the two must change together.
    const QString folder =
        restLogRoot() + adapters::today().toString(QStringLiteral("/yyyy/MM/dd/")) + logName + u'/';
    MakeFolderPath(folder);
    // The caller passes a bare file name and gets the full path back; path likewise comes back as
    // the complete URL.
    fileName = folder + fileName;
    CallLog log;
    QString header;
    // Shared way out after a failure. It returns result as it stands, which is empty until the
    // body has been read, and wipes the header because that holds the token.
    auto fail = [&] {
        log.close();
        w.StopTimer->setEnabled(false);
        w.StopTimer->setInterval(0);
        ScrubString(header);
        return result;
    };
    if (!log.open(fileName)) return fail();
    log.write(kSeparator);
    log.write(QStringLiteral("Grunnur: ") + profile.Grunnur);
    log.write(QStringLiteral("Scope: ") + profile.Scope);
    log.write(QStringLiteral("Server: ") + profile.Server);
    log.write(kSeparator);

    const int protocol = profile.Server.left(5).toUpper() == u"HTTPS" ? adapters::HttpTransfer::icHTTPS
                                                                       : adapters::HttpTransfer::icHTTP;
    // A bearer token never travels in the clear.
    if (protocol != adapters::HttpTransfer::icHTTPS) return fail();

    QString token = GetAccessToken(profile);
    header = QStringLiteral("Authorization: Bearer ") + token + QStringLiteral("\r\n");
    ScrubString(token);
    // The fixed text is 22 characters and the line break 2, so an empty token gives 24; the test
    // passes from a token of 6 characters.
    if (header.size() < 30) {
        core::SetjaStodu(QStringLiteral("IDS tóken vantar"));
        return fail();
    }
    core::showProgress(QStringLiteral("Stilla REST kall"));
    inet.Cancel();
    inet.setProtocol(protocol);

    QString url = profile.Server + path;
    log.write(QStringLiteral("pURL: ") + url);
    log.write(kSeparator);
    log.write(QStringLiteral("pHTTP_Method: ") + method);
    log.write(kSeparator);
    if (!profile.Optional.isEmpty()) url += QStringLiteral("?Optional=") + UrlEncode(profile.Optional);

    path = url;
    inet.Execute(url, method, {}, header);
    log.write(QStringLiteral("ResponseCode: ") + QString::number(inet.ResponseCode()));
    log.write(kSeparator);
    log.write(QStringLiteral("ResponseInfo: ") + inet.ResponseInfo());
    // A nonzero code here means the transfer did not start, so there is nothing to wait for.
    if (inet.ResponseCode() != 0) return fail();

    core::showProgress(QStringLiteral("REST biða"));
    const bool ended = bidaEftirFlutningi(kReplyWait);
    log.write(kSeparator);
    log.write(QStringLiteral("ResponseCode: ") + QString::number(inet.ResponseCode()));
    log.write(kSeparator);
    log.write(QStringLiteral("ResponseInfo: ") + inet.ResponseInfo());
    // A transfer the timer had to stop has no reply to read.
    if (inet.ResponseCode() != 0 || !ended) {
        inet.Cancel();
        return fail();
    }

    const QString headerLines = inet.GetHeader();
    status = StatusFromHeader(headerLines);
    log.write(kSeparator);
    log.write(QStringLiteral("GetStatusCode: ") + QString::number(status));
    log.write(kSeparator);
    log.write(headerLines);
    log.write(kSeparator);

    core::showProgress(QStringLiteral("REST lesa"));
    // The bytes are gathered first and decoded once, because a chunk border may fall inside a
    // multi-byte UTF-8 letter.
    QByteArray body;
    for (;;) {
        const QByteArray chunk = inet.GetChunk(kChunk, adapters::HttpTransfer::icByteArray);
        if (chunk.isEmpty()) break;
        body += chunk;
        core::showProgress(QStringLiteral("REST lesa ") + QString::number(body.size()));
    }
    result = Utf8ToString(body);

    log.write(kSeparator);
    log.write(url);
    log.write(kSeparator);
    log.write(QString::number(protocol));
    log.write(kSeparator);
    log.write(method);
    log.write(kSeparator);
    log.write(QStringLiteral("ResponseCode: ") + QString::number(inet.ResponseCode()));
    log.write(kSeparator);
    log.write(QStringLiteral("ResponseInfo: ") + inet.ResponseInfo());
    log.write(kSeparator);
    log.write(QStringLiteral("-- REST_Kall           --"));
    log.write(kSeparator);
    log.write(result);
    log.write(kSeparator);
    // Closed before the rename below, since Windows does not normally rename a file that is open.
    log.close();
    core::showProgress(QStringLiteral("REST komið"));

    if (result.left(9) == u"<!DOCTYPE") {
        // Expects a four-letter extension: "kall.json" loses "json" and becomes "kall.html". Any
        // file of that name is removed first, because QFile::rename does not overwrite.
        const QString html = fileName.left(fileName.size() - 4) + QStringLiteral("html");
        QFile::remove(html);
        if (!QFile::rename(fileName, html)) {
            core::SetjaStodu(QStringLiteral("villa: ") + QStringLiteral("Gat ekki endurnefnt skrá"));
            return fail();
        }
        fileName = html;
        result = QStringLiteral("VILLA");
    }
    bidaEftirFlutningi(kFinishWait);
    inet.Cancel();
    ScrubString(header);
    core::SetjaStodu(QString());
    return result;
}

void ShowRestError(int status, const QString& reply, const QString& callName) {
    if (status == 0) {
        core::BirtaBodBox(QStringLiteral("REST StatusCode: ") + QString::number(status) + QStringLiteral("\r\n") +
                              QStringLiteral("Sambandsleysi: ") + callName,
                          64, QString(), QString(), QString(), QString());
        return;
    }
    core::showProgress(QStringLiteral("REST JSON.Parse"));
    const std::optional<JsonValue> parsed = JSON::Parse(reply);
    core::showProgress(QStringLiteral("REST JSON.Parsed"));
    // A reply that is not a JSON object shows no box; that includes the VILLA text REST_Kall
    // returns for an HTML page.
    if (!parsed || !parsed->isObject()) return;
    // A variable of its own, since JsonGetString upper-cases the key in place.
    QString key = QStringLiteral("Skeyti");
    const QString skeyti = JSON::JsonGetString(*parsed, key, QString());
    core::SetjaStodu(skeyti);
    core::BirtaBodBox(skeyti + QStringLiteral("\r\n") + QStringLiteral("REST StatusCode: ") + QString::number(status), 64,
                      QString(), QString(), QString(), QString());
}

// Takes the second word of the first line: "HTTP/1.1 404 Not Found" gives 404. A missing word, no
// leading digits or a number above 32767 gives 0, the same as no reply.
int StatusFromHeader(const QString& header) {
    const QString first = header.section(QStringLiteral("\r\n"), 0, 0).section(u'\n', 0, 0);
    const QStringList words = first.split(u' ');
    if (words.size() < 2) return 0;
    QString digits;
    for (QChar c : words.at(1)) {
        if (c < u'0' || c > u'9') break;
        digits += c;
    }
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n <= 32767 ? n : 0;
}

QString ParentFolder(const QString& path) {
    const qsizetype at = path.lastIndexOf(u'/');
    return at < 0 ? QString() : path.left(at);
}

QString PathPart(const QString& path, bool folder) {
    const qsizetype at = path.lastIndexOf(u'/');
    if (folder) return at < 0 ? QString() : path.left(at);
    return at < 0 ? path : path.mid(at + 1);
}

void MakeFolderPath(const QString& folder) {
    QString f = folder;
    while (f.endsWith(u'/') && f.size() > 1) f.chop(1);
    if (f.isEmpty() || QFileInfo(f).isDir()) return;
    if (QDir().mkdir(f, kPrivateFolder)) return;
    const QString parent = ParentFolder(f);
    if (parent.isEmpty() || parent == f) return;
    // Reached when mkdir failed, as it does while the parent is missing. The recursion climbs to a
    // folder that exists, and the levels are then made on the way back down. Failure is not
    // reported; REST_Kall notices it when the log will not open.
    MakeFolderPath(parent);
    QDir().mkdir(f, kPrivateFolder);
}

QString Utf8ToString(const QByteArray& bytes) { return bytes.isEmpty() ? QString() : QString::fromUtf8(bytes); }

bool writePrivateFile(const QString& path, const QByteArray& bytes) {
    QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.setPermissions(kPrivateFile);
    // True only when the file accepted as many bytes as were given.
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok;
}

void DeleteFolderTree(const QString& folder) {
    const QFileInfo self(folder);
    if (self.isSymLink() || !self.isDir()) {
        // A link is removed itself; what it points at stays.
        if (self.isSymLink()) QFile::remove(folder);
        return;
    }
    for (const QFileInfo& entry : entriesOf(folder)) {
        // isDir() is also true for a link to a folder, so the link test keeps the recursion from
        // leaving the tree.
        if (entry.isDir() && !entry.isSymLink())
            DeleteFolderTree(entry.filePath());
        else
            QFile::remove(entry.filePath());
    }
    // rmdir removes only an empty folder, so the contents must go first; if an entry could not be
    // deleted, its folder stays.
    QDir().rmdir(folder);
}

// Keeps the current and the previous month and clears the older ones, back to the same month three
// years ago. Once a whole year has been deleted, its remaining months are skipped.
void PurgeRestLogs(const QDate& today, const QString& root) {
    const QFileInfo rootInfo(root);
    // With an empty root the paths below would begin at the top of the file system.
    if (root.isEmpty() || rootInfo.isSymLink() || !rootInfo.isDir()) return;
    int workingYear = today.year();
    int deletedYear = -1;
    for (int k = 2; k <= 36; ++k) {
        const QDate d = today.addMonths(-k);
        const QString year = d.toString(QStringLiteral("yyyy"));
        const QString month = d.toString(QStringLiteral("MM"));
        if (d.year() == deletedYear) continue;
        // Decides between a whole year and one month. In February, k = 2 is December, so all of
        // last year goes. In January, k = 2 is November: last year becomes the working year and
        // loses single months, because its December must stay. In March, k = 3 reaches December
        // and removes last year whole.
        if (d.year() != workingYear && ((d.month() == 12 && k == 2) || k > 2)) {
            if (QFileInfo(root + u'/' + year).isSymLink() || realFolder(root, {year}))
                DeleteFolderTree(root + u'/' + year);
            deletedYear = d.year();
            continue;
        }
        workingYear = d.year();
        // The year is checked for being a link, so that the month path cannot lead outside the
        // root; a month that is a link is handled by DeleteFolderTree.
        if (realFolder(root, {year})) DeleteFolderTree(root + u'/' + year + u'/' + month);
    }
}

void PurgeRestLogs() { PurgeRestLogs(adapters::today(), restLogRoot()); }

}  // namespace web
