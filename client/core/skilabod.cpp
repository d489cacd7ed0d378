/*
 * Turns return codes and message numbers into Icelandic texts and sends them to the message box,
 * the status line, writeLine or the progress display. SynaBeidniSkilabod and SynaSkilabod both
 * explain the code of the last reply, held in session().gSvarhaus, but through separate tables, so
 * one code can appear differently by each route. SynaSkilabod and showProgressMessage share the
 * numbered messages. FaGagnagrunnsVillu works from its argument instead and has a third set of
 * texts, so a new code must be added to each table whose callers should know it.
 */
#include "skilabod.h"

#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "messageservice.h"
#include "openreply.h"
#include "session.h"
#include "statusline.h"
#include "vinnsla.h"

#include <QHash>

#include <cmath>

namespace core {
namespace {

// Box texts go to BirtaBodBox together with their style; for Status texts the style is not used.
enum class Shown { Box, Status };

struct CodeText {
    Shown shown = Shown::Box;
    int style = 0;
    const char* text = "";
};

// The request layer's own table; the status messages below explain codes with another.
const QHash<int, CodeText>& requestCodeTexts() {
    static const QHash<int, CodeText> table = {
        {272, {Shown::Box, 0, "Engin 'SELECT' réttindi í töflu"}},
        {273, {Shown::Box, 0, "Ekki 'UPDATE' réttindi í töflu/svið"}},
        {274, {Shown::Box, 0, "Engin 'DELETE' réttindi í töflu"}},
        {275, {Shown::Box, 0, "Engin 'INSERT' réttindi í töflu"}},
        {284, {Shown::Box, 0, "Fleiri en einu gildi skilað í vali"}},
        {674, {Shown::Box, 0, "Ekki tókst að keyra stefju á miðlara"}},
        {692, {Shown::Box, 0, "Tókst ekki að eyða færslu, undirfærslur til"}},
        {391, {Shown::Box, 0, "Vantar gildi í eitthvert sviðið"}},
        {100, {Shown::Status, 0, "Fann ekki færslu"}},
        {951, {Shown::Box, 0, "Notandanafn ekki rétt"}},
        {952, {Shown::Box, 16, "Leyniorð ekki rétt"}},
        {255, {Shown::Box, 16, "Ekki í transaction"}},
        {1801, {Shown::Box, 16,
                "Transaction villa, reynt að velja annan grunn meðan transaction er í gangi. Keyrslu verður hætt!"}},
        {388, {Shown::Box, 16, "Vantar réttindi á aðgerð"}},
    };
    return table;
}

// SynaBeidniSkilabod leaves on these codes before any beep or text. The status line route does not
// ask this function, so code 99 there still gets the general sentence with the code behind it.
bool silentCode(int code) {
    switch (code) {
    case 9999: case 99: case 89: case 88: case 555: case 81: case 69: case 98: case 9998: return true;
    default: return false;
    }
}

constexpr int kTransactionError = 1801;
constexpr int kOracleError = 20001;

// Differs from requestCodeTexts in more than wording: 284 and 952 open a box there but go to the
// status line here, and 255, 388 and 1801 have no entry, so they take the general sentence in
// explainForStatusLine.
const QHash<int, CodeText>& statusCodeTexts() {
    static const QHash<int, CodeText> table = {
        {272, {Shown::Box, 16, "Engin 'SELECT' réttindi á töflu"}},
        {273, {Shown::Box, 16, "Ekki 'UPDATE' réttindi á töflu/svið"}},
        {274, {Shown::Box, 16, "Engin 'DELETE' réttindi á töflu"}},
        {275, {Shown::Box, 16, "Engin 'INSERT' réttindi á töflu"}},
        {284, {Shown::Status, 0, "Fleiri en einu gildi skilað í vali"}},
        {674, {Shown::Box, 16, "Stefja finnst ekki eða ekki næganleg réttindi"}},
        {692, {Shown::Status, 0, "Tókst ekki að eyða færslu, undirfærslur til"}},
        {391, {Shown::Status, 0, "Vantar gildi í eitthvert sviðið"}},
        {100, {Shown::Status, 0, "Fann ekki færslu"}},
        {951, {Shown::Status, 0, "Notandanafn ekki rétt"}},
        {952, {Shown::Status, 0, "Leyniorð ekki rétt"}},
    };
    return table;
}

struct Message {
    bool beep = false;
    const char* text = "";
};

// A number without an entry, such as 127, is ignored by both users of the table. Code 105 has an
// empty text because explainForStatusLine finds the words, but it needs its entry to pass the
// lookup and to beep. The texts of 113 to 115 end in a blank because the return code is appended
// to them.
const QHash<int, Message>& messageTable() {
    static const QHash<int, Message> table = {
        {0, {false, ""}},
        {101, {true, "Ástand ekki rétt"}},
        {102, {true, "Gæði ekki rétt"}},
        {103, {true, "Dagsetning ekki rétt"}},
        {104, {true, "Aðeins 1 eða 0 leyfilegt"}},
        {105, {true, ""}},
        {106, {false, "Færsla uppfærð"}},
        {107, {true, "Ekki fleiri færslur"}},
        {108, {true, "Matsaðferð ekki rétt"}},
        {109, {true, "Aðeins tveggja stafa númer leyfileg. (01,02..11,12..,99)"}},
        {110, {false, "Nýtt mat myndað"}},
        {111, {true, "Færslu eytt"}},
        {112, {false, "Breytingar færðar yfir í matsgrunn"}},
        {113, {true, "Villa eyða úr log-skrá "}},
        {114, {true, "Villa eyða úr vinnugrunni "}},
        {115, {true, "Villa eyða út matsgrunni "}},
        {116, {false, "Nýtt Fastanúmer myndað"}},
        {117, {true, "Tókst ekki að skrifa í tengi "}},
        {118, {false, "Skrifað í tengitöflu"}},
        {119, {true, "Athugið, munið að gera upp lóðina líka"}},
        {120, {false, "Fasteign mynduð"}},
        {121, {true, "Vantar landnúmer"}},
        {122, {false, "Færslum eytt úr vinnugrunni"}},
        {123, {true, "Vélmat ekki reiknað fyrir handmatshús"}},
        {124, {false, "Vélmati lokið"}},
        {125, {true, "Hæð og raðnúmer ekki í lagi"}},
        {126, {true, "Raðnúmer þegar til á hæð"}},
        {128, {true, "Villa: "}},
        {129, {true, "Uppruni brunabótamats ekki réttur"}},
    };
    return table;
}

constexpr int kExplainCode = 105;

// With kodi "-239" this gives "Villa: -239 . Gögn ekki send". SynaSkilabod(128) and
// SynaGognEkkiSend both use it, so their wording stays the same.
QString gognEkkiSend(const QString& kodi) { return QStringLiteral("Villa: ") + kodi + QStringLiteral(" . Gögn ekki send"); }

void explainForStatusLine() {
    const Svarhaus& h = session().gSvarhaus;
    const int code = returnCode(h);
    const auto it = statusCodeTexts().constFind(code);
    if (it == statusCodeTexts().cend()) {
        // Codes outside the table are told with h.Skilakodi behind the sentence; 239, a duplicate
        // key, has a sentence of its own.
        const char* text = code == 239 ? "Færsla til með sama lykil, sqlvilla: " : "Tókst ekki að uppfæra færslu, sqlvilla: ";
        SetjaStodu(QString::fromUtf8(text) + h.Skilakodi);
    } else if (it->shown == Shown::Box) {
        BirtaBodBox(QString::fromUtf8(it->text), it->style);
    } else {
        SetjaStodu(QString::fromUtf8(it->text));
    }
}

// The leading number of a text: blanks skipped, a sign, digits and a decimal part; 0 without one.
double leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    while (i < text.size() && text[i].isDigit()) ++i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit()) ++i;
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    // A lone sign, a lone point or an empty slice fails to convert and ends up here as 0.
    return ok ? v : 0.0;
}

}  // namespace

int SynaBeidniSkilabod(int nr) {
    if (nr != kExplainCode) return 0;
    const int code = returnCode(session().gSvarhaus);
    if (silentCode(code)) return 0;
    // Code 100, no record found, is told without a sound; codes missing from the table do beep.
    if (code != 100) adapters::messages().beep();
    const auto it = requestCodeTexts().constFind(code);
    if (it == requestCodeTexts().cend()) {
        // Both branches tell the bare number and return, so the transaction handling below is
        // reached only by codes that have an entry.
        if (code == kOracleError) writeLine(QStringLiteral("Oracle villa ") + QString::number(code), LineText::Refusal);
        else BirtaBodBox(QStringLiteral("sqlvilla ") + QString::number(code), 16);
        return 0;
    }
    if (code == kTransactionError) {
        // The records this failure is answered with come first: a roll-back sent into its reply would
        // read them as its own header.
        while (replyOpen()) {
            QString record;
            getRec(record, 1024);
        }
        // The code and its text were taken before this point, so the roll-back's own reply cannot
        // change what the user is told.
        if (session().gIVinnslu) AfturkallaVinnslu();
    }
    if (it->shown == Shown::Box) BirtaBodBox(QString::fromUtf8(it->text), it->style);
    else writeLine(QString::fromUtf8(it->text), LineText::Refusal);
    // Comes last, since the roll-back and the message both need the program still running.
    if (code == kTransactionError) endProgram();
    return 0;
}

QString FaGagnagrunnsVillu(const QString& villa) {
    static const QHash<int, const char*> texts = {
        {100, "Fann ekki færslu"},
        {202, "Óþekkt tákn í gagnagrunnsskipun"},
        {206, "Tafla finnst ekki í gagnagrunn"},
        {217, "Dálkur finnst ekki í töflu"},
        {236, "Fjöldi dálka í insert skipun ekki jafn og fjöldi gildi"},
        {239, "Færsla þegar til í töflu"},
        {243, "Færsla þegar læst af öðrum"},
        {244, "Ekki hægt að lesa gögn, tafla eða færsla læst"},
        {272, "Engin 'SELECT' réttindi í töflu"},
        {273, "Ekki 'UPDATE' réttindi í töflu/svið"},
        {274, "Engin 'DELETE' réttindi í töflu"},
        {275, "Engin 'INSERT' réttindi í töflu"},
        {284, "Fleiri en einu gildi skilað í vali"},
        {391, "Vantar gildi í eitthvert sviðið"},
        {400, "Reynt að sækja færslur sem ekki er búið að lesa"},
        {404, "Tókst ekki að opna cursor"},
        {674, "Gagnagrunnsfall ekki til, eða notandi hefur ekki réttindi til að nota það"},
        {692, "Tókst ekki að eyða færslu, undirfærslur til"},
        {951, "Notandanafn ekki rétt"},
        {952, "Leyniorð ekki rétt"},
    };
    // fabs makes "-239" and "239" the same error. A text without a number counts as 0, which has
    // no entry and so reaches the general sentence at the end.
    const double n = std::fabs(leadingNumber(villa));
    // Only whole numbers are looked up, so 239.5 is not taken for 239, and the limit of 1e9 keeps
    // the conversion to int in range.
    if (n == std::floor(n) && n < 1e9) {
        const int whole = int(n);
        // 329 stands outside the table because its sentence carries the user number of the
        // session.
        if (whole == 329)
            return QStringLiteral("Vantar lesréttindi í gagnagrunn fyrir notanda, ") + QString::number(session().gNotandaNr);
        if (const auto it = texts.constFind(whole); it != texts.cend()) return QString::fromUtf8(it.value());
    }
    // The text is passed on as it came, sign included: "-999" gives "Informix villa -999".
    return QStringLiteral("Informix villa ") + villa;
}

void showProgressMessage(int nr) {
    const auto it = messageTable().constFind(nr);
    // 105 is left out because its words depend on the last reply and could open a box.
    if (it == messageTable().cend() || nr == kExplainCode) return;
    if (it->beep) adapters::messages().beep();
    showProgress(QString::fromUtf8(it->text));
}

void SynaGognEkkiSend(const QString& kodi) {
    // The beep is given here because this route does not pass through messageTable, where 128 has
    // its beep set.
    adapters::messages().beep();
    SetjaStodu(gognEkkiSend(kodi));
}

int SynaSkilabod(int nr) {
    const auto it = messageTable().constFind(nr);
    // An unknown number leaves the status line as it was, whereas 0 has an entry with an empty
    // text and so clears it.
    if (it == messageTable().cend()) return 0;
    if (it->beep) adapters::messages().beep();
    const QString text = QString::fromUtf8(it->text);
    const Svarhaus& h = session().gSvarhaus;
    switch (nr) {
    case kExplainCode: explainForStatusLine(); break;
    // For return code 239, message 113 reads "Villa eyða úr log-skrá 239".
    case 113: case 114: case 115: SetjaStodu(text + QString::number(returnCode(h))); break;
    case 128: SetjaStodu(gognEkkiSend(h.Skilakodi)); break;
    default: SetjaStodu(text); break;
    }
    return 0;
}

}  // namespace core
