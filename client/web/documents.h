#pragma once
// Registered documents as PDF files from the land-registration web API: an electronically registered
// document by its registration number, a scanned one by its document number. The PDF goes next to the
// call's log, so the log purge removes it too.
#include <QString>

namespace web {

// A kind text that is not empty selects the electronic road (it then holds the lookup's query); an
// empty one the scanned road. The file that comes back is opened on the desktop.
void OpenRegisteredDocument(QString& skjalnr, QString& tegund);

// "?documentId=<file id>" of the first document named "Innsent skjal", or "".
QString REST_Fa_skjol_thinglysingar_ID(const QString& thinglysingarnr);
// The PDF's path, the call log's path when the reply holds no document data, or "".
QString REST_Get_PDF(const QString& query);
QString REST_Get_Skannad(const QString& skjalnr, int tegund);

QString PercentEncodeUtf8(const QString& text);     // 9 for a UTF-16 unit of 32768 or above
bool IsPlainUrlChar(QChar c);
QString UrlEncode(const QString& text);

}  // namespace web
