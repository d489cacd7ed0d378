#pragma once
// The one builder of request-611 statements (an update or delete the server runs on a work-database
// table). The statement's shape is a constant of the sending code, with one '?' for each value; values
// go in only in their value form: a whole number as its digits with an optional minus, a text between
// single quotes with every quote inside doubled. Nothing else that a user typed or a record held ever
// becomes part of the statement.
//
//     core::SendaSql(core::SqlShape("delete from vmhl where landnr = ? and heiti = ?"),
//                    {core::SqlValue::number(landnr), core::SqlValue::text(heiti)});
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

namespace core {

class SqlShape {
public:
    // Only a string literal makes a shape, so no shape is ever assembled at run time.
    template <std::size_t N>
    consteval SqlShape(const char (&shape)[N]) : m_shape(shape) {}
    const char* text() const { return m_shape; }

private:
    const char* m_shape;
};

class SqlValue {
public:
    static SqlValue number(const QString& digits);   // must be a whole number, else the statement is not made
    static SqlValue number(qint64 value);
    static SqlValue decimal(const QString& value);   // a whole number, or one with a '.' and the decimals
    static SqlValue text(const QString& value);

    bool valid() const { return m_valid; }
    const QString& literal() const { return m_literal; }   // as it stands in the statement

private:
    SqlValue(QString literal, bool valid) : m_literal(std::move(literal)), m_valid(valid) {}
    QString m_literal;
    bool m_valid = false;
};

// The statement, or nothing when a value is not in its form or the values do not match the '?' marks.
std::optional<QString> buildSqlStatement(SqlShape shape, const QList<SqlValue>& values);

// Sends the statement as request 611 (SendaBeidniEinfold) and returns its result; kNotSent when the
// statement could not be made, in which case nothing is sent.
int SendaSql(SqlShape shape, const QList<SqlValue>& values);

}  // namespace core
