#include "requesttext.h"

#include "beidni.h"
#include "beidnitexti.h"
#include "checks.h"
#include "textroutines.h"

namespace core {

Field Field::trimmed() const { return Field(m_text.trimmed(), m_refused); }

Field typed(const QString& text) { return Field(HreinsaAdskilnad(text), false); }
Field refused(const QString& text) { return Field(text, holdsSeparator(text)); }
Field raw(const QString& text) { return Field(text, false); }
Field number(qint64 value) { return Field(QString::number(value), false); }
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
    m_text += f.text();
    if (m_ending == Ending::EachField) m_text += u';';
    return *this;
}

RequestText& RequestText::add(const RequestText& more) {
    m_refused = m_refused || more.m_refused;
    m_text += more.m_text;
    return *this;
}

RequestText& RequestText::empty(int n) {
    for (int i = 0; i < n; ++i) add(raw(QString()));
    return *this;
}

int SendaBeidni(int nr, const RequestText& texti, int flagg) {
    CHECK_OR(!texti.isRefused(), return kNotSent);
    return SendaBeidni(nr, texti.text(), flagg);
}

int SendaBeidniEinfold(int nr, const RequestText& texti) {
    CHECK_OR(!texti.isRefused(), return kNotSent);
    return SendaBeidniEinfold(nr, texti.text());
}

}  // namespace core
