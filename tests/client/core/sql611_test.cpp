/*
 * Checks that values enter an SQL statement only in the form of their kind, and that a statement
 * which cannot be built is not sent. buildSqlStatement puts a list of values in place of the
 * question marks of an SqlShape and gives no result when a value or their number does not fit.
 * SendaSql sends the finished text as request 611, or returns kNotSent.
 */
#include "sql611.h"

#include "beidni.h"
#include "qtprint.h"
#include "testlink.h"

#include <gtest/gtest.h>

namespace {

using core::SqlValue;

struct StatementCase {
    const char* name;
    QList<SqlValue> values;
    // No value means that the statement must be refused.
    std::optional<QString> expected;
};

// Creating a value from bad digits such as 12a raises nothing yet. The refusal shows only when the
// statement is built.
SqlValue num(const char* digits) { return SqlValue::number(QString::fromUtf8(digits)); }
SqlValue txt(const char* text) { return SqlValue::text(QString::fromUtf8(text)); }

TEST(Sql611Statement, WritesValuesOnlyInTheirForm) {
    // A text is quoted and its inner quotes are doubled, so O'Brien becomes 'O''Brien' and the
    // whole value stays one literal. A whole number is an optional minus followed by digits. A
    // decimal may also have one point, with digits after it: -1.25 passes, 12. does not.
    const StatementCase cases[] = {
        {"text quoted, inner quote doubled", {txt("O'Brien"), num("12")},
         QStringLiteral("update vheiti set nafn = 'O''Brien' where radnr = 12")},
        {"negative number, empty text", {txt(""), num("-7")}, QStringLiteral("update vheiti set nafn = '' where radnr = -7")},
        {"a text cannot end the statement", {txt("x'; delete from vheiti; --"), SqlValue::number(qint64(3))},
         QStringLiteral("update vheiti set nafn = 'x''; delete from vheiti; --' where radnr = 3")},
        {"a mark inside a value is not a mark", {txt("?"), num("1")}, QStringLiteral("update vheiti set nafn = '?' where radnr = 1")},
        {"row number with a letter", {txt("a"), num("12a")}, std::nullopt},
        {"row number with a blank", {txt("a"), num(" 12")}, std::nullopt},
        {"a minus alone", {txt("a"), num("-")}, std::nullopt},
        {"empty number", {txt("a"), num("")}, std::nullopt},
        {"a decimal", {txt("a"), num("1.5")}, std::nullopt},
        {"a decimal where decimals may stand", {txt("a"), SqlValue::decimal(QStringLiteral("-1.25"))},
         QStringLiteral("update vheiti set nafn = 'a' where radnr = -1.25")},
        {"a whole figure where decimals may stand", {txt("a"), SqlValue::decimal(QStringLiteral("12"))},
         QStringLiteral("update vheiti set nafn = 'a' where radnr = 12")},
        {"no decimals after the point", {txt("a"), SqlValue::decimal(QStringLiteral("12."))}, std::nullopt},
        {"a second point", {txt("a"), SqlValue::decimal(QStringLiteral("1.2.3"))}, std::nullopt},
        {"a decimal comma", {txt("a"), SqlValue::decimal(QStringLiteral("1,5"))}, std::nullopt},
        {"a value too few", {txt("a")}, std::nullopt},
        {"a value too many", {txt("a"), num("1"), num("2")}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The shape has two marks, so one value or three must be refused.
        EXPECT_EQ(core::buildSqlStatement(core::SqlShape("update vheiti set nafn = ? where radnr = ?"), c.values),
                  c.expected);
    }
}

struct Sql611Test : ClientTest {};

TEST_F(Sql611Test, SendsTheStatementAsRequest611WithFlag0) {
    // The peer expects the finished text, with the values in the order of the marks. The 12 is
    // passed as text but stands without quotes because its kind is number.
    peer().expect(611, "delete from vheiti where radnr = 12 and nafn = 'O''Brien'", 0).replyOk();
    EXPECT_EQ(core::SendaSql(core::SqlShape("delete from vheiti where radnr = ? and nafn = ?"),
                             {SqlValue::number(QStringLiteral("12")), SqlValue::text(QStringLiteral("O'Brien"))}),
              0);
}

TEST_F(Sql611Test, ARowNumberThatIsNotWholeSendsNothing) {
    EXPECT_EQ(core::SendaSql(core::SqlShape("delete from vheiti where radnr = ?"), {SqlValue::number(QStringLiteral("12a"))}),
              core::kNotSent);
    // The empty transcript shows that the value is checked before anything goes to the server. The
    // program also keeps running.
    EXPECT_TRUE(peer().transcript().empty());
    EXPECT_FALSE(boxes.programEnded());
}

}  // namespace
