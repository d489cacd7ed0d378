/*
 * Sends numbered requests to the register and turns the answers into single values, lists or the
 * contents of controls. The usual path is a RequestText handed to SendaBeidni with its request
 * number, a check of the result, then getRec for the records; getRec is not told which request it
 * reads for, so reading follows directly on sending. The one-value lookups begin with their
 * default and replace it only after success, so leaving early gives the default. LookupState
 * carries the municipality scope from the combo routines into the name search, so the scope must
 * be set before a search text is built.
 */
#include "uppflettingar.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "messageservice.h"
#include "session.h"
#include "settingsfiles.h"
#include "svarhaus.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vberror.h"
#include "fpedit.h"
#include "wholenumber.h"

namespace core {
namespace {

// Request numbers, the first argument of SendaBeidni. The fields put into the RequestText and the
// positions read from the answer belong to the number, so a number cannot be changed alone.
constexpr int kDescription = 684;
constexpr int kStateMark = 594;
constexpr int kAreaName = 200;
constexpr int kPropertyNumberCheck = 269;
constexpr int kConstructionStage = 621;
constexpr int kReferenceNumber = 214;
constexpr int kNameOfId = 153;
constexpr int kCodeText = 171;
constexpr int kSetting = 458;
constexpr int kSerialNumber = 412;
constexpr int kMunicipalities = 664;
constexpr int kStartList = 204;
constexpr int kNameSearch = 164;
constexpr int kParcelAddress = 652;

// The property number check reports success with this result, where the other requests here use 0.
constexpr int kPropertyNumberAnswer = 88;
// Loops over getRec go on while it gives 0, and any other status ends them. Only LeitaAdHeiti
// tells -1 apart, as a failed read rather than the end of the records.
constexpr int kRead = 0;
constexpr int kReadFailed = -1;

const QString kNotFound = QStringLiteral("Fannst ekki");
const QString kListEnd = QStringLiteral("&&&");

// A record that came with a plain success: the request returned 0 and the header's code reads 0.
bool readAfterSuccess(int result, QString& record, int size) {
    // The result is tested first, so the header is looked at only after a request that returned 0.
    // When either test fails no record is read and the caller's string stays as it was.
    if (result != 0 || returnCode(session().gSvarhaus) != 0) return false;
    return getRec(record, size) == kRead;
}

// One fixed entry of the municipality combo. The numbers must stay below 10, because
// sveitarfelagFyrirFaerslu tells a region from a municipality by that: "6  Austurland" carries 7
// and gives the scope "7*    ".
struct Region {
    const char* name;
    long itemData;
};
// The item data are the regions' own numbers, not the leading digits of the names.
constexpr Region kRegions[] = {
    {"1  Reykjavík", 0},  {"2  Reykjanes", 2},  {"3  Vesturland", 3}, {"4  Vestfirðir", 4},
    {"5  Norðurland", 5}, {"6  Austurland", 7}, {"7  Suðurland", 8},
};

// Five right-aligned characters and a closing blank.
constexpr int kHouseNumberWidth = 6;
// Shorter names are padded to this width before the tab; longer ones are not cut.
constexpr int kNameColumnWidth = 26;

}  // namespace

// Built at the first call and shared by every caller from then on, so a scope set by one window
// holds for the searches of the others.
LookupState& lookupState() {
    static LookupState s;
    return s;
}

LookupHooks& lookupHooks() {
    static LookupHooks h;
    return h;
}

QString SaekjaLysingu(const QString& lykill) {
    QString answer = kNotFound;
    vb::Steps steps(vb::report);
    steps.run([&] {
        // Leaving the lambda ends only this step; the function still returns the default text.
        if (SendaBeidni(kDescription, RequestText{raw(vb::Trim(lykill))}, 1) != 0) return;
        QString record;
        if (getRec(record, 256) == kRead) answer = record;
    });
    return answer;
}

QString SaekjaStodutakn(const QString& lykill1, const QString& lykill2) {
    QString answer = QStringLiteral(" ");
    vb::Steps steps(vb::report);
    steps.run([&] {
        if (SendaBeidni(kStateMark, RequestText{raw(lykill1), raw(lykill2)}, 1) != 0) return;
        QString record;
        if (getRec(record, 10) == kRead) answer = vb::Left(record, 1);
    });
    return answer;
}

// With kind "S" the code is split into its first four and last two characters: "123456" goes as
// "1234", "56", "S". For other kinds the code goes whole, followed by a blank field and the kind.
QString FaHeitiSveitarfelags(const QString& kodi, const QString& tegund) {
    // an area code as typed into a grid goes as two fields: one with a ';' names no municipality
    const RequestText texti = tegund == u"S"
        ? RequestText{refused(vb::Left(kodi, 4)), refused(vb::Right(kodi, 2)), raw(QStringLiteral("S"))}
        : RequestText{raw(kodi), raw(QStringLiteral(" ")), raw(tegund)};
    // A refused field stops the lookup before anything is sent, and the caller gets an empty name.
    if (texti.isRefused()) return {};
    QString answer;
    vb::Steps steps(vb::report);
    steps.run([&] {
        if (SendaBeidni(kAreaName, texti, 1) != 0) return;
        QString record;
        getRec(record, 256);
        answer = vb::Trim(record);
    });
    return answer;
}

// No record is read here; the result of the request is itself the answer.
bool AthugaFasteignanumer(const QString& numer) {
    return SendaBeidni(kPropertyNumberCheck, RequestText{raw(numer)}, session().gBeidniFlagg) == kPropertyNumberAnswer;
}

QString FaByggingarstig(const QString& lykill) {
    if (SendaBeidni(kConstructionStage, RequestText{raw(lykill)}, 0) != 0) return {};
    QString record;
    getRec(record, 100);
    // Only the first field of the record is the stage. If nothing could be read, the field is
    // taken from whatever the record then holds.
    return SaekjaSvid(record, 1);
}

// Besides a result of 0 this needs a header code of 0, which readAfterSuccess checks. Otherwise
// the six zeros stay, so callers get a filled number field in either case.
QString FaTilvisunarnumer(const QString& lykill1, const QString& lykill2) {
    QString answer = QStringLiteral("000000");
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        const int r = SendaBeidni(kReferenceNumber, RequestText{raw(vb::Trim(lykill1)), raw(vb::Trim(lykill2))}, 1);
        QString record;
        if (readAfterSuccess(r, record, 40)) answer = vb::Trim(record);
    });
    return answer;
}

QString FaNafnKennitolu(const QString& kennitala) {
    QString answer;
    vb::Steps steps(vb::report);
    steps.run([&] {
        if (SendaBeidni(kNameOfId, RequestText::bare({raw(vb::Trim(kennitala))}), 1) == 0) {
            QString record;
            getRec(record, 100);
            answer = vb::Trim(record);
            // Ends the step after a found name, so the messages below are reached only when the
            // request failed.
            return;
        }
        adapters::messages().beep();
        SetjaStodu(QStringLiteral(" Viðkomandi fannst ekki!"));
        SkrifaLogg(QStringLiteral("leit að nafni"));
        BirtaBodBox(QStringLiteral("Viðkomandi fannst ekki"), 0, QStringLiteral("Villa í kennitölu"));
    });
    return answer;
}

QString FaHeitiKoda(const QString& kodi, int tegund) {
    QString answer;
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        const int r = SendaBeidni(kCodeText, RequestText{raw(kodi), number(tegund)}, 1);
        QString record;
        if (!readAfterSuccess(r, record, 80)) return;
        // The length kept depends on the kind: 22 characters for 1, 8 for 2 and 21 for the rest.
        // The text is cut but not trimmed, so blanks within that length stay.
        answer = vb::Left(record, tegund == 1 ? 22 : tegund == 2 ? 8 : 21);
    });
    return answer;
}

QString SaekjaStillingu(const QString& lykill) {
    RequestText texti{raw(lykill)};
    // A key that begins with a digit needs a second field with the number 1; other keys go alone.
    // The test for an empty key must come first, since lykill[0] does not exist there.
    if (!lykill.isEmpty() && lykill[0].isDigit()) texti.add(number(1));
    QString answer;
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        const int r = SendaBeidni(kSetting, texti, 1);
        QString record;
        if (readAfterSuccess(r, record, 500)) answer = vb::Trim(record);
    });
    return answer;
}

// True means that the request was answered, not that a number came: if the record cannot be read,
// numer is still "0" and the result is true. Callers have to look at both.
bool FaRadnumer(QString& numer) {
    numer = QStringLiteral("0");
    const int r = SendaBeidni(kSerialNumber, RequestText{}, 0);
    if (r != 0) {
        BirtaBodBox(QStringLiteral("Villa ") + QString::number(r) + QStringLiteral(" ekki tókst að fá raðnúmer"), 0);
        return false;
    }
    QString record;
    if (getRec(record, 30) == kRead) numer = SaekjaSvid(record, 1);
    return true;
}

// The scope is a search pattern in which '*' stands after the part that is fixed. Item data 2
// gives "2*    ", 10000 is padded to "010000" and gives "0100*", and 10001 gives "010001"
// unchanged.
QString sveitarfelagFyrirFaerslu(long itemData) {
    if (itemData < 10) return QString::number(itemData) + QStringLiteral("*    ");
    // Municipality numbers may begin with 0, which the item data lost: put the six digits back first.
    const QString code = QString::number(itemData).rightJustified(6, u'0');
    // "00" as the part number means the whole municipality, so the two digits give way to '*'.
    if (code.endsWith(QStringLiteral("00"))) return code.left(4) + u'*';
    return code;
}

void veljaSveitarfelag(const adapters::VbCombo& cmbSveit) {
    const int index = cmbSveit.ListIndex();
    if (index < 0) return;
    lookupState().gSveitarfelag = sveitarfelagFyrirFaerslu(cmbSveit.ItemData(index));
}

// Entries are added and the combo is not cleared here, so it must arrive empty if index is to
// count from the first region: 0 to 6 are the regions, 7 is the first municipality. When the
// request fails the regions are still there to choose from.
void FyllaSveitarfelog(adapters::VbCombo& cmbSveit, int index) {
    LookupState& st = lookupState();
    vb::Steps steps(vb::report);
    for (const Region& region : kRegions) {
        steps.run([&] {
            cmbSveit.AddItem(QString::fromUtf8(region.name));
            // NewIndex is the place of the entry just added, so the number must be set before
            // another entry goes in.
            cmbSveit.setItemData(cmbSveit.NewIndex(), region.itemData);
        });
    }
    if (SendaBeidni(kMunicipalities, RequestText{}, session().gBeidniFlagg) == 0) {
        QString record;
        while ((st.gLesStada = getRec(record, 256)) == kRead) {
            steps.run([&] { cmbSveit.AddItem(SaekjaSvid(record, 3)); });
            // The two code fields are joined as text before they become a number: "0100" and "01"
            // give 10001. Adding them as numbers would lose the places that
            // sveitarfelagFyrirFaerslu splits on.
            steps.run([&] {
                cmbSveit.setItemData(cmbSveit.NewIndex(),
                                     wholeNumber32(SaekjaSvid(record, 1) + SaekjaSvid(record, 2)));
            });
        }
    }
    steps.run([&] {
        // Checked before ItemData is asked; 381 is Visual Basic's error for an invalid property
        // array index. The scope is then left as it was.
        if (index < 0 || index >= cmbSveit.ListCount()) vb::raise(381);
        st.gSveitarfelag = sveitarfelagFyrirFaerslu(cmbSveit.ItemData(index));
    });
    steps.run([&] { cmbSveit.setListIndex(index); });
}

void SaekjaUpphafslista() {
    LookupState& st = lookupState();
    st.gUpphafslisti.clear();
    vb::Steps steps(vb::report);
    steps.run([&] {
        if (SendaBeidni(kStartList, RequestText{}, session().gBeidniFlagg) != 0) return;
        QString record;
        // A record that begins with "&&" ends the list and is not kept; gLesStada is 0 in that
        // case, as the read itself succeeded.
        while ((st.gLesStada = getRec(record, 256)) == kRead && !record.startsWith(QStringLiteral("&&"))) {
            // Text from the first null character on is dropped.
            const qsizetype nul = record.indexOf(QChar(0));
            st.gUpphafslisti.append(nul < 0 ? record : record.left(nul));
        }
    });
    // Outside the step, so the list ends with the mark even after a failed request; readers can
    // rely on finding it.
    st.gUpphafslisti.append(kListEnd);
}

// The search text is cleaned as its caller named it before it is split at its first blank, so its
// pieces go on as they are.
RequestText leitartextiHeitis(const Field& leit) {
    const QString leitartexti = leit.text();
    // the text stands alone when it asks for more of the last search
    if (leitartexti.startsWith(u'&')) return RequestText::bare({raw(vb::Trim(leitartexti))});

    const qsizetype blank = leitartexti.indexOf(u' ');
    const QString heiti = blank < 0 ? leitartexti : leitartexti.left(blank);
    const QString numer = blank < 0 ? QString() : vb::Trim(vb::Left(leitartexti.mid(blank + 1), kHouseNumberWidth));
    // The field is six characters wide in each case: "12" becomes three blanks, "12" and a blank.
    // A missing number, or one that fills all six places, leaves no room for the closing blank and
    // goes as six blanks, a search without a house number.
    const QString husnumer = numer.isEmpty() || numer.size() >= kHouseNumberWidth
        ? QString(kHouseNumberWidth, u' ')
        : numer.rightJustified(kHouseNumberWidth - 1, u' ') + u' ';
    // The name is searched by its sort key, built from the upper-case form; the '*' added below
    // lets the key match as a beginning.
    const QString lykill = vb::Trim(GeraRodunarlykil(heiti.toUpper()));
    return RequestText{raw(lookupState().gSveitarfelag), raw(husnumer), raw(lykill + u'*'), number(session().gGrunnur)};
}

// Cuts a hit of fixed columns, counted from 1: name 1-21, house number 22-27, then 28-54 with its
// first letter made upper case, and 55-61. The tabs separate the three columns of the list, so
// "Laugavegur 12", 13 characters long, gets 13 blanks before the first tab.
QString faerslaHeitis(const QString& record) {
    const QString heiti = vb::RTrim(vb::Mid(record, 1, 21)) + u' ' + vb::Trim(vb::Mid(record, 22, 6));
    return heiti.leftJustified(kNameColumnWidth, u' ') + u'\t' + vb::Mid(record, 28, 1).toUpper() +
           vb::Trim(vb::Mid(record, 29, 26)) + u'\t' + vb::Mid(record, 55, 7);
}

void LeitaAdHeiti(adapters::VbList& lstHeiti, const Field& leitartexti, int index) {
    vb::Steps steps(vb::report);
    steps.run([&] {
        if (SendaBeidni(kNameSearch, leitartextiHeitis(leitartexti), session().gBeidniFlagg) != 0) return;
        QString record;
        int read = kRead;
        while ((read = getRec(record, 100)) == kRead) {
            const QString entry = faerslaHeitis(record);
            // Each hit gets the next position, so hits stand in the order they arrived, starting
            // at the caller's index.
            steps.run([&] { lstHeiti.AddItem(entry, index); });
            ++index;
        }
        if (read == kReadFailed) SetjaStodu(QStringLiteral("Villa í lestri "));
    });
}

// The request result, the header code and the read are checked in that order before the editor is
// asked for, so a failed lookup leaves its fields untouched.
void SaekjaHeitiLodar(const QString& lykill) {
    const int r = SendaBeidni(kParcelAddress, RequestText{raw(lykill), number(1)}, 1);
    if (r != 0) {
        BirtaBodBox(QStringLiteral("Færsla fannst ekki"), 0);
        return;
    }
    const int code = returnCode(session().gSvarhaus);
    if (code != 0) {
        BirtaBodBox(QStringLiteral("Tókst ekki að lesa færslu") + u'\n' + QStringLiteral("SQL-villa: ") +
                        QString::number(code), 0);
        return;
    }
    QString record;
    if (getRec(record, 256) != kRead) return;

    vb::Steps steps(vb::passOver);
    // All pointers are null until the hook fills them. Without a hook each write below raises
    // ObjectNotSet within its own step.
    HeitiLodarReitir f;
    steps.run([&] {
        if (lookupHooks().frmStofn2Heitisreitir) f = lookupHooks().frmStofn2Heitisreitir();
    });
    // One step per control, so that a missing box does not keep the others from being filled.
    auto put = [&](adapters::EditBase* box, const QString& text) {
        steps.run([&] {
            if (!box) vb::raise(vb::ObjectNotSet);
            box->setText(text);
        });
    };
    const QString husnumer = SaekjaSvid(record, 4);
    put(f.txtHeita, SaekjaSvid(record, 3));
    // "-1" stands for no house number and is shown as an empty box.
    put(f.txtIHnum, husnumer == u"-1" ? QString() : husnumer);
    put(f.txtPAukaHnum, SaekjaSvid(record, 5));
    steps.run([&] { VeljaKodaILista(f.cmbNumok, SaekjaSvid(record, 6)); });
    put(f.txtGrnr, SaekjaSvid(record, 7));
    put(f.txtLysing, SaekjaSvid(record, 12));
    put(f.txtRomv, SaekjaSvid(record, 15));

    const QString gata = SaekjaSvid(record, 13);
    // "0" means no street, and the street combo keeps what it shows.
    if (gata == u"0") return;
    steps.run([&] {
        adapters::VbCombo* cbo = f.cboGotur;
        if (!cbo) vb::raise(vb::ObjectNotSet);
        // With no streets loaded there is nothing to match, so the number itself is shown as text.
        if (cbo->ListCount() == 0) {
            cbo->setText(gata);
            return;
        }
        const long numer = wholeNumber32(gata);
        for (int i = 0; i < cbo->ListCount(); ++i) {
            // The entry is chosen before it is compared, so a match simply returns and leaves it
            // chosen; after a search without a match the choice is removed below.
            cbo->setListIndex(i);
            if (cbo->ItemData(i) == numer) return;
        }
        cbo->setListIndex(-1);
    });
}

QString FaHeitiMhlGerdar(qint16 kodi) {
    QString result;
    vb::Steps steps(vb::passOver);
    steps.run([&] {
        if (SendaBeidni(315, RequestText{raw(QStringLiteral("MHLGERD"))}, session().gBeidniFlagg) != 0) return;
        QString r;
        while (getRec(r, 255) == 0) {
            bool ok = false;
            const int k = SaekjaSvid(r, 1).toInt(&ok);
            // Without ok, a field that is not a number would count as 0 and match a kodi of 0. The
            // loop does not stop at a match, so a later record with the same code replaces the
            // text.
            if (ok && k == kodi) result = SaekjaSvid(r, 2);
        }
    });
    return result;
}

}  // namespace core
