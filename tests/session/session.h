// The machinery of a session run against the sandbox register: an X server of its own (Xvfb) with a
// window manager (openbox, metacity or xfwm4) on it, the sandbox, kelmora, and real key presses and mouse clicks sent through xdotool. Each step of a road
// names the requests the sandbox must receive, in order, and the windows that must open or close; any
// other window that shows (the connector's box above all) stops the run. Nothing waits on the clock:
// the run waits for the sandbox's log and for windows to show, each step within a generous limit.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMargins>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <sys/prctl.h>

#include "screenreader.h"

namespace session {


inline constexpr int kStepLimitMs = 90000;     // one step, the connector's own time-out (5 s) included
inline constexpr int kStartLimitMs = 60000;    // the X server and the sandbox starting
inline constexpr int kLinkTimeoutMs = 5000;    // the connector's time-out in the sandbox's settings file
inline const QString kMain = QStringLiteral("Talvorn - Falkrast");
inline const QString kConnectorBox = QStringLiteral("brenvik32.dll");
inline const QRect kScreen(0, 0, 1280, 1024);   // the X server's screen

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] inline void fail(const QString& why) { throw Failure(why.toStdString()); }

struct Request {
    int nr = 0;
    QString text;
    bool answered = true;   // false: no rule matched, the default answer went out
    qint64 at = 0;          // the run's clock (ms) when the sandbox's log told it
    QString line() const { return QString::number(nr) + QStringLiteral(" \"") + text + u'"' + (answered ? "" : " (no rule)"); }
};

// An expected request: "NR|TEXT"; TEXT ending in "..." matches as a prefix, a lone NR any text; a spec
// beginning "any " matches the request any number of times there, none included (a poll).
struct Expected {
    int nr = 0;
    QString text;
    bool anyText = false, prefix = false, repeats = false;
    explicit Expected(const char* spec) : Expected(QString::fromUtf8(spec)) {}
    explicit Expected(QString s) {
        if (s.startsWith(QLatin1String("any "))) {
            repeats = true;
            s = s.mid(4);
        }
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
    QString line() const {
        return (repeats ? QStringLiteral("any ") : QString()) + QString::number(nr) +
               (anyText ? QString() : QStringLiteral(" \"") + text + (prefix ? "...\"" : "\""));
    }
};

// How far the requests got match the expected ones: the number of expected ones met (a repeated one met
// by none counts once the next is met), or an error.
inline size_t matchRequests(const std::vector<Expected>& expected, const std::vector<Request>& got, size_t first) {
    size_t j = 0;
    for (size_t k = first; k < got.size(); ++k) {
        while (j < expected.size() && expected[j].repeats && !expected[j].matches(got[k])) ++j;
        if (j < expected.size() && expected[j].repeats) continue;
        if (j >= expected.size()) fail(QStringLiteral("request %1 after the last one expected").arg(got[k].line()));
        if (!expected[j].matches(got[k]))
            fail(QStringLiteral("request %1 where %2 was expected").arg(got[k].line(), expected[j].line()));
        ++j;
    }
    // what is left may all be repeats met by none
    size_t met = j;
    while (met < expected.size() && expected[met].repeats) ++met;
    return met == expected.size() ? met : j;
}

struct Step {
    QString name;
    std::function<void()> act;
    std::vector<Expected> requests;
    QStringList opens = {};    // top-level windows (by title, as regular expressions) the step opens
    QStringList closes = {};   // and those it closes
    QString counted = {};      // a title that exactly `times` windows then show
    int times = 0;
    std::function<bool()> until = {};   // a further condition of the step's end
    QStringList mayShow = {};           // windows that may show during the step, or not
    bool again = false;                 // a repetition of steps walked before: what shows is checked there
    bool judgesItsRequests = false;     // what it asks is checked by its own act and until, not by requests
};

class Session {
public:
    Session(QString kelmora, QString sandbox, QString script)
        : m_kelmoraProgram(std::move(kelmora)), m_sandboxProgram(std::move(sandbox)), m_script(std::move(script)) {
        // a run that is killed (a time-out of the test run) takes its X server and programs with it
        for (QProcess* p : {&m_kelmora, &m_sandbox, &m_web, &m_wm, &m_bus, &m_xvfb})
            p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_clock.start();
    }
    ~Session() {
        m_reader.reset();
        // the window manager goes with its display: where a session bus was started for it, the bus then
        // goes too, which a kill of the starter would leave behind
        for (QProcess* p : {&m_kelmora, &m_sandbox, &m_web, &m_xvfb, &m_wm, &m_bus})
            if (p->state() != QProcess::NotRunning) {
                if (p != &m_wm || !p->waitForFinished(5000)) p->kill();
                p->waitForFinished();
            }
    }

    QString home() const { return m_dir.filePath(QStringLiteral("home")); }

    QStringList sandboxOptions;   // before the sandbox's own
    bool readsTheScreen = false;  // a session bus of the run's own, and the program's windows read over it
    QString windowManager = QStringLiteral("openbox");   // or "metacity", "xfwm4"
    // The web services' stand-in, each answer held back this long (ms), and the desktop's opener a
    // stand-in that notes what it is given; no web services unless set.
    std::optional<int> webDelayMs;

    void start() {
        if (!m_dir.isValid()) fail(QStringLiteral("no temporary folder"));
        // a fresh account of the run's own: no documents folder, and no folder shared with a run beside it
        for (const char* folder : {"home", "runtime", "tmp"}) QDir(m_dir.path()).mkpath(QLatin1String(folder));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // The X server names its display on standard output once it takes clients.
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
        m_display = u':' + readLine(m_xvfb, QStringLiteral("the X server's display number")).trimmed();
        std::printf("display %s\n", qPrintable(m_display));
        std::fflush(stdout);
        startWindowManager();
        if (readsTheScreen) startScreenReader();

        m_sandbox.setWorkingDirectory(m_dir.path());
        m_sandbox.start(m_sandboxProgram, sandboxOptions + QStringList{QStringLiteral("--ini"),
                                           m_dir.filePath(QStringLiteral("Korvall.ini")), QStringLiteral("--timeout"),
                                           QString::number(kLinkTimeoutMs), m_script});
        readLine(m_sandbox, QStringLiteral("the sandbox's ports"));
        readLine(m_sandbox, QStringLiteral("the sandbox's ports"));
        m_sandbox.setReadChannel(QProcess::StandardError);
        if (webDelayMs) startTheWeb();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ownFolders(env);
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        env.insert(QStringLiteral("WINDIR"), m_dir.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("is_IS.UTF-8"));
        if (webDelayMs)
            env.insert(QStringLiteral("PATH"), m_dir.filePath(QStringLiteral("opener")) + u':' + env.value(QStringLiteral("PATH")));
        if (m_reader) {
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
            env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        }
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
    // What the web services' stand-in has been asked so far ("GET /path", in order), and the files the
    // desktop's opener has been given.
    QStringList webRequests() {
        static const QRegularExpression asked(QStringLiteral("^(\\S+ \\S+) -> \\d+$"));
        if (!m_web.canReadLine()) m_web.waitForReadyRead(0);
        while (m_web.canReadLine())
            if (const auto m = asked.match(QString::fromUtf8(m_web.readLine()).trimmed()); m.hasMatch()) m_webRequests << m.captured(1);
        return m_webRequests;
    }
    QStringList opened() {
        QFile f(m_dir.filePath(QStringLiteral("opened")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // A popup menu of the program's stands on the screen: a window the window manager is not asked to
    // manage (override-redirect), a tool tip's aside. It names no process: found by the program's class,
    // on the run's own display.
    bool popupShown() {
        for (const QString& id : search({QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("^kelmora$")}, false)
                                     .split(u'\n', Qt::SkipEmptyParts))
            if (run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}).contains(QLatin1String("Override Redirect State: yes")) &&
                !property(id, QStringLiteral("_NET_WM_WINDOW_TYPE")).contains(QLatin1String("_NET_WM_WINDOW_TYPE_TOOLTIP")))
                return true;
        return false;
    }
    // What the main window's status line says now, as a screen reader reads it (readsTheScreen).
    QString statusLine() {
        if (!m_reader) fail(QStringLiteral("the run reads no screen"));
        return m_reader->nameOf(QStringLiteral("Villuboð og athugasemdir")).value_or(QString());
    }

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
                m_requests.push_back({nr, m.captured(2), true, m_clock.elapsed()});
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
    // Keys go to a window once the window manager has made it the active one: asked through it, the
    // request waits behind the focus changes it is still making as other windows close.
    static QStringList activate(const QString& id) {
        return {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id, QStringLiteral("windowfocus"),
                QStringLiteral("--sync"), id};
    }
    void keysTo(const QString& id, const QStringList& keys) {
        xdotool(activateUnlessTypingOn(id) + QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys);
    }
    // Once a window has closed the clerk types on at once, where the keys are, activating nothing first:
    // the program must have given them back to the window the clerk came from. Only the first keys of
    // the step after the close go so, unless it does something else first; the window they are meant for
    // must stand.
    void typeOnAfterTheClose(bool on) { m_typingOn = on; }
    QStringList activateUnlessTypingOn(const QString& id) {
        if (!std::exchange(m_typingOn, false)) return activate(id);
        return {};
    }
    void keys(const QString& title, const QStringList& keys) { keysTo(windowId(title), keys); }
    // Keys to whatever has the focus now (a popup menu has no title to find it by).
    void keysToFocus(const QStringList& keys) {
        m_typingOn = false;
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys);
    }
    // Text typed where the focus is, as the clerk types on after a window closes.
    void typeToFocus(const QString& text) {
        m_typingOn = false;
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
    void type(const QString& title, const QString& text) {
        xdotool(activateUnlessTypingOn(windowId(title)) + QStringList{QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
    // Clicks (count 1) or double-clicks (2) the left button (or another) at x, y inside the window.
    void click(const QString& title, int x, int y, int count = 1, int button = 1) {
        clickIn(windowId(title), x, y, count, button);
    }
    // A click where the pointer stands, with no word to the window or the window manager first: the
    // program need not answer anything for it to be made.
    void clickWhereThePointerIs() {
        m_typingOn = false;
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }
    // The same inside the window of that id.
    void clickIn(const QString& id, int x, int y, int count = 1, int button = 1) {
        m_typingOn = false;   // the clerk chose the window
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id, QStringLiteral("mousemove"),
                 QStringLiteral("--window"), id, QStringLiteral("--sync"), QString::number(x), QString::number(y),
                 QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
                 QStringLiteral("120"), QString::number(button)});
    }
    // The left button (or another) pressed at x, y inside the window and held, with no word to the window
    // manager first; let go where the pointer then stands.
    void pressAt(const QString& title, int x, int y, int button = 1) {
        m_typingOn = false;
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), windowId(title), QStringLiteral("--sync"),
                 QString::number(x), QString::number(y), QStringLiteral("mousedown"), QString::number(button)});
    }
    void letGo(int button = 1) { xdotool({QStringLiteral("mouseup"), QString::number(button)}); }
    // The X server's autorepeat of a held key: its first repeat after delayMs, then rate a second.
    void keyRepeat(int delayMs, int rate) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"), QString::number(delayMs), QString::number(rate)});
        if (!p.waitForFinished(kStartLimitMs) || p.exitCode() != 0) fail(QStringLiteral("xset cannot set the key repeat (scripts/deps.sh installs it)"));
    }
    // A key held down in the window for ms, the X server repeating it, and let go; the sandbox's log is
    // read all the while. When it went down and came up, on the run's clock.
    std::pair<qint64, qint64> holdKey(const QString& title, const QString& key, int ms) {
        xdotool(activateUnlessTypingOn(windowId(title)) + QStringList{QStringLiteral("keydown"), key});
        const qint64 down = m_clock.elapsed();
        while (m_clock.elapsed() - down < ms) pump(int(std::max<qint64>(1, ms - (m_clock.elapsed() - down))));
        xdotool({QStringLiteral("keyup"), key});
        return {down, m_clock.elapsed()};
    }
    // The left button pressed at x, y inside the window and let go at toX, toY (a title bar moves its window).
    void drag(const QString& title, int x, int y, int toX, int toY) {
        const QString id = windowId(title);
        m_typingOn = false;
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id, QStringLiteral("mousemove"),
                 QStringLiteral("--window"), id, QStringLiteral("--sync"), QString::number(x), QString::number(y),
                 QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("--window"), id,
                 QStringLiteral("--sync"), QString::number(toX), QString::number(toY), QStringLiteral("mouseup"),
                 QStringLiteral("1")});
    }
    // Where the first visible window of that title lies on the screen.
    QRect geometry(const QString& title) { return geometryOf(windowId(title), title); }
    QRect geometryOf(const QString& id, const QString& title) {
        const QString out = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        int x = 0, y = 0, w = 0, h = 0;
        for (const QString& line : out.split(u'\n')) {
            const QString value = line.section(u'=', 1);
            if (line.startsWith(QLatin1String("X="))) x = value.toInt();
            else if (line.startsWith(QLatin1String("Y="))) y = value.toInt();
            else if (line.startsWith(QLatin1String("WIDTH="))) w = value.toInt();
            else if (line.startsWith(QLatin1String("HEIGHT="))) h = value.toInt();
        }
        if (w <= 0 || h <= 0) fail(QStringLiteral("no size of the window \"%1\"").arg(title));
        return QRect(x, y, w, h);
    }
    // Where the window of that id lies on the screen, its frame left out, as the X server says (xdotool's
    // place of a framed window counts the frame twice).
    QRect placeOf(const QString& id) {
        const QString out = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        const auto value = [&](const char* name) {
            const QRegularExpression line(QLatin1String(name) + QStringLiteral(":\\s+(-?\\d+)"));
            return line.match(out).captured(1).toInt();
        };
        return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
    }
    void place(const QString& title, int x, int y, int w, int h) {
        const QString id = windowId(title);
        xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), id, QString::number(x), QString::number(y)});
        xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), id, QString::number(w), QString::number(h)});
    }

    // A picture of the whole screen (ImageMagick's import), for a look by eye; never part of a check.
    void picture(const QString& path) {
        // what has just shown is painted a moment later; this mode may wait, it checks nothing
        QThread::msleep(700);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
        p.waitForFinished(kStepLimitMs);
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

    // ---- what the window manager is told and does

    // A property of a window as xprop prints it ("NAME(TYPE) = ..."; "NAME:  not found." when unset).
    QString property(const QString& id, const QString& name) {
        const QStringList window = id == u"root" ? QStringList{QStringLiteral("-root")} : QStringList{QStringLiteral("-id"), id};
        return run(QStringLiteral("xprop"), window + QStringList{name}).trimmed();
    }
    // What the window manager's frame adds to each side of the window of that id (_NET_FRAME_EXTENTS),
    // none when it says nothing.
    QMargins frameExtents(const QString& id) {
        static const QRegularExpression number(QStringLiteral("\\d+"));
        QList<int> v;
        for (auto it = number.globalMatch(property(id, QStringLiteral("_NET_FRAME_EXTENTS")).section(u'=', 1)); it.hasNext();)
            v << it.next().captured(0).toInt();
        return v.size() == 4 ? QMargins(v[0], v[2], v[1], v[3]) : QMargins();
    }
    // The window ids of a property that holds windows, in its order (the root's stacking list bottom first).
    QStringList windowList(const QString& id, const QString& name) {
        const QString out = property(id, name);
        static const QRegularExpression ids(QStringLiteral("0x[0-9a-f]+"));
        QStringList found;
        for (auto it = ids.globalMatch(out.section(u'#', 1)); it.hasNext();) found << it.next().captured(0);
        return found;
    }

    // The visible top-level windows of the program: their ids and titles.
    std::vector<std::pair<QString, QString>> topWindows() {
        std::vector<std::pair<QString, QString>> out;
        for (const QString& id : search({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")})
                                     .split(u'\n', Qt::SkipEmptyParts)) {
            QString errors;
            const QString name = xdotool({QStringLiteral("getwindowname"), id}, &errors);
            if (errors.isEmpty()) out.emplace_back(id, name.chopped(name.endsWith(u'\n') ? 1 : 0));
        }
        return out;
    }
    // A click on the close box the window manager draws at the right end of the window's title bar.
    void clickCloseBox(const QString& title) {
        const QString id = windowId(title);
        clickAt(id, titleBarButton(id, title, End::Right, 0));
    }
    // The buttons of a title bar as the run's window managers draw them (their own defaults): where the
    // n-th from that end of the bar stands, mid-way up it, in the window's coordinates, found from its
    // frame, counted from its outermost pixel. openbox: its theme's buttons 12 pixels wide and 16 apart,
    // the outermost one's middle 12 in at the left, 10 at the right; metacity: buttons as wide as the
    // title bar is high, the outermost's middle half that and 2 in; xfwm4: its theme's buttons 21 or 22
    // wide inside the frame's side borders, the outermost's middle 11 in past the border at the left, 10
    // at the right.
    enum class End { Left, Right };
    QPoint titleBarButton(const QString& id, const QString& what, End end, int n) {
        const QList<int> e = frameExtents(id, what);   // left, right, top, bottom
        const int width = geometryOf(id, what).width(), titleBar = e[2];
        int in = 0, pitch = 0;
        if (windowManager == u"metacity") in = titleBar / 2 + 2, pitch = titleBar;
        else if (windowManager == u"xfwm4") in = end == End::Left ? e[0] + 11 : e[1] + 10, pitch = 21;
        else in = end == End::Left ? 12 : 10, pitch = 16;
        const int fromEdge = in + n * pitch;
        return {end == End::Left ? fromEdge - e[0] : width - 1 + e[1] - fromEdge, -titleBar / 2};
    }
    // The buttons the window manager draws on the title bar of the program's own box, which asks for
    // none, but its close box and minimise: openbox draws its whole layout ("NLIMC": the window menu at
    // the left; minimise, maximise and close at the right), metacity none, xfwm4 of its layout ("O|SHMC")
    // the window menu and the roll-up ("shade") at the right.
    struct TitleBarButton {
        const char* name;
        End end;
        int n;
        bool opensMenu;
    };
    std::vector<TitleBarButton> ownBoxButtons() const {
        if (windowManager == u"metacity") return {};
        if (windowManager == u"xfwm4") return {{"the window menu", End::Left, 0, true}, {"the roll-up", End::Right, 0, false}};
        return {{"the window menu", End::Left, 0, true}, {"maximise", End::Right, 1, false}};
    }
    // A click on that button of the window's title bar; one that opens the window manager's menu is
    // followed by Esc once the menu stands, which closes it.
    void clickTitleBarButton(const QString& id, const QString& what, const TitleBarButton& button) {
        const QStringList before = everyVisibleWindow();
        clickAt(id, titleBarButton(id, what, button.end, button.n));
        if (!button.opensMenu) return;
        const auto menuShown = [&] {
            for (const QString& w : everyVisibleWindow())
                if (!before.contains(w)) return true;
            return false;
        };
        for (QElapsedTimer t; !menuShown();) {
            if (!t.isValid()) t.start();
            if (t.elapsed() > kStepLimitMs) fail(QStringLiteral("no menu of %1 on \"%2\"").arg(QLatin1String(button.name), what));
        }
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        for (QElapsedTimer t; menuShown();) {
            if (!t.isValid()) t.start();
            if (t.elapsed() > kStepLimitMs) fail(QStringLiteral("the window manager's menu stays"));
        }
    }
    // The window manager's frame around the window of that id: left, right, top, bottom.
    QList<int> frameExtents(const QString& id, const QString& what) {
        static const QRegularExpression number(QStringLiteral("\\d+"));
        QList<int> extents;
        const QString e = property(id, QStringLiteral("_NET_FRAME_EXTENTS"));
        for (auto it = number.globalMatch(e.section(u'=', 1)); it.hasNext();) extents << it.next().captured(0).toInt();
        if (extents.size() != 4) fail(QStringLiteral("no frame around the window \"%1\": %2").arg(what, e));
        return extents;
    }
    // The window minimised as the window manager's minimise button does, and a window activated as the
    // task bar or Alt+Tab does, by the window manager's own means (their ids: a minimised window is not
    // visible to look up).
    void minimise(const QString& id) {
        m_typingOn = false;
        xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), id});
    }
    void bringBack(const QString& id) {
        m_typingOn = false;
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    }
    // The window manager's stacking order of the program's windows, the lowest first.
    QList<unsigned long> stacking() {
        QList<unsigned long> ids;
        for (const QString& id : windowList(QStringLiteral("root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")))
            ids << id.toULong(nullptr, 0);
        return ids;
    }

    // The kind of window it is (WM_WINDOW_ROLE: the program gives its form's name), or "" when unsaid.
    QString role(const QString& id) {
        const QString out = property(id, QStringLiteral("WM_WINDOW_ROLE"));
        const qsizetype from = out.indexOf(u'"');
        return from < 0 ? QString() : out.mid(from + 1).chopped(1);
    }
    // The window manager has framed the window: its parent is a frame, not the root window.
    bool framed(const QString& id) {
        const QString out = run(QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), id});
        for (const QString& line : out.split(u'\n'))
            if (line.contains(QLatin1String("Parent window id:"))) return !line.contains(QLatin1String("(the root window)"));
        return false;
    }
    // The windows of the display server's inside the window of that id: widgets made native in it (Qt's
    // own window for the window manager's user time, where one asks for it, is none).
    int childWindows(const QString& id) {
        static const QRegularExpression child(QStringLiteral("^\\s+0x[0-9a-f]+ (\"[^\"]*\"|\\(has no name\\))"),
                                              QRegularExpression::MultilineOption);
        const QString out = run(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), id});
        int widgets = 0;
        for (auto it = child.globalMatch(out); it.hasNext();)
            if (it.next().captured(1) != u"\"Qt NET_WM User Time Window\"") ++widgets;
        return widgets;
    }
    // The window that has the keys, as the window manager says (_NET_ACTIVE_WINDOW), as a number.
    unsigned long activeWindow() {
        return windowList(QStringLiteral("root"), QStringLiteral("_NET_ACTIVE_WINDOW")).value(0).toULong(nullptr, 0);
    }
    QString activeWindowName() {
        const unsigned long id = activeWindow();
        return id ? u'"' + xdotool({QStringLiteral("getwindowname"), QString::number(id)}).trimmed() + u'"' : QStringLiteral("none");
    }
    // The window it is announced as owned by (WM_TRANSIENT_FOR), or "" when none.
    QString owner(const QString& id) { return windowList(id, QStringLiteral("WM_TRANSIENT_FOR")).value(0); }
    // Whether the window lets the window manager close it from its title bar (its Motif hints; none
    // given leaves every function to the window manager).
    bool mayClose(const QString& id) {
        static const QRegularExpression values(QStringLiteral("0x[0-9a-f]+|\\b\\d+\\b"));
        const QString out = property(id, QStringLiteral("_MOTIF_WM_HINTS"));
        QList<long> v;
        for (auto it = values.globalMatch(out.section(u'=', 1)); it.hasNext();) v << it.next().captured(0).toLong(nullptr, 0);
        constexpr long kFunctionsGiven = 1, kAll = 1, kClose = 0x20;
        if (v.size() < 2 || !(v[0] & kFunctionsGiven)) return true;
        return (v[1] & kAll) ? !(v[1] & kClose) : (v[1] & kClose) != 0;
    }

private:
    void clickAt(const QString& id, const QPoint& at) {
        m_typingOn = false;
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id, QStringLiteral("mousemove"), QStringLiteral("--window"),
                 id, QStringLiteral("--sync"), QStringLiteral("--"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    }
    // Every window on the screen, the window manager's own too.
    QStringList everyVisibleWindow() {
        return search({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QString()}, false).split(u'\n', Qt::SkipEmptyParts);
    }
    // The web services' stand-in over HTTPS with a certificate of the run's own, named with its port in
    // "vardel.ini" (its "Vefur"), which the program trusts; and an opener that notes each file it is given.
    void startTheWeb() {
        const QString cert = m_dir.filePath(QStringLiteral("vefur.pem")), key = m_dir.filePath(QStringLiteral("vefur.key"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                                  QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                                                  QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                                  QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                                                  QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
        if (!openssl.waitForFinished(kStartLimitMs) || openssl.exitCode() != 0)
            fail(QStringLiteral("no certificate (scripts/deps.sh installs openssl): ") + QString::fromUtf8(openssl.readAllStandardError()));
        m_web.start(QFileInfo(m_sandboxProgram).absolutePath() + QStringLiteral("/talvorn-webstandin"),
                    {cert, key, QStringLiteral("--delay"), QString::number(*webDelayMs)});
        const QString port = readLine(m_web, QStringLiteral("port of the web services' stand-in")).trimmed().section(u'=', 1);
        m_web.setReadChannel(QProcess::StandardError);
        const QString host = QStringLiteral("127.0.0.1:") + port;
        writeFile(m_dir.filePath(QStringLiteral("vardel.ini")),
                  QStringLiteral("[Vefur]\r\nThinglysing=%1\r\nAudkenning=%1\r\nVottord=%2\r\n").arg(host, cert).toUtf8());
        QDir(m_dir.path()).mkpath(QStringLiteral("opener"));
        const QString opener = m_dir.filePath(QStringLiteral("opener/xdg-open"));
        writeFile(opener, QStringLiteral("#!/bin/sh\necho \"$1\" >>'%1'\n").arg(m_dir.filePath(QStringLiteral("opened"))).toUtf8());
        QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The run's own home, settings, caches, runtime and temporary folders, so that runs side by side
    // share none.
    void ownFolders(QProcessEnvironment& env) const {
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("TMPDIR"), m_dir.filePath(QStringLiteral("tmp")));
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) fail(QStringLiteral("cannot write ") + path);
    }
    // The window manager on the display, ready once it has taken the screen. The run starts no program
    // before, or the program's first windows would be mapped unmanaged.
    void startWindowManager() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        ownFolders(env);
        const auto managed = [this] {
            return property(QStringLiteral("root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains(QLatin1String("window id"));
        };
        const QString missing = QStringLiteral("word of the window manager (scripts/deps.sh installs %1)").arg(windowManager);
        const bool metacity = windowManager == u"metacity", xfwm4 = windowManager == u"xfwm4";
        if (metacity || xfwm4) env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        if (metacity) {
            env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));   // no settings daemon here
        }
        m_wm.setProcessEnvironment(env);
        // what it says goes to a file: a pipe nobody reads would fill and stop it
        const QString log = m_dir.filePath(QStringLiteral("window-manager.log"));
        m_wm.setProcessChannelMode(QProcess::MergedChannels);
        m_wm.setStandardOutputFile(log);
        // openbox runs its start-up command once it has taken the screen; metacity and xfwm4 are ready once
        // the root names them
        if (metacity) m_wm.start(QStringLiteral("metacity"), {QStringLiteral("--sm-disable"), QStringLiteral("--no-composite")});
        // xfwm4 reads its settings over a session bus of its own
        else if (xfwm4) m_wm.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), QStringLiteral("xfwm4"),
                                   QStringLiteral("--compositor=off"), QStringLiteral("--sm-client-disable")});
        else m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                                   QStringLiteral("echo window manager ready")});
        QFile said(log);
        QByteArray words;
        QElapsedTimer t;
        t.start();
        for (;;) {
            if (said.isOpen() || said.open(QIODevice::ReadOnly)) words += said.readAll();
            if (metacity || xfwm4 ? managed() : words.contains("window manager ready")) break;
            if (m_wm.state() == QProcess::NotRunning || t.elapsed() > kStartLimitMs)
                fail(QStringLiteral("no %1: %2").arg(missing, QString::fromUtf8(words)));
            m_wm.waitForFinished(100);
        }
        if (!managed()) fail(QStringLiteral("%1 started but does not manage the screen").arg(windowManager));
        std::printf("window manager %s\n", qPrintable(windowManager));
        std::fflush(stdout);
    }
    // A session bus for the program and the reader, and the accessibility bus started on it before the
    // program starts, which then publishes its windows there.
    void startScreenReader() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        ownFolders(env);   // the accessibility bus's socket among them
        m_bus.setProcessEnvironment(env);
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        m_busAddress = readLine(m_bus, QStringLiteral("session bus (scripts/deps.sh installs dbus-daemon)")).trimmed();
        m_reader = std::make_unique<ScreenReader>(m_busAddress);
        if (!m_reader->startBus()) fail(QStringLiteral("no accessibility bus (scripts/deps.sh installs at-spi2-core)"));
    }
    QString run(const QString& program, const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForStarted(kStartLimitMs)) fail(program + QStringLiteral(" cannot be started (scripts/deps.sh installs it)"));
        if (!p.waitForFinished(kStepLimitMs)) {
            p.kill();
            p.waitForFinished();
            fail(QStringLiteral("%1 %2: no answer within the limit").arg(program, args.join(u' ')));
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }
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
    // Only the program's windows are looked at: a window manager may map windows of its own.
    QString search(const QStringList& args, bool byProcess = true) {
        const QStringList own = byProcess ? QStringList{QStringLiteral("--all"), QStringLiteral("--pid"), QString::number(m_kelmora.processId())}
                                          : QStringList{};
        for (;;) {
            QString errors;
            const QString out = xdotool(QStringList{QStringLiteral("search")} + own + args, &errors);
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

    QString m_kelmoraProgram, m_sandboxProgram, m_script, m_display, m_busAddress;
    QElapsedTimer m_clock;
    QTemporaryDir m_dir;
    QProcess m_xvfb, m_wm, m_bus, m_sandbox, m_web, m_kelmora;
    std::unique_ptr<ScreenReader> m_reader;
    std::vector<Request> m_requests;
    QStringList m_webRequests;
    bool m_quitting = false;
    bool m_typingOn = false;
};

inline bool anyMatch(const QStringList& patterns, const QString& name) {
    for (const QString& p : patterns)
        if (QRegularExpression(p).match(name).hasMatch()) return true;
    return false;
}

inline void walk(Session& s, const Step& step, const QStringList& allowed, size_t first);

// Runs one step: its action, then waits until its requests have come in order and its windows have
// opened and closed; any other request or window ends the run.
inline void runStep(Session& s, const Step& step, QStringList& open) {
    const size_t first = s.requests().size();
    QStringList allowed = open + step.opens + step.mayShow;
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
inline void learn(Session& s, const Step& step, size_t first) {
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

constexpr int kSeenAfterMs = 200;

inline void walk(Session& s, const Step& step, const QStringList& allowed, size_t first) {
    if (qEnvironmentVariableIsSet("TALVORN_SESSION_LEARN")) return learn(s, step, first);
    step.act();
    s.typeOnAfterTheClose(false);
    QElapsedTimer t;
    t.start();
    for (;;) {
        s.pump(150);
        const auto& got = s.requests();
        const size_t met = step.judgesItsRequests ? step.requests.size() : matchRequests(step.requests, got, first);
        const QStringList shown = s.windows();
        for (const QString& w : shown) {
            if (w == kConnectorBox) fail(QStringLiteral("the connector's box showed"));
            if (!anyMatch(allowed, w)) fail(QStringLiteral("an unexpected window \"%1\" showed").arg(w));
        }
        bool done = met == step.requests.size();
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
        if (done) {
            // a window is seen before the clerk acts in it: the program takes no press made within a
            // tenth of a second of a window's standing
            if (!step.opens.isEmpty() || (!step.counted.isEmpty() && step.times > 0))
                for (QElapsedTimer seen; !seen.isValid() || seen.elapsed() < kSeenAfterMs;) {
                    if (!seen.isValid()) seen.start();
                    s.pump(std::max<int>(1, kSeenAfterMs - int(seen.elapsed())));
                }
            s.typeOnAfterTheClose(!step.closes.isEmpty());
            break;
        }
        if (t.elapsed() > kStepLimitMs) {
            QStringList missing;
            for (size_t i = met; i < step.requests.size(); ++i) missing << step.requests[i].line();
            fail(QStringLiteral("still waiting for requests [%1] and windows [%2]; windows shown: [%3]; active: %4")
                     .arg(missing.join(QStringLiteral(", ")), step.opens.join(QStringLiteral(", ")),
                          shown.join(QStringLiteral(", ")), s.activeWindowName()));
        }
    }
}

// The bundled script with the 10,000 parcels that sandbox/parcels10000.sh, beside it, adds for "9999".
inline QString withTenThousandParcels(const QString& bundled, const QString& folder) {
    QProcess p;
    p.start(QStringLiteral("sh"), {QFileInfo(bundled).dir().filePath(QStringLiteral("parcels10000.sh"))});
    if (!p.waitForFinished(kStepLimitMs) || p.exitCode() != 0) fail(QStringLiteral("parcels10000.sh wrote no script"));
    const QString path = QDir(folder).filePath(QStringLiteral("parcels10000.script"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(p.readAllStandardOutput()) <= 0) fail(QStringLiteral("cannot write ") + path);
    return path;
}

// A copy of the script whose rules of request nr each end with an end record.
inline QString withEndRecords(const QString& script, int nr, const QString& folder) {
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

// A copy of the script whose first rule of request nr answers one record more, before its others.
inline QString withRecordFirst(const QString& script, int nr, const QString& record, const QString& folder) {
    QFile in(script);
    if (!in.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + script);
    QStringList out;
    bool added = false;
    const QString head = QStringLiteral("request %1").arg(nr);
    for (const QString& line : QString::fromUtf8(in.readAll()).split(u'\n')) {
        out << line;
        if (!added && line.trimmed() == head) {
            out << QStringLiteral("record ") + record;
            added = true;
        }
    }
    if (!added) fail(QStringLiteral("no rule of request %1 in ").arg(nr) + script);
    const QString path = folder + QStringLiteral("/added.script");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.join(u'\n').toUtf8()) < 0) fail(QStringLiteral("cannot write ") + path);
    return path;
}

// A copy of the script with a rule of its own before its first: it answers where that one would.
inline QString withRuleFirst(const QString& script, const QString& rule, const QString& folder) {
    QFile in(script);
    if (!in.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read ") + script);
    QStringList out;
    bool added = false;
    for (const QString& line : QString::fromUtf8(in.readAll()).split(u'\n')) {
        if (!added && line.trimmed().startsWith(QLatin1String("request "))) {
            out << rule;
            added = true;
        }
        out << line;
    }
    const QString path = folder + QStringLiteral("/ruled.script");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.join(u'\n').toUtf8()) < 0) fail(QStringLiteral("cannot write ") + path);
    return path;
}

inline std::vector<Expected> req(std::initializer_list<const char*> specs) {
    std::vector<Expected> out;
    for (const char* s : specs) out.emplace_back(s);
    return out;
}


// Walks a road's steps in order; the step being walked is named in `at` for the failure report.
// afterEach checks what shows once each step has ended.
inline void walkRoad(Session& s, const std::vector<Step>& road, QString& at, const std::function<void()>& afterEach = {}) {
    QStringList open;
    for (const Step& step : road) {
        at = step.name;
        runStep(s, step, open);
        if (afterEach && !step.again) afterEach();
        // TALVORN_SESSION_PICTURES names a folder for a picture of the screen after each step
        if (const QString dir = qEnvironmentVariable("TALVORN_SESSION_PICTURES"); !dir.isEmpty())
            s.picture(QStringLiteral("%1/%2 %3.png").arg(dir).arg(&step - road.data() + 1, 2, 10, QLatin1Char('0')).arg(step.name));
        std::printf("step \"%s\": %zu requests\n", qPrintable(step.name), step.requests.size());
        std::fflush(stdout);
    }
}

}  // namespace session
