/*
 * Lays out the parcel grid and fills it from the server's replies. FaLandeignalista loads the work
 * and delivered lists, FyllaLandeignatoflu the register searches and FyllaHeitatoflu the name
 * list; each sends one request and then reads records until getRec returns something other than 0.
 * In the two searches, the count of filled rows kept on the grid decides whether rows are appended
 * or a list starts afresh. Cells are written in steps that catch a failed conversion, so one bad
 * field does not cost the row. For the popup menu a grid is remembered, and lesaLandeignarlinu
 * reads its active row.
 */
#include "landeignalisti.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "frmVLand.h"
#include "innskra.h"
#include "inputgate.h"
#include "messageservice.h"
#include "searchhooks.h"
#include "registernumbers.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "uppflettingar.h"
#include "usersettings.h"
#include "valmyndir.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbform.h"
#include "fpedit.h"
#include "korvall.h"
#include "openreply.h"

#include <QDate>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace search {
namespace {

using adapters::SpreadCellType;
using adapters::SpreadGrid;

// Name of the dynamic property in which a grid carries its own count of filled rows, so the count
// follows the grid from one fill to the next.
constexpr const char* kFilledRows = "talvornFilledRows";
const QString kSiur = QStringLiteral("Síur");

struct ColumnDesign {
    const char* heading;
    double width;           // < 0: the grid's default
    SpreadCellType type;
    int maxLen = 0;         // edit cells
    int hAlign = 0;         // 0 left, 1 right, 2 centre
};

// Entry c - 1 describes column c. The fills address columns by number, so moving an entry here
// means changing those numbers too. The last entry is the key column, which SnidaLandeignatoflu
// hides.
const ColumnDesign kColumns[kLandeignaDalkar] = {
    {"Svfnb", 5.62, SpreadCellType::Edit, 30},
    {"Sveitarfélag", 9, SpreadCellType::Edit, 30},
    {" ", 2.5, SpreadCellType::Picture},
    {"Lnr.", 6, SpreadCellType::Edit, 7},
    {"Heiti", 14.12, SpreadCellType::Edit, 110},
    {"Hópur", 6, SpreadCellType::Integer},
    {"G", 2.87, SpreadCellType::Edit, 1, 1},
    {"Flatarmál", 9, SpreadCellType::Float},
    {"Ein", 3, SpreadCellType::Edit, 2},
    {"Nýtingarhlutf", -1, SpreadCellType::Float},
    {"Notk", 4.37, SpreadCellType::Edit, 3, 2},
    {"Notkun", 12.37, SpreadCellType::Edit, 30},
    {"Lóðarnr.", -1, SpreadCellType::Edit, 60, 2},
    {"Mat", 8.75, SpreadCellType::Float},
    {"Metið", 9.75, SpreadCellType::Edit, 10, 1},
    {"Fl.", 4.25, SpreadCellType::Edit},
    {"Ath", 3.75, SpreadCellType::CheckBox},
    {"landnr", 0, SpreadCellType::Integer},
};

// A text the former conversions take as a number.
std::optional<double> asNumber(QStringView text) {
    // Blanks around the number are ignored. The quick path takes at most 15 characters, few enough
    // for a double to hold the number exactly. A sign with nothing after it falls through to the
    // general conversion, which refuses it.
    const QStringView view = text.trimmed();
    // most fields are whole numbers: read those without the general conversion
    if (const bool sign = !view.isEmpty() && (view.front() == u'-' || view.front() == u'+');
        view.size() > qsizetype(sign) && view.size() <= 15 &&
        std::all_of(view.begin() + sign, view.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        double whole = 0;
        for (QChar c : view.mid(sign)) whole = whole * 10 + (c.unicode() - u'0');
        return view.front() == u'-' ? -whole : whole;
    }
    QString t = view.toString();
    if (t.isEmpty()) return std::nullopt;
    // A decimal comma is accepted: "12,5" becomes 12.5. Thousands separators are not, since
    // "1.234,5" turns into "1.234.5", which does not convert.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

double toDouble(QStringView text) {
    const auto v = asNumber(text);
    // For fields that must hold a number: an empty or unreadable one raises, and the step around
    // the call then leaves the cell empty. Where a missing number is acceptable, the fills call
    // asNumber instead.
    if (!v) vb::raise(vb::TypeMismatch);
    return *v;
}

// Round half to even, as the former conversion to a whole number did.
long wholeOf(double v) { return vb::CLng(v); }

// Digits of a whole number as QString::number writes it: no sign but '-', no leading zero, no "-0".
bool plainWhole(QStringView t, qsizetype maxDigits) {
    // Accepts "0", "15" and "-7"; refuses "+5", "007", "-0", an empty text and a lone minus,
    // because number formatting would not write them that way.
    const qsizetype from = !t.isEmpty() && t.front() == u'-' ? 1 : 0;
    const qsizetype digits = t.size() - from;
    if (digits < 1 || digits > maxDigits || (t[from] == u'0' && (digits > 1 || from == 1))) return false;
    return std::all_of(t.begin() + from, t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// QString::number(toDouble(field), 'f', 0): a whole number is its own digits.
QString wholeText(const core::Svidin& svid, int n) {
    // Up to 15 digits the text passes through unchanged. Anything else is converted and written
    // without decimals, so "012" becomes "12".
    if (plainWhole(svid.view(n), 15)) return svid.field(n);
    return QString::number(toDouble(svid.view(n)), 'f', 0);
}

// QString::number(toDouble(field)), six significant digits: a short decimal ("0.5", "12.25") is its own text.
QString numberText(const core::Svidin& svid, int n) {
    // Decides whether the field already reads as the formatter would write it. "12.25" has four
    // significant digits and no trailing zero, so it is kept. "12.50" goes through the conversion
    // and becomes "12.5", and "1234.567", with seven digits, becomes "1234.57". A decimal comma
    // also takes the slow way: "12,25" comes out as "12.25".
    const QStringView t = svid.view(n);
    const qsizetype dot = t.indexOf(u'.');
    const QStringView whole = dot < 0 ? t : t.left(dot);
    const QStringView frac = dot < 0 ? QStringView() : t.mid(dot + 1);
    const bool wholeOk = plainWhole(whole, 6) && whole != u"-0";
    const qsizetype wholeDigits = whole.size() - (whole.startsWith(u'-') ? 1 : 0);
    // After a whole part of "0" the digits count from the first decimal, so up to six decimals are
    // allowed if the first is not zero; otherwise whole and decimal digits share the six. "0.05"
    // therefore takes the conversion, which gives the same text.
    const bool fracOk = dot < 0 || (!frac.isEmpty() && frac.back() != u'0' &&
                                    std::all_of(frac.begin(), frac.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) &&
                                    (whole.endsWith(u'0') && wholeDigits == 1 ? frac.front() != u'0' && frac.size() <= 6
                                                                              : wholeDigits + frac.size() <= 6));
    if (wholeOk && fracOk) return svid.field(n);
    return QString::number(toDouble(t));
}

std::optional<QDate> asDate(const QString& text) {
    // the server's own form, day.month.year, read by hand
    if (const QStringView v = QStringView(text).trimmed(); v.size() >= 8 && v.size() <= 10) {
        // The three slots fill with day, month and year, and each dot moves on to the next.
        // "5.3.2021" gives 5, 3, 2021 with digit counts 1, 1, 4. Any other character, a third dot
        // or a year without four digits sends the text on to the slower attempts.
        int parts[3] = {0, 0, 0}, digits[3] = {0, 0, 0}, at = 0;
        bool ok = true;
        for (QChar c : v) {
            if (c == u'.' && at < 2) ++at;
            else if (c >= u'0' && c <= u'9') parts[at] = parts[at] * 10 + (c.unicode() - u'0'), ++digits[at];
            else ok = false;
        }
        if (ok && at == 2 && digits[0] >= 1 && digits[0] <= 2 && digits[1] >= 1 && digits[1] <= 2 && digits[2] == 4)
            if (const QDate d(parts[2], parts[1], parts[0]); d.isValid()) return d;
    }
    // Just the part before the first blank is used, so a time after the date is dropped: "5.3.2021
    // 14:30" is read as "5.3.2021".
    const QString t = text.trimmed().section(u' ', 0, 0);
    // the server's own form, day.month.year, read without the general parser
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    if (const QRegularExpressionMatch m = dotted.match(t); m.hasMatch()) {
        const QDate d(m.capturedView(3).toInt(), m.capturedView(2).toInt(), m.capturedView(1).toInt());
        if (d.isValid()) return d;
    }
    // Tried in order until one yields a real date. A day that does not exist, such as 31.2.2021,
    // fails them all, and the caller gets no value.
    for (const char* f : {"d.M.yyyy", "yyyy-M-d", "d/M/yyyy", "yyyy/M/d", "d-M-yyyy", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

QString field(const QString& record, int n) { return core::SaekjaSvid(record, n); }

// year/month/day, month and day in two digits ("yyyy/MM/dd")
QString slashedDate(const QDate& d) {
    if (d.year() < 1000 || d.year() > 9999) return d.toString(QStringLiteral("yyyy/MM/dd"));
    // The string starts as ten slashes and the digits are laid over it from position 0, 5 and 8,
    // which leaves the slashes at 4 and 7. 5 March 2021 becomes "2021/03/05". Years without four
    // digits would not fit and are left to Qt above.
    QString out(10, QChar(u'/'));
    auto put = [&out](qsizetype at, int v, int width) {
        for (int i = width - 1; i >= 0; --i, v /= 10) out[at + i] = QChar(u'0' + v % 10);
    };
    put(0, d.year(), 4);
    put(5, d.month(), 2);
    put(8, d.day(), 2);
    return out;
}

// The pieces of a cell's text in one string.
QString joined(std::initializer_list<QStringView> parts) {
    // The sizes are added first so that the text is allocated once, however many pieces it has.
    qsizetype size = 0;
    for (QStringView p : parts) size += p.size();
    QString out;
    out.reserve(size);
    for (QStringView p : parts) out.append(p);
    return out;
}

// A row of a new list written over a row of the last one: the texts the fill writes replace the old ones
// where they stand, the columns it leaves (`unwritten`) are emptied, and the row's format is a fresh row's.
void renewRow(SpreadGrid& grid, int row, std::initializer_list<int> unwritten) {
    // The caller names the columns its fill may leave unwritten. A column missing from that list
    // would go on showing the last list's text.
    grid.clearRowFormat(row);
    for (int col : unwritten) grid.SetText(col, row, QString());
}

// The search fill's error box, with the idle timer running while it stands as between any two exchanges.
void reportInFill(const vb::Error& e) {
    core::letIdleTimerRun();
    vb::report(e);
}

void colourRow(SpreadGrid& grid, int row, const std::function<void()>& paint) {
    // Paints columns 1 to the last of one row as a block. The grid's current cell ends up at
    // column 1 of the row, so a later step that writes through the current cell has to set its
    // column again.
    grid.setRow(row);
    grid.setRow2(row);
    grid.setCol(1);
    grid.setCol2(grid.MaxCols());
    grid.setBlockMode(true);
    paint();
    grid.setBlockMode(false);
}

// A new list is seen from its first row with its current row in view, as a grid emptied and filled afresh
// shows it: rows written over the last list's would keep that list's scroll.
void fromFirstRow(SpreadGrid& grid) {
    // The order matters: the scroll goes to the top first, and ShowCell then moves it just as far
    // as the active cell needs.
    grid.setTopRow(1);
    grid.ShowCell(grid.ActiveCol(), grid.ActiveRow());
}

bool isFrmVLandGrid(const SpreadGrid& grid) {
    // Asks for the window without loading it, so a fill of another grid does not bring the parcel
    // list to life.
    const frmVLand* f = frmVLand::ifLoaded();
    return f && f->sprLand == &grid;
}

// The rows of one delivered-list load that the filters test, and what the headings report.
struct DeliveredFilters {
    // As constructed, the filters let every row through. The work list relies on this: it skips
    // prepare(), and writeFilterHeadings then reports that nothing is filtered.
    LandeignaSiur siur;
    bool stodur[7] = {true, true, true, true, true, true, true};
    bool classActive = false;
    bool landTypeActive = false;

    void prepare() {
        siur = kallaLesaSiur();
        // An entry with an empty tag stands for no class and is ignored. One unchecked entry with
        // a tag is enough to make the class filter active.
        for (const auto& f : siur.ChkFlokkur)
            if (!f.tag.isEmpty() && !f.checked) classActive = true;
        const bool any = !siur.ChkIbudir || !siur.ChkIdnadur || !siur.chksumar || !siur.chkjardir;
        const bool all = !siur.ChkIbudir && !siur.ChkIdnadur && !siur.chksumar && !siur.chkjardir;
        // With every box unchecked nothing is filtered: the row tests would hide every numeric row.
        landTypeActive = any && !all;
        if (frmVLand* f = frmVLand::ifLoaded())
            for (int i = 0; i < 7; ++i)
                if (auto* c = f->chkstodur.find(i)) stodur[i] = c->Value() != 0;
    }

    bool hidesByClass(const QString& flokkur) const {
        for (const auto& f : siur.ChkFlokkur) {
            if (f.tag.isEmpty() || f.checked) continue;
            // Checked classes hide nothing. A row goes when its class equals an unchecked tag, and
            // a row without a class goes when "ANN" is unchecked.
            if (f.tag == flokkur || (f.tag == u"ANN" && flokkur.isEmpty())) return true;
        }
        return false;
    }

    bool hidesByLandType(const QString& notk) const {
        if (!landTypeActive) return false;
        // A use code that is empty or not a number passes the filter.
        const auto n = asNumber(notk);
        if (!n) return false;
        const long v = wholeOf(*n);
        // Four ranges cover the codes: 20 to 59 belong to ChkIdnadur, 10 to 19 to ChkIbudir, 60 to
        // 69 to chksumar, and anything below 10 or above 69 to chkjardir. With just chksumar
        // unchecked, 65 is hidden while 45 and 75 stay.
        if (!siur.ChkIdnadur && v > 19 && v < 60) return true;
        if (!siur.ChkIbudir && v >= 10 && v <= 19) return true;
        if (!siur.chksumar && v >= 60 && v <= 69) return true;
        if (!siur.chkjardir && (v < 10 || v > 69)) return true;
        return false;
    }
};

void writeFilterHeadings(SpreadGrid& grid, const DeliveredFilters& f) {
    frmVLand* w = frmVLand::ifLoaded();
    // The captions belong to the parcel window, so without it there is nowhere to write them.
    if (!w) return;
    QString flokkar = QStringLiteral("Valdir flokkar : ");
    if (f.classActive) {
        grid.SetText(16, 0, QStringLiteral("Fl*"));
        QString added;
        for (const auto& c : f.siur.ChkFlokkur)
            if (!c.tag.isEmpty() && c.checked) added += c.tag + QStringLiteral(", ");
        // Each name is added with ", " after it, so the last two characters are cut: "A, B, "
        // becomes "A, B". The lower bound of 0 covers the case where no name was added, since a
        // negative length would not mean an empty text.
        flokkar += added.left(std::max<qsizetype>(0, added.size() - 2));
    } else {
        grid.SetText(16, 0, QStringLiteral("Fl."));
        flokkar += QStringLiteral("Allir");
    }
    w->lblFlokkar->setCaption(flokkar);

    QString lodir = QStringLiteral("Valdar landeignir : ");
    if (f.landTypeActive) {
        grid.SetText(12, 0, QStringLiteral("Notkun*"));
        QString added;
        const std::pair<bool, const char*> boxes[] = {{f.siur.ChkIbudir, "Íbúðarlóðir"},
                                                       {f.siur.ChkIdnadur, "Atvinnulóðir"},
                                                       {f.siur.chksumar, "Sumarhúsalóðir"},
                                                       {f.siur.chkjardir, "Jarðir"}};
        for (const auto& [checked, caption] : boxes)
            if (checked) added += QString::fromUtf8(caption) + QStringLiteral(", ");
        lodir += added.left(std::max<qsizetype>(0, added.size() - 2));
    } else {
        lodir += QStringLiteral("Allar");
    }
    w->lblLodir->setCaption(lodir);
}

// The connector's status text of the failed read, after a beep, with the information icon.
void reportReadFailure() {
    // The text is shown and then cleared, so that it does not turn up again in a later message.
    core::Session& s = core::session();
    core::bodFR(s.gBodTexti);
    adapters::messages().beep();
    core::BirtaBodBox(s.gBodTexti, 64);
    s.gBodTexti.clear();
}

void setRightsButtons(int answer) {
    // Button and menu entry follow the same answer: 0 disables both, any other value enables both.
    // The menu entry is set even when the window is not loaded.
    if (frmVLand* w = frmVLand::ifLoaded()) adapters::setEnabled(w->butStofnhl, answer != 0);
    core::virkja(QStringLiteral("mnuBreytaLod"), answer != 0);
}

}  // namespace

// ---- layout and pictures

void SnidaLandeignatoflu(SpreadGrid& grid, bool picker) {
    grid.setMaxCols(kLandeignaDalkar);
    grid.setColWidth(0, 0);
    // The heading goes into row 0. Row -1 then addresses the whole column, so cell type, edit
    // length, limits and separators are set per column. A negative width in the table keeps the
    // grid's default, and an edit column without a length of its own gets 60.
    for (int c = 1; c <= kLandeignaDalkar; ++c) {
        const ColumnDesign& d = kColumns[c - 1];
        QString heading = QString::fromUtf8(d.heading);
        if (picker && c == 4) heading = QStringLiteral("Landeign");
        if (picker && c >= 17) heading.clear();
        grid.SetText(c, 0, heading);
        if (d.width >= 0) grid.setColWidth(c, d.width);
        grid.setRow(-1);
        grid.setCol(c);
        grid.setCellType(static_cast<int>(d.type));
        if (d.type == SpreadCellType::Edit) {
            grid.setTypeMaxEditLen(d.maxLen > 0 ? d.maxLen : 60);
            grid.setTypeHAlign(d.hAlign);
        }
        // The integer limits differ: column 6 takes negative numbers, whereas the key in column 18
        // runs from 0 to 999999, six digits at most. UppfaeraLandeignalista relies on that length
        // when it picks its search column.
        if (c == 6) {
            grid.setTypeIntegerMin(-99999999);
            grid.setTypeIntegerMax(99999999);
        }
        if (c == 18) {
            grid.setTypeIntegerMin(0);
            grid.setTypeIntegerMax(999999);
        }
        if (c == 8 || c == 10 || c == 14) {
            grid.setTypeFloatDecimalPlaces(c == 14 ? 0 : 2);
            grid.setTypeFloatMin(-99999999.99);
            grid.setTypeFloatMax(99999999999.0);
            grid.setTypeFloatDecimalChar(QStringLiteral(","));
            grid.setTypeFloatSepChar(QStringLiteral("."));
        }
    }
    // Hidden but filled: the key is read from this column for rights checks, for finding a row
    // again and for the popup menu.
    grid.setColHidden(18, true);
    // A cell stores a picture key, and the grid fetches the picture by that key through this
    // function.
    grid.setImageList([](const QString& key) { return taknmynd(key); });
    grid.setRow(1);
    grid.setCol(1);
}

QPixmap taknmynd(const QString& key) {
    // Small marks in the colours the states are told apart by on screen.
    struct Look { const char* key; QColor fill; const char* letter; };
    static const Look looks[] = {
        {"Talv", QColor(0, 128, 0), "T"},   {"Syslfra", QColor(128, 0, 128), "S"},
        {"sysl", QColor(0, 0, 128), "S"},   {"qvr", QColor(0, 128, 128), "F"},
        {"qvrfra", QColor(192, 0, 0), "F"},
    };
    // Draws the mark for the key on a transparent square of 16 pixels: a filled square for keys
    // ending in "fra", a disc for the others, with a white letter on top. An unknown key gives a
    // null pixmap.
    for (const Look& l : looks) {
        if (key != QLatin1String(l.key)) continue;
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(l.fill);
        p.setPen(Qt::NoPen);
        if (key.endsWith(QLatin1String("fra"))) p.drawRect(1, 1, 14, 14);
        else p.drawEllipse(1, 1, 14, 14);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(l.letter));
        return pm;
    }
    return {};
}

void fyllaTaknmyndir(adapters::ImageList& imgTakn) {
    for (const char* k : {"Talv", "Syslfra", "sysl", "qvr", "qvrfra"})
        imgTakn.Add(QString::fromLatin1(k), taknmynd(QString::fromLatin1(k)));
}

QString taknFyrirStodu(int stada) {
    switch (stada) {
    case 1: return QStringLiteral("Talv");
    case 8: return QStringLiteral("Syslfra");
    case 9: return QStringLiteral("qvrfra");
    case 12: return QStringLiteral("sysl");
    // Every status not named above gets "qvr", which is why faliStodusia also tests the text
    // colour to tell such rows apart.
    default: return QStringLiteral("qvr");
    }
}

bool faliStodusia(const bool (&chkstodur)[7], const QString& taknKey, long textColor) {
    using adapters::QBColor;
    // Entry i belongs to status box i. A row goes as soon as one unchecked box matches it, even if
    // a checked box matches too. Status 5 gives "qvr" with colour 5 and so answers to box 2;
    // status 1 gives "Talv" with colour 1, matches no entry and is not hidden by any box.
    const bool conditions[7] = {
        taknKey == u"sysl",
        taknKey == u"Syslfra" || taknKey == u"qvrfra",
        textColor == QBColor(5),
        textColor == QBColor(2) && taknKey == u"qvr",
        textColor == QBColor(4),
        textColor == QBColor(6),
        textColor == QBColor(7),
    };
    for (int i = 0; i < 7; ++i)
        if (!chkstodur[i] && conditions[i]) return true;
    return false;
}

// ---- row counters

int FjoldiLandeigna(const SpreadGrid& grid) { return grid.property(kFilledRows).toInt(); }
// A grid that has had no count set reads as 0, which the searches take as the start of a new list.
// Setting 0 before a search has the same effect.
void setFjoldiLandeigna(SpreadGrid& grid, int rows) { grid.setProperty(kFilledRows, rows); }
// The name list keeps its count in the same property, so one grid can serve as a parcel list or a
// name list but not as both at once.
int FjoldiHeita(const SpreadGrid& grid) { return FjoldiLandeigna(grid); }
void setFjoldiHeita(SpreadGrid& grid, int rows) { setFjoldiLandeigna(grid, rows); }

// ---- work lists

void FaLandeignalista(SpreadGrid& grid, const QString& texti, int beidni, int timabil, const QString& selectKey) {
    // Failed steps are passed over without a message here, unlike in the register searches, which
    // report them.
    vb::Steps steps(vb::passOver);
    core::Session& s = core::session();
    frmVLand* w = frmVLand::instance();
    const bool afhent = beidni == 273;
    int fjoldi = 0;
    setFjoldiLandeigna(grid, 0);
    adapters::setVisible(w->frstodur, false);

    // the list's constants, a user number and the filters the program keeps in its settings
    core::RequestText text{core::raw(texti), core::number(s.gNotandaNr)};
    DeliveredFilters filters;
    if (!afhent) {
        adapters::setTop(&grid, 465);
        adapters::setHeight(&grid, 5415);
    } else {
        adapters::setTop(&grid, 855);
        adapters::setHeight(&grid, 4915);
        filters.prepare();
        adapters::setVisible(w->lblFlokkar, true);
        adapters::setVisible(w->lblLodir, true);
        adapters::setVisible(w->frstodur, true);
        QString fra = adapters::GetSetting(kSiur, QStringLiteral("Frá svfn"));
        if (fra.trimmed().isEmpty()) {
            // Both ends of the range are saved together, and the upper end is read after this, so
            // a first use sends a complete range.
            adapters::SaveSetting(kSiur, QStringLiteral("Frá svfn"), QStringLiteral("0000-00: Reykjavík"));
            adapters::SaveSetting(kSiur, QStringLiteral("Til svfn"), QStringLiteral("8999-99: Tilraunasveit"));
            fra = QStringLiteral("0000-00: Reykjavík");
        }
        const QString til = adapters::GetSetting(kSiur, QStringLiteral("Til svfn"));
        const QString flokkar = adapters::GetSetting(kSiur, QStringLiteral("Síur"), QStringLiteral(" "));
        // The setting holds a number and a name, and just the part before the colon is sent:
        // "0000-00: Reykjavík" gives "0000-00".
        text << core::raw(fra.section(u':', 0, 0)) << core::raw(til.section(u':', 0, 0)) << core::raw(flokkar)
             << core::number(timabil);
    }

    grid.setRedraw(false);
    // The new list is written over the last one's rows, each renewed as it is reached, and the rest are
    // cut at the end: the same grid as emptying it first (no rows, then one), without clearing every text.
    const int oldRows = grid.MaxRows();
    auto emptyList = [&grid] {
        grid.setMaxRows(0);
        grid.setMaxRows(1);
    };

    int& lesStada = core::lookupState().gLesStada;
    // A refused request does not return early. The code after the branches still has to set the
    // count, ask for the drawing rights and turn redrawing on again.
    if (core::SendaBeidni(beidni, text, s.gBeidniFlagg) != 0) {
        emptyList();
        core::BirtaBodBox(QStringLiteral("Ekki tókst að sækja færslur samkvæmt uppsettum skilyrðum"), 0,
                          QStringLiteral("Villa"));
    } else {
        QString rec;
        core::holdIdleTimerForReply(s.gTengi);   // its steps show no box
        // 0 means a record was read and -1 a failed read, reported after the loop. Any other value
        // simply ends the list.
        lesStada = core::getRec(rec, 512);
        s.gSveitarfelagsheiti = field(rec, 13);
        grid.SetText(15, 0, QStringLiteral("Afhent"));
        if (lesStada == 0) grid.setColHidden(3, !afhent);
        while (lesStada == 0) {
            const int n = ++fjoldi;
            // Rows are added 50 at a time and the surplus is cut after the loop: 120 records on a
            // one-row grid grow it to 51, 101 and 151 rows, and the cut leaves 120.
            if (n > grid.MaxRows()) grid.setMaxRows(grid.MaxRows() + 50);
            const bool renewing = n <= oldRows;
            // The steps below write columns 1 to 18 without a gap, so no column has to be emptied
            // beforehand.
            if (renewing) renewRow(grid, n, {});
            const core::Svidin svid(rec);
            auto F = [&svid](int i) { return svid.field(i); };
            auto V = [&svid](int i) { return svid.view(i); };
            // a cell whose step fails stays empty, as in a fresh row
            auto put = [&](int col, auto&& step) {
                if (!steps.run(step) && renewing) grid.SetText(col, n, QString());
            };
            QString takn;
            // -1 means no text colour was set. The status filter below leaves such a row visible.
            long textColor = -1;
            grid.setRow(n);
            put(1, [&] { grid.SetText(1, n, joined({V(1), u"-", V(2)})); });
            put(13, [&] { grid.setCellText(13, n, V(3)); });
            put(3, [&] {
                const auto stada = asNumber(V(14));
                if (!stada) {
                    if (renewing) grid.SetText(3, n, QString());
                    return;
                }
                // The key is kept after the cell is written, because the status filter needs it
                // once the text colour is known.
                takn = taknFyrirStodu(int(wholeOf(*stada)));
                grid.setCol(3);
                grid.setPictureKey(takn);
            });
            put(5, [&] { grid.SetText(5, n, joined({V(11), u" ", V(12).trimmed()})); });
            put(6, [&] {
                const double hopur = toDouble(V(21));
                // A group number of 0 is shown as an empty cell.
                grid.SetText(6, n, hopur == 0 ? QString() : F(21));
            });
            put(7, [&] { grid.setCellText(7, n, V(6)); });
            put(8, [&] {
                grid.setCol(8);
                grid.setValue(core::SetjaPunkt(F(7)));
            });
            put(9, [&] { grid.setCellText(9, n, V(8)); });
            put(14, [&] {
                grid.setCol(14);
                grid.setValue(wholeText(svid, 10));
            });
            put(15, [&] {
                const auto d = asDate(F(9));
                // A date that cannot be read raises, so put leaves the cell empty instead of
                // showing the raw text.
                if (!d) vb::raise(vb::TypeMismatch);
                grid.SetText(15, n, slashedDate(*d));
            });
            put(12, [&] { grid.setCellText(12, n, V(5)); });
            put(2, [&] { grid.setCellText(2, n, V(13)); });
            put(18, [&] { grid.setCellText(18, n, V(4)); });
            put(4, [&] { grid.setCellText(4, n, V(22)); });
            // This tint comes before the background from field 16 below, which paints over it when
            // both apply.
            steps.run([&] {
                if (toDouble(V(23)) > 0)
                    colourRow(grid, n, [&] { grid.setBackColor(adapters::RGB(206, 254, 255)); });
            });
            put(16, [&] { grid.setCellText(16, n, V(15)); });
            put(11, [&] { grid.setCellText(11, n, V(17)); });
            put(17, [&] {
                grid.setCol(17);
                grid.setRow(n);
                grid.setValue(toDouble(V(19)) > 0 ? QStringLiteral("1") : QStringLiteral("0"));
            });
            put(10, [&] {
                grid.setCol(10);
                grid.setRow(n);
                grid.setValue(numberText(svid, 20));
            });
            bool hidden = false;
            if (afhent) {
                // A row written over may still be hidden from the last list, so it is shown before
                // the filters decide. They read columns 16 and 11 back from the grid, so both must
                // be filled by now.
                grid.setRowHidden(n, false);
                hidden = filters.hidesByClass(grid.GetText(16, n)) || filters.hidesByLandType(grid.GetText(11, n));
                if (hidden) grid.setRowHidden(n, true);
            }
            steps.run([&] {
                const auto stada = asNumber(V(14));
                if (!stada) return;
                // The number that chose the picture also chooses the text colour: 8 gives
                // "Syslfra" and colour 8. Outside 0 to 15 there is no such colour, so the step
                // fails and the row keeps its default.
                const int code = int(wholeOf(*stada));
                if (code < 0 || code > 15) vb::raise(vb::InvalidPropertyValue);
                textColor = adapters::QBColor(code);
                colourRow(grid, n, [&] { grid.setForeColor(textColor); });
            });
            // Has to wait until the colour step has run, since several of the status tests compare
            // colours.
            if (afhent && !hidden && textColor != -1 && faliStodusia(filters.stodur, takn, textColor))
                grid.setRowHidden(n, true);
            steps.run([&] {
                const double bak = toDouble(V(16));
                if (bak > 0) {
                    const int code = int(wholeOf(bak));
                    if (code > 15) vb::raise(vb::InvalidPropertyValue);
                    colourRow(grid, n, [&] { grid.setBackColor(adapters::QBColor(code)); });
                }
            });
            lesStada = core::getRec(rec, 512);
        }
        // every load into the list says which filters stand over it: none but for the delivered list
        if (isFrmVLandGrid(grid)) writeFilterHeadings(grid, filters);
        if (lesStada == -1) reportReadFailure();
        // Filtered rows are hidden and not removed, so they count here and in the stored number of
        // rows.
        if (fjoldi > 0) grid.setMaxRows(fjoldi);
        else emptyList();
    }
    setFjoldiLandeigna(grid, fjoldi);

    // selection and rights
    grid.setRow(1);
    grid.setCol(18);
    // Walks down column 18 to the wanted key. If the key is not there, the walk ends on the last
    // row, which then becomes the active one.
    if (!selectKey.isEmpty())
        while (grid.Row() < grid.MaxRows() && grid.Text() != selectKey) grid.setRow(grid.Row() + 1);
    const QString key = grid.Text().trimmed();
    if (!key.isEmpty())
        s.gRettarSvar = core::AthugaRettindi(s.gNotandaNr, QStringLiteral("BREYTA_STOFNHLUTA"), 114, key);
    adapters::setVisible(w->cmdTeikning,
                         core::AthugaRettindi(s.gNotandaNr, QStringLiteral("TEIKN"), 114, QStringLiteral("0")) != 0);
    grid.setActiveCell(1, grid.Row());
    grid.setRedraw(true);
    fromFirstRow(grid);
}

void UppfaeraLandeignalista(QString& key) {
    adapters::OfItself refill;
    frmVLand* w = frmVLand::instance();
    SpreadGrid& grid = *w->sprLand;
    core::Session& s = core::session();
    // Mode 3 repeats the register search with the given key. For the other lists the period box
    // decides: hidden means the work list, visible the delivered list for the chosen period, with
    // 0 sent when nothing is chosen.
    if (w->ListaHamur == 3) {
        core::SkrifaLogg(QStringLiteral("tarnvel"));
        // a refresh replaces the list when the new one comes; a refused one leaves the rows counted
        FyllaLandeignatoflu(grid, core::raw(key.trimmed()), nullptr, 645, true);
    } else if (!adapters::Visible(w->CmbTimabil)) {
        core::SkrifaLogg(QStringLiteral("vinnugögn"));
        FaLandeignalista(grid, QString::number(s.gNotandaNr), 193, 0);
        adapters::setVisible(w->labAfhent, false);
        adapters::setVisible(w->labSvfn, false);
    } else {
        core::SkrifaLogg(QStringLiteral("afhent"));
        core::ScopedHourglass hourglass(w);
        const int i = w->CmbTimabil->ListIndex();
        FaLandeignalista(grid, QStringLiteral("0"), 273, i < 0 ? 0 : int(w->CmbTimabil->ItemData(i)));
    }
    // Keys of up to six characters are looked for in the key column, longer ones in column 1.
    const int keyCol = key.size() < 7 ? 18 : 1;
    grid.setCol(keyCol);
    // The grid's current row is the loop's result. When no row matches it stays on the last one,
    // and that row is made active below.
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        grid.setRow(r);
        if (core::FjarlaegjaForstaf(grid.Text()) == key) break;
    }
    grid.setActiveCell(2, grid.Row());
    grid.ShowCell(2, grid.Row());
}

bool SkraLandeignalinu(const core::RequestText& texti) {
    const int result = core::SendaBeidni(346, texti, 0);
    // Success is a status of 99 in the answer, tested before the send result. A failed send shows
    // message 105; a send that went through with another status returns false without a message.
    if (asNumber(core::session().gSvarhaus.Stada).value_or(0) == 99) return true;
    if (result != 0) core::SynaSkilabod(105);
    return false;
}

// ---- register searches

void FyllaLandeignatoflu(SpreadGrid& grid, const core::Field& leitartexti, adapters::VbCombo*, int beidni, bool nyrListi) {
    vb::Steps steps(reportInFill);
    core::Session& s = core::session();
    // A count above 0 makes this fill append to the list. A caller that wants a new list sets the
    // count to 0 beforehand or passes nyrListi.
    int fjoldi = FjoldiLandeigna(grid);
    grid.setRow(1);
    core::RequestText text;
    // Three ampersands ask for more of the same list. The last row's column 1 is then the starting
    // point, and the cut to the filled rows at the end of each fill makes sure that row is not a
    // blank one.
    if (beidni == 645 && leitartexti.text().startsWith(QLatin1String("&&&"))) {
        grid.setRow(grid.MaxRows());
        grid.setCol(1);
        text << leitartexti << core::raw(grid.Text());
    } else if (beidni == 645) {
        // A first search by 645 sends its text in both places; other requests send the trimmed
        // text and a blank.
        text << leitartexti << leitartexti;
    } else {
        text << leitartexti.trimmed() << core::raw(QStringLiteral(" "));
    }
    // Nothing in the list has changed up to here, so a refused request leaves rows and count as
    // they were. This is also why nyrListi takes effect on the next line and not earlier.
    if (core::SendaBeidni(beidni, text, s.gBeidniFlagg) != 0) return;
    if (nyrListi) fjoldi = 0;

    grid.setRedraw(false);
    // A new list writes its rows over the last one's: the rows it reaches are renewed as it goes and the
    // rest are cut at the end, so the texts are not all cleared first (only when no row comes).
    const bool newList = fjoldi == 0;
    const int oldRows = grid.MaxRows();
    int& lesStada = core::lookupState().gLesStada;
    QString rec;
    core::holdIdleTimerForReply(s.gTengi);
    lesStada = core::getRec(rec, 512);
    QString current = field(rec, 1);
    s.gSveitarfelagsheiti = field(rec, 13);
    // The extra row keeps the growth at 1 when the page size is 0, so the loop below can still add
    // rows.
    const int growth = s.gBeidniFlagg + 1;
    grid.setMaxRows(grid.MaxRows() + growth);
    bool columnsHidden = false;
    while (lesStada == 0) {
        const int n = ++fjoldi;
        // a reply longer than one page must not lose its last rows
        if (n > grid.MaxRows()) grid.setMaxRows(grid.MaxRows() + growth);
        const bool renewing = newList && n <= oldRows;
        // Columns 6, 10 and 11 are not written by this fill, and 3 and 17 just under a condition,
        // so those five are emptied first.
        if (renewing) renewRow(grid, n, {3, 6, 10, 11, 17});
        // Done at the first record, so a reply without rows leaves the columns as they are.
        if (!columnsHidden) {
            for (int c : {3, 11, 6, 10}) grid.setColHidden(c, true);
            columnsHidden = true;
        }
        const core::Svidin svid(rec);
        auto F = [&svid](int i) { return svid.field(i); };
        auto V = [&svid](int i) { return svid.view(i); };
        // a cell whose step fails stays empty, as in a fresh row
        auto put = [&](int col, auto&& step) {
            if (!steps.run(step) && renewing) grid.SetText(col, n, QString());
        };
        grid.setRow(n);
        put(1, [&] { grid.SetText(1, n, joined({V(1), u"-", V(2), u" ", svid.untrimmedView(3)})); });
        put(13, [&] { grid.setCellText(13, n, V(3)); });
        put(3, [&] {
            if (asNumber(V(14))) grid.setCellText(3, n, V(14));
        });
        put(5, [&] { grid.SetText(5, n, joined({V(11), u" ", V(12).trimmed()})); });
        put(7, [&] { grid.setCellText(7, n, V(6)); });
        put(8, [&] { core::showRegisterNumber(grid, 8, n, F(7)); });
        put(9, [&] { grid.setCellText(9, n, V(8)); });
        put(14, [&] {
            grid.setCol(14);
            grid.setRow(n);
            grid.setValue(wholeText(svid, 10));
        });
        put(15, [&] { grid.setCellText(15, n, V(9)); });
        put(12, [&] { grid.setCellText(12, n, V(5)); });
        put(2, [&] {
            // The name in column 2 is held over from row to row and taken from the record again
            // when field 1 changes. The first row uses the name read before the loop.
            if (V(1) != current) {
                current = F(1);
                s.gSveitarfelagsheiti = F(13);
            }
            grid.SetText(2, n, s.gSveitarfelagsheiti.trimmed());
        });
        put(18, [&] { grid.setCellText(18, n, V(4)); });
        put(16, [&] { grid.setCellText(16, n, V(19)); });
        steps.run([&] {
            const auto fore = asNumber(V(14));
            if (!fore) return;
            colourRow(grid, n, [&] {
                grid.setForeColor(adapters::QBColor(int(wholeOf(*fore))));
                // The background is looked at just for rows whose text colour field is a number; 0
                // or an unreadable value leaves it alone.
                const auto back = asNumber(V(15));
                if (back && *back > 0) grid.setBackColor(adapters::QBColor(int(wholeOf(*back))));
            });
        });
        put(17, [&] {
            // Written just when the field is above 0; a renewed row had this cell emptied already.
            if (toDouble(V(17)) > 0) {
                grid.setCol(17);
                grid.setRow(n);
                grid.setValue(QStringLiteral("1"));
            }
        });
        put(4, [&] { grid.setCellText(4, n, V(18)); });
        lesStada = core::getRec(rec, 512);
    }
    // The stored count is still the old one here, so this must come before it is updated. With 40
    // rows listed and 20 added it gives 41, and the view moves to row 41. If nothing was added, 41
    // is above the total of 40 and the view stays.
    const int fyrstaNyja = newList ? 1 : FjoldiLandeigna(grid) + 1;
    if (fjoldi > 0) {
        // Also takes back the growth made before the loop when a request for more brought no rows.
        grid.setMaxRows(fjoldi);
    } else if (newList) {
        // no row came: the last list's looks go with its texts, as from a fresh fill
        for (int r = 1; r <= oldRows; ++r) renewRow(grid, r, {});
        grid.setRow(-1);
        grid.setCol(-1);
        grid.setAction(12);
    }
    setFjoldiLandeigna(grid, fjoldi);

    grid.setRow(1);
    grid.setCol(18);
    // The rights are asked for the first row's key. Without a key there is nothing to ask about,
    // and 0 disables the button and the menu entry.
    QString key = grid.Text();
    if (!key.trimmed().isEmpty())
        s.gRettarSvar = core::AthugaRettindi(s.gNotandaNr, QStringLiteral("BREYTA_STOFNHLUTA"), 114,
                                             core::FjarlaegjaForstaf(key));
    else
        s.gRettarSvar = 0;
    setRightsButtons(s.gRettarSvar);
    if (core::AthugaRettindi(s.gNotandaNr, QStringLiteral("NYLODTAKKI"), 114, QStringLiteral("0")) != 0)
        adapters::setVisible(frmVLand::instance()->butStofnhl, true);
    grid.setRedraw(true);
    if (newList) {
        // the first row is the one whose rights were just asked
        grid.setActiveCell(std::max(grid.ActiveCol(), 1), 1);
        fromFirstRow(grid);
    } else if (fyrstaNyja <= fjoldi) {
        grid.ShowCell(std::max(grid.ActiveCol(), 1), fyrstaNyja);   // "more": the view stays, the first new row in it
    }
}

void FyllaHeitatoflu(adapters::VbForm& form, const core::Field& leitartexti, const core::Field& upphafslykill) {
    vb::Steps steps(vb::report);
    core::Session& s = core::session();
    // The grid is found by its object name, so any form with a "sprHeiti" can be filled. Without
    // one the call logs the form's name and ends before a request is sent.
    auto* grid = form.findChild<SpreadGrid*>(QStringLiteral("sprHeiti"));
    if (!grid) {
        core::SkrifaLogg(QStringLiteral("sprHeiti vantar á ") + form.objectName());
        return;
    }
    const core::RequestText text{core::raw(core::lookupState().gSveitarfelag), leitartexti.trimmed(), upphafslykill.trimmed(),
                                 core::number(1)};
    if (core::SendaBeidni(659, text, s.gBeidniFlagg) != 0) return;
    grid->setRedraw(false);
    int fjoldi = FjoldiHeita(*grid);
    // Texts are cleared for a new list alone; with a count above 0 the reply is written below the
    // names already there.
    if (fjoldi == 0) {
        grid->setRow(-1);
        grid->setCol(-1);
        grid->setAction(12);
        grid->setRow(1);
        grid->setCol(1);
        grid->setAction(0);
    }
    QString rec;
    int stada = core::getRec(rec, 0);
    // A text starting with ampersands asks for more rows and is not what the user typed, so it is
    // kept out of the search box. The box may be either of two widget types, and both are tried.
    if (!leitartexti.text().startsWith(QLatin1String("&&"))) {
        if (auto* box = form.findChild<adapters::EditBase*>(QStringLiteral("txtHeiti"))) box->setText(leitartexti.text());
        else if (auto* line = form.findChild<QLineEdit*>(QStringLiteral("txtHeiti"))) line->setText(leitartexti.text());
    }
    while (stada == 0) {
        const int n = ++fjoldi;
        if (grid->MaxRows() < n) grid->setMaxRows(grid->MaxRows() + s.gBeidniFlagg);
        steps.run([&] {
            // The columns do not follow the record's order: fields 4, 5 and 6 come first, then 2
            // and 3. One step covers the five cells, so a failure in one skips those after it.
            grid->SetText(1, n, field(rec, 4));
            grid->SetText(2, n, field(rec, 5));
            grid->SetText(3, n, field(rec, 6));
            grid->SetText(4, n, field(rec, 2));
            grid->SetText(5, n, field(rec, 3));
        });
        stada = core::getRec(rec, 0);
    }
    setFjoldiHeita(*grid, fjoldi);
    // Cuts the unused part of the last growth; with no names at all the grid ends up with no rows.
    grid->setMaxRows(fjoldi);
    grid->setRedraw(true);
}

// ---- the current row for the popup items

namespace {
QPointer<SpreadGrid>& valmyndarlisti() {
    // A QPointer turns null by itself when the grid is destroyed, so a closed picker does not
    // leave a dangling pointer behind.
    static QPointer<SpreadGrid> grid;
    return grid;
}
}  // namespace

void setjaValmyndarlista(SpreadGrid& grid) { valmyndarlisti() = &grid; }

ValinLandeign lesaLandeignarlinu() {
    ValinLandeign v;
    SpreadGrid* grid = valmyndarlisti().data();
    // Climbs from the grid to the form that holds it. A form can be unloaded while its widgets
    // still exist, so the pointer alone does not show that the list is open.
    for (QWidget* w = grid; w; w = w->parentWidget())
        if (auto* form = qobject_cast<adapters::VbForm*>(w)) {
            if (!form->isLoaded()) grid = nullptr;   // its list was closed
            break;
        }
    // Falls back to the parcel window's own grid when no list was remembered or the remembered one
    // is closed.
    if (!grid) {
        adapters::VbForm* form = adapters::findForm(QStringLiteral("frmVLand"));
        grid = form ? form->findChild<SpreadGrid*>(QStringLiteral("sprLand")) : nullptr;
    }
    if (!grid) return v;
    v.grid = grid;
    v.row = grid->ActiveRow();
    // iBili says the active row exists and fannst that it holds a key. A blank row within the grid
    // gives true and false, so callers that need a parcel must test fannst.
    v.iBili = v.row >= 1 && v.row <= grid->MaxRows();
    if (!v.iBili) return v;
    grid->setRow(v.row);
    // Reads through the grid's current cell, so the row set just above holds for all the reads,
    // and the grid's current column is moved by them.
    auto cell = [grid](int col) {
        grid->setCol(col);
        return grid->Text();
    };
    v.landnr = cell(18);
    v.birtLandnr = cell(4);
    v.heiti = cell(5);
    v.sveitarfelag = cell(2);
    v.svfnb = cell(1);
    v.fannst = !v.landnr.trimmed().isEmpty();
    return v;
}

}  // namespace search
