/*
 * Fills combo and list boxes with entries that start with a code, either from server replies or
 * from fixed lists. One template serves both control types, and the public functions only choose
 * the table, the fields and the error handler. Errors while filling are logged or shown here, not
 * passed on, and a reply broken off halfway is drained so that its records do not stay on the
 * link. The user number and the request flag come from the session.
 */
#include "kodalistar.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "session.h"
#include "settingsfiles.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vberror.h"
#include "wholenumber.h"

#include <QStringList>

namespace core {
namespace {

constexpr int kKodatafla = 315;
constexpr int kSveitarfelog = 686;

// A code that is a whole number, as its 32-bit value; one beyond that range raises 6.
bool numericCode(const QString& code, long& value) {
    try {
        value = wholeNumber32(code);
        return true;
    } catch (const vb::Error& e) {
        // Only a type mismatch means that the code is not a number. An overflow goes on to the
        // caller and ends the fill there.
        if (e.number != vb::TypeMismatch) throw;
        return false;
    }
}

// Both list kinds offer the same operations under the same names.
template <class L>
bool fillFromTable(L& control, const QString& tafla, int n, bool blankFirst) {
    // entries counts the blank entry too, while blanks remembers it apart so that the result can
    // tell whether the table itself gave anything.
    int entries = 0;
    int blanks = 0;
    bool reading = false;
    try {
        control.Clear();
        if (blankFirst) {
            control.AddItem(QStringLiteral(" "), 0);
            // Counting the blank keeps the fallback item data equal to the position: the first
            // table entry after it, if its code is not numeric, gets 1.
            entries = blanks = 1;
        }
        if (SendaBeidni(kKodatafla, RequestText{raw(tafla)}, session().gBeidniFlagg) != 0) {
            const QString text = QStringLiteral("Tókst ekki að sækja kóða ") + tafla;
            BirtaBodBox(text, 16);
            SkrifaLogg(text);
        } else {
            // From here until the loop ends a reply is open, and the handlers below drain it only
            // while this flag is set. An error in sending leaves it false.
            reading = true;
            QString record;
            while (getRec(record, 255) == 0) {
                const QString code = SaekjaSvid(record, 1);
                QString text = code;
                // With n = 2, a record with the fields "7" and "Gott" becomes "7: Gott"; with n =
                // 0 it is just "7".
                if (n > 0) text += QStringLiteral(": ") + SaekjaSvid(record, n);
                control.AddItem(text);
                long value = 0;
                // NewIndex is the entry added just above. Code "7" gets item data 7, while "A" as
                // the third entry gets 2.
                control.setItemData(control.NewIndex(), numericCode(code, value) ? value : entries);
                ++entries;
            }
            reading = false;
        }
    } catch (const vb::Error& e) {
        // The unread records are taken off the link before anything else is done, and with the
        // same record size as the loop used.
        if (reading) drainReply(255);
        SkrifaLogg(QStringLiteral("það kom upp villa ") + e.description + QStringLiteral(" við að finna (") + tafla +
                   u')');
        return false;
    } catch (const std::exception& e) {
        if (reading) drainReply(255);
        SkrifaLogg(QStringLiteral("það kom upp villa ") + vb::errorOf(e).description +
                   QStringLiteral(" við að finna (") + tafla + u')');
        return false;
    }
    // An empty table gives false even with a blank in front (1 <= 1); one record is enough for
    // true (2 > 1). A refused request ends here as well.
    if (entries <= blanks) return false;
    SkrifaLogg(QStringLiteral("Tókst að finna (") + tafla + u')');
    return true;
}

void showDescription(const vb::Error& e) { BirtaBodBox(e.description, 0); }

void reportError(const vb::Error& e) { SynaVillu(e); }

template <class L>
void fillStages(L& control) {
    vb::Steps steps(reportError);
    // The fill clears the control, so the empty entry has to come after it. The result is not
    // looked at: a table that could not be read still leaves the empty entry to choose.
    steps.run([&] { fillFromTable(control, QStringLiteral("TBSTIG"), 2, false); });
    steps.run([&] { control.AddItem(QString()); });
}

void fillFixed(adapters::VbCombo& combo, const QStringList& entries, const QString& value) {
    // Inserting at position i pushes older entries back: after four fixed entries, a former first
    // entry stands at index 4.
    for (int i = 0; i < entries.size(); ++i) combo.AddItem(entries[i], i);
    combo.setListIndex(-1);
    // The search runs over the whole combo, older entries included, and does not stop at a match,
    // so a later one wins. Only one character is compared, so a longer value selects nothing.
    for (int i = 0; i < combo.ListCount(); ++i) {
        const QString entry = combo.List(i);
        if (!entry.isEmpty() && entry.left(1) == value) combo.setListIndex(i);
    }
}

}  // namespace

QString kodiFaerslu(const QString& entry) { return SaekjaSvid(entry, 1, QStringLiteral(":")); }

bool FyllaKodalista(adapters::VbCombo& control, const QString& tafla, int n, bool blankFirst) {
    return fillFromTable(control, tafla, n, blankFirst);
}

bool FyllaKodalista(adapters::VbList& control, const QString& tafla, int n, bool blankFirst) {
    return fillFromTable(control, tafla, n, blankFirst);
}

void FyllaSveitarlista(adapters::VbCombo& combo) {
    vb::Steps steps(showDescription);
    // Starts as a failure, so that a request that raises skips the reading below just as a refused
    // one does.
    int result = -1;
    steps.run([&] {
        result = SendaBeidni(kSveitarfelog, RequestText{number(session().gNotandaNr), raw(QStringLiteral("TALVORN"))}, 0);
    });
    if (result == 0) {
        // A false from run means that an error broke off the reading, so the rest of the reply is
        // drained.
        if (!steps.run([&] {
            QString record;
            // count follows the records, not the entries: it also grows for those skipped as
            // already listed. A code that is not numeric in the third record gets item data 2.
            for (int count = 0; getRec(record, 80) == 0; ++count) {
                const QString code = SaekjaSvid(record, 1);
                bool listed = false;
                // Only the codes are compared, so an entry with the same code but another text
                // still counts as listed.
                for (int i = 0; i < combo.ListCount() && !listed; ++i) listed = kodiFaerslu(combo.List(i)) == code;
                if (listed) continue;
                combo.AddItem(code + QStringLiteral(": ") + SaekjaSvid(record, 3));
                long value = 0;
                combo.setItemData(combo.NewIndex(), numericCode(code, value) ? value : count);
            }
        }))
            drainReply(80);
    }
    steps.run([&] { combo.setListIndex(0); });
}

void FyllaMatsstigalista(adapters::VbCombo& control) { fillStages(control); }

void FyllaMatsstigalista(adapters::VbList& control) { fillStages(control); }

void FyllaAstandslista(adapters::VbCombo& combo, const QString& value) {
    fillFixed(combo,
              {QStringLiteral("A: Í góðu lagi"), QStringLiteral("B: Vel nothæfur"), QStringLiteral("C: Í ólagi"),
               QStringLiteral(" ")},
              value);
}

void FyllaGaedalista(adapters::VbCombo& combo, const QString& value) {
    // The codes are compared as characters, so "+" and "-" work like the digits. They also shift
    // the positions: in a combo that was empty, value "2" selects index 4.
    fillFixed(combo,
              {QStringLiteral("0: Ófullgert"), QStringLiteral("1: Gæði sambærileg"), QStringLiteral("+: Gæði meiri"),
               QStringLiteral("-: Gæði minni"), QStringLiteral("2: Vandað"), QStringLiteral("3: Íburðarmikið"),
               QStringLiteral(" ")},
              value);
}

void FyllaMatsadferdalista(adapters::VbCombo& combo, const QString& value) {
    // In a combo that was empty, value "H" selects index 3, and a single blank selects the last
    // entry.
    fillFixed(combo,
              {QStringLiteral("B: Bílskúr"), QStringLiteral("E: Einbýlishús"), QStringLiteral("F: Fjölbýlishús"),
               QStringLiteral("H: Handmat"), QStringLiteral("U: Útihús"), QStringLiteral("G: Grunnmat"),
               QStringLiteral("M: Markaðsaðferð"), QStringLiteral(" ")},
              value);
}

}  // namespace core
