#pragma once
// A forgiving reader of the JSON replies of the web services: an object becomes a dictionary keyed by
// the member names in upper case, in text order; an array a list. It skips comments, blanks and
// parentheses between values, takes single-quoted strings and bare names, and on a problem stops the
// object or array it is in and keeps what it has read; it never fails to its caller.
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace web {

class JsonValue {
public:
    enum class Kind { Empty, Null, Boolean, Number, String, Object, Array };
    using Members = QList<std::pair<QString, JsonValue>>;

    JsonValue() = default;
    static JsonValue null();
    static JsonValue boolean(bool b);
    static JsonValue number(double n);
    static JsonValue string(const QString& s);
    static JsonValue object();
    static JsonValue array();

    Kind kind() const { return m_kind; }
    bool isObject() const { return m_kind == Kind::Object; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool toBool() const { return m_bool; }
    double toNumber() const { return m_number; }
    QString text() const { return m_text; }

    // Objects: members under their upper-cased names.
    bool Exists(const QString& upperKey) const;
    const JsonValue* Item(const QString& upperKey) const;
    bool Add(const QString& upperKey, JsonValue value);     // false when the key is there already
    const Members& members() const;
    // Arrays: elements in text order, the first at index 0 here.
    const QList<JsonValue>& elements() const;
    void append(JsonValue value);
    int Count() const;

private:
    Kind m_kind = Kind::Empty;
    bool m_bool = false;
    double m_number = 0;
    QString m_text;
    std::shared_ptr<Members> m_members;
    std::shared_ptr<QList<JsonValue>> m_elements;
};

namespace JSON {

// The object or array the text holds; nothing when its first character after blanks and comments is
// neither "{" nor "[".
std::optional<JsonValue> Parse(const QString& text);

// A member's value as text with blanks trimmed, looked up without regard to case (the key is
// upper-cased in place); the default when it is missing or null.
QString JsonGetString(const JsonValue& dictionary, QString& key, const QString& fallback = {});
// A member's value, and found set, when it is there and not null; else an empty dictionary.
JsonValue JsonGetObject(const JsonValue& dictionary, QString& key, bool& found);

}  // namespace JSON
}  // namespace web
