/*
 * Builds one SQL statement from a fixed pattern and a list of values, and sends it as request 611.
 * The SqlValue factories either store a finished literal or mark the value invalid, and
 * buildSqlStatement puts the literals in place of the '?' marks from left to right. SendaSql sends
 * only a complete statement; otherwise it logs a line and returns kNotSent.
 */
#include "sql611.h"

#include "beidni.h"
#include "requesttext.h"
#include "settingsfiles.h"

namespace core {
namespace {

constexpr int kSqlRequest = 611;

bool isWholeNumber(const QString& s) {
    const qsizetype first = s.startsWith(u'-') ? 1 : 0;
    // Empty text and a lone "-" end here, so neither counts as a number.
    if (first >= s.size()) return false;
    for (qsizetype i = first; i < s.size(); ++i)
        if (s[i] < u'0' || s[i] > u'9') return false;
    return true;
}

}  // namespace

SqlValue SqlValue::number(const QString& digits) {
    return isWholeNumber(digits) ? SqlValue(digits, true) : SqlValue(QString(), false);
}

SqlValue SqlValue::number(qint64 value) { return SqlValue(QString::number(value), true); }

SqlValue SqlValue::decimal(const QString& value) {
    const qsizetype punktur = value.indexOf(u'.');
    if (punktur < 0) return number(value);
    const QString heil = value.left(punktur);
    const QString brot = value.mid(punktur + 1);
    // The sign may stand only before the point: "-1.5" passes, "1.-5", "1." and ".5" do not.
    const bool gilt = isWholeNumber(heil) && isWholeNumber(brot) && !brot.startsWith(u'-');
    return gilt ? SqlValue(value, true) : SqlValue(QString(), false);
}

SqlValue SqlValue::text(const QString& value) {
    QString quoted = value;
    quoted.replace(u'\'', QStringLiteral("''"));
    return SqlValue(u'\'' + quoted + u'\'', true);
}

std::optional<QString> buildSqlStatement(SqlShape shape, const QList<SqlValue>& values) {
    const QString pattern = QString::fromUtf8(shape.text());
    QString statement;
    qsizetype next = 0;
    // Only the pattern is scanned, so a '?' inside a text value is copied as it is and takes no
    // further value.
    for (const QChar c : pattern) {
        if (c != u'?') {
            statement += c;
            continue;
        }
        if (next >= values.size() || !values[next].valid()) return std::nullopt;
        statement += values[next++].literal();
    }
    if (next != values.size()) return std::nullopt;
    return statement;
}

int SendaSql(SqlShape shape, const QList<SqlValue>& values) {
    const std::optional<QString> statement = buildSqlStatement(shape, values);
    if (!statement) {
        SkrifaLogg(QStringLiteral("611 ekki sent: gildi ekki rétt"));
        return kNotSent;
    }
    // one statement, its values checked or quoted above
    return SendaBeidniEinfold(kSqlRequest, RequestText::bare({raw(*statement)}));
}

}  // namespace core
