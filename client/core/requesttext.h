#pragma once
// Request texts built from their fields. The server splits a request at every ';', so a separator that
// a user typed, pasted or read from a file would shift every field after it. A text is built here only
// from fields that say where they come from:
//   typed(t)   outside input, cleaned by HreinsaAdskilnad (first ';' a blank, every later one ',');
//   refused(t) outside input that a ';' makes wrong as a whole: the text is refused and never sent;
//   raw(t)     one field that cannot hold a ';': a server field, a constant, a digit mask, a number cell,
//              a drop-down list or a box the program fills. One that holds a ';' all the same is never
//              sent: the request is refused and the broken assumption logged (mayGo);
//   joined(t)  a record or key the program joined itself from fields of its own, its ';' meant;
//   number(n)  a whole number;
//   typedCell(t) a grid cell of a row the server keeps as a tab-separated copy: typed, a pasted tab
//              cleaned as a ';' is.
// A QString never becomes a field unnamed, so a control's text cannot slip into a request as it stands.
//
//   core::SendaBeidni(860, core::RequestText{core::raw(sveit), core::typed(lodnr), core::number(0)}, 1);
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace core {

class Field {
public:
    const QString& text() const { return m_text; }
    bool holdsSeparator() const { return m_refused; }
    // A field named one field that holds a ';' at run time: whoever named it was wrong.
    bool splitsApart() const { return m_oneField && m_text.contains(u';'); }
    // The same field without leading and trailing white space; a refused one stays refused.
    Field trimmed() const;

private:
    Field(QString text, bool refused, bool oneField = false)
        : m_text(std::move(text)), m_refused(refused), m_oneField(oneField) {}
    QString m_text;
    bool m_refused = false;
    bool m_oneField = false;
    friend Field typed(const QString&);
    friend Field refused(const QString&);
    friend Field raw(const QString&);
    friend Field joined(const QString&);
    friend Field number(qint64);
};

Field typed(const QString& text);
Field refused(const QString& text);
Field raw(const QString& text);
Field joined(const QString& text);
Field number(qint64 value);
Field typedCell(const QString& text);

// True when the text may not go into a refused field.
bool holdsSeparator(const QString& text);

class RequestText {
public:
    enum class Ending { EachField, Bare };   // every field followed by ';', or joined with nothing between

    RequestText() = default;
    RequestText(std::initializer_list<Field> fields) { for (const Field& f : fields) add(f); }
    // Fields written one after the other, without separators and without a final ';' (a composite key).
    static RequestText bare(std::initializer_list<Field> fields);

    RequestText& add(const Field& f);
    RequestText& operator<<(const Field& f) { return add(f); }
    // The fields of another text, in order (a row record built on its own).
    RequestText& add(const RequestText& more);
    RequestText& empty(int n = 1);   // n empty fields

    // The text as the server reads it; "" when a refused field held a separator, or a raw one did.
    QString text() const { return m_refused || m_split ? QString() : m_text; }
    // A refused field held a separator: its caller shows that field's refusal and sends nothing.
    bool isRefused() const { return m_refused; }
    // A raw field held a separator: the text can never go out (mayGo says so when it is sent).
    bool splitsAField() const { return m_split.has_value(); }
    QString splitField() const { return m_split.value_or(QString()); }   // the first such field
    bool isEmpty() const { return m_text.isEmpty(); }

private:
    QString m_text;
    Ending m_ending = Ending::EachField;
    bool m_refused = false;
    std::optional<QString> m_split;
};

// Whether the text may go out as request nr. Not when a refused field held a separator (its caller shows
// that refusal first), nor when a raw field held one: that broken assumption is logged, naming the request.
// Every road to the connector asks this, the direct exchanges too.
bool mayGo(int nr, const RequestText& texti);

// Sends a built text through SendaBeidni. A text that may not go is not sent: kNotSent.
int SendaBeidni(int nr, const RequestText& texti, int flagg);
int SendaBeidniEinfold(int nr, const RequestText& texti);   // flag 0; the road of request 611

namespace testseam {

// Called with the request and the field when a raw field that held a ';' stopped a request; an empty
// function stops it. The tests' main fails every test that meets one.
void observeSplitFields(std::function<void(int nr, const QString& field)> observer);
const std::function<void(int nr, const QString& field)>& splitFieldObserver();

}  // namespace testseam

}  // namespace core
