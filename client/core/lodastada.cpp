/*
 * Asks the register about a parcel and turns each reply into a small answer for the forms. The
 * checks send their request through SendaBeidni and judge its result, the return code in the
 * session's gSvarhaus, or a record fetched with getRec straight afterwards. For the parcel state,
 * askParcelState sends and reads, lysaLodStodu decides from the record alone, and AthugaLodStodu
 * and FaLodStodu shape that decision for their callers. The return code is shared session state,
 * so it must be looked at before another request goes out.
 */
#include "lodastada.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "innskra.h"
#include "session.h"
#include "svarhaus.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vberror.h"
#include "wholenumber.h"

namespace core {
namespace {

constexpr int kParcelState = 520;
constexpr int kNobodyHoldsIt = 100;   // 520's "not found": the parcel is in no work database
constexpr int kPropertyCounts = 462;
constexpr int kLandRegistration = 118;
constexpr int kDivisionMethod = 593;
constexpr int kConfirmationsClosed = 841;
constexpr int kParcelKind = 879;
constexpr int kSettlement = 658;
constexpr int kOnlyInWorkDatabase = 712;

constexpr int kRegisteredAnswer = 9999;
constexpr int kOnlyInWorkAnswer = 96;
constexpr int kSettledAnswer = 1;

// Comparisons of a field that may be empty: a text that is not a number is not above 0.
bool aboveZero(const QString& field) {
    // The conversion must succeed as well: " 12 " is trimmed and counts, while "" and "A1" do not.
    bool ok = false;
    const long long v = field.trimmed().toLongLong(&ok);
    return ok && v > 0;
}

// The answer of a request whose value comes in Stada: nullopt when the server answered with a return code
// or the request did not go out.
std::optional<int> statedAnswer(int result) {
    if (returnCode(session().gSvarhaus) != 0 || result < 0) return std::nullopt;
    return result;
}

// A check whose answer is one value of the request layer's result, whether Stada or the return code
// carried it: any other return code, or a request that did not go out, is a check not made.
std::optional<bool> answeredWith(int result, int wanted) {
    // The wanted value is compared before the return code is looked at, because it may itself have
    // come as that code. With 96 wanted, a result of 96 is true, 0 with return code 0 is false,
    // and -1 is no answer.
    if (result == wanted) return true;
    if (!statedAnswer(result)) return std::nullopt;
    return false;
}

// Handed to lysaLodStodu as its name lookup, which keeps the session out of the decision itself.
QString nameOfUser(const QString& notandaNr) { return FaNotanda(raw(notandaNr)); }

struct ParcelStateReply {
    std::optional<LodStodulysing> lysing;
    QString record;
};

// Sends request 520 and reads its record into the decision; a bad field is reported in the general box.
ParcelStateReply askParcelState(const QString& landnr, bool uppruniFyrirHafa) {
    // An unset lysing means "no answer"; a default one means "free", with result 0 and no text.
    // The two must stay apart, since callers let work go on with a free parcel.
    ParcelStateReply reply;
    if (SendaBeidni(kParcelState, RequestText{raw(landnr)}, 1) != 0) {
        // a parcel nobody holds is free; any other failure leaves no answer to decide by
        if (returnCode(session().gSvarhaus) == kNobodyHoldsIt) reply.lysing = LodStodulysing{};
        return reply;
    }
    getRec(reply.record, 80);
    vb::Steps steps(vb::report);
    // If a field cannot be read, the assignment is not reached and lysing stays unset, so the
    // caller gets no answer instead of a half-filled one.
    steps.run([&] { reply.lysing = lysaLodStodu(reply.record, uppruniFyrirHafa, nameOfUser); });
    return reply;
}

}  // namespace

// The first matching rule wins: a positive holder, then holder 0 with letter B, then holders -1 to
// -4, and only then the letter. The early returns leave uppruniLeyfdur false, which keeps
// AthugaLodStodu from replacing their result.
LodStodulysing lysaLodStodu(const QString& record, bool uppruniFyrirHafa,
                            const std::function<QString(const QString&)>& nafn) {
    const QString f1 = SaekjaSvid(record, 1);
    const QString letter = SaekjaSvid(record, 3);
    const QString f4 = SaekjaSvid(record, 4);
    const QString f5 = SaekjaSvid(record, 5);
    const int holder = wholeNumber32(f1);
    auto name = [&](const QString& field) { return nafn(field); };
    // A lambda, so the origin's name is looked up only for the texts that show it.
    auto origin = [&] { return name(f4); };

    LodStodulysing d;
    if (holder > 0) {
        d.texti = QStringLiteral("Notandi ") + name(f1) + QStringLiteral(" er með lóðina í vinngrunn");
        // With holder "12" and origin "7" the result is 12, or 7 when uppruniFyrirHafa is set. The
        // text names user 12 either way.
        d.nidurstada = wholeNumber16(uppruniFyrirHafa ? f4 : f1);
        return d;
    }
    // From here on -1 is the result unless a letter below sets a user.
    d.nidurstada = -1;
    if (holder == 0 && letter == u"B") {
        d.texti = QStringLiteral("Lóð afhent Falkrast, uppruni ") + origin();
        return d;
    }
    switch (holder) {
    case -1: d.texti = QStringLiteral("Lóð afhent Falkrast (landupplýsingadeild), uppruni ") + origin(); return d;
    case -2: d.texti = QStringLiteral("Lóð afhent Falkrast (Brunabótamat), uppruni ") + origin(); return d;
    case -3: d.texti = QStringLiteral("Lóð afhent Falkrast (Fasteignamat), uppruni ") + origin(); return d;
    case -4: d.texti = QStringLiteral("Lóð afhent Falkrast (í geymslu), uppruni ") + origin(); return d;
    default: break;
    }

    // Reached with holder 0 or one below -4. Each state from here on lets ask mode answer with the
    // origin user.
    d.uppruniLeyfdur = true;
    // Holder 0 with this letter has already returned above, so only a holder below -4 gets here.
    if (letter == u"B") {
        d.texti = QStringLiteral("Notandi ") + name(f1) + QStringLiteral(" er með lóðina í vinngrunn");
        d.nidurstada = wholeNumber16(f1);
    } else if (letter == u"A") {
        d.texti = QStringLiteral("Lóð afhent Falkrast, uppruni ") + origin();
    } else if (letter == u"F") {
        d.texti = QStringLiteral("Lóð afhent til þinglýsingar, uppruni ") + origin();
    } else if (letter == u"L" && aboveZero(f5)) {
        // With "31" in field 5 the result is 31 instead of -1. An empty, zero or non-numeric field
        // 5 falls to the next branch, which names the origin and keeps -1.
        d.texti = QStringLiteral("Lóð læst til þinglýsingar") + QStringLiteral(", þinglýsingarstjóri ") + name(f5);
        d.nidurstada = wholeNumber16(f5);
    } else if (letter == u"L") {
        d.texti = QStringLiteral("Lóð læst til þinglýsingar") + QStringLiteral(", uppruni ") + origin();
    } else if (letter == u"X") {
        d.texti = QStringLiteral("Breytingum frávísað af þinglýsingarstjóra, uppruni ") + origin();
    } else if (letter == u"D") {
        d.texti = QStringLiteral("Lóð afhent til eyðingar, uppruni ") + origin();
    } else if (letter == u"H") {
        d.texti = QStringLiteral("Breytingum frávísað af Falkrast, uppruni ") + origin();
    } else {
        d.texti = QStringLiteral("Lóð í vinngrunni, staða ") + letter + QStringLiteral(" upppruni ") + origin();
    }
    return d;
}

// spyrja has three settings. Left out, a held parcel answers its holder; given as false or true,
// it answers the origin user. Only true also replaces the result of the states marked
// uppruniLeyfdur: letter L with "31" in field 5 and origin "7" gives 31 for false and 7 for true.
std::optional<int> AthugaLodStodu(const QString& landnr, bool synaBod, std::optional<bool> spyrja) {
    if (vb::Trim(landnr).isEmpty()) return 0;
    ParcelStateReply reply = askParcelState(landnr, spyrja.has_value());
    if (!reply.lysing) return std::nullopt;
    LodStodulysing& d = *reply.lysing;
    if (d.uppruniLeyfdur && spyrja.value_or(false)) {
        vb::Steps steps(vb::report);
        // An origin that cannot be read ends the check without an answer, before a box is shown.
        if (!steps.run([&] { d.nidurstada = wholeNumber16(SaekjaSvid(reply.record, 4)); })) return std::nullopt;
    }
    // Tested after the replacement above, so an origin of 0 shows no box either. The text still
    // describes the state as the record gave it.
    if (synaBod && d.nidurstada != 0) {
        if (spyrja)
            BirtaBodBox(d.texti + u'\n' + QStringLiteral("Halda áfram ?"), 4);
        else
            BirtaBodBox(d.texti, 0);
    }
    return d.nidurstada;
}

std::optional<int> FaLodStodu(const QString& landnr, QString& stada, bool medUppruna) {
    if (vb::Trim(landnr).isEmpty()) return 0;
    const ParcelStateReply reply = askParcelState(landnr, medUppruna);
    if (!reply.lysing) {
        stada = QStringLiteral(";");
        return std::nullopt;
    }
    // The letter is taken from the record because the decision does not keep it. After "not found"
    // the text before the ";" is empty and the result is 0.
    stada = reply.lysing->texti + u';' + SaekjaSvid(reply.record, 3);
    return reply.lysing->nidurstada;
}

std::optional<QString> FaFjoldaEigna(const QString& landnr) {
    if (SendaBeidni(kPropertyCounts, RequestText{raw(landnr)}, 0) != 0) return std::nullopt;
    QString record;
    getRec(record, 10);
    // Both counts stay text as the record has them; nothing here requires them to be numbers.
    return SaekjaSvid(record, 1) + u'|' + SaekjaSvid(record, 2);
}

int chkThinglyst(const QString& lykill) {
    // Judged by the result alone, without the return code: 0 gives 0, 9999 gives 1, and a request
    // that failed with -5 gives -1.
    const int r = SendaBeidni(kLandRegistration, RequestText{raw(lykill)}, 1);
    if (r == 0) return 0;
    return r == kRegisteredAnswer ? 1 : -1;
}

QString FaSkiptiadferd(const RequestText& texti) {
    if (SendaBeidni(kDivisionMethod, texti, 1) != 0) return QStringLiteral(" ");
    QString record;
    if (getRec(record, 20) != 0) return QStringLiteral(" ");
    // Taken by position, not with SaekjaSvid: a record "AJxx" gives "AJ".
    return vb::Left(record, 2);
}

bool AthugaLokun() {
    if (SendaBeidni(kConfirmationsClosed, RequestText{}, 0) != 0) return false;
    QString record;
    getRec(record, 10);
    // Compared as text, so exactly "0" means open; an empty field or "00" counts as closed.
    return SaekjaSvid(record, 1) != u"0";
}

std::optional<QString> FaGerdLandeignar(const QString& landnr) {
    if (SendaBeidni(kParcelKind, RequestText{raw(landnr)}, 0) != 0) {
        BirtaBodBox(QStringLiteral("Ekki tókst á fá gerð landeignar"), 48);
        return std::nullopt;
    }
    QString record;
    getRec(record, 256);
    return SaekjaSvid(record, 1);
}

std::optional<bool> AthugaUppgjor(const QString& landnr, const QString& mhl) {
    return answeredWith(SendaBeidni(kSettlement, RequestText{raw(landnr), raw(mhl)}, 0), kSettledAnswer);
}

std::optional<bool> AthugaAdeinsIVinnugrunni(const RequestText& texti) {
    return answeredWith(SendaBeidni(kOnlyInWorkDatabase, texti, 0), kOnlyInWorkAnswer);
}

}  // namespace core
