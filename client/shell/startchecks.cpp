#include "startchecks.h"

#include "shellstate.h"
#include "korvallini.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "korvall.h"
#include "messageservice.h"
#include "session.h"
#include "settingsfiles.h"
#include "shellhooks.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vberror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace shell {
namespace {

constexpr int kPortLookup = 777;
constexpr int kConnectionCheck = 708;
constexpr int kVersionCheck = 657;

void closePortLink() {
    core::Session& s = core::session();
    core::IdleTimerPause pause;
    core::lokaFR(s.gTengi, s.gSvarhaus);
}

// The port lookup's steps; a run-time error leaves through the caller's handler.
bool askForPort(const QString& thjonusta, QWidget* eigandi) {
    core::Session& s = core::session();
    QString hello = QStringLiteral("Gestir");
    QString answer;
    {
        core::IdleTimerPause pause;
        s.gTengi = core::opnaFR(eigandi, QStringLiteral("PortServer"), hello, answer, s.gSvarhaus);
    }
    core::SkrifaLogg(QStringLiteral("búið að kalla á opna portserver"));
    if (s.gTengi < 1) {
        core::SkrifaLogg(QStringLiteral("fékk ekki port ") + QString::number(s.gTengi));
        return false;
    }
    if (core::SendaBeidni(kPortLookup, core::RequestText::bare({core::raw(thjonusta)}), 1) != 0) {
        closePortLink();
        return false;
    }
    QString record;
    if (core::getRec(record, 20) != 0) {
        closePortLink();
        return false;
    }
    const QString port = vb::Left(record, 10).trimmed();
    // A port that cannot be written is no port: the start-up says so and puts the server back.
    const bool written = core::skrifaKorvall(QStringLiteral("Socket Korvall"), thjonusta, port);
    closePortLink();
    return written;
}

bool newerVersion(int value) { return value >= 1 && value <= 99; }

// The version check's results that come with a record: the negative ones and 1 to 99.
bool recordFollows(int r) { return r < 0 || newerVersion(r); }

}  // namespace

bool FaPort(const QString& thjonusta, QWidget* eigandi) {
    vb::Error error;
    try {
        return askForPort(thjonusta, eigandi);
    } catch (const vb::Error& e) {
        error = e;
    } catch (const std::exception& e) {
        error = vb::errorOf(e);
    }
    vb::Steps steps(vb::passOver);
    steps.run([&] { core::BirtaBodBox(error.description, 16, QStringLiteral("Villuskilaboð")); });
    steps.run([&] { core::SkrifaLogg(error.description); });
    steps.run([] { closePortLink(); });
    core::endProgram();
}

void AthugaGrunn(bool& throunarvel) {
    const QString done = QStringLiteral("AthugaGrunn klárar");
    try {
        core::Session& s = core::session();
        core::SkrifaLogg(QStringLiteral("AthugaGrunn"));
        throunarvel = false;
        int r = 0;
        {
            core::IdleTimerPause pause;
            r = core::beidniFR(s.gTengi, kConnectionCheck, QString(), s.gBeidniFlagg, s.gSvarhaus);
        }
        if (r < 1) {
            core::bodFR(s.gBodTexti);
            core::BirtaBodBox(s.gBodTexti, 16);
            core::SkrifaLogg(done);
            return;
        }
        if (core::returnCode(s.gSvarhaus) != 0) {
            core::BirtaBodBox(QStringLiteral("Samskiptavilla við gagnagrunn "), 64);
            core::SkrifaLogg(done);
            return;
        }
        if (core::fieldValue(s.gSvarhaus.Stada) != 0) {
            core::SkrifaLogg(done);
            return;
        }
        QString record;
        {
            core::IdleTimerPause pause;
            core::lesaFR(s.gTengi, record, 1024);
        }
        const QString tenging = core::SaekjaSvid(record, 1);
        if (tenging.endsWith(QStringLiteral("qvr"))) {
            throunarvel = true;
            s.gThrounarvel = true;
            core::BirtaBodBox(QStringLiteral("Verið er að tengjast þróunarvél"), 64);
            core::SkrifaLogg(done);
            return;
        }
        if (tenging.isEmpty()) {
            core::BirtaBodBox(QStringLiteral("VILLA í AthugaGrunn. Fallið skilaði ekki upplýsingum um tenginguna !") +
                                  QStringLiteral("\r\n") +
                                  QStringLiteral("Forritið hættir keyrslu.  Vinsamlegast reyndu aftur"),
                              48);
            core::endProgram();
        }
        core::SkrifaLogg(done);
    } catch (const vb::Error& e) {
        core::BirtaBodBox(QStringLiteral("VILLA í AthugaGrunn - ") + e.description, 16);
        core::endProgram();
    } catch (const std::exception& e) {
        core::BirtaBodBox(QStringLiteral("VILLA í AthugaGrunn - ") + vb::errorOf(e).description, 16);
        core::endProgram();
    }
}

core::RequestText versionCheckText(const QString& kerfi) {
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // the program's file and folder are named by whoever installed it, and a name may hold a ';'
    return core::RequestText{core::raw(kerfi),
                             core::number(kVersion.major),
                             core::number(kVersion.minor),
                             core::number(kVersion.revision),
                             core::raw(adapters::applicationTitle()),
                             core::typed(program),
                             core::typed(QCoreApplication::applicationDirPath()),
                             core::number(core::session().gInnskrNr)};
}

void AthugaUtgafu(const QString& kerfi) {
    const core::Svarhaus& header = core::session().gSvarhaus;
    const int r = core::SendaBeidni(kVersionCheck, versionCheckText(kerfi), 1);
    if (header.noReply() || !recordFollows(r)) return;
    // Read whatever it holds: a record left unread would be taken for the start of the next reply.
    QString record;
    core::getRec(record, 1024);
    // Only the server's plain answer offers a version (-1 must fetch, 1 to 99 may); a return code has
    // been explained by the request layer and its record is passed over.
    const int stada = core::fieldValue(header.Stada);
    if (core::returnCode(header) != 0 || !(stada == -1 || newerVersion(stada))) return;
    const QString text = core::SaekjaSvid(record, 1);
    const QString address = core::SaekjaSvid(record, 2);
    const QString title = QStringLiteral("Nýrri útgáfa til");
    const QString fetch = QStringLiteral("Sækja");
    const int answer = stada == -1 ? core::BirtaBodBox(text, 4, title, fetch, QStringLiteral("Hætta"))
                               : core::BirtaBodBox(text, 4, title, fetch, QStringLiteral("Halda áfram"));
    if (answer == 6) {
        // Only a web address is handed to the desktop; anything else the server sends is not run.
        const QUrl url(address, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
            adapters::messages().openUrl(url);
        core::endProgram();
    }
    if (stada == -1) core::endProgram();
}

}  // namespace shell
