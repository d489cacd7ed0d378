#include "innskra.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "messageservice.h"
#include "session.h"
#include "settingsfiles.h"
#include "svarhaus.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vberror.h"

#include <QHash>

namespace core {
namespace {

struct Right {
    const char* name;       // as asked one by one
    const char* listName;   // as the rights list names it
    bool Session::*flag;
};

const Right kRights[kRightCount] = {
    {"STADFESTA_STOFNHLUTA", "STADFESTA_STOFNHLUTA", &Session::gRettStadfestaStofnhluta},
    {"TENGING_EIGNA", "TENGING_EIGNA", &Session::gRettTengingEigna},
    {"STADFESTA_MANNVIRKI", "STADFESTA_MANNVIRKI", &Session::gRettStadfestaMannvirki},
    {"BREYTA_MANNVIRKI", "BREYTA_MANNVIRKI", &Session::gRettBreytaMannvirki},
    {"BREYTA_STOFNHLUTA", "BREYTA_STOFNHLUTA", &Session::gRettBreytaStofnhluta},
    {"AFHENDA_QVR", "AFHENDA_QVR", &Session::gRettAfhendaQvr},
    {"AFHENDA_SYSLARA", "AFHENDA_SYSLARA", &Session::gRettAfhendaSyslara},
    {"SKRA_GJALDENDUR", "SKRA_GJALDENDUR", &Session::gRettSkraGjaldendur},
    {"UTHL_MATSNR", "UTHL_MATSNR", &Session::gRettUthlMatsnr},
    {"BREYTA_GJALDENDUM", "BREYTA_GJALDENDUM", &Session::gRettBreytaGjaldendum},
    {"BREYTA_LOD", "BREYTA_VQLOD", &Session::gRettBreytaLod},
    {"SKODA_VINNUGRUNN", "SKODA_VINNUGRUNN", &Session::gRettSkodaVinnugrunn},
    {"SKR_SKRANINGARTOFLU", "SKR_SKRANINGARTOFLU", &Session::gRettSkrSkraningartoflu},
    {"FLYTJA_MILLI_LODA", "FLYTJA_MILLI_LODA", &Session::gRettFlytjaMilliLoda},
    {"GJALDTAKA", "GJALDTAKA", &Session::gRettGjaldtaka},
    {"LANDUPPLYSINGAR", "LANDUPPLYSINGAR", &Session::gRettLandupplysingar},
    {"TEIKN", "TEIKN", &Session::gRettTeikn},
};

constexpr int kLogIn = 111;
constexpr int kRightsList = 113;
constexpr int kKeyCheck = 288;
constexpr int kUserName = 291;
constexpr int kUserGroup = 861;
const char* const kNotFound = "Fannst ekki";
const char* const kBuildingOfficials = "Byggfulltr";

void reportError(const vb::Error& e) { SynaVillu(e); }

// A field read as a 16-bit whole number, as the log-in answer's numbers are.
int wholeNumber(const QString& field) {
    bool ok = false;
    const double v = field.trimmed().toDouble(&ok);
    if (!ok) vb::raise(vb::TypeMismatch);
    return vb::CInt(v);
}

// The user name and the password go into the request as they were typed, each one field or not at all:
// a cleaned one would be another name or password. Each is refused as the server refuses it.
bool acceptableUserName(const QString& name) {
    if (!holdsSeparator(name)) return true;
    BirtaBodBox(QStringLiteral("Notandanafn ekki rétt"), 0);
    return false;
}

bool acceptableLogIn(const QString& name, const QString& password) {
    if (!acceptableUserName(name)) return false;
    if (holdsSeparator(password)) {
        adapters::messages().beep();
        BirtaBodBox(QStringLiteral("Leyniorð ekki rétt"), 16);
        return false;
    }
    return true;
}

QString refusalText(const QString& answer) {
    static const QHash<QString, QString> texts = {
        {QStringLiteral("password"), QStringLiteral("Lykilorð rangt")},
        {QStringLiteral("lokun"), QStringLiteral("Aðgangi hefur verið lokað")},
        {QStringLiteral("Vantar rettindi"), QStringLiteral("Hefur ekki réttindi í þessu kerfi")},
        {QStringLiteral("timeout"), QStringLiteral("Aðgangur útrunninn")},
        {QStringLiteral("Notandi fannst ekki"), QStringLiteral("Notandi fannst ekki")},
        {QStringLiteral("no connect"), QStringLiteral("Gat ekki tengst gagnagrunni")},
    };
    return texts.value(answer);
}

}  // namespace

bool Innskra(const QString& notandi, const QString& lykilord) {
    if (!acceptableLogIn(notandi, lykilord)) return false;
    Session& s = session();
    vb::Steps steps(reportError);
    int r = kNotSent;
    steps.run([&] { r = SendaBeidni(kLogIn, RequestText{refused(notandi), refused(lykilord)}, 1); });
    // A request that never went out, or a negative code, has no answer record; a refusal such as a
    // wrong password carries one, and it must be read or the next reply would be taken from it.
    if (r < 0) return false;
    QString record;
    steps.run([&] { getRec(record, 1024); });
    const QString answer = SaekjaSvid(record, 1);
    if (answer == u"tengdur") {
        steps.run([&] { s.gInnskrNafn = notandi; });
        steps.run([&] { s.gInnskrNr = wholeNumber(SaekjaSvid(record, 2)); });
        steps.run([&] { s.gInnskrSvid3 = wholeNumber(SaekjaSvid(record, 3)); });
        steps.run([&] { s.gInnskrSvid4 = SaekjaSvid(record, 4); });
        steps.run([&] { s.gInnskrSvid5 = SaekjaSvid(record, 5); });
        return true;
    }
    const QString text = refusalText(answer);
    if (!text.isEmpty()) steps.run([&] { BirtaBodBox(text, 0); });
    return false;
}

void HreinsaRettindi() {
    Session& s = session();
    for (const Right& right : kRights) s.*right.flag = false;
}

bool SaekjaRettindi() {
    Session& s = session();
    HreinsaRettindi();
    vb::Steps steps(reportError);
    int r = kNotSent;
    steps.run([&] { r = SendaBeidni(kRightsList, RequestText{}, s.gBeidniFlagg); });
    if (r != 0) return false;
    steps.run([&] {
        QString record;
        while (getRec(record, 1024) == 0) {
            const QString name = SaekjaSvid(record, 1).toUpper();
            for (const Right& right : kRights)
                if (name == QLatin1String(right.listName)) s.*right.flag = true;
        }
    });
    return true;
}

void FaRettindi() {
    Session& s = session();
    HreinsaRettindi();
    for (const Right& right : kRights)
        s.*right.flag = AthugaRettindi(s.gNotandaNr, QString::fromLatin1(right.name), 114, QStringLiteral("0")) != 0;
    if (Fanothop(QString::number(s.gNotandaNr)) == QLatin1String(kBuildingOfficials)) s.gByggingarfulltrui = true;
}

int AthugaRettindi(int notandaNr, const QString& rettur, int beidniNr, const QString& lykill) {
    // the right's name is the program's, the key a server record
    const RequestText text{number(notandaNr), raw(QStringLiteral("TALVORN")), raw(rettur), raw(QStringLiteral("L")),
                           raw(lykill)};
    const int r = SendaBeidni(beidniNr, text, 0);
    // Fails closed: a database error, a refusal or a request that never went out grants nothing.
    return returnCode(session().gSvarhaus) == 0 && r > 0 ? r : 0;
}

int AthugaLykilNotanda(const QString& lykill, int notandaNr) {
    if (session().gBreytingarhamur == 0) return -1;
    return SendaBeidni(kKeyCheck, RequestText{raw(lykill), number(notandaNr)}, 0);
}

QString FaNotanda(const Field& notandaNr) {
    Session& s = session();
    SkrifaLogg(QStringLiteral("FaNotanda"));
    QString answer = QString::fromLatin1(kNotFound);
    vb::Steps steps([](const vb::Error& e) {
        SkrifaLogg(QStringLiteral("Fanotanda villa"));
        SynaVillu(e);
    });
    if (acceptableUserName(s.gNotandi)) {
        steps.run([&] {
            // the session's name was refused above when it holds a ';'
            if (SendaBeidni(kUserName, RequestText{notandaNr.trimmed(), refused(s.gNotandi)}, 1) == 0) {
                QString record;
                getRec(record, 256);
                answer = vb::Trim(record);
            }
        });
    }
    SkrifaLogg(QStringLiteral("Fanotanda líkur"));
    return answer;
}

QString Fanothop(const QString& notandaNr) {
    QString answer = QString::fromLatin1(kNotFound);
    vb::Steps steps([](const vb::Error& e) {
        SkrifaLogg(QStringLiteral("Fanothop villa"));
        SynaVillu(e);
    });
    steps.run([&] {
        if (SendaBeidni(kUserGroup, RequestText{raw(vb::Trim(notandaNr))}, 1) == 0) {
            QString record;
            getRec(record, 0);
            answer = vb::Trim(record);
        }
    });
    return answer;
}

}  // namespace core
