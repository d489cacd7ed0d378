/*
 * Turns JSON text into a tree of JsonValue nodes by recursive descent and reads named members back
 * out of it. Parse sets up one Reader whose position and depth the parsing functions share, so
 * each function starts where the one before it stopped. ParseEntries walks a container and hands
 * each entry to the step given by ParseObject or ParseArray; ParseValue picks a reader by the next
 * character and so leads back into nested containers. A false result ends the container being
 * read. JsonGetString and JsonGetObject then work on the finished tree.
 */
#include "JSON.h"

#include "cStringBuilder.h"
#include "vbcompat.h"

namespace web {

// ---- JsonValue

JsonValue JsonValue::null() {
    JsonValue v;
    v.m_kind = Kind::Null;
    return v;
}
JsonValue JsonValue::boolean(bool b) {
    JsonValue v;
    v.m_kind = Kind::Boolean;
    v.m_bool = b;
    return v;
}
JsonValue JsonValue::number(double n) {
    JsonValue v;
    v.m_kind = Kind::Number;
    v.m_number = n;
    return v;
}
JsonValue JsonValue::string(const QString& s) {
    JsonValue v;
    v.m_kind = Kind::String;
    v.m_text = s;
    return v;
}
// Only object() and array() create a store, so Add and append take effect only on values made by
// them. The store is held by a shared pointer: copies of a value share it, and an entry added
// through one copy shows in the others.
JsonValue JsonValue::object() {
    JsonValue v;
    v.m_kind = Kind::Object;
    v.m_members = std::make_shared<Members>();
    return v;
}
JsonValue JsonValue::array() {
    JsonValue v;
    v.m_kind = Kind::Array;
    v.m_elements = std::make_shared<QList<JsonValue>>();
    return v;
}

// A value that is not an object yields an empty list, so callers can loop over the members without
// testing the kind first.
const JsonValue::Members& JsonValue::members() const {
    static const Members none;
    return m_members ? *m_members : none;
}
const QList<JsonValue>& JsonValue::elements() const {
    static const QList<JsonValue> none;
    return m_elements ? *m_elements : none;
}
// Compares exactly, so the name must already be in upper case, as ParseObject stores it. The
// pointer leads into the member list, and a later Add may move that list and leave the pointer
// dangling.
const JsonValue* JsonValue::Item(const QString& upperKey) const {
    for (const auto& [key, value] : members())
        if (key == upperKey) return &value;
    return nullptr;
}
bool JsonValue::Exists(const QString& upperKey) const { return Item(upperKey) != nullptr; }
bool JsonValue::Add(const QString& upperKey, JsonValue value) {
    if (!m_members || Exists(upperKey)) return false;
    m_members->append({upperKey, std::move(value)});
    return true;
}
void JsonValue::append(JsonValue value) {
    if (m_elements) m_elements->append(std::move(value));
}
int JsonValue::Count() const {
    return static_cast<int>(m_elements ? m_elements->size() : m_members ? m_members->size() : 0);
}

namespace JSON {
namespace {

// Deeper nesting ends the structure it would open, so a hostile reply cannot exhaust the stack.
constexpr int kMaxDepth = 512;

// The reader's text and current position (0-based here).
struct Reader {
    const QString& s;
    qsizetype pos = 0;
    int depth = 0;
    bool atEnd() const { return pos >= s.size(); }
    // Past the end this gives the null character, which matches none of the marks the parser tests
    // for, so looking ahead needs no bounds check.
    QChar ch() const { return atEnd() ? QChar() : s.at(pos); }
};

void SkipBlanks(Reader& r) {
    bool pending = false, comment = false, block = false;
    while (!r.atEnd()) {
        const QChar c = r.ch();
        if (c == u'\r' || c == u'\n') {
            if (!block) pending = comment = false;
        } else if (c == u'\t' || c == u' ' || c == u'(' || c == u')') {
        } else if (c == u'/') {
            if (!block) {
                if (pending) {
                    pending = false;
                    comment = true;
                } else {
                    pending = true;
                    comment = block = false;
                }
            } else if (pending) {
                pending = comment = block = false;
            }
        } else if (c == u'*') {
            if (pending) {
                pending = false;
                comment = block = true;
            } else {
                pending = true;
            }
        } else if (!comment) {
            return;
        }
        ++r.pos;
    }
}

// Declared ahead because values and containers call each other.
bool ParseValue(Reader& r, JsonValue& out);
QString ParseKey(Reader& r);

// The entries of an object or array up to its closing mark, each read by `entry`, which returns false
// to end the walk; the separators are forgiven as the reader forgives them elsewhere.
template <typename Entry>
JsonValue ParseEntries(Reader& r, JsonValue container, char16_t close, Entry entry) {
    SkipBlanks(r);
    ++r.pos;  // the opening mark
    if (++r.depth > kMaxDepth) return container;
    for (;;) {
        SkipBlanks(r);
        if (r.ch() == close) {
            ++r.pos;
            break;
        }
        // The comma is optional: "[1 2]" gives the same two elements as "[1,2]".
        if (r.ch() == u',') {
            ++r.pos;
            SkipBlanks(r);
        }
        if (r.atEnd() || !entry(container)) break;
    }
    --r.depth;
    return container;
}

JsonValue ParseObject(Reader& r) {
    return ParseEntries(r, JsonValue::object(), u'}', [&r](JsonValue& dict) {
        // The key has to be read before the value, since both move the same reader. A repeated
        // name makes Add return false and ends the object with the first value kept:
        // {"a":1,"A":2,"b":3} yields only A = 1.
        const QString name = ParseKey(r).toUpper();
        JsonValue value;
        return ParseValue(r, value) && dict.Add(name, std::move(value));
    });
}

JsonValue ParseArray(Reader& r) {
    return ParseEntries(r, JsonValue::array(), u']', [&r](JsonValue& list) {
        JsonValue value;
        if (!ParseValue(r, value)) return false;
        list.append(std::move(value));
        return true;
    });
}

bool isHex4(const QString& s, qsizetype pos, int& code) {
    if (pos + 4 > s.size()) return false;
    bool ok = false;
    code = s.mid(pos, 4).toInt(&ok, 16);
    return ok;
}

QString ParseString(Reader& r) {
    SkipBlanks(r);
    // Whichever quote opens the string must close it; the other kind is ordinary text inside.
    const QChar quote = r.ch();
    ++r.pos;
    cStringBuilder sb;
    while (!r.atEnd()) {
        const QChar c = r.ch();
        if (c == u'\\') {
            ++r.pos;
            const QChar e = r.ch();
            switch (e.unicode()) {
            case '"': case '\\': case '/': case '\'': sb.Append(QString(e)); ++r.pos; break;
            case 'b': sb.Append(QString(QChar(8))); ++r.pos; break;
            case 'f': sb.Append(QString(QChar(12))); ++r.pos; break;
            case 'n': sb.Append(QStringLiteral("\n")); ++r.pos; break;
            case 'r': sb.Append(QStringLiteral("\r")); ++r.pos; break;
            case 't': sb.Append(QStringLiteral("\t")); ++r.pos; break;
            case 'u': {
                ++r.pos;
                int code = 0;
                // Any UTF-16 unit: the replies hold Icelandic and other letters beyond the code page.
                if (isHex4(r.s, r.pos, code)) sb.Append(QString(QChar(static_cast<char16_t>(code))));
                // The four places are passed over even when they are not hex digits, and the
                // escape then adds nothing. This may carry the position beyond the end, which
                // atEnd() allows for by testing with >=.
                r.pos += 4;
                break;
            }
            default: break;  // the character is taken as an ordinary one next
            }
        } else if (c == quote) {
            ++r.pos;
            return sb.toString();
        } else {
            sb.Append(QString(c));
            ++r.pos;
        }
    }
    return sb.toString();
}

bool ParseNumber(Reader& r, JsonValue& out) {
    SkipBlanks(r);
    static const QString kNumberChars = QStringLiteral("+-0123456789.eE");
    QString collected;
    while (!r.atEnd()) {
        const QChar c = r.ch();
        // The first character that cannot belong to a number ends it and stays unread: in "12.5,"
        // the comma is left for ParseEntries. With nothing collected the conversion fails, which
        // is how an unknown character ends the container.
        if (!kNumberChars.contains(c)) {
            bool ok = false;
            const double n = collected.toDouble(&ok);
            if (!ok) return false;
            out = JsonValue::number(n);
            return true;
        }
        collected.append(c);
        ++r.pos;
    }
    out = JsonValue();
    return true;
}

JsonValue ParseBoolean(Reader& r) {
    SkipBlanks(r);
    if (r.s.mid(r.pos, 4) == u"true") {
        r.pos += 4;
        return JsonValue::boolean(true);
    }
    if (r.s.mid(r.pos, 5) == u"false") r.pos += 5;
    return JsonValue::boolean(false);
}

JsonValue ParseNull(Reader& r) {
    SkipBlanks(r);
    if (r.s.mid(r.pos, 4) == u"null") {
        r.pos += 4;
        return JsonValue::null();
    }
    return JsonValue();
}

bool ParseValue(Reader& r, JsonValue& out) {
    SkipBlanks(r);
    const QChar c = r.ch();
    if (c == u'{') {
        // Refused before the opening mark is consumed, so the enclosing container ends here and
        // keeps its earlier entries.
        if (r.depth >= kMaxDepth) return false;
        out = ParseObject(r);
    } else if (c == u'[') {
        if (r.depth >= kMaxDepth) return false;
        out = ParseArray(r);
    } else if (c == u'"' || c == u'\'') {
        out = JsonValue::string(ParseString(r));
    } else if (c == u't' || c == u'f') {
        out = ParseBoolean(r);
    } else if (c == u'n') {
        out = ParseNull(r);
    } else {
        return ParseNumber(r, out);
    }
    return true;
}

QString ParseKey(Reader& r) {
    SkipBlanks(r);
    bool dq = false, sq = false;
    QString name;
    while (!r.atEnd()) {
        const QChar c = r.ch();
        if (c == u'"' || c == u'\'') {
            bool& flag = c == u'"' ? dq : sq;
            ++r.pos;
            flag = !flag;
            if (!flag) {
                SkipBlanks(r);
                if (r.ch() != u':') return name;
            }
        } else if (c == u':') {
            ++r.pos;
            // A colon inside quotes belongs to the name; outside them it ends the name and has
            // been consumed, so the reader stands at the value.
            if (!dq && !sq) return name;
            name.append(c);
        } else if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') {
            ++r.pos;
        } else {
            name.append(c);
            ++r.pos;
        }
    }
    return name;
}

}  // namespace

// Reading stops with the outermost container; text after its closing mark is not looked at.
std::optional<JsonValue> Parse(const QString& text) {
    Reader r{text};
    SkipBlanks(r);
    if (r.ch() == u'{') return ParseObject(r);
    if (r.ch() == u'[') return ParseArray(r);
    return std::nullopt;
}

QString JsonGetString(const JsonValue& dictionary, QString& key, const QString& fallback) {
    key = key.toUpper();
    const JsonValue* v = dictionary.Item(key);
    if (!v) return fallback;
    switch (v->kind()) {
    case JsonValue::Kind::String: return vb::Trim(v->text());
    // Fifteen significant digits hide binary rounding, and the point becomes a decimal comma: 12.5
    // gives "12,5". From 1e15 upwards the text has an exponent, as in "1e+15".
    case JsonValue::Kind::Number: return QString::number(v->toNumber(), 'g', 15).replace(u'.', u',');
    case JsonValue::Kind::Boolean: return v->toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case JsonValue::Kind::Empty: return QString();
    default: return fallback;   // null, or a structure that has no text
    }
}

JsonValue JsonGetObject(const JsonValue& dictionary, QString& key, bool& found) {
    key = key.toUpper();
    const JsonValue* v = dictionary.Item(key);
    if (!v || v->isNull()) return JsonValue::object();
    // found is set here but never cleared, so the caller must start with false. The value may be
    // of any kind except null, not only an object.
    found = true;
    return *v;
}

}  // namespace JSON
}  // namespace web
