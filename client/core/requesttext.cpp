/*
 * Builds request texts from fields marked by where they came from, and stops a text that a stray
 * ';' would break. Each Field carries its marks into RequestText::add, which gathers them while it
 * joins the text; mayGo reads them before either send overload passes the plain text on. A text
 * added to another brings its marks along, so a bad field in a row record stops the whole request.
 */
#include "requesttext.h"

#include "beidni.h"
#include "beidnitexti.h"
#include "checks.h"
#include "textroutines.h"

#include <QByteArray>

namespace core {

Field Field::trimmed() const { return Field(m_text.trimmed(), m_refused, m_oneField); }

Field typed(const QString& text) { return Field(HreinsaAdskilnad(text), false); }
Field refused(const QString& text) { return Field(text, holdsSeparator(text)); }
Field raw(const QString& text) { return Field(text, false, true); }
Field joined(const QString& text) { return Field(text, false); }
Field number(qint64 value) { return Field(QString::number(value), false, true); }
// Turning tabs into ';' first lets one cleaning handle both: a, b and c with tabs between become
// "a;b;c" and then "a b,c".
Field typedCell(const QString& text) { return typed(QString(text).replace(u'\t', u';')); }

bool holdsSeparator(const QString& text) { return text.contains(u';'); }

RequestText RequestText::bare(std::initializer_list<Field> fields) {
    RequestText t;
    t.m_ending = Ending::Bare;
    for (const Field& f : fields) t.add(f);
    return t;
}

RequestText& RequestText::add(const Field& f) {
    m_refused = m_refused || f.holdsSeparator();
    if (f.splitsApart() && !m_split) m_split = f.text();
    m_text += f.text();
    if (m_ending == Ending::EachField) m_text += u';';
    return *this;
}

RequestText& RequestText::add(const RequestText& more) {
    m_refused = m_refused || more.m_refused;
    if (!m_split) m_split = more.m_split;
    // The added text goes in as it stands, under its own ending: a bare key gets no ';' after it
    // here.
    m_text += more.m_text;
    return *this;
}

RequestText& RequestText::empty(int n) {
    for (int i = 0; i < n; ++i) add(raw(QString()));
    return *this;
}

namespace {

std::function<void(int, const QString&)>& splitObserver() {
    static std::function<void(int, const QString&)> f;
    return f;
}

}  // namespace

bool mayGo(int nr, const RequestText& texti) {
    if (texti.splitsAField()) {
        const QByteArray what = QStringLiteral("request %1 not sent: a field named one field holds ';': \"%2\"")
                                    .arg(nr)
                                    .arg(texti.splitField())
                                    .toUtf8();
        logBrokenAssumption(what.constData(), __FILE__, __LINE__);
        if (splitObserver()) splitObserver()(nr, texti.splitField());
        return false;
    }
    CHECK_OR(!texti.isRefused(), return false);   // its caller shows the field's refusal before sending
    return true;
}

int SendaBeidni(int nr, const RequestText& texti, int flagg) {
    // text() gives "" for a text that may not go, so without this test an empty request would be
    // sent.
    if (!mayGo(nr, texti)) return kNotSent;
    return SendaBeidni(nr, texti.text(), flagg);
}

int SendaBeidniEinfold(int nr, const RequestText& texti) {
    if (!mayGo(nr, texti)) return kNotSent;
    return SendaBeidniEinfold(nr, texti.text());
}

namespace testseam {

void observeSplitFields(std::function<void(int, const QString&)> observer) { splitObserver() = std::move(observer); }
const std::function<void(int, const QString&)>& splitFieldObserver() { return splitObserver(); }

}  // namespace testseam

}  // namespace core
