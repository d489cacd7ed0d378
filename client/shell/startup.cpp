// The start-up: everything between creating the main window and the user's first command. The per-user
// settings, the splash window, the server choice, the port lookup, the encrypted main connection, the
// log-in, the connection check, the start data and the version and locale checks, in that order. Every
// step that fails ends the program after its message.
#include "mat.h"

#include "frmadg.h"
#include "frmsplash.h"
#include "korvallini.h"
#include "matmenus.h"
#include "modalend.h"
#include "REST.h"
#include "shellstate.h"
#include "startchecks.h"

#include "bodbox.h"
#include "formroutines.h"
#include "innskra.h"
#include "ist120.h"
#include "korvall.h"
#include "session.h"
#include "settingsfiles.h"
#include "statusline.h"
#include "uppflettingar.h"
#include "usersettings.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbscreen.h"
#include "vbcontrols.h"
#include "vbmenu.h"

#include <QCoreApplication>
#include <QDir>

#include <limits>

namespace shell {

ShellState& shellState() {
    static ShellState state;
    return state;
}

namespace {

// Stands for a setting that was not found; the server names below are compared with it before they
// are written.
const QString kUnknown = QStringLiteral("unknown");

QString setting(const char* section, const char* key, const QString& deflt) {
    return adapters::GetSetting(QString::fromUtf8(section), QString::fromUtf8(key), deflt);
}

// A whole number within [low, high] when the text is one (blanks around it allowed, a fraction rounded
// half to even as the conversions do), else nothing.
std::optional<long> numberIn(const QString& text, long low, long high) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The half on each side lets through values that may still round into the range and keeps far
    // larger ones from the conversion. The rounded number is tested again: with high 32767, the
    // value 32767.5 passes here but rounds to 32768 and is refused.
    if (!ok || value < double(low) - 0.5 || value > double(high) + 0.5) return std::nullopt;
    try {
        const long n = vb::CLng(value);
        if (n < low || n > high) return std::nullopt;
        return n;
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

// The default is given twice: as text for a missing setting, and as a number for a setting whose
// text is not a number in range.
long colourSetting(const char* key) {
    return numberIn(setting("Litir", key, QStringLiteral("8421440")), std::numeric_limits<int>::min(),
                    std::numeric_limits<int>::max())
        .value_or(8421440);
}

int shortSetting(const QString& text, int deflt) {
    // The limits are those of a 16-bit integer. A value outside them is not clipped: 40000 gives
    // deflt.
    return int(numberIn(text, -32768, 32767).value_or(deflt));
}

// The server the connector connects to, chosen for this run and put back afterwards.
struct ServerChoice {
    QString L = kUnknown;   // the normal server of section GRUNNUR
    QString P = kUnknown;   // the value found in "Server", to keep
    QString S = kUnknown;   // the server of this run

    static void setServer(const QString& server) {
        core::skrifaKorvall(QStringLiteral("Socket Korvall"), QStringLiteral("Server"), server);
    }
    void putBack() const {
        // Nothing is written while either name is unknown, as when endAfterError runs before the
        // servers are read, or when the run used the kept server anyway.
        if (P != kUnknown && S != kUnknown && P != S) setServer(P);
    }
};

QString helpFile() {
    QString folder = setting("Almennt", "Skráarsafn", QCoreApplication::applicationDirPath());
    const QString name = setting("Almennt", "Hjálparskrá", QStringLiteral("mat.hlp"));
    // A folder that already ends in a separator is used as it is; otherwise it is trimmed and gets
    // '/'. So C:/Help gives C:/Help/mat.hlp, while a blank folder or the text unknown gets no
    // separator.
    const bool ends = folder.endsWith(u'/') || folder.endsWith(u'\\');
    if (!ends && !folder.trimmed().isEmpty())
        folder = folder.trimmed() == kUnknown ? QString() : folder.trimmed() + u'/';
    return folder + name;
}

void doEvents() { adapters::doEvents(); }

}  // namespace

// Two locals carry what must be undone on the way: server holds the connector's setting to
// restore, splash the window that is up until the main window takes over. endProgram does not
// return, so clean-up has to stand before it.
void Mat::startUp() {
    core::Session& s = core::session();
    ShellState& st = shellState();
    ServerChoice server;
    frmSplash* splash = nullptr;
    const QString key = QString::fromLatin1(kServiceKey);
    // Each step is run on its own, so a message that fails does not keep the server from being put
    // back or the program from ending.
    auto endAfterError = [&](const vb::Error& e) {
        vb::Steps quiet(vb::passOver);
        quiet.run([&] { core::SynaVillu(e); });
        quiet.run([&] { server.putBack(); });
        core::endProgram();
    };

    try {
        // 1-2: switches off, colours.
        s.gKembiham = false;
        st.gRofiF = false;
        s.gThrounarvel = false;
        s.gSkuggalitur = colourSetting("Shadow");
        st.gHnappalitur = colourSetting("Back");

        // 3: the dialogs, loaded unseen.
        auto* adg = new frmAdg;
        adg->Load();
        splash = new frmSplash;
        splash->Load();
        doEvents();

        // 4-6: separators, printer and fonts, the list flag, the help file.
        s.gTugamerki = setting("Intl", "DecSign", QStringLiteral(","));
        s.gTugaskil = setting("Intl", "DecSep", QStringLiteral("."));
        s.gDagsSkil = setting("Intl", "DateSign", QStringLiteral("."));
        s.gPrentari = setting("Prt", "Prentari", QString());
        // A printer missing from the user's settings is taken from vardel.ini and saved, so a
        // later start finds it without that file.
        if (s.gPrentari.isEmpty()) {
            s.gPrentari = core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Prt"), QStringLiteral("Prentari"));
            adapters::SaveSetting(QStringLiteral("Prt"), QStringLiteral("Prentari"), s.gPrentari);
        }
        s.gHlutfallsletur = setting("Prt", "Propfont", QStringLiteral("Arial"));
        s.gJafnbreidLetur = setting("Prt", "Fixfont", QStringLiteral("Courier New"));
        s.gBeidniFlagg = kListFlag;
        st.helpFile = helpFile();

        // 7: the splash window; the normal server.
        splash->Show(0);
        core::SkrifaLogg(QStringLiteral("Splash skjár birtur"));
        splash->setProgress(QStringLiteral("Sæki tenginúmer....."));
        server.L = core::lesaKorvall(QStringLiteral("GRUNNUR"), QStringLiteral("LIVE"));
        if (server.L != kUnknown) ServerChoice::setServer(server.L);
        // Read after L has been written to the same entry, so when the normal server is known,
        // that is the name kept, not one left from an earlier run.
        server.P = core::lesaKorvall(QStringLiteral("Socket Korvall"), QStringLiteral("Server"));

        // 8: the command line.
        s.gByggingarfulltrui = false;
        st.gRofiS = true;
        st.rofiB = false;
        bool udo = false;
        const QStringList args = core::LesaSkipanalinu(10);
        for (int i = 1; i < args.size(); ++i) {
            // Blanks around a switch and its letter case do not matter, and a switch that is not
            // listed is passed over.
            const QString arg = args[i].trimmed().toLower();
            if (arg == u"/debug") {
                s.gKembiham = true;
            } else if (arg == u"/udo") {
                udo = true;
                core::SkrifaLogg(QStringLiteral("UDO rofin er á"));
                core::SkrifaLogg(QStringLiteral("stGrunnur=") + core::lesaKorvall(QStringLiteral("GRUNNUR"), QStringLiteral("UDO")));
            } else if (arg == u"/f") {
                st.gRofiF = true;
            } else if (arg == u"/s") {
                st.gRofiS = true;
            } else if (arg == u"/b") {
                st.rofiB = true;
            }
        }
        // Without /udo this is the normal server, and putBack normally finds nothing to do; with
        // it, P and S can differ.
        server.S = udo ? core::lesaKorvall(QStringLiteral("GRUNNUR"), QStringLiteral("UDO")) : server.L;

        // 9-11
        splash->LabBeta->hide();
        splash->labVq->show();
        // From here until putBack the connector's settings name this run's server, for both the
        // port lookup and the main connection.
        if (server.S != kUnknown && server.P != kUnknown) ServerChoice::setServer(server.S);
        doEvents();
        core::SkrifaLogg(QStringLiteral("Fá port ") + key);
        st.gThjonustuheiti = server.S;

        // 12: the port of the register service.
        if (!FaPort(key, this)) {
            splash->Unload();
            core::BirtaBodBox(QStringLiteral("Tókst ekki að opna port"), 16);
            core::SkrifaLogg(QStringLiteral("Keyrslu hætt"));
            server.putBack();
            core::endProgram();
        }

        // 13-14: the encrypted main connection.
        core::SkrifaLogg(QStringLiteral("Faportnr tókst"));
        splash->setProgress(QStringLiteral("Opna tengingu....."));
        core::SynaStundaglas(splash);
        splash->setProgress(QStringLiteral("Opna tengingu og stilli á dulkóðun"));
        core::SkrifaLogg(QStringLiteral("frmsplash.refresh"));
        // repaint draws at once rather than on a later turn of the event loop, so the new text is
        // on screen before the connection is opened.
        splash->repaint();
        core::SkrifaLogg(QStringLiteral("doevents"));
        doEvents();
        splash->repaint();
        core::SkrifaLogg(QStringLiteral("Reyni að opna samband..."));
        QString hello = QStringLiteral("gestir");
        QString answer;
        {
            core::IdleTimerPause pause;
            s.gTengi = core::opnaFR(this, key, hello, answer, s.gSvarhaus);
        }
        doEvents();
        // Put back before the result is looked at, so a failed connection leaves the setting
        // restored too.
        server.putBack();
        core::SkrifaLogg(QStringLiteral("Tengi (") + QString::number(s.gTengi) + QStringLiteral("): ") +
                         QString::number(quintptr(winId())) + QStringLiteral(", ") + key);

        // 15
        if (s.gTengi < 1) {
            core::SkrifaLogg(QStringLiteral("Splash"));
            splash->setProgress(QStringLiteral("Fékk ekki samband"));
            splash->Unload();
            core::endProgram();
        }
        core::SkrifaLogg(QStringLiteral("áfram"));
        picLock->show();
        // The answer to the opening carries the user number. Text that is no number, or one beyond
        // 16 bits such as 70000, gives the guest number 105.
        s.gNotandaNr = int(numberIn(answer, -32768, 32767).value_or(kDefaultUserNumber));
        answer.clear();
        splash->setProgress(QStringLiteral("Sambandi náð"));
        core::SkrifaLogg(QStringLiteral("Sambandi náð"));
        s.gNotandi = QStringLiteral("Gestir");
        panVer->setCaption(QString::number(s.gNotandaNr));

        // 16
        const QString idef = setting("Almennt", "Idef", QStringLiteral("1"));
        st.idef = shortSetting(idef, 1);
        if (st.idef < 0) st.idef = 1;
        core::SkrifaLogg(QStringLiteral("Sjálfgefið svæði ") + idef);

        // 17: the log-in.
        adg->prepare(frmAdg::Mode::LogIn);
        adg->Show(1);
        rethrowKeptEnd();
        // 6 is the value of Yes in Visual Basic's message boxes. Any other answer closes the
        // connection and marks it closed before the main window is unloaded, and only then ends
        // the program.
        if (core::bodBoxState().gSvar != 6) {
            adapters::messages().msgBox(QStringLiteral("Tengingu hafnað "), 0, QString());
            s.gTengi = core::lokaFR(s.gTengi, s.gSvarhaus);
            m_linkClosed = true;
            splash->Unload();
            unloadMainWindow();
            core::endProgram();
        }

        // 18: the connection check and the marks of the caption.
        core::showProgress(QStringLiteral("Sæki sveitarfélag og önnur gögn"));
        bool development = false;
        // Ends the program itself when the server gives no information about the connection;
        // otherwise the flag decides whether the window is marked.
        AthugaGrunn(development);
        if (development) {
            setCaption(Caption() + QStringLiteral(" - ÞRÓUNARVÉL"));
            setTag(Caption());
            setBackColor(adapters::RGB(192, 192, 255));
        }
        // The switch can only turn this on: a value that is already true is not cleared when /b is
        // absent.
        if (st.rofiB) s.gByggingarfulltrui = true;
        if (s.gByggingarfulltrui) setCaption(Caption() + QStringLiteral(" - Byggingarfulltrúar"));

        // 19-21: the ÍST 120 classes, the main window and its municipality list.
        core::SaekjaIst120();
        Show(0);
        core::FyllaSveitarfelog(*cmbSveit, st.idef);
        core::FelaStundaglas(splash);
        splash->Unload();
        splash = nullptr;

        // 22-23
        s.gGrunnur = 0;
        TeljaVerkefni();
        // The hook is empty unless connectParts or a test has set it, hence the test before the
        // call.
        if (matHooks().showSearchWindow) matHooks().showSearchWindow();
        panNot->setCaption(core::FaNotanda(core::number(s.gNotandaNr)));
        core::SaekjaUpphafslista();
        // The position is the kind code: 0 gives E, 1 A, 2 U, 3 G and 5 R; the other positions
        // show no letter.
        st.gTegundaStafir = {QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("U"), QStringLiteral("G"),
                             QStringLiteral(" "), QStringLiteral("R"), QStringLiteral(" "), QStringLiteral(" "),
                             QStringLiteral(" "), QString()};

        // 24-26: the version, the server settings, the task count for those who confirm structures.
        AthugaUtgafu(QString::fromLatin1(kSystemCode));
        s.gKortasjaSlod = core::SaekjaStillingu(QStringLiteral("Kortasja"));
        st.gLoftmyndaSlod = core::SaekjaStillingu(QStringLiteral("Loftmyndir"));
        picVerkefni->setVisible(s.gRettStadfestaMannvirki);
        frVinnufj->setVisible(s.gRettStadfestaMannvirki);
        if (adapters::VbMenu* notices = menus()->menu(QStringLiteral("mnuSyslumTilkynning"))) notices->setVisible(true);

        // 27: the report menu and the colours.
        core::SetjaStodu(QString());
        s.gBreytingarhamur = 1;
        // Handles its own errors with a message, so a failed report menu does not stop the
        // start-up.
        SmidaSkyrsluvalmynd();
        core::SkrifaLogg(QStringLiteral("Main lokið"));
        setBackColor(adapters::vbcolor::AppWorkspace);
        litaHnappalinu(*this, st.gHnappalitur);

        // 28: a period that is not a number is no heartbeat.
        st.gPulsBil = shortSetting(setting("puls", "puls", QStringLiteral("0")), 0);

        // 29: numbers are written with a decimal comma; another separator would corrupt them.
        if (!FaTugastaf().startsWith(u',')) {
            core::BirtaBodBox(QStringLiteral("Stýrikerfið er ranglega stillt. Það er ekki stillt samkvæmt íslenskum "
                                             "talnastöðlum.  Að nota Talvorn í þessari stöðu getur valdið villum í "
                                             "gögnum. Keyrslu verður hætt."),
                              16, QStringLiteral("Aðvörun"));
            core::endProgram();
        }

        // 30-31
        web::PurgeRestLogs();
        if (s.gByggingarfulltrui && matHooks().showNoticeList) matHooks().showNoticeList();
    } catch (const vb::Error& e) {
        endAfterError(e);
    } catch (const std::exception& e) {
        endAfterError(vb::errorOf(e));
    }
}

}  // namespace shell
