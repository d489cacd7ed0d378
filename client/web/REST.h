#pragma once
// The calls to the land-registration web API over HTTPS: a bearer token per call, one call at a time
// on the main window's transfer control, a call log per call in dated folders of the cache folder.
#include <QDate>
#include <QString>

namespace adapters {
class HttpTransfer;
class VbTimer;
}  // namespace adapters

namespace web {

// What the main window lends the web calls: its transfer control, the timer that ends a wait and the
// flag the timer's tick sets. The main window installs them; without them no call is sent.
struct WebWindow {
    adapters::HttpTransfer* Inet1 = nullptr;
    adapters::VbTimer* StopTimer = nullptr;
    bool* gbStopTimer = nullptr;
};
WebWindow& webWindow();

struct RestProfile {
    QString Grunnur;    // identity environment: the token service and the credential set
    QString Server;     // scheme, API host and the API's base path
    QString Scope;      // scope of the token, and its key in the token cache
    QString Optional;   // when set, sent as the query "?Optional=<encoded value>"
};

void ProfileDocumentClient(RestProfile& profile);
void ProfileRegistrationSystem(RestProfile& profile);

// The reply body decoded from UTF-8; "VILLA" for an HTML page; "" when the call failed or was not sent.
// path: in the API path, out the URL requested. fileName: in the log's name, out its full path.
// status: the HTTP status, 0 when no status line was read.
QString REST_Kall(const RestProfile& profile, QString& path, const QString& logName, QString& fileName, int& status,
                  const QString& method);

// Tells the user about a call that did not answer with status 200.
void ShowRestError(int status, const QString& reply, const QString& callName);

// Deletes the call logs of the months before the previous one, and the year folders before the year
// of the month two back, up to three years back. Never follows a link.
void PurgeRestLogs();
void PurgeRestLogs(const QDate& today, const QString& root);

// Waits while the transfer runs and the stop timer has not ticked; true when the transfer ended.
bool bidaEftirFlutningi(int milliseconds);

// The parts of the call layer others use.
QString restLogRoot();                          // the cache folder the dated log folders lie in
int StatusFromHeader(const QString& header);
void MakeFolderPath(const QString& folder);
QString ParentFolder(const QString& path);
QString PathPart(const QString& path, bool folder);
QString Utf8ToString(const QByteArray& bytes);
void DeleteFolderTree(const QString& folder);
// Writes a file readable by its owner only; false on failure.
bool writePrivateFile(const QString& path, const QByteArray& bytes);

}  // namespace web
