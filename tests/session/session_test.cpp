// A whole session of the client against the sandbox register, driven from outside the program: an X
// server of its own (Xvfb), the sandbox, kelmora, and real key presses and mouse clicks sent through
// xdotool. Each step of a clerk's road names the requests the sandbox must receive, in order, and the
// windows that must open or close; any other window that shows (the connector's box above all) stops
// the run. Nothing waits on the clock: the run waits for the sandbox's log and for windows to show,
// each step within a generous limit.
//   session_test KELMORA SANDBOX SCRIPT [--end-after NR]
// --end-after NR gives every rule of request NR an end record, to show that the run then stops.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include <sys/prctl.h>

namespace {

constexpr int kStepLimitMs = 90000;     // one step, the connector's own time-out (5 s) included
constexpr int kStartLimitMs = 60000;    // the X server and the sandbox starting
constexpr int kLinkTimeoutMs = 5000;    // the connector's time-out in the sandbox's settings file
const QString kMain = QStringLiteral("Talvorn - Falkrast");
const QString kConnectorBox = QStringLiteral("brenvik32.dll");

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void fail(const QString& why) { throw Failure(why.toStdString()); }

struct Request {
    int nr = 0;
    QString text;
    bool answered = true;   // false: no rule matched, the default answer went out
    QString line() const { return QString::number(nr) + QStringLiteral(" \"") + text + u'"' + (answered ? "" : " (no rule)"); }
};

// An expected request: "NR|TEXT"; TEXT ending in "..." matches as a prefix, a lone NR any text.
struct Expected {
    int nr = 0;
    QString text;
    bool anyText = false, prefix = false;
    explicit Expected(const char* spec) {
        const QString s = QString::fromUtf8(spec);
        const int bar = s.indexOf(u'|');
        nr = s.left(bar < 0 ? s.size() : bar).toInt();
        anyText = bar < 0;
        text = bar < 0 ? QString() : s.mid(bar + 1);
        if (text.endsWith(QLatin1String("..."))) {
            prefix = true;
            text.chop(3);
        }
    }
    bool matches(const Request& r) const {
        if (r.nr != nr || !r.answered) return false;
        if (anyText) return true;
        return prefix ? r.text.startsWith(text) : r.text == text;
    }
    QString line() const { return QString::number(nr) + (anyText ? QString() : QStringLiteral(" \"") + text + (prefix ? "...\"" : "\"")); }
};

struct Step {
    QString name;
    std::function<void()> act;
    std::vector<Expected> requests;
    QStringList opens = {};    // top-level windows (by title, as regular expressions) the step opens
    QStringList closes = {};   // and those it closes
    QString counted = {};      // a title that exactly `times` windows then show
    int times = 0;
    std::function<bool()> until = {};   // a further condition of the step's end
};

class Session {
public:
    Session(QString kelmora, QString sandbox, QString script)
        : m_kelmoraProgram(std::move(kelmora)), m_sandboxProgram(std::move(sandbox)), m_script(std::move(script)) {
        // a run that is killed (a time-out of the test run) takes its X server and programs with it
        for (QProcess* p : {&m_kelmora, &m_sandbox, &m_xvfb})
            p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }
    ~Session() {
        for (QProcess* p : {&m_kelmora, &m_sandbox, &m_xvfb})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
    }

    QString home() const { return m_dir.filePath(QStringLiteral("home")); }

    void start() {
        if (!m_dir.isValid()) fail(QStringLiteral("no temporary folder"));
        QDir(m_dir.path()).mkpath(QStringLiteral("home"));   // a fresh account: no documents folder

        // The X server names its display on standard output once it takes clients.
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
        m_display = u':' + readLine(m_xvfb, QStringLiteral("the X server's display number")).trimmed();
        std::printf("display %s\n", qPrintable(m_display));
        std::fflush(stdout);

        m_sandbox.setWorkingDirectory(m_dir.path());
        m_sandbox.start(m_sandboxProgram, {QStringLiteral("--ini"), m_dir.filePath(QStringLiteral("Korvall.ini")),
                                           QStringLiteral("--timeout"), QString::number(kLinkTimeoutMs), m_script});
        readLine(m_sandbox, QStringLiteral("the sandbox's ports"));
        readLine(m_sandbox, QStringLiteral("the sandbox's ports"));
        m_sandbox.setReadChannel(QProcess::StandardError);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        env.insert(QStringLiteral("WINDIR"), m_dir.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("is_IS.UTF-8"));
        m_kelmora.setProcessEnvironment(env);
        m_kelmora.setWorkingDirectory(m_dir.path());
        m_kelmora.setProcessChannelMode(QProcess::ForwardedChannels);
        m_kelmora.start(m_kelmoraProgram, {});
        if (!m_kelmora.waitForStarted(kStartLimitMs)) fail(QStringLiteral("kelmora cannot be started"));
    }

    // ---- what the run sees

    // The titles of the visible top-level windows.
    QStringList windows() {
        QStringList names;
        const QString out = search({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("."),
                                    QStringLiteral("getwindowname"), QStringLiteral("%@")});
        for (const QString& n : out.split(u'\n'))
            if (!n.trimmed().isEmpty()) names << n;
        return names;
    }
    const std::vector<Request>& requests() const { return m_requests; }

    // Reads what the sandbox has logged, waiting at most ms for the first of it.
    void pump(int ms) {
        if (m_kelmora.state() == QProcess::NotRunning && !m_quitting)
            fail(QStringLiteral("kelmora ended by itself, code %1").arg(m_kelmora.exitCode()));
        if (m_sandbox.state() == QProcess::NotRunning) fail(QStringLiteral("the sandbox ended"));
        if (!m_sandbox.canReadLine()) m_sandbox.waitForReadyRead(ms);
        static const QRegularExpression request(QStringLiteral("^request (\\d+) \"(.*)\" flag \\d+ on \\S+ connection"));
        while (m_sandbox.canReadLine()) {
            const QString line = QString::fromUtf8(m_sandbox.readLine()).trimmed();
            if (const auto m = request.match(line); m.hasMatch()) {
                const int nr = m.captured(1).toInt();
                if (nr == 1) continue;   // the heartbeat comes when it will
                m_requests.push_back({nr, m.captured(2), true});
            } else if (line.startsWith(QLatin1String("no rule")) && !m_requests.empty()) {
                m_requests.back().answered = false;
            }
        }
    }

    // ---- what the run does, through the X server as a user would

    // The first visible window of that title, waiting (within xdotool's limit) for one to show.
    QString windowId(const QString& title) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            // a --sync search that ends without a window met an X error of its own: ask again
            const QString out = search({QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
            const QString id = out.split(u'\n').value(0).trimmed();
            if (!id.isEmpty()) return id;
            if (t.elapsed() > kStepLimitMs) fail(QStringLiteral("no window \"%1\"").arg(title));
        }
    }
    // The visible windows of that title now, without waiting for one.
    QStringList windowIds(const QString& title) {
        return search({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title}).split(u'\n', Qt::SkipEmptyParts);
    }
    void keysTo(const QString& id, const QStringList& keys) {
        xdotool(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), id, QStringLiteral("key"),
                            QStringLiteral("--delay"), QStringLiteral("60")} + keys);
    }
    void keys(const QString& title, const QStringList& keys) {
        xdotool(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId(title), QStringLiteral("key"),
                            QStringLiteral("--delay"), QStringLiteral("60")} + keys);
    }
    void type(const QString& title, const QString& text) {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId(title), QStringLiteral("type"),
                 QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
    // Clicks (count 1) or double-clicks (2) the left button at x, y inside the window.
    void click(const QString& title, int x, int y, int count = 1) {
        if (title.isEmpty()) {   // x, y on the screen
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                     QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
                     QStringLiteral("120"), QStringLiteral("1")});
            return;
        }
        const QString id = windowId(title);
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id, QStringLiteral("mousemove"),
                 QStringLiteral("--window"), id, QStringLiteral("--sync"), QString::number(x), QString::number(y),
                 QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
                 QStringLiteral("120"), QStringLiteral("1")});
    }
    void place(const QString& title, int x, int y, int w, int h) {
        const QString id = windowId(title);
        xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), id, QString::number(x), QString::number(y)});
        xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), id, QString::number(w), QString::number(h)});
    }

    void quitting() { m_quitting = true; }
    // The program's end: its exit code, or a failure when it does not end within the limit.
    void hold() { m_kelmora.waitForFinished(-1); }
    int waitForEnd() {
        QElapsedTimer t;
        t.start();
        while (m_kelmora.state() != QProcess::NotRunning) {
            if (t.elapsed() > kStepLimitMs) fail(QStringLiteral("kelmora did not end"));
            m_kelmora.waitForFinished(200);
        }
        if (m_kelmora.exitStatus() != QProcess::NormalExit) fail(QStringLiteral("kelmora crashed"));
        return m_kelmora.exitCode();
    }

private:
    QString readLine(QProcess& p, const QString& what) {
        QElapsedTimer t;
        t.start();
        while (!p.canReadLine()) {
            if (p.state() == QProcess::NotRunning || t.elapsed() > kStartLimitMs)
                fail(QStringLiteral("no %1: %2").arg(what, QString::fromUtf8(p.readAllStandardError())));
            p.waitForReadyRead(200);
        }
        return QString::fromUtf8(p.readLine());
    }
    // A window that goes while xdotool looks at it ends the search with an X error and no answer: the
    // search is asked again, as it says nothing of the windows that stay.
    QString search(const QStringList& args) {
        for (;;) {
            QString errors;
            const QString out = xdotool(QStringList{QStringLiteral("search")} + args, &errors);
            if (!errors.contains(QLatin1String("X Error"))) return out;
        }
    }
    QString xdotool(const QStringList& args, QString* errors = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForStarted(kStartLimitMs)) fail(QStringLiteral("xdotool cannot be started (scripts/deps.sh installs it)"));
        // a search for a window that never shows ends with the step's limit
        if (!p.waitForFinished(kStepLimitMs)) {
            p.kill();
            p.waitForFinished();
            fail(QStringLiteral("xdotool %1: no answer within the limit").arg(args.join(u' ')));
        }
        if (errors) *errors = QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QString m_kelmoraProgram, m_sandboxProgram, m_script, m_display;
    QTemporaryDir m_dir;
    QProcess m_xvfb, m_sandbox, m_kelmora;
    std::vector<Request> m_requests;
    bool m_quitting = false;
};

bool anyMatch(const QStringList& patterns, const QString& name) {
    for (const QString& p : patterns)
        if (QRegularExpression(p).match(name).hasMatch()) return true;
    return false;
}

void walk(Session& s, const Step& step, const QStringList& allowed, size_t first);

// Runs one step: its action, then waits until its requests have come in order and its windows have
// opened and closed; any other request or window ends the run.
void runStep(Session& s, const Step& step, QStringList& open) {
    const size_t first = s.requests().size();
    QStringList allowed = open + step.opens;
    allowed << QRegularExpression::escape(kMain);
    try {
        walk(s, step, allowed, first);
    } catch (const Failure& f) {
        QStringList got;
        for (size_t k = first; k < s.requests().size(); ++k) got << s.requests()[k].line();
        fail(QString::fromStdString(f.what()) + QStringLiteral("\n  requests of the step: ") +
             (got.isEmpty() ? QStringLiteral("none") : got.join(QStringLiteral(", "))));
    }
    for (const QString& p : step.closes) open.removeAll(p);
    open += step.opens;
}

// Writing the expectations of a changed road: with TALVORN_SESSION_LEARN set, a step takes whatever
// comes until its windows are there and the sandbox has been quiet for a while, and prints it. That
// mode waits on the clock and is never the test.
void learn(Session& s, const Step& step, size_t first) {
    // TALVORN_SESSION_HOLD names a step before which the run stops, to look at the screen
    if (qEnvironmentVariable("TALVORN_SESSION_HOLD") == step.name) {
        std::printf("holding before \"%s\"\n", qPrintable(step.name));
        std::fflush(stdout);
        s.hold();
    }
    step.act();
    QElapsedTimer quiet;
    quiet.start();
    size_t seen = first;
    QStringList shown;
    while (quiet.elapsed() < 4000) {
        s.pump(150);
        if (s.requests().size() != seen) {
            seen = s.requests().size();
            quiet.restart();
        }
        shown = s.windows();
    }
    QStringList got;
    for (size_t k = first; k < s.requests().size(); ++k)
        got << u'"' + QString::number(s.requests()[k].nr) + u'|' + s.requests()[k].text + u'"' +
                   (s.requests()[k].answered ? "" : " /* no rule */");
    std::printf("learn \"%s\": req({%s}) windows [%s]\n", qPrintable(step.name), qPrintable(got.join(QStringLiteral(", "))),
                qPrintable(shown.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

void walk(Session& s, const Step& step, const QStringList& allowed, size_t first) {
    if (qEnvironmentVariableIsSet("TALVORN_SESSION_LEARN")) return learn(s, step, first);
    step.act();
    QElapsedTimer t;
    t.start();
    for (;;) {
        s.pump(150);
        const auto& got = s.requests();
        for (size_t k = first; k < got.size(); ++k) {
            const size_t i = k - first;
            if (i >= step.requests.size())
                fail(QStringLiteral("request %1 after the last one expected").arg(got[k].line()));
            if (!step.requests[i].matches(got[k]))
                fail(QStringLiteral("request %1 where %2 was expected").arg(got[k].line(), step.requests[i].line()));
        }
        const QStringList shown = s.windows();
        for (const QString& w : shown) {
            if (w == kConnectorBox) fail(QStringLiteral("the connector's box showed"));
            if (!anyMatch(allowed, w)) fail(QStringLiteral("an unexpected window \"%1\" showed").arg(w));
        }
        bool done = got.size() - first == step.requests.size();
        for (const QString& p : step.opens) done = done && std::any_of(shown.begin(), shown.end(), [&](const QString& w) {
            return QRegularExpression(p).match(w).hasMatch();
        });
        if (!step.counted.isEmpty())
            done = done && std::count_if(shown.begin(), shown.end(), [&](const QString& w) {
                return anyMatch({step.counted}, w);
            }) == step.times;
        if (step.until) done = done && step.until();
        for (const QString& p : step.closes)
            done = done && std::none_of(shown.begin(), shown.end(), [&](const QString& w) { return anyMatch({p}, w); });
        if (done) break;
        if (t.elapsed() > kStepLimitMs) {
            QStringList missing;
            for (size_t i = got.size() - first; i < step.requests.size(); ++i) missing << step.requests[i].line();
            fail(QStringLiteral("still waiting for requests [%1] and windows [%2]; windows shown: [%3]")
                     .arg(missing.join(QStringLiteral(", ")), step.opens.join(QStringLiteral(", ")),
                          shown.join(QStringLiteral(", "))));
        }
    }
}

// A copy of the script whose rules of request nr each end with an end record.
QString withEndRecords(const QString& script, int nr, const QString& folder) {
    QFile in(script);
    if (!in.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + script);
    QStringList out;
    bool inRule = false, hasEnd = false;
    const QString head = QStringLiteral("request %1").arg(nr);
    auto close = [&] {
        if (inRule && !hasEnd) out << QStringLiteral("end");
        inRule = false;
    };
    for (const QString& line : QString::fromUtf8(in.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("request "))) {
            close();
            inRule = t == head;
            hasEnd = false;
        } else if (inRule && t == u"end") {
            hasEnd = true;
        }
        out << line;
    }
    close();
    const QString path = folder + QStringLiteral("/edited.script");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.join(u'\n').toUtf8()) < 0) fail(QStringLiteral("cannot write ") + path);
    return path;
}

std::vector<Expected> req(std::initializer_list<const char*> specs) {
    std::vector<Expected> out;
    for (const char* s : specs) out.emplace_back(s);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && !(args.size() == 6 && args[4] == u"--end-after")) {
        std::fprintf(stderr, "usage: session_test KELMORA SANDBOX SCRIPT [--end-after NR]\n");
        return 2;
    }
    QTemporaryDir edits;
    QString stepName = QStringLiteral("start");
    try {
        const QString script = args.size() == 6 ? withEndRecords(args[3], args[5].toInt(), edits.path()) : args[3];
        Session s(args[1], args[2], script);
        s.start();
        const QString login = QStringLiteral("^Aðgangur$");
        const QString main = QRegularExpression::escape(kMain);
        const QString sbygg = QStringLiteral("^Byggingarmatshluti 02, Bílskúr");
        const QString brein = QStringLiteral("^Notaeiningar 02,Bílskúr");
        // the table shows its first page under this caption before it turns to the rooms
        const QString nyrein = QStringLiteral("^(L123456-01 Rými|Byggingahluti$)");
        const QString yfirlit = QStringLiteral("^Yfirlit - ");
        const QString fasteign = QStringLiteral("^Fasteign$");
        const QString afhending = QStringLiteral("^Afhenda landeign til sýslumanns$");
        const QString villuleit = QStringLiteral("^L123456 - Villuleit$");
        const QString picker = QStringLiteral("^Veldu afhendingarstöðu$");
        const QString ath = QStringLiteral("^ATH$");
        const QString yfirlysingar = QStringLiteral("^Eignaskiptayfirlýsingar sem verið er að vinna$");
        const QString tilkynning = QStringLiteral("^Er búið að afgreiða þessa beiðni$");
        const QString query = QStringLiteral("^Lóðir sveitarfélags$");   // the query window and its report's preview
        const QString box = QStringLiteral("^Talvorn$");
        const QString quit = QStringLiteral("^Hætta$");
        QString firstBox;

        const std::vector<Step> road = {
            {"log in",
             [&] {
                 s.type(login, QStringLiteral("sandur"));
                 s.keys(login, {QStringLiteral("Tab")});
                 s.type(login, QStringLiteral("sandkassi"));
                 s.keys(login, {QStringLiteral("Return")});
             },
             req({"777|VQtalvorn", "111|sandur;sandkassi;", "113", "861|7;", "708", "472", "664", "445|;", "291|7;sandur;",
                  "204", "657|TALVORN;...", "458|Kortasja;", "458|Loftmyndir;", "315|TALVREPORT;", "448|101;", "448|102;"}),
             {},
             {login}},
            {"search the place identifier of Reykjavík",
             [&] {
                 s.place(main, 0, 0, 1270, 890);
                 // the search window has the focus in its street field; the place identifier is two fields on
                 s.keys(main, {QStringLiteral("Tab"), QStringLiteral("Tab")});
                 s.type(main, QStringLiteral("0000"));
                 s.keys(main, {QStringLiteral("Return")});
             },
             req({"109|0", "315|TIMABIL;", "645|0000*;0000*;", "114|7;TALVORN;BREYTA_STOFNHLUTA;L;123456;",
                  "114|7;TALVORN;NYLODTAKKI;L;0;", "114|7;TALVORN;BREYTA_STOFNHLUTA;L;123456;", "311|123456;",
                  "346|0;123456;%;2;", "114|7;TALVORN;TEIKN;L;0;", "751|123456;"})},
            // the filled list is the active window: its keys reach it without a click
            {"move in the parcel list to the second parcel", [&] { s.keys(main, {QStringLiteral("Down")}); },
             req({"114|7;TALVORN;BREYTA_STOFNHLUTA;L;100100;", "311|100100;", "346|0;100100;%;2;",
                  "114|7;TALVORN;TEIKN;L;0;", "751|100100;"})},
            {"move back to the first parcel", [&] { s.keys(main, {QStringLiteral("Up")}); },
             req({"114|7;TALVORN;BREYTA_STOFNHLUTA;L;123456;", "311|123456;", "346|0;123456;%;2;",
                  "114|7;TALVORN;TEIKN;L;0;", "751|123456;"})},
            {"open the structure list", [&] { s.keys(main, {QStringLiteral("alt+m")}); },
             req({"311|123456;", "114|7;TALVORN;BREYTA_MANNVIRKI;L;123456;", "660|0;123456;"})},
            {"take the parcel into the work database", [&] { s.keys(main, {QStringLiteral("alt+v")}); },
             req({"114|7;TALVORN;SKODA_VINNUGRUNN;L;123456;", "520|123456;", "291|7;sandur;", "311|123456;",
                  "740|123456;", "107|7;123456;", "723|123456;*;305;", "723|123456;*;306;", "722|123456;*;304;",
                  "660|1;123456;", "118|123456;"})},
            // structure 02 is valued by its own record (method "0"), which leads to its floors and units
            {"open the valuation record of structure 02", [&] { s.click(main, 300, 303, 2); },
             req({"290|123456;02;", "315|BYGGEFNI;", "315|BYGGEFNI;", "315|BSTIG2;", "315|TBSTIG;", "594|123456;02;"}),
             {sbygg}},
            {"store the valuation record", [&] { s.keys(sbygg, {QStringLiteral("alt+s")}); },
             req({"422|123456;02; ;01/01/2024;..."})},
            {"open the floors-and-units editor", [&] { s.keys(sbygg, {QStringLiteral("alt+n")}); }, req({"342|12345602"}),
             {brein}},
            {"close the floors-and-units editor",
             [&] { s.keys(brein, {QStringLiteral("alt+a"), QStringLiteral("alt+b")}); },
             req({"584|123456;02;", "290|123456;02;", "594|123456;02;"}), {}, {brein}},
            {"close the valuation record", [&] { s.keys(sbygg, {QStringLiteral("alt+b")}); }, req({"660|1;123456;"}), {},
             {sbygg}},
            // structure 01 is registered by its table
            {"open the registration table of structure 01", [&] { s.click(main, 300, 286, 2); },
             req({"612|123456;01;", "315|BYGGEFNI;", "315|BYGGEFNI;", "315|TBSTIG;", "315|BSTIG2;", "622|123456;01;",
                  "684|1001;", "622|123456;01;", "109|1"}),
             {nyrein}},
            {"close the registration table", [&] { s.keys(nyrein, {QStringLiteral("alt+b")}); }, req({"660|1;123456;"}),
             {}, {nyrein}},
            {"open the parcel overview", [&] { s.keys(main, {QStringLiteral("alt+k")}); },
             req({"516|123456;", "519|2001234;123456;01;", "114|7;TALVORN;STADFESTA_MANNVIRKI;L;123456;"}), {yfirlit}},
            {"show the properties and owners", [&] { s.keys(yfirlit, {QStringLiteral("alt+e")}); },
             req({"539|1001", "684|2001234;"})},
            {"open the property card of the first property", [&] { s.click(yfirlit, 138, 111, 2); }, req({"535|2001234;"}),
             {fasteign}},
            {"close the property card", [&] { s.keys(fasteign, {QStringLiteral("Escape")}); },
             req({"539|1001", "684|2001234;"}), {}, {fasteign}},
            {"run the validation", [&] { s.keys(yfirlit, {QStringLiteral("alt+s")}); },
             req({"292|7;123456;", "640|123456;", "118|123456;", "117|7;123456;ERR;", "721|123456;"}), {villuleit}},
            {"open the delivery window from the validation", [&] { s.keys(villuleit, {QStringLiteral("alt+s")}); },
             req({"200|123456; ;L;", "684|123456;", "256|123456;7;", "762|123456;", "311|123456;", "752",
                  "311|123456;7;"}),
             {afhending}},
            {"deliver to the district commissioner", [&] { s.keys(afhending, {QStringLiteral("alt+a")}); }, req({}),
             {picker}},
            // the second queue status, "Brunabótamat"
            {"choose the queue status", [&] { s.keys(picker, {QStringLiteral("Down"), QStringLiteral("alt+v")}); },
             req({"463|123456;888;"}), {ath}, {picker}},
            {"read the warnings", [&] { s.keys(ath, {QStringLiteral("space")}); }, req({"881|123456;"}), {yfirlysingar},
             {ath}},
            // the space bar ticks the chosen declaration; the tab key goes on to "Staðfesta"
            {"tick the declaration this delivery settles",
             [&] { s.keys(yfirlysingar, {QStringLiteral("space"), QStringLiteral("Tab"), QStringLiteral("space")}); },
             req({"880|123456;0012;", "881|123456;"})},
            {"close the declarations", [&] { s.keys(yfirlysingar, {QStringLiteral("Escape")}); }, req({"427|123456;"}),
             {tilkynning}, {yfirlysingar}},
            {"the notice is dealt with", [&] { s.keys(tilkynning, {QStringLiteral("alt+j")}); },
             req({"426|123456;MAT;7;", "720|123456;0;", "642|7;123456;-2;Breytt skráning bílskúrs;21;RAU;",
                  "723|123456;*;304;", "722|123456;*;305;"}),
             {box}, {tilkynning}},
            // delivered: the delivery window goes with the parcel overview and the validation
            {"no receipt list", [&] { s.keys(box, {QStringLiteral("alt+n")}); },
             req({"109|0", "114|7;TALVORN;BREYTA_MANNVIRKI;L;123456;", "660|0;123456;"}), {},
             {box, afhending, yfirlit, villuleit}},
            {"open the notice list", [&] { s.keys(main, {QStringLiteral("alt+t")}); },
             req({"686|7;TALVORN;", "679|1;", "396"})},
            {"open the query of the municipality's parcels",
             [&] {
                 s.keys(main, {QStringLiteral("alt+s")});
                 for (int i = 0; i < 8; ++i) s.keys(main, {QStringLiteral("Down")});
                 s.keys(main, {QStringLiteral("Return")});
             },
             req({"449|101;", "170|1;999;"}), {query}},
            {"run the query", [&] { s.keys(query, {QStringLiteral("alt+f")}); }, req({}), {box}},
            // the query asks about each empty field in a box of its own, "Nei" the default; Alt+J says yes
            {"leave the name empty",
             [&] {
                 firstBox = s.windowId(box);
                 s.keysTo(firstBox, {QStringLiteral("alt+j")});
             },
             req({}), {box}, {}, {}, 0,
             [&] {
                 const QStringList ids = s.windowIds(box);
                 return !ids.isEmpty() && !ids.contains(firstBox);
             }},
            {"leave the use empty", [&] { s.keys(box, {QStringLiteral("alt+j")}); }, req({"447|101; ; ;..."}), {}, {box}},
            {"preview the report", [&] { s.keys(query, {QStringLiteral("alt+p")}); }, req({}), {}, {}, query, 2},
            // the preview is centred on the screen: its buttons have no keys of their own
            {"save the report as PDF", [&] { s.click(QString(), 863, 736); }, req({}), {box}},
            {"answer the notice of the saved file", [&] { s.keys(box, {QStringLiteral("space")}); }, req({}), {}, {box}},
            {"close the preview", [&] { s.click(QString(), 971, 736); }, req({}), {}, {}, query, 1},
            {"close the query", [&] { s.keys(query, {QStringLiteral("Escape")}); }, req({}), {}, {query}},
            {"ask to quit", [&] { s.keys(main, {QStringLiteral("ctrl+h")}); }, req({}), {quit}},
            {"quit",
             [&] {
                 s.quitting();
                 s.keys(quit, {QStringLiteral("alt+j")});
             },
             // the delivery left the link in the register database
             req({"999"}), {}, {quit}},
        };
        for (const Step& step : road) {
            stepName = step.name;
            static QStringList open;
            runStep(s, step, open);
            std::printf("step \"%s\": %zu requests\n", qPrintable(step.name), step.requests.size());
            std::fflush(stdout);
        }
        stepName = QStringLiteral("the program's end");
        if (const int code = s.waitForEnd(); code != 0) fail(QStringLiteral("kelmora ended with %1").arg(code));
        // the account had no documents folder: saving the report made it
        const QFileInfoList pdfs = QDir(s.home() + QStringLiteral("/Documents")).entryInfoList({QStringLiteral("*.pdf")});
        if (pdfs.size() != 1) fail(QStringLiteral("%1 PDF files in the documents folder, not one").arg(pdfs.size()));
        QFile pdf(pdfs[0].filePath());
        if (!pdf.open(QIODevice::ReadOnly) || !pdf.read(5).startsWith("%PDF"))
            fail(pdfs[0].fileName() + QStringLiteral(" is no PDF file"));
    } catch (const Failure& f) {
        std::printf("whole session: stopped at step \"%s\": %s\n", qPrintable(stepName), f.what());
        return 1;
    }
    std::printf("whole session: every step passed\n");
    return 0;
}
