/*
 * Cuts delimited records into numbered fields and rewrites small texts for requests, sort keys and
 * input checks. Svidin stores where the fields lie in its own copy of the text, and SaekjaSvid
 * makes one for a single read. SaekjaSvidOhreinsad instead keeps its split in the shared
 * textState(), which holds only the latest one. A call with reuse true must therefore follow the
 * call that split the same record, with no other split between them.
 */
#include "textroutines.h"

#include "cp1252string.h"
#include "fpedit.h"
#include "formroutines.h"
#include "messageservice.h"
#include "vbcompat.h"

#include <QWidget>

namespace core {
namespace {

// Every field in order; the empty text has none, an empty delimiter leaves the text one field.
QStringList fieldsOf(const QString& text, const QString& delimiter) {
    // QString::split would give one empty field for an empty text, so this case is taken out
    // first.
    if (text.isEmpty()) return {};
    if (delimiter.isEmpty()) return {text};
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

void replaceFirst(QString& text, QChar from, QChar to) {
    const qsizetype at = text.indexOf(from);
    if (at >= 0) text[at] = to;
}

bool isAllowedInSuffix(QChar c) {
    static const QString icelandic = QStringLiteral("áÁéÉíÍóÓúÚýÝðÐþÞæÆöÖ");
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u' ' || c == u'.' || icelandic.contains(c);
}

}  // namespace

TextState& textState() {
    static TextState state;
    return state;
}

// The fields of fieldsOf, kept as places in the text so that only the fields read are copied.
Svidin::Svidin(const QString& text, const QString& delimiter) : m_text(text) {
    if (text.isEmpty()) return;
    if (delimiter.isEmpty()) {
        m_fields.emplace_back(0, text.size());
        return;
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(delimiter, from);
        if (at < 0) break;
        m_fields.emplace_back(from, at - from);
        from = at + delimiter.size();
    }
    // What follows the last delimiter is a field too, even when empty: "a;;b;" gives the places
    // (0,1), (2,0), (3,1) and (5,0).
    m_fields.emplace_back(from, text.size() - from);
}

QStringView Svidin::untrimmedView(int n) const {
    // Without the test for n below 1, n = 0 would pass the size test and index before the first
    // field.
    if (n < 1 || size_t(n) > m_fields.size()) return {};
    return QStringView(m_text).mid(m_fields[size_t(n - 1)].first, m_fields[size_t(n - 1)].second);
}

QStringView Svidin::view(int n) const {
    QStringView f = untrimmedView(n);
    while (!f.isEmpty() && f.front() == u' ') f = f.mid(1);
    while (!f.isEmpty() && f.back() == u' ') f.chop(1);
    return f;
}

QString Svidin::field(int n) const { return view(n).toString(); }

QString Svidin::untrimmed(int n) const { return untrimmedView(n).toString(); }

QString SaekjaSvid(const QString& text, int n, const QString& delimiter, bool) {
    return Svidin(text, delimiter).field(n);
}

QString SaekjaSvidOhreinsad(const QString& text, int n, const QString& delimiter, bool reuse) {
    QStringList& kept = textState().gSkiptingSvida;
    // With reuse true, text and delimiter are ignored and n counts in the kept split.
    if (!reuse) kept = fieldsOf(text, delimiter);
    return n >= 1 && n <= kept.size() ? kept[n - 1] : QString();
}

QString HreinsaAdskilnad(QString& text) {
    // The first ';' has to go before the rest are replaced: "a;b;c" becomes "a b,c".
    replaceFirst(text, u';', u' ');
    text.replace(u';', u',');
    return text;
}

QString HreinsaAdskilnad(const QString& text) {
    QString copy = text;
    return HreinsaAdskilnad(copy);
}

QString SetjaKommu(const QString& text) {
    QString out = text;
    replaceFirst(out, u'.', u',');
    return out;
}

QString SetjaPunkt(const QString& text) {
    QString out = text;
    replaceFirst(out, u',', u'.');
    return out;
}

QString LagaKommu(const QString& text) {
    const QString out = SetjaKommu(text);
    return out.isEmpty() ? QStringLiteral("0,0") : out;
}

QString FjarlaegjaForstaf(QString& text) {
    // One character at most is dropped: "A12" gives "12", but "AB12" gives "B12".
    if (!text.isEmpty() && !(text[0] >= u'0' && text[0] <= u'9')) text.remove(0, 1);
    return text;
}

QString FjarlaegjaForstaf(const QString& text) {
    QString copy = text;
    return FjarlaegjaForstaf(copy);
}

QString FjarlaegjaStaf(const QString& text, const QString& character) {
    if (character.isEmpty()) return text;
    QString out = text;
    out.remove(character, Qt::CaseSensitive);
    return out;
}

bool AthugaSynilegt(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        int code = adapters::cp1252Code(text[i]);
        if (code < 0) code = '?';  // what the character becomes in the code page
        if (code > 32 && code < 255) return true;
    }
    return false;
}

QString GeraRodunarlykil(const QString& text) {
    // The two strings pair up by index and must stay equally long. The codes of ']', '^' and '_'
    // lie above 'Z', so Þ, Æ and Ö come after Z in that order when keys are compared by code.
    // Lower-case letters pass unchanged.
    static const QString from = QStringLiteral("ÁÉÍÓÚÝÐÞÆÖ");
    static const QString to = QStringLiteral("AEIOUYD]^_");
    QString key = text;
    for (QChar& c : key) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0) c = to[at];
    }
    return key;
}

QString BreytaClipIFaerslu(QString& text, int n) {
    replaceFirst(text, QChar(0), u' ');
    // Counted before the tabs are replaced; the padding below needs the number.
    const int tabs = int(text.count(u'\t'));
    text.replace(u'\t', u';');
    QString record = text;
    const qsizetype cr = text.indexOf(u'\r');
    if (cr >= 0) {
        text[cr] = u';';
        // Only the record ends at the CR; the caller's text keeps what came after it.
        record = text.left(cr + 1);
    }
    // A row with t tabs has t + 1 fields, so n - 1 - t blank ones are added. "a", tab, "b", CR LF
    // with n = 4 gives "a;b;" and then " ; ;".
    for (int i = tabs; i < n - 1; ++i) record += QStringLiteral(" ;");
    return record;
}

void AthugaVidskeyti(adapters::EditBase* control) {
    if (!control) return;
    const QString text = control->Text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The test takes one UTF-16 unit at a time, so the first half of a surrogate pair is
        // already refused here.
        if (isAllowedInSuffix(text[i])) continue;
        // A character beyond the first plane is named whole, not by half.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString shown = text.mid(i, pair ? 2 : 1);
        adapters::messages().msgBox(
            QStringLiteral("Tákn ( ") + shown + QStringLiteral(" ) ekki leyfileg í viðskeyti:") + text, 0, {});
        control->SetFocus();
        return;
    }
}

}  // namespace core
