/*
 * Gives the start-up tests a clean program for each run and a script for the server side of the
 * exchange. Setting up clears the program's global state and points settings, call log and
 * Korvall.ini at folders of the test. The expect functions then queue requests with their answers,
 * in the order the start-up sends them, and loading the main window plays them through. Tearing
 * down compares what the peer saw with the script, closes a link still open and deletes the
 * windows, so the script must be complete before start() is called.
 */
#include "shellfixture.h"

#include "frmadg.h"
#include "shellstate.h"
#include "startchecks.h"

#include "bodbox.h"
#include "commandline.h"
#include "fpedit.h"
#include "inifile.h"
#include "ist120.h"
#include "korvall.h"
#include "korvallunread.h"
#include "pointer.h"
#include "session.h"
#include "uppflettingar.h"
#include "usersettings.h"
#include "vbcontrols.h"
#include "vbform.h"

#include <QFile>

// The session, lookup and shell states are globals that outlive a test, so they are reset here,
// not in a constructor; tests that loop over cases call TearDown and SetUp themselves. The decimal
// separator is pinned to a comma so that the machine's locale cannot end the start-up.
void ShellTest::SetUp() {
    core::session() = {};
    core::bodBoxState() = {};
    core::lookupState() = {};
    core::ist120State() = {};
    shell::shellState() = {};
    shell::matHooks() = {};
    shell::matHooks().localeDecimalSeparator = [] { return QStringLiteral(","); };
    QFile::remove(dir.filePath(QStringLiteral("settings.ini")));
    adapters::UserSettings::instance().setFile(dir.filePath(QStringLiteral("settings.ini")));
    cache = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    adapters::setCommandLine(QStringLiteral(""));
    peer().writeSettings(QFile::encodeName(korvallIni()).toStdString());
    setKorvall("GRUNNUR", "LIVE", QStringLiteral("127.0.0.1"));
}

// The peer is synced before its failures are read. The unread-bytes check needs the connection
// number and so comes before the link is closed and gTengi set to 0.
void ShellTest::TearDown() {
    core::Session& s = core::session();
    peer().sync();
    EXPECT_EQ(peer().failures(), "");
    EXPECT_EQ(link.boxProblems(), "");
    if (s.gTengi > 0) {
        EXPECT_LE(core::testseam::korvallUnread(s.gTengi), 0) << "reply bytes left unread";
        core::Svarhaus status;
        core::lokaFR(s.gTengi, status);
        s.gTengi = 0;
    }
    // Windows left loaded by a start-up that ended go with the test.
    QList<QPointer<adapters::VbForm>> forms;
    // The forms are copied into guarded pointers first, because deleting one changes the list
    // being walked and may take another with it; a pointer emptied that way makes its delete do
    // nothing. The same holds for mat, if it went in the loop.
    for (adapters::VbForm* f : adapters::Forms()) forms.append(f);
    for (const QPointer<adapters::VbForm>& f : forms) delete f.data();
    delete mat.data();
    adapters::setCommandLine(QString());
    adapters::UserSettings::instance().setFile(QString());
    shell::matHooks() = {};
}

QString ShellTest::korvallIni() const { return link.windowsFolder() + QStringLiteral("/Korvall.ini"); }

QString ShellTest::korvall(const char* section, const char* key) const {
    return adapters::ProfileFile::readString(korvallIni(), QString::fromUtf8(section), QString::fromUtf8(key));
}

void ShellTest::setKorvall(const char* section, const char* key, const QString& value) {
    adapters::ProfileFile::writeString(korvallIni(), QString::fromUtf8(section), QString::fromUtf8(key), value);
}

void ShellTest::setSetting(const char* section, const char* key, const QString& value) {
    adapters::SaveSetting(QString::fromUtf8(section), QString::fromUtf8(key), value);
}

QString ShellTest::setting(const char* section, const char* key) const {
    return adapters::GetSetting(QString::fromUtf8(section), QString::fromUtf8(key));
}

// With no text given, the peer answers with its own port, so the main connection comes back to it.
// A test passes text to send the program elsewhere or to try an odd answer.
void ShellTest::expectPortLookup(const std::string& portText) {
    const std::string port = portText.empty() ? std::to_string(peer().port()) : portText;
    peer().expect(777, talvpeer::kMainService, 1).on(talvpeer::kPortService).replyOk().record(port);
}

void ShellTest::answerLogIn(const StartOptions& o) {
    const QString user = QString::fromStdString(o.user), password = QString::fromStdString(o.password);
    boxes.onDialog(QStringLiteral("frmAdg"), [user, password](QDialog& d) {
        auto& adg = static_cast<shell::frmAdg&>(d);
        adg.txtNotandi->setText(user);
        adg.txtPasswd->setText(password);
        pointer::clickButton(adg.butAdg[shell::frmAdg::butAfram]);
    });
}

// The 7 in the log-in reply is the user number that 861, 291 and versionText() use, so these must
// change together.
void ShellTest::expectLogIn(const StartOptions& o) {
    peer().expect(111, o.user + ";" + o.password + ";", 1).replyOk().record("tengdur;7;3;svid4;Svið 5;");
    peer().expect(113, "", 40).list(o.rights);
    peer().expect(861, "7;", 1).replyOk().record(o.group);
    answerLogIn(o);
}

void ShellTest::expectConnectionCheck(const StartOptions& o) {
    peer().expect(708, "", 40).replyOk().record(o.connection);
}

void ShellTest::expectStartData(const StartOptions& o) {
    peer().expect(472, "", 0).list({"1000;Íbúðarhúsnæði;Hús til íbúðar;;0;", "1110;Einbýlishús;Hús með einni íbúð;Einbýli;1;"});
    peer().expect(664, "", 40).list({"0000;00;Reykjavík", "1000;00;Kópavogur"});
    peer().expect(445, ";", 40).replyOk().record("3");
    peer().expect(291, "7;" + o.user + ";", 1).replyOk().record("Anna Jónsdóttir");
    peer().expect(204, "", 40).list({"upphaf 1"});
}

void ShellTest::expectVersionCheck() {
    peer().expect(657, versionText(), 1).replyOk();
}

void ShellTest::expectAfterVersion() {
    peer().expect(458, "Kortasja;", 1).replyOk().record("https://kort.example/");
    peer().expect(458, "Loftmyndir;", 1).replyOk().record("https://loftmyndir.example/");
    peer().expect(315, "TALVREPORT;", 40).list({});
}

void ShellTest::expectFullStart(const StartOptions& o) {
    expectPortLookup();
    expectLogIn(o);
    expectConnectionCheck(o);
    expectStartData(o);
    expectVersionCheck();
    expectAfterVersion();
}

// mat is set before Load() so that the guarded pointer notices if the start-up deletes the window;
// it is then null and the result false.
bool ShellTest::start() {
    mat = new shell::Mat;
    mat->Load();
    peer().sync();
    return !boxes.programEnded() && mat && !mat->programEnded();
}

std::vector<std::string> ShellTest::requests() {
    std::vector<std::string> out;
    for (const talvpeer::Frame& f : peer().transcript())
        out.push_back(f.service + " " + std::to_string(f.nr) + " " + std::to_string(f.flag) + " " + f.utf8());
    return out;
}

// The session number is set to 7 only while the text is built and then put back, so this works
// both before the log-in, when the script is written, and after it.
std::string ShellTest::versionText() {
    core::Session& s = core::session();
    const int saved = s.gInnskrNr;
    s.gInnskrNr = 7;
    const std::string text = shell::versionCheckText(QStringLiteral("TALVORN")).text().toStdString();
    s.gInnskrNr = saved;
    return text;
}
