/*
 * Builds an input form for a stored query, runs the query with what the user enters and puts the
 * result out as a workbook or a printed report. The server's description of the query gives one
 * heading and, for the known types, one field for each record. The kind of a field is kept as its
 * tag, which later decides both how its list is filled and which part of its text is sent. The
 * answer starts with a record that sets up the columns, and the rows follow into the list view.
 * From there on the list is the only source: its alignment, tags, colours and column widths steer
 * how both outputs format, hide and sum.
 */
#include "frmFyrirspurnir.h"

#include "krokar.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "clock.h"
#include "controlfactory.h"
#include "formroutines.h"
#include "fpedit.h"
#include "kodalistar.h"
#include "listar.h"
#include "messageservice.h"
#include "reportdocument.h"
#include "session.h"
#include "settingsfiles.h"
#include "svarhaus.h"
#include "textroutines.h"
#include "twips.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "wholenumber.h"
#include "workbookwriter.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

namespace reports {

namespace {

using adapters::Height;
using adapters::Left;
using adapters::Top;
using adapters::Width;

// A cell in this colour asks for a total. The workbook looks at the first row alone and sums the
// whole column, while the report adds up the cells that have the colour themselves.
constexpr long kGreen = 65280;
const QColor kYellow(255, 255, 0);

int msgBox(const QString& text, int style, const QString& title = {}) {
    return adapters::messages().msgBox(text, style, title);
}

// Gives the text of a field whatever control holds it. A list with nothing chosen and a control of
// another kind, such as a check box, give an empty text.
QString fieldText(QWidget* w) {
    if (auto* c = qobject_cast<adapters::VbCombo*>(w)) return c->Text();
    if (auto* l = qobject_cast<adapters::VbList*>(w)) return l->currentItem() ? l->currentItem()->text() : QString();
    if (auto* e = qobject_cast<adapters::EditBase*>(w)) return e->Text();
    return {};
}

// "8:Suðurland" gives "8"; a text without a colon comes back whole.
QString beforeColon(const QString& s) { return s.section(QLatin1Char(':'), 0, 0).trimmed(); }

// The number after the five letters of "Gildi", so Gildi12 belongs to heading 12.
int fieldNumber(const QWidget* w) { return w->objectName().mid(5).toInt(); }

}  // namespace

frmFyrirspurnir::frmFyrirspurnir(QWidget* parent) : adapters::VbForm(QStringLiteral("frmFyrirspurnir"), parent) {
    using adapters::Move;
    using adapters::named;
    setCaption(QStringLiteral("Fyrirspurnir"));
    setKeyPreview(true);
    setAttribute(Qt::WA_DeleteOnClose);
    lblysing = named(new adapters::VbLabel(this), QStringLiteral("lblysing"));
    lblysing->setAutoSize(true);
    Move(lblysing, 165, 90);
    cmdSaekja = named(new adapters::VbButton(QStringLiteral("Sækja gögn"), this), QStringLiteral("cmdSaekja"));
    Move(cmdSaekja, 330, 540, 1260, 270);
    Cmdexcel = named(new adapters::VbButton(QStringLiteral("Setja í Excel"), this), QStringLiteral("Cmdexcel"));
    Move(Cmdexcel, 1665, 525, 1260, 270);
    cmdPrenta = named(new adapters::VbButton(QStringLiteral("Prenta"), this), QStringLiteral("cmdPrenta"));
    Move(cmdPrenta, 3030, 540, 1260, 270);
    // Element 0 is a hidden pattern. faGildi loads the headings from 1 upwards, so 0 has to be
    // registered before that.
    auto* template0 = named(new adapters::VbLabel(this), QStringLiteral("lblfyrirsogn"));
    Move(template0, 330, 1005, 870, 255);
    template0->hide();
    lblfyrirsogn.add(template0, 0);
    Label13 = named(new adapters::VbLabel(QStringLiteral("Niðurstöður"), this), QStringLiteral("Label13"));
    // one line high, so that it ends above the list under it
    Label13->setAutoSize(false);
    Move(Label13, 270, 1605, 1500, 255);
    Gangurinn = named(new adapters::VbProgressBar(this), QStringLiteral("Gangurinn"));
    Move(Gangurinn, 3030, 1590, 5265, 240);
    Gangurinn->hide();
    lstvutlistun = named(new adapters::KeyedListView(this), QStringLiteral("lstvutlistun"));
    adapters::setToolTipText(lstvutlistun, QStringLiteral("Með því að vinstrismella á dálkafyrirsögn er hægt að hægri "
                                                          "jafna þá eða fela þá með því að draga þá saman."));
    Move(lstvutlistun, 300, 1890, 8655, 5520);
    resize(adapters::twipsToPixels(9600, this), adapters::twipsToPixels(8400, this));

    connect(cmdSaekja, &adapters::VbButton::Click, this, &frmFyrirspurnir::Framkvaemafyrirsp);
    connect(cmdPrenta, &adapters::VbButton::Click, this, [this] {
        if (hasRows()) PrentaSkyrslu();
    });
    connect(Cmdexcel, &adapters::VbButton::Click, this, [this] {
        if (hasRows()) KeyraExcel();
    });
    connect(lstvutlistun, &adapters::KeyedListView::ColumnClick, this, &frmFyrirspurnir::lstvutlistun_ColumnClick);
    connect(lstvutlistun, &adapters::KeyedListView::MouseDown, this, &frmFyrirspurnir::lstvutlistun_MouseDown);
}

frmFyrirspurnir::~frmFyrirspurnir() = default;

// Asks and answers at once: an empty list brings up the message, so the callers need only leave
// off.
bool frmFyrirspurnir::hasRows() {
    if (lstvutlistun->listItems().Count() > 0) return true;
    msgBox(QStringLiteral("Ekkert til að prenta"), 0);
    return false;
}

// Sets up the form for one query and is to be called before the window is shown. Each record
// describes one field: heading, type, kind and tooltip.
void frmFyrirspurnir::faGildi(const QString& nr, const QString& title, const QString& description) {
    core::SynaStundaglas();
    fyrirspurnNr = nr.trimmed().toInt();
    setCaption(title);
    m_title = title;   // kept before the description, so a failed fetch still leaves the export a sheet name
    core::showProgress(QStringLiteral("Sæki fyrirspurn"));
    if (core::SendaBeidni(449, core::RequestText{core::raw(nr)}, 0) == 0) {
        QString record;
        int result = core::getRec(record, 256);
        lblysing->setCaption(description);
        // The number goes up for a record that failed as well, so a field and its heading keep the
        // same number whatever happened before them.
        for (int n = 1; result == 0; ++n) {
            try {
                adapters::VbLabel* header = lblfyrirsogn.Load(n);
                header->setAutoSize(true);
                header->setCaption(core::SaekjaSvid(record, 1));
                adapters::setEnabled(header, true);
                header->show();
                if (n > 1) {
                    adapters::VbLabel* prev = lblfyrirsogn(n - 1);
                    // Uses the width the heading before it got in createField, so a field has to
                    // be finished before the next heading is placed.
                    adapters::setLeft(header, Left(prev) + Width(prev) + 100);
                }
                const QString type = core::SaekjaSvid(record, 2);
                // Any other type gets a heading but no field, and so adds nothing to the request.
                if (type == QLatin1String("TEXT") || type == QLatin1String("INT") || type == QLatin1String("CHAR")) {
                    QWidget* field = createField(n, core::SaekjaSvid(record, 3), *header);
                    adapters::setToolTipText(field, core::SaekjaSvid(record, 4));
                    // The field takes its width from the heading after createField has widened it;
                    // moved earlier it would be only as wide as the caption.
                    adapters::Move(field, Left(header), Top(header) + Height(header) + 100, Width(header));
                    field->show();
                }
            } catch (const vb::Error& e) {
                core::SynaVillu(e);
            }
            // Read outside the try, so a record that raised an error is left behind and the loop
            // goes on.
            result = core::getRec(record, 256);
        }
        // Comes after the last record, since filling the lists sends requests of its own.
        fillFields();
        // a row of fields wider than the window widens it, so that every field stands whole in it
        int right = 0;
        // isHidden and not isVisible: the window is not shown yet, so nothing in it would count as
        // visible. The hidden pattern heading falls out here.
        for (QWidget* w : adapters::controlsOf(this))
            if (!w->isHidden() && (w->objectName() == u"lblfyrirsogn" || w->objectName().startsWith(u"Gildi")))
                right = std::max(right, Left(w) + Width(w));
        const int room = adapters::pixelsToTwips(width(), this) - 300;
        // In a window 9600 wide the room is 9300, so fields reaching 10000 widen it by 700. It is
        // not made narrower.
        if (right > room) adapters::setWidth(this, Width(this) + right - room);
    }
    core::FelaStundaglas();
    core::SetjaStodu(QString());
}

// Makes the control for a kind and widens the heading above it where the contents need more room.
// The name ties the field to its heading. Date fields and plain text boxes get no tag, so
// fillFields passes them by and their text is sent as it stands.
QWidget* frmFyrirspurnir::createField(int n, const QString& kind, adapters::VbLabel& header) {
    const QString name = QStringLiteral("Gildi") + QString::number(n);
    const QFontMetrics fm(font());
    const int th = adapters::pixelsToTwips(fm.height(), this);
    const auto widen = [&](int by) {
        // Without this the label would go back to the width of its caption.
        header.setAutoSize(false);
        adapters::setWidth(&header, Width(&header) + by);
    };
    // Each combo gets 500 for itself and then what its contents ask for: combo(1000) makes the
    // heading 1500 wider.
    const auto combo = [&](int more) {
        auto* c = static_cast<adapters::VbCombo*>(adapters::addControl(this, QStringLiteral("VB.ComboBox"), name));
        c->setTag(kind);
        widen(500);
        if (more) widen(more);
        return c;
    };
    if (kind == QLatin1String("CHECKBOX")) {
        auto* c = static_cast<adapters::VbCheck*>(adapters::addControl(this, QStringLiteral("VB.CheckBox"), name));
        adapters::setBackColor(c, adapters::BackColor(this, 0x8000000FL));
        c->setTag(kind);
        adapters::setHeight(c, th + 100);
        widen(600);
        return c;
    }
    if (kind == QLatin1String("SVEIT") || kind == QLatin1String("SVEIT1") || kind == QLatin1String("SVEITBYG"))
        return combo(1000);
    if (kind == QLatin1String("SVEITBYGGD")) return combo(0);
    if (kind == QLatin1String("NOTKUN") || kind == QLatin1String("NOTKUNFL")) return combo(1500);
    if (kind == QLatin1String("BSTIG") || kind == QLatin1String("MSTIG")) {
        auto* c = combo(0);
        // A fixed width in place of the widened one. It holds because combo() has already turned
        // off the automatic size.
        adapters::setWidth(&header, 2000);
        return c;
    }
    if (kind == QLatin1String("HVERFI") || kind == QLatin1String("MHVERFI") || kind == QString::fromUtf8("UMDÆMI"))
        return combo(2000);
    if (kind == QLatin1String("NYLOD")) return combo(0);
    if (kind == QLatin1String("AR")) {
        auto* f = static_cast<adapters::FpLongInteger*>(adapters::addControl(this, QStringLiteral("EditLib.fpLongInteger"), name));
        f->setTag(kind);
        adapters::setHeight(f, th + 100);
        // Years run from 1000 to the current one, which is also the value to start with.
        const int year = adapters::today().year();
        f->setMinValue(1000);
        f->setMaxValue(year);
        f->setValue(year);
        f->setButtonStyle(1);
        return f;
    }
    if (kind == QLatin1String("USERID")) {
        auto* t = static_cast<adapters::VbTextBox*>(adapters::addControl(this, QStringLiteral("VB.TextBox"), name));
        t->setTag(kind);
        adapters::setHeight(t, th + 10);
        // The user's own number, shown but closed to editing. It is sent with the others, and the
        // printed report leaves it out.
        t->setText(QString::number(core::session().gInnskrNr));
        adapters::setEnabled(t, false);
        return t;
    }
    if (kind == QLatin1String("GERDHUS")) {
        auto* l = static_cast<adapters::VbList*>(adapters::addControl(this, QStringLiteral("VB.ListBox"), name));
        l->setTag(kind);
        adapters::setHeight(l, th + 100);
        // room for the longer item beside the list's scroll bar
        const int item = fm.horizontalAdvance(QString::fromUtf8("1. Íbúðarhúsnæði")) +
                         l->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
        // Adds what the heading lacks to hold the longer item, but at least 600: a heading of 900
        // and an item of 1800 add 900, an item of 1300 adds 600.
        widen(std::max(600, adapters::pixelsToTwips(item, this) - Width(&header)));
        return l;
    }
    if (kind == QLatin1String("DATE")) {
        auto* d = static_cast<adapters::FpDateTime*>(adapters::addControl(this, QStringLiteral("EditLib.fpDateTime"), name));
        adapters::setHeight(d, th + 100);
        d->setDateTimeFormat(5);
        d->setUserDefinedFormat(QStringLiteral("DD/MM/YYYY"));
        d->setButtonStyle(2);
        islensktDagatal(*d);
        header.setAutoSize(false);
        // Measured from a sample longer than a date, which leaves room beside the text.
        adapters::setWidth(&header, adapters::pixelsToTwips(fm.horizontalAdvance(QStringLiteral("22/12/9999   99")), this) + 150);
        return d;
    }
    // Every kind not named above ends here as a plain text box, as wide as its heading.
    auto* t = static_cast<adapters::VbTextBox*>(adapters::addControl(this, QStringLiteral("VB.TextBox"), name));
    adapters::setHeight(t, th + 10);
    return t;
}

// Fills each combo and list by the tag it got in createField. The other tagged controls match no
// branch and keep the value they were made with.
void frmFyrirspurnir::fillFields() {
    for (QWidget* w : adapters::controlsOf(this)) {
        const QString tag = adapters::tagOf(w);
        if (tag.isEmpty()) continue;
        // One try for each field, so a list that cannot be filled leaves the others working.
        try {
            auto* combo = qobject_cast<adapters::VbCombo*>(w);
            auto* list = qobject_cast<adapters::VbList*>(w);
            if (combo && (tag == QLatin1String("SVEITBYGGD") || tag == QLatin1String("SVEITBYG"))) {
                FyllaSvaedalista(*combo);
            } else if (combo && (tag == QLatin1String("SVEIT") || tag == QLatin1String("SVEIT1"))) {
                core::FyllaSveitarlista(*combo);
                if (tag == QLatin1String("SVEIT1")) {
                    // Each entry goes in at the top, so they are written here backwards: 1 ends up
                    // first and 8 last, all above the municipalities already in the list.
                    for (const char* r : {"8:Suðurland", "7:Austurland", "6:Norðurland eystra", "5:Norðurland vestra",
                                          "4:Vestfirðir", "3:Vesturland", "2:Reykjanes", "1:Höfuðborgarsvæðið"})
                        combo->AddItem(QString::fromUtf8(r), 0);
                    combo->setListIndex(0);
                }
            } else if (combo && tag == QString::fromUtf8("UMDÆMI")) {
                for (const char* r : {"0. Suðurland", "1. Vestfirðir", "2. Norðurland", "3. Austurland", "10. Öll umdæmi"})
                    combo->AddItem(QString::fromUtf8(r));
                // Positions count from 0, so this chooses "1. Vestfirðir".
                combo->setListIndex(1);
            } else if (combo && tag == QLatin1String("NOTKUN")) {
                FyllaNotkunarlista(*combo);
            } else if (list && tag == QLatin1String("GERDHUS")) {
                list->addItem(QString::fromUtf8("0. Atvinnuhúsnæði"));
                list->addItem(QString::fromUtf8("1. Íbúðarhúsnæði"));
                list->setCurrentRow(1);
            } else if (combo && (tag == QLatin1String("BSTIG") || tag == QLatin1String("MSTIG"))) {
                // The only tags here that are not themselves the name of the code table, so the
                // table is named.
                core::FyllaKodalista(*combo, QStringLiteral("TBSTIG"), 2, false);
                // Removed from the highest position down, since each removal shifts the entries
                // after it; the other way round the later numbers would hit other entries.
                if (tag == QLatin1String("BSTIG"))
                    for (int i : {11, 10, 9, 8, 0}) combo->RemoveItem(i);
            } else if (combo) {
                // For the remaining combos the tag doubles as the name of the code table to fetch.
                core::FyllaKodalista(*combo, tag, 2, false);
            } else if (list) {
                core::FyllaKodalista(*list, tag, 2, false);
            }
        } catch (const vb::Error& e) {
            core::SynaVillu(e);
            core::FelaStundaglas();
        }
    }
}

// Entries read "field1-field2: field3". Framkvaemafyrirsp cuts the code out by position, so the
// first part has to be four characters and the second two. If the request fails the list stays
// empty.
void frmFyrirspurnir::FyllaSvaedalista(adapters::VbCombo& combo) {
    combo.Clear();
    if (core::SendaBeidni(686, core::RequestText{core::number(core::session().gNotandaNr), core::raw(QStringLiteral("TALVORN"))}, 0) != 0) return;
    QString record;
    while (core::getRec(record, 80) == 0)
        combo.AddItem(core::SaekjaSvid(record, 1) + QLatin1Char('-') + core::SaekjaSvid(record, 2) + QStringLiteral(": ") +
                      core::SaekjaSvid(record, 3));
}

// Fetches the list page by page, each page starting from the last code already in the list. It
// stops at code 670, on a failed request or when the last code has not moved.
void frmFyrirspurnir::FyllaNotkunarlista(adapters::VbCombo& combo) {
    int code = 1;
    for (;;) {
        int result = 0;
        SaekjaNotkunarsidu(combo, code, result);
        // The code is read back from the first three characters of the last entry. An empty list
        // gives the same code again, which ends the loop.
        const int next = combo.ListCount() ? combo.List(combo.ListCount() - 1).left(3).trimmed().toInt() : code;
        // a page that brings no new code ends the paging too, or the same page would be asked for ever
        if (next == 670 || result != 0 || next == code) break;
        code = next;
    }
}

// Adds to the list without clearing it, so the pages pile up. The records have fixed positions,
// three characters of code and then up to 22 of name, and the code has to stay first in the entry
// because paging and request both cut it from there.
void frmFyrirspurnir::SaekjaNotkunarsidu(adapters::VbCombo& combo, int first, int& result) {
    result = core::SendaBeidni(170, core::RequestText{core::number(first), core::number(999)}, 0);
    if (result != 0) return;
    QString record;
    while (core::getRec(record, 80) == 0) combo.AddItem(record.left(3) + QLatin1Char(' ') + record.mid(3, 22));
}

// Puts the request together: the query number first, then one value for each field in the order
// the controls are found. Every field must give a value, since the values carry no names and a
// missing one would move those after it.
void frmFyrirspurnir::Framkvaemafyrirsp() {
    core::showProgress(QStringLiteral("Keyri fyrirspurn"));
    core::RequestText p{core::number(fyrirspurnNr)};
    for (QWidget* w : adapters::controlsNamed(this, QStringLiteral("Gil"))) {
        if (auto* check = qobject_cast<adapters::VbCheck*>(w)) {
            // A check box always has a value, so it skips the question about empty fields.
            p << core::number(check->Value());
            continue;
        }
        const QString text = fieldText(w);
        if (text.trimmed().isEmpty()) {
            adapters::VbLabel* header = lblfyrirsogn.find(fieldNumber(w));
            const QString caption = header ? header->Caption() : QString();
            // 260 is Yes/No with No as the default, and 6 is Yes. Any other answer stops the query
            // and puts the cursor in the empty field.
            if (msgBox(QStringLiteral("Ekki hefur verið valið fyrir ") + caption + QStringLiteral(". Á sviðið að vera tómt?"),
                       260) != 6) {
                w->setFocus();
                core::FelaStundaglas();
                return;
            }
            // A single space holds the place of the field that was left empty.
            p << core::raw(QStringLiteral(" "));
            continue;
        }
        const QString tag = adapters::tagOf(w);
        QString value;
        // Eight characters cover both SVEITBYG and SVEITBYGGD.
        if (tag.left(8) == QLatin1String("SVEITBYG")) {
            // Takes the dash out: "1234-56: name" is sent as "123456".
            value = text.mid(0, 4) + text.mid(5, 2);
        } else if (tag == QLatin1String("SVEIT") || tag == QLatin1String("SVEIT1")) {
            value = beforeColon(text);
            // The regions added for SVEIT1 have codes of one digit, so "8:Suðurland" is sent as
            // "8*", while longer codes go unchanged.
            if (value.size() == 1) value += QLatin1Char('*');
        } else if (tag == QLatin1String("HVERFI") || tag == QLatin1String("NOTKUNFL") || tag == QLatin1String("BSTIG") ||
                   tag == QLatin1String("MSTIG") || tag == QLatin1String("NYLOD")) {
            value = beforeColon(text);
        } else if (tag == QLatin1String("NOTKUN")) {
            value = text.left(3);
        } else if (tag == QLatin1String("GERDHUS")) {
            value = text.left(1);
        } else {
            value = text;
        }
        // typed text must not add fields of its own to the request, whatever field took it (the
        // lists can be typed into too)
        p << core::typed(value);
    }
    core::SynaStundaglas();
    framkvaema(p);
    core::SetjaStodu(QString());
    core::FelaStundaglas();
    // Has to come after the status line is cleared, or the message would be wiped away at once.
    if (lstvutlistun->listItems().Count() == 0) core::SetjaStodu(QStringLiteral("Ekkert fannst"));
    core::FelaStundaglas();
}

// Sends the query and fills the list. When the request fails the old rows stay, because the list
// is cleared only once an answer has come.
void frmFyrirspurnir::framkvaema(const core::RequestText& text) {
    if (core::SendaBeidni(447, text, 0) != 0) {
        const QString code = core::session().gSvarhaus.Skilakodi;
        const int n = code.trimmed().toInt();
        const QString why = n == 674 ? QStringLiteral("Fann ekki stefju") : n == 100 ? QStringLiteral("Ekkert fannst") : QString();
        msgBox(QStringLiteral("Villa ") + code + QStringLiteral(" (") + why + QStringLiteral("), gat ekki framkvæmt fyrirspurn "), 0);
        core::FelaStundaglas();
        return;
    }
    QString record;
    int result = core::getRec(record, 512);
    core::showProgress(QStringLiteral("Sæki gögnin"));
    lstvutlistun->listItems().Clear();
    int columns = 0;
    while (result == 0) {
        try {
            // A record marked "D" sets up the columns: field 2 is their number and the captions
            // start in field 3. It has to come before the rows, since without it the column count
            // is 0 and only the first cell would be filled.
            if (core::SaekjaSvid(record, 1) == QLatin1String("D")) {
                columns = core::wholeNumber16(core::SaekjaSvid(record, 2));
                lstvutlistun->columnHeaders().Clear();
                for (int i = 1; i <= columns; ++i) lstvutlistun->columnHeaders().Add(core::SaekjaSvid(record, i + 2), 1000);
                // Columns start 1000 wide and the list grows with them up to 1000 less than the
                // window: twelve columns ask for 12300, but in a window 12000 wide the list stops
                // at 11000.
                if (columns * 1000 > Width(lstvutlistun))
                    adapters::setWidth(lstvutlistun, std::min(columns * 1000 + 300, adapters::pixelsToTwips(width(), this) - 1000));
            } else {
                // Such a record is shown in a message and then goes into the list as a row too.
                if (record.startsWith(QLatin1Char('-')))
                    msgBox(record.trimmed(), 48, QStringLiteral("Villa sækja lista"));
                adapters::ListItem* item = lstvutlistun->listItems().Add(
                    0, QStringLiteral("K") + QString::number(lstvutlistun->listItems().Count()), core::SaekjaSvid(record, 2));
                // Field 1 is the record's mark and field 2 the first column, so sub item 1 comes
                // from field 3.
                for (int i = 1; i < columns; ++i) item->setSubItems(i, core::SaekjaSvid(record, i + 2));
            }
        } catch (const vb::Error& e) {
            core::BirtaBodBox(QString::number(e.number), 0);
        }
        result = core::getRec(record, 512);
    }
    core::FelaStundaglas();
}

void frmFyrirspurnir::Form_Resize() {
    if (isMinimized()) return;
    const int w = adapters::pixelsToTwips(width(), this);
    const int h = adapters::pixelsToTwips(height(), this);
    // Stops at 0, since a low window would otherwise give a negative height.
    adapters::setHeight(lstvutlistun, std::max(0, h - (Top(lstvutlistun) + 1000)));
    adapters::setWidth(lstvutlistun, std::max(0, w - 1000));
}

// Shift 4 is the Alt key: Alt+F runs the query, Alt+P prints, Alt+E exports, and Esc closes. The
// keys go through the buttons, so an empty list is caught there as well.
void frmFyrirspurnir::Form_KeyDown(int& KeyCode, int Shift) {
    if (Shift == 4) {
        if (KeyCode == 70) cmdSaekja->click();
        if (KeyCode == 80) cmdPrenta->click();
        if (KeyCode == 69) Cmdexcel->click();
    } else if (KeyCode == 27) {
        Unload();
    }
}

void frmFyrirspurnir::Form_Unload(int&) { core::FelaStundaglas(); }

// A click switches a column between left and right alignment and remembers it for the right-click
// menu. The tag "INT" goes with right alignment and tells writeCell to treat the column as
// numbers; the alignment also carries over to the printed table. The first column stays as it is.
void frmFyrirspurnir::lstvutlistun_ColumnClick(adapters::ColumnHeader* header) {
    gDalkur = header->Index();
    if (header->Alignment() == 1) {
        header->setTag(QString());
        header->setAlignment(0);
    } else if (header->Index() >= 2) {
        header->setTag(QStringLiteral("INT"));
        header->setAlignment(1);
    }
    lstvutlistun->viewport()->update();
}

// The right button opens the menu for the column whose heading was last clicked, so a heading
// click has to come first.
void frmFyrirspurnir::lstvutlistun_MouseDown(int Button, int, int, int) {
    if (Button != 2) return;
    core::setFyrirspurnarform(this);
    adapters::ListItem* row = lstvutlistun->SelectedItem();
    // The remembered column can be from an earlier query with more columns, so it is held against
    // the present count.
    if (!row || gDalkur < 2 || gDalkur > lstvutlistun->columnHeaders().Count()) return;
    // Only a column where the chosen row holds a number gets the menu. The two separators must
    // each hold at least one character, as at(0) does not check.
    if (!vb::IsNumeric(row->SubItems(gDalkur - 1), core::session().gTugamerki.at(0), core::session().gTugaskil.at(0)))
        return;
    if (core::queryHooks().showColumnMenu) core::queryHooks().showColumnMenu(this);
    else core::ekkiTengt("mnusnið");
}

// Adds a cell to the total kept under its key. The first value is stored as text without being
// read as a number; conversion starts with the second. Empty cells are passed over.
void frmFyrirspurnir::Samtolur(const core::clsTeljari& counter) {
    if (counter.Gildi.isEmpty()) return;
    const QString key = counter.key + counter.SubKey.trimmed() + counter.notandi;
    const auto it = coSundurlidun.find(key);
    if (it == coSundurlidun.end()) {
        coSundurlidun.insert(key, counter);
        return;
    }
    // both values as the user writes numbers: "12,5" and "3,5" make 16
    const core::Session& s = core::session();
    const QChar dec = s.gTugamerki.at(0), grp = s.gTugaskil.at(0);
    const double sum = vb::CDbl(it->Gildi, dec, grp) + vb::CDbl(counter.Gildi, dec, grp);
    // Written without thousands signs and with up to ten decimals, in the user's own notation, so
    // the next addition can read it back.
    it->Gildi = vb::Format(sum, QStringLiteral("0.##########"), dec, grp);
}

namespace {

// One result cell into the sheet, typed by its text as the user reads it and by the column's marks.
void writeCell(adapters::WorkbookWriter& book, int sheet, int r, int c, const QString& s, bool intColumn, bool thousands) {
    const core::Session& session = core::session();
    const QChar dec = session.gTugamerki.at(0), grp = session.gTugaskil.at(0);
    const bool numeric = vb::IsNumeric(s, dec, grp);
    if (numeric && s.contains(dec)) {
        // As many zeros as the text has decimals, at most six: "12,345" with a decimal comma gives
        // the format "0,000".
        const QString zeros = QStringLiteral("000000").left(int(s.size() - s.indexOf(dec) - 1));
        book.setNumber(sheet, r, c, vb::CDbl(s, dec, grp),
                       (intColumn && thousands ? QStringLiteral("#.##0,") : QStringLiteral("0,")) + zeros);
    } else if (numeric) {
        // "05" stays text unless the column is marked as numbers, where it becomes 5. Only texts
        // of two characters are held back like this.
        if (!intColumn && s.size() == 2 && s.at(0) == QLatin1Char('0')) {
            book.setText(sheet, r, c, s);   // the leading zero stays
            return;
        }
        // past 32 bits too: a long number stays a number
        book.setNumber(sheet, r, c, vb::CDbl(s, dec, grp),
                       s.contains(grp) || (intColumn && thousands) ? QStringLiteral("#.##0") : QStringLiteral("0"));
    } else if ((s.contains(QLatin1Char(':')) || s.contains(QLatin1Char('/'))) && vb::IsDate(s)) {
        // A text is tried as a date only when it holds a colon or a slash, so one with dashes
        // alone stays text. The colon also adds the time to the format.
        book.setDate(sheet, r, c, vb::CDate(s),
                     s.contains(QLatin1Char(':')) ? QStringLiteral("dd/mm/yyyy HH:MM:SS") : QStringLiteral("dd/mm/yyyy"));
    } else {
        book.setText(sheet, r, c, s);
    }
}

}  // namespace

// Copies the list into a new sheet. The text in step follows the work along, so that an error
// message can tell where it stopped.
void frmFyrirspurnir::KeyraExcel() {
    adapters::KeyedListView& list = *lstvutlistun;
    QString step = QStringLiteral(" opna excel");
    auto book = std::make_unique<adapters::WorkbookWriter>();
    try {
        step = QStringLiteral("Stilla flipa í excel");
        const int sheet = book->addSheet(QStringLiteral("Sheet1"));
        step = QStringLiteral("breyta nafni á flipa í excel");
        // Excel allows 31 characters in a sheet name.
        book->renameSheet(sheet, m_title.left(31));
        // The heading goes in row 1 and row 2 stays empty. The counter goes up before each write,
        // so the first data row is 3.
        int r = 2, c = 0;
        Gangurinn->setMin(1);
        Gangurinn->setMax(100);
        Gangurinn->show();
        const int count = list.listItems().Count();
        const int columns = list.columnHeaders().Count();
        for (int i = 1; i <= columns; ++i) {
            adapters::ColumnHeader* h = list.columnHeaders().Item(i);
            ++c;
            step = QStringLiteral("Stilla fyrirsögn í excel dálkur(") + QString::number(c) + QLatin1Char(')');
            book->setText(sheet, 1, c, h->Text());
            // The column is hidden but its cells are still written, so the positions of the others
            // and the sums do not move.
            if (h->Width() < 40) book->setColumnHidden(sheet, c);   // collapsed by the user
        }
        for (int n = 1; n <= count; ++n) {
            adapters::ListItem* item = list.listItems().Item(n);
            ++r;
            step = QStringLiteral("Setja inn gögn í excel lína(") + QString::number(r) + QLatin1Char(')');
            // The first column goes in as text whatever it holds; only the others are typed by
            // writeCell.
            book->setText(sheet, r, 1, item->Text());
            for (int j = 1; j < columns; ++j) {
                adapters::ListSubItem sub = item->ListSubItems(j);
                writeCell(*book, sheet, r, j + 1, sub.Text(), list.columnHeaders().Item(j + 1)->Tag() == QLatin1String("INT"),
                          sub.Tag() == QString::fromUtf8("Þ"));
            }
            // The row counter runs two ahead of n, so it is capped at the count to stay within
            // 100. The bar starts at 1, so a share that rounds down to 0 is lifted: with 500 rows
            // the first gives 0.6 and is shown as 1.
            const int p = int(100.0 * std::min(r, count) / count);
            Gangurinn->setValue(p == 0 ? 1 : p);
        }
        if (count > 0) {
            adapters::ListItem* first = list.listItems().Item(1);
            // The sum stands right under the data as a formula: five rows fill 3 to 7 and the sum
            // goes in row 8.
            for (int j = 1; j < columns; ++j)
                if (first->ListSubItems(j).ForeColor() == kGreen) book->setFormulaSum(sheet, r + 1, j + 1, 3, r);
        }
        // More than 2 means that at least one row was written; otherwise the empty book is dropped
        // and the user is told.
        if (r > 2) {
            m_workbook = std::move(book);
            m_workbook->show();
        } else {
            msgBox(QStringLiteral("Ekkert fannst sem passaði við þessi skilyrði"), 0);
        }
    } catch (const vb::Error& e) {
        msgBox(QStringLiteral("Kom upp við að ") + step + QStringLiteral(".  ") + e.description, 0,
               QStringLiteral("Villa ") + QString::number(e.number));
    }
    Gangurinn->hide();
    core::FelaStundaglas();
}

// Prints the list as a table in the report window, with a row of totals when cells ask for one,
// and the entered values handed over as a page part. Without a report window nothing happens.
void frmFyrirspurnir::PrentaSkyrslu() {
    core::ReportWindow* w = core::frmskyrslur();
    if (!w) return;
    // Otherwise the totals of an earlier printing would be added to these.
    coSundurlidun.clear();
    Gangurinn->setMin(0);
    Gangurinn->setMax(100);
    Gangurinn->show();
    adapters::KeyedListView& list = *lstvutlistun;
    const int count = list.listItems().Count();
    QString format, header;
    int total = 0;
    for (int i = 1; i <= list.columnHeaders().Count(); ++i) {
        adapters::ColumnHeader* h = list.columnHeaders().Item(i);
        if (!format.isEmpty()) format += QLatin1Char('|');
        // Widths separated by bars, with ">" before a right-aligned column, so the columns 1000
        // and 1500 with the second to the right give "1000|>1500".
        format += (h->Alignment() == 1 ? QStringLiteral(">") : QString()) + QString::number(h->Width());
        header += h->Text() + QLatin1Char('|');
        total += h->Width();
    }
    adapters::ReportDocument& probe = w->VSskyrsla();
    // The page width is read with the page upright, so the orientation is set first. On a page
    // 11900 wide 11100 are usable: eleven columns of 1000 fit upright, and twelve turn the page.
    probe.setOrientation(0);
    const bool landscape = probe.PageWidth() - 800 < total;
    adapters::ReportDocument& d = core::byrjaSkyrslu(*w, m_title, m_title, landscape ? 1 : 0);
    d.StartTable();
    d.StartTable();
    for (int n = 1; n <= count; ++n) {
        adapters::ListItem* item = list.listItems().Item(n);
        QString row = item->Text() + QLatin1Char('|');
        for (int j = 1; j < list.columnHeaders().Count(); ++j) {
            adapters::ListSubItem sub = item->ListSubItems(j);
            row += sub.Text() + QLatin1Char('|');
            if (sub.ForeColor() == kGreen) {
                core::clsTeljari c;
                c.Gildi = sub.Text();
                // The sub item's number behind a letter; it is cut out again below to find the
                // cell for the total.
                c.key = QStringLiteral("K") + QString::number(j);
                // A cell that cannot be added is reported, but its row is still printed.
                try {
                    Samtolur(c);
                } catch (const vb::Error& e) {
                    core::SynaVillu(e);
                }
            }
        }
        // Takes off the last bar, which would otherwise open one more cell.
        row.chop(1);
        Gangurinn->setValue(int(double(n) / count * 100));
        d.AddTable(format, header, row, kYellow, QColor(), true);
    }
    if (!coSundurlidun.isEmpty()) {
        QStringList cells(list.columnHeaders().Count());
        cells[0] = QStringLiteral("Samtals");
        const core::Session& s = core::session();
        for (const core::clsTeljari& c : coSundurlidun) {
            const int j = c.key.mid(1).toInt();
            // Keeps the totals inside the table and away from cell 0, where the label stands.
            if (j < 1 || j >= cells.size()) continue;
            QString value = c.Gildi;
            // The mark on the first row decides for the whole column. With a decimal comma
            // "1234,5" becomes "1.234,50", and whole numbers get only the thousands signs.
            if (count > 0 && list.listItems().Item(1)->ListSubItems(j).Tag() == QString::fromUtf8("Þ")) {
                const QChar dec = s.gTugamerki.at(0), grp = s.gTugaskil.at(0);
                value = vb::Format(vb::CDbl(value, dec, grp),
                                         value.contains(dec) ? QStringLiteral("#,##0.00#") : QStringLiteral("#,##0"), dec, grp);
            }
            cells[j] = value;
        }
        d.setFontBold(true);
        d.AddTable(format, header, cells.join(QLatin1Char('|')), kYellow, QColor(), true);
        d.setFontBold(false);
    }
    d.EndTable();
    const QString param = landscape ? QStringLiteral("16400|;") : QStringLiteral("11200|;");
    const int limit = landscape ? 19200 : 13000;
    const QList<QWidget*> fields = adapters::controlsNamed(this, QStringLiteral("Gil"));
    // Sets out the entered values with their headings, as many to a line as fit. Empty fields,
    // check boxes and the user number are left out.
    const auto parameters = [&](adapters::ReportDocument& page) {
        // measured in the header rows' font, 10-point Arial
        const QFont f(QStringLiteral("Arial"), 10);
        const QFontMetricsF fm(f);
        // 1440 twips make an inch, so 96 pixels at 96 dots to the inch come to 1440.
        const auto twips = [&](const QString& t) { return fm.horizontalAdvance(t) * 1440.0 / fm.fontDpi(); };
        QString line;
        for (QWidget* field : fields) {
            const QString text = fieldText(field);
            if (text.trimmed().isEmpty() || adapters::tagOf(field) == QLatin1String("USERID")) continue;
            adapters::VbLabel* h = lblfyrirsogn.find(fieldNumber(field));
            const QString piece = (h ? h->Caption() : QString()) + QLatin1Char(' ') + text + QStringLiteral("   ");
            // The line gathered so far goes out before a piece that would pass the limit, so a
            // heading is not parted from its value.
            if (twips(piece) + twips(line) > limit) {
                page.Table(param + line.trimmed() + QLatin1Char(';'));
                line.clear();
            }
            line += piece;
        }
        // The last line has not been written by the loop, which puts a line out only when the next
        // piece does not fit.
        if (!line.isEmpty()) page.Table(param + line + QLatin1Char(';'));
    };
    core::ljukaSkyrslu(*w, m_title, QStringLiteral("Grenmark Íslands"),
                       landscape ? QStringLiteral("13000|+>1150|+>1250;") : QStringLiteral("8500|+>1150|+>1250;"), parameters);
    Gangurinn->hide();
}

// Every call makes a window of its own, which Qt deletes when it closes. The fields are built
// before it is shown, and it is centred last, when faGildi may have widened it.
void opnaFyrirspurn(const QString& nr, const QString& title, const QString& description) {
    auto* w = new frmFyrirspurnir;
    w->faGildi(nr, title, description);
    w->Show(0);
    core::MidjaForm(w);
}

}  // namespace reports
