/*
 * Fetches the server's error log as text and keeps an ordered list of errors that can be shown to
 * the user. The two public log functions go through readLog, which sends the request and then
 * takes the reply apart record by record; they differ in where the text goes and in whether the
 * records are written to the debug log. The list is separate from the log: a single error is shown
 * in a message box with the text villuTexti builds, several in a window with one row each.
 */
#include "villulog.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "keyedlistview.h"
#include "messageservice.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "textroutines.h"
#include "vberror.h"
#include "twips.h"
#include "vbcontrols.h"
#include "vbform.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace core {
namespace {

constexpr int kVillulog = 738;
constexpr int kRecordLength = 300;

// The log as text, or the request's failure text; `logRecords` writes each record to the debug log.
QString readLog(const QString& lykill1, const QString& lykill2, qint16 numer, bool logRecords) {
    const RequestText texti{raw(lykill1), raw(lykill2), number(numer)};
    const int c = SendaBeidni(kVillulog, texti, session().gBeidniFlagg);
    // The failure text comes back in the same string a log would, so the caller gets no separate
    // sign of it: a return of 5 gives "Villa: 5, sækja úr villulog".
    if (c != 0) return QStringLiteral("Villa: ") + QString::number(c) + QStringLiteral(", sækja úr villulog");
    QString log;
    QString record;
    // a read failure mid-reply ends the reading; what came so far is kept
    while (getRec(record, kRecordLength) == 0) {
        if (logRecords) SkrifaLogg(QStringLiteral("villulog ") + record);
        // A record gives two lines: its field 3, then what FaGagnagrunnsVillu makes of its field
        // 2. A reply without records gives an empty text.
        log += SaekjaSvid(record, 3) + u'\n' + FaGagnagrunnsVillu(SaekjaSvid(record, 2)) + u'\n';
    }
    return log;
}

// Several errors at once: one row each, an empty first column, then origin, message and number.
class ErrorRecordList : public adapters::VbForm {
public:
    // The rows are filled once, from the records as they are now; the window keeps no reference to
    // the list.
    explicit ErrorRecordList(const std::vector<std::pair<QString, std::shared_ptr<clsVillur>>>& items)
        : adapters::VbForm(QStringLiteral("ErrorRecordList")) {
        setCaption(QStringLiteral("Villur"));
        auto* list = adapters::named(new adapters::KeyedListView(this), QStringLiteral("lstVillur"));
        list->columnHeaders().Add(QString(), 300);
        list->columnHeaders().Add(QStringLiteral("Uppruni"), 2400);
        list->columnHeaders().Add(QStringLiteral("Lýsing"), 4800);
        list->columnHeaders().Add(QStringLiteral("Villunúmer"), 1200);
        for (const auto& [key, v] : items) {
            adapters::ListItem* row = list->listItems().Add();
            // Sub-item 1 is the second column, so the row's own text in the first column stays
            // empty.
            row->setSubItems(1, v->Uppruni);
            row->setSubItems(2, v->Villubod);
            row->setSubItems(3, QString::number(v->Villunumer));
        }
        auto* back = adapters::named(new adapters::VbButton(QStringLiteral("Til baka"), this), QStringLiteral("cmdTilBaka"));
        back->setCancel(true);
        connect(back, &adapters::VbButton::Click, this, [this] { Unload(); });
        auto* rows = new QVBoxLayout(this);
        rows->addWidget(list);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(back);
        rows->addLayout(buttons);
        resize(adapters::twipsToPixels(9600, this), adapters::twipsToPixels(4200, this));
    }
    void Form_Load() override { MidjaForm(this); }
};

}  // namespace

void SaekjaVillulog(const QString& lykill1, const QString& lykill2, qint16 numer) {
    BirtaBodBox(readLog(lykill1, lykill2, numer, false), 16);
}

QString FaVillulog(const QString& lykill1, const QString& lykill2, qint16 numer) {
    return readLog(lykill1, lykill2, numer, true);
}

QString villuTexti(const clsVillur& villa) {
    QStringList lines;
    if (!villa.Uppruni.isEmpty()) lines << QStringLiteral("Uppruni villu: ") + villa.Uppruni;
    // The label is left out when the message stands alone: "x" with no origin and number 0 gives
    // just "x", but with number 5 it gives "Lýsing: x" and "Villunúmer: 5".
    if (!villa.Villubod.isEmpty())
        lines << ((!villa.Uppruni.isEmpty() || villa.Villunumer != 0) ? QStringLiteral("Lýsing: ") : QString()) +
                     villa.Villubod;
    if (villa.Villunumer != 0) lines << QStringLiteral("Villunúmer: ") + QString::number(villa.Villunumer);
    return lines.join(QStringLiteral("\r\n"));
}

void colVillur::HreinsaVillur() {
    while (!m_items.empty()) m_items.erase(m_items.begin());
}

void colVillur::Birtavillur() const {
    if (m_items.empty()) return;
    if (m_items.size() == 1) {
        const clsVillur& v = *m_items.front().second;
        BirtaBodBox(villuTexti(v), v.Style, v.Titill);
        return;
    }
    // The pointer is guarded because the window can be closed, and its object deleted, while it is
    // shown; the check after Show depends on that.
    QPointer<ErrorRecordList> window = new ErrorRecordList(m_items);
    window->Show(1);
    if (window && window->isLoaded()) window->Unload();
}

std::shared_ptr<clsVillur> colVillur::Add(const QString& Villubod, qint32 Villunumer, const QString& Uppruni,
                                          qint32 Style, const QString& Titill, const QString& key) {
    // Checked before anything is stored, so a taken key leaves the list unchanged. Items without a
    // key are not compared.
    if (!key.isEmpty() && position(key) >= 0) vb::raise(vb::DuplicateKey);
    auto v = std::make_shared<clsVillur>();
    v->Villubod = Villubod;
    v->Villunumer = Villunumer;
    v->Uppruni = Uppruni;
    v->Style = Style;
    v->Titill = Titill;
    // The list and the caller share the record, so changes made through the returned pointer are
    // seen in the list.
    m_items.emplace_back(key, v);
    return v;
}

int colVillur::position(const QString& key) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i].first.isEmpty() && m_items[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<clsVillur> colVillur::Item(int index) const {
    // With three items 1 to 3 are accepted, while 0 and 4 raise.
    if (index < 1 || index > count()) vb::raise(vb::SubscriptOutOfRange);
    return m_items[static_cast<size_t>(index - 1)].second;
}

std::shared_ptr<clsVillur> colVillur::Item(const QString& key) const {
    const int at = position(key);
    if (at < 0) vb::raise(vb::InvalidProcedureCall);
    return m_items[static_cast<size_t>(at)].second;
}

void colVillur::Remove(int index) {
    if (index < 1 || index > count()) vb::raise(vb::SubscriptOutOfRange);
    // Later items move down one place, so a loop that removes by index should run from the end.
    m_items.erase(m_items.begin() + (index - 1));
}

void colVillur::Remove(const QString& key) {
    const int at = position(key);
    if (at < 0) vb::raise(vb::InvalidProcedureCall);
    m_items.erase(m_items.begin() + at);
}

}  // namespace core
