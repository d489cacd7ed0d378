#pragma once
// The session: the shared state of the core services that every subsystem reads. One instance;
// tests begin with `core::session() = {};`. The request layer owns most of it and adds its fields here.
#include <QString>

namespace core {

struct Session {
    bool gKembiham = false;     // debug switch "/debug": the debug log is written
    int gNotandaNr = 0;         // user number
    QString gNotandi;           // user name

    // Separators of the per-user settings ("Intl"), read at start-up; numbers and dates use these, never the locale.
    QString gTugamerki = QStringLiteral(",");   // decimal sign
    QString gTugaskil = QStringLiteral(".");    // thousands separator
    QString gDagsSkil = QStringLiteral(".");    // date separator
};

Session& session();

}  // namespace core
