/*
 * Shows what the user delivered or confirmed within a period and puts the list out on the printer
 * or into a workbook. The class names are fetched once when the window loads; the rows come with
 * each press of the fetch button and live in the list view alone. Both outputs read the rows back
 * from the list by column number, so the column order set in the constructor binds the rest of the
 * code. While they go through the rows they fill two shared collections, the counts and the
 * classes met, from which the totals and the class explanations are then written. Those
 * collections have to be empty when an output starts, and the rows have to be done before the
 * totals.
 */
#include "frmAfhendingar.h"

#include "prentalista.h"
#include "beidni.h"
#include "requesttext.h"
#include "clock.h"
#include "controlfactory.h"
#include "directprinter.h"
#include "formroutines.h"
#include "fpedit.h"
#include "keyedlistview.h"
#include "listar.h"
#include "session.h"
#include "settingsfiles.h"
#include "statusline.h"
#include "textroutines.h"
#include "twips.h"
#include "vbcompat.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "workbookwriter.h"

namespace reports {

namespace {

using adapters::Height;
using adapters::Left;
using adapters::Top;
using adapters::Width;

// Takes the place of the name when a code is not among the fetched classes, so that the code still
// gets its line in both outputs.
const QString kUnknownClass = QString::fromUtf8("Óskilgreint eða vantar");
const char* const kExplanations[] = {"Skýringar:", "Flokkun með * eru afhendingar, en staðfestingar án *",
                                     "Flokkar á þessum lista eru:"};

// Works on its own copy and joins only CR LF pairs, so that a description fills one line of a
// workbook cell.
QString joinedLines(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }

}  // namespace

// Positions and sizes are in twips; only the call to resize needs pixels and converts.
frmAfhendingar::frmAfhendingar(QWidget* parent) : adapters::VbForm(QStringLiteral("frmAfhendingar"), parent) {
    using adapters::Move;
    using adapters::named;
    // Qt deletes the window when it closes, and the workbook held in m_workbook goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setCaption(QStringLiteral("Afhendingar notanda"));
    Label3 = named(new adapters::VbLabel(QStringLiteral("Smellið á dálkaheiti til að raða listanum eftir þeim dálk"), this),
                   QStringLiteral("Label3"));
    Move(Label3, 210, 120, 7935, 255);
    LvwAfhendingar = named(new adapters::KeyedListView(this), QStringLiteral("LvwAfhendingar"));
    Move(LvwAfhendingar, 210, 420, 7935, 3375);
    struct Col { const char* text; int width; int align; };
    // The order is fixed: column() is asked for 5 as the description, 6 as the class and 8 as the
    // subclass, and Form_Resize finds the description as the fourth column from the end. A new
    // column means changing all of these.
    for (const Col c : {Col{"Landeign", 900, 0}, Col{"Heiti", 2000, 0}, Col{"Sv.fél.nr.", 850, 0}, Col{"Dags", 1100, 0},
                        Col{"Lýsing", 3500, 0}, Col{"Flokkun", 1440, 0}, Col{"Efj.", 500, 1}, Col{"Undirflokkur", 200, 1}})
        LvwAfhendingar->columnHeaders().Add(QString::fromUtf8(c.text), c.width, c.align);
    Frame1 = named(new adapters::VbFrame(QStringLiteral("Tímabil"), this), QStringLiteral("Frame1"));
    Move(Frame1, 210, 3795, 7935, 855);
    Label1 = named(new adapters::VbLabel(QStringLiteral("Frá:"), Frame1), QStringLiteral("Label1"));
    Move(Label1, 120, 390, 435, 255);
    fpDagFra = timabilsreitur(Frame1, "fpDagFra");
    Move(fpDagFra, 570, 330, 1455, 330);
    Label2 = named(new adapters::VbLabel(QStringLiteral("Til:"), Frame1), QStringLiteral("Label2"));
    Move(Label2, 2220, 390, 435, 255);
    fpDagTil = timabilsreitur(Frame1, "fpDagTil", QStringLiteral("Veldu til hvaða dagsetningar á að leita"));
    Move(fpDagTil, 2700, 330, 1455, 330);
    cmdSaekja = named(new adapters::VbButton(QStringLiteral("&Sækja"), Frame1), QStringLiteral("cmdSaekja"));
    adapters::setToolTipText(cmdSaekja, QStringLiteral("Sækja afhendingar samkvæmt dagsetningum"));
    Move(cmdSaekja, 4440, 300, 1215, 375);
    cmdPrenta = named(new adapters::VbButton(QStringLiteral("&Prenta"), Frame1), QStringLiteral("cmdPrenta"));
    Move(cmdPrenta, 5880, 180, 1215, 375);
    chkexcel = named(new adapters::VbCheck(QStringLiteral("Excel"), Frame1), QStringLiteral("chkexcel"));
    Move(chkexcel, 5880, 570, 1215, 255);
    cmdhaetta = named(new adapters::VbButton(QStringLiteral("&Til baka"), this), QStringLiteral("cmdhaetta"));
    Move(cmdhaetta, 6930, 4890, 1215, 375);
    resize(adapters::twipsToPixels(8355, this), adapters::twipsToPixels(5385, this));
    connect(cmdSaekja, &adapters::VbButton::Click, this, &frmAfhendingar::cmdSaekja_Click);
    connect(cmdPrenta, &adapters::VbButton::Click, this, &frmAfhendingar::cmdPrenta_Click);
    connect(cmdhaetta, &adapters::VbButton::Click, this, [this] { Unload(); });
    connect(LvwAfhendingar, &adapters::KeyedListView::ColumnClick, this, &frmAfhendingar::LvwAfhendingar_ColumnClick);
}

// Defined here because the header only declares WorkbookWriter, and the unique_ptr needs the whole
// type to delete it.
frmAfhendingar::~frmAfhendingar() = default;

// The class names are fetched before the user can print. If that request fails the window still
// works, but every code is then written with the text for an unknown class.
void frmAfhendingar::Form_Load() {
    islensktDagatal(*fpDagFra);
    islensktDagatal(*fpDagTil);
    setCaption(Caption() + QLatin1Char(' ') + QString::number(core::session().gNotandaNr));
    SaekjaFlokkaheiti();
}

// Keeps the list filling the window, with the period frame right under it and the back button
// below. At a height of 5385 the list becomes 3085 high and ends at 3505, the frame ends at 4360
// and the button starts at 4385.
void frmAfhendingar::Form_Resize() {
    if (isMinimized()) return;
    int w = adapters::pixelsToTwips(width(), this);
    int h = adapters::pixelsToTwips(height(), this);
    // Both sides are set when either is too small, so a window 9000 wide and 4000 high also
    // becomes 5000 wide.
    if (h < 5000 || w < 5000) {
        resize(adapters::twipsToPixels(5000, this), adapters::twipsToPixels(5000, this));
        return;   // the resize comes back here with the new size
    }
    // The list is sized first, since the frame takes its width and its top from the list.
    adapters::setWidth(LvwAfhendingar, w - 400);
    adapters::setWidth(Frame1, Width(LvwAfhendingar));
    adapters::setHeight(LvwAfhendingar, h - 2300);
    adapters::setTop(Frame1, Top(LvwAfhendingar) + Height(LvwAfhendingar));
    adapters::setTop(cmdhaetta, h - 1000);
    adapters::setLeft(cmdhaetta, w - 1995);
    adapters::ColumnHeaders& cols = LvwAfhendingar->columnHeaders();
    // With eight columns this gives 5, the description, which takes the room the others leave.
    const int free = cols.Count() - 3;   // "Lýsing"
    int others = 0;
    for (int i = 1; i <= cols.Count(); ++i)
        if (i != free) others += cols.Item(i)->Width();
    // With the widths from the constructor the others add up to 6990, so a list 7955 wide leaves
    // 965. When nothing is left over, the column keeps the width it has.
    if (Width(LvwAfhendingar) > others) cols.Item(free)->setWidth(Width(LvwAfhendingar) - others);
}

// Emptied before the request, so a failed fetch leaves no names from an earlier one.
void frmAfhendingar::SaekjaFlokkaheiti() {
    Flokkar.clear();
    if (core::SendaBeidni(746, core::RequestText{}, core::session().gBeidniFlagg) != 0) return;
    QString record;
    // getRec gives 0 for as long as it brings a record; any other value ends the loop.
    while (core::getRec(record, 256) == 0) {
        const QString code = core::SaekjaSvid(record, 1);
        // The first name given for a code stays. A repeated code is reported and skipped, and the
        // rest of the list is still read.
        const bool known = std::any_of(Flokkar.cbegin(), Flokkar.cend(), [&](const clsListi& c) { return c.key == code; });
        if (known) {
            core::SynaVillu(vb::makeError(vb::DuplicateKey));
            continue;
        }
        Flokkar.append({code, core::SaekjaSvid(record, 2)});
    }
}

// Appends to whatever the list holds, so the caller empties it first, as cmdSaekja_Click does. The
// dates go out as the text of the two boxes.
void frmAfhendingar::FaAfhendingarNotanda(const QString& fra, const QString& til) {
    // the user number the program shows, and two date boxes
    const core::RequestText text{core::raw(core::statusLine().panelText(core::StatusPanel::panVer).trimmed()), core::raw(fra),
                                 core::raw(til)};
    if (core::SendaBeidni(709, text, core::session().gBeidniFlagg) == 0) {
        QString record;
        adapters::ListItems& rows = LvwAfhendingar->listItems();
        while (core::getRec(record, 1000) == 0) {
            // One try for each record: a row that fails is reported and the next one is still
            // added.
            try {
                const auto f = [&](int i) { return core::SaekjaSvid(record, i); };
                // The count before the addition makes the key, K0 for the first row, so keys stay
                // distinct as long as rows are only added or all cleared.
                adapters::ListItem* item = rows.Add(0, QStringLiteral("K") + QString::number(rows.Count()), f(1));
                item->setSubItems(1, f(2));
                item->setSubItems(2, f(5) + QLatin1Char('-') + f(6));
                item->setSubItems(3, f(3));
                item->setSubItems(4, f(4));
                // An empty class is written as "van" already here; countRow and AfhendingarExcel
                // use the same word, so such rows are counted together.
                item->setSubItems(5, f(7).isEmpty() ? QStringLiteral("van") : f(7));
                // Fields 9 and 8 change places: field 9 stands under "Efj." and field 8, the
                // subclass, in the last column, where the outputs look for "A".
                item->setSubItems(6, f(9));
                item->setSubItems(7, f(8));
            } catch (const vb::Error& e) {
                core::SynaVillu(e);
            }
        }
    }
    core::FelaStundaglas();
}

void frmAfhendingar::cmdSaekja_Click() {
    LvwAfhendingar->listItems().Clear();
    // Sorting is turned off so that the new rows stand in the order they arrive. The mark that a
    // header has been clicked stays, so the next click turns the earlier order round.
    LvwAfhendingar->setSorted(false);
    core::SynaStundaglas(this);
    FaAfhendingarNotanda(fpDagFra->Text(), fpDagTil->Text());
    core::FelaStundaglas(this);
}

void frmAfhendingar::cmdPrenta_Click() {
    if (chkexcel->Value() == 1) {
        AfhendingarExcel();
        return;
    }
    // PrentaAfhendingar empties the counts itself but not this list, so without this line classes
    // from an earlier printing would be explained again.
    FlokkarListans.clear();
    PrentaAfhendingar();
}

void frmAfhendingar::LvwAfhendingar_ColumnClick(adapters::ColumnHeader* header) {
    // Headers count from 1 and sort keys from 0: a click on "Dags", header 4, gives key 3.
    LvwAfhendingar->setSortKey(header->Index() - 1);
    LvwAfhendingar->setSorted(true);
    // the first click sorts ascending, every click after it turns the order round
    static const char* const kFlip = "sortFlip";
    // A property that was not set reads as false, so the first click needs no preparation. The
    // mark belongs to the whole list, so a click on another column turns the order round too.
    const bool first = !LvwAfhendingar->property(kFlip).toBool();
    LvwAfhendingar->setProperty(kFlip, true);
    LvwAfhendingar->setSortOrder(first ? 0 : 1 - LvwAfhendingar->SortOrder());
}

// Counters are held apart by class, trimmed subclass and user. The first of a kind is stored with
// the value it brings; each later one adds 1, whatever its own value is.
void frmAfhendingar::TeljaAfhendingu(const core::clsTeljari& counter) {
    const QString key = counter.key + counter.SubKey.trimmed() + counter.notandi;
    for (core::clsTeljari& held : Teljarar) {
        if (held.key + held.SubKey.trimmed() + held.notandi == key) {
            held.Gildi = QString::number(held.Gildi.toLongLong() + 1);
            return;
        }
    }
    Teljarar.append(counter);
}

// A class is listed once even when its delivered and confirmed rows have two counters in Teljarar.
void frmAfhendingar::SkraFlokkAListanum(const QString& code) {
    if (!FlokkarListans.contains(code)) FlokkarListans.append(code);
}

// Counts from 1. A number outside the list gives an empty code, which is then looked up like any
// other.
clsListi frmAfhendingar::FlokkurNr(int n) const {
    const QString code = FlokkarListans.value(n - 1);
    for (const clsListi& c : Flokkar)
        if (c.key == code) return c;
    return {code, kUnknownClass};
}

QString frmAfhendingar::className(const QString& code) const {
    for (const clsListi& c : Flokkar)
        if (c.key == code) return c.Gildi;
    return kUnknownClass;
}

// Pads the code so that the equals signs line up in a fixed-width font: "AB" becomes "AB   = name"
// and "ABCDEFG" becomes "ABCDEFG= name".
QString frmAfhendingar::classLine(const QString& code, const QString& name) {
    // a code longer than the five places is written whole
    return code.leftJustified(5, QLatin1Char(' ')) + QStringLiteral("= ") + name;
}

// Column 1 is the row's own text and the others are its sub items, one number lower: column 5 is
// SubItems(4).
QString frmAfhendingar::column(int row, int col) const {
    adapters::ListItem* item = LvwAfhendingar->listItems().Item(row);
    return col == 1 ? item->Text() : item->SubItems(col - 1);
}

// Changes both shared collections, so it has to be called exactly once for each row in an output;
// a second call would count the row twice.
core::clsTeljari frmAfhendingar::countRow(int row) {
    core::clsTeljari c;
    c.Gildi = QStringLiteral("1");
    c.key = column(row, 6);
    c.SubKey = column(row, 8);
    if (c.key.trimmed().isEmpty()) c.key = QStringLiteral("van");
    TeljaAfhendingu(c);
    SkraFlokkAListanum(c.key);
    return c;
}

// Position 0 of the result is an empty filler and the text starts at 1. At width 10 "alpha beta
// gamma" gives "alpha" and "beta gamma". The width has to be at least 1, since each round must
// take something off the text or the loop would not end.
QStringList frmAfhendingar::SkiptaTextaILinur(QString text, int width) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    QStringList lines{QString(), QString()};
    for (;;) {
        text = vb::LTrim(text);
        if (text.size() <= width) {
            lines.last() = text.trimmed();
            return lines;
        }
        QString piece = text.left(width).trimmed();
        // the last word within the width goes on to the next line, also when it is whole
        while (!piece.isEmpty() && piece.back() != QLatin1Char(' ')) piece.chop(1);
        if (piece.isEmpty()) piece = text.left(width);   // one word longer than a line: cut at the width
        lines.last() = piece.trimmed();
        lines.append(QString());
        // Counts on the piece being the very beginning of the text. The leading spaces went first,
        // so the trimming above shortened it only at its right end.
        text = text.mid(piece.size());
    }
}

// Leaves the printer in the fixed-width font at size 10, not bold, with the cursor under the rule.
// The rows rely on that state, also after a page change.
void frmAfhendingar::PrentaSiduhaus() {
    adapters::DirectPrinter& p = adapters::Printer();
    const core::Session& s = core::session();
    p.setOrientation(2);
    p.setFontName(s.gHlutfallsletur);
    p.setFontSize(20);
    p.setFontBold(true);
    p.Print();
    // The left edge becomes -400, so the column positions used for the rows are measured from a
    // point 400 inside it.
    p.setScaleLeft(-400);
    const double left = p.ScaleLeft();
    const double W = p.ScaleWidth();
    double y = p.CurrentY();
    const QString title = QStringLiteral("Afhendingarlisti notanda (") + QString::number(s.gNotandaNr) + QLatin1Char(')');
    p.setCurrentX((W - p.TextWidth(title)) / 2);
    p.Print(title);
    p.setFontName(s.gJafnbreidLetur);
    p.setFontSize(10);
    const QString page = QStringLiteral("Bls ") + QString::number(p.Page());
    // Each Print moves down a line, so the height is put back to set the page number beside the
    // title; the date and the period share a line in the same way.
    p.setCurrentY(y);
    p.setCurrentX(W - (p.TextWidth(page) + 500));
    p.Print(page);
    p.setFontBold(false);
    p.setCurrentY(p.CurrentY() + 500);
    y = p.CurrentY();
    const QDateTime now = adapters::now();
    const QString date = QStringLiteral("Dags.: ") + vb::Format(now, QStringLiteral("dd-mmm-yyyy hh:nn"));
    p.setCurrentX(W - (p.TextWidth(date) + 500));
    p.Print(date);
    p.setCurrentY(y);
    p.setCurrentX(left);
    p.Print(QStringLiteral("Tímabil ") + fpDagFra->Text() + QStringLiteral(" til ") + fpDagTil->Text());
    const QString by = QStringLiteral("Prentað af ") + core::statusLine().panelText(core::StatusPanel::panNot);
    p.setCurrentX(W - (p.TextWidth(by) + 500));
    p.Print(by);
    p.Print();
    p.setFontBold(true);
    p.setFontSize(10);
    y = p.CurrentY();
    p.setCurrentX(left);
    p.Print(QStringLiteral("Landeignanr. Heiti                     Sv.nr. Dags       Lýsing"));
    p.setCurrentY(y);
    // The same position that PrentaAfhendingar gives the column under this heading.
    p.setCurrentX(14500);
    p.Print(QStringLiteral("Efj Flokkun"));
    p.Line(left, p.CurrentY(), W, p.CurrentY());
    p.setFontBold(false);
    p.setFontSize(10);
}

// Prints the rows, then the counts, then the class explanations. The order matters, because the
// rows fill the collections that the other two parts read.
void frmAfhendingar::PrentaAfhendingar() {
    core::SynaStundaglas(this);
    Teljarar.clear();
    const int count = LvwAfhendingar->listItems().Count();
    if (count == 0 || !core::PrentariTilbuinn()) {
        core::FelaStundaglas(this);
        return;
    }
    adapters::DirectPrinter& p = adapters::Printer();
    // Each part runs by itself, so an error is reported and printing goes on with the next row or
    // part.
    const auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const vb::Error& e) {
            core::SynaVillu(e);
            core::FelaStundaglas();
        }
    };
    const auto newPage = [&] {
        p.NewPage();
        PrentaSiduhaus();
    };
    core::showProgress(QStringLiteral("Prenta afhendingarlista"));
    step([&] {
        PrentaSiduhaus();
        p.Print();
    });
    for (int n = 1; n <= count; ++n) {
        step([&] {
            const core::clsTeljari c = countRow(n);
            // The height of the row's first line. Each Print moves the cursor down, so at()
            // returns here before every column.
            const double y = p.CurrentY();
            p.setCurrentX(p.ScaleLeft());
            p.Print(column(n, 1));
            // Position 1 goes on the row's own line and the rest follow from 2, under the
            // description.
            const QStringList lines = SkiptaTextaILinur(column(n, 5), 68);
            const auto at = [&](double x, const QString& text) {
                p.setCurrentY(y);
                p.setCurrentX(x);
                p.Print(text);
            };
            at(785, column(n, 2).left(25));
            at(3855, column(n, 3));
            // The date is set small, since it has only the space from 4800 to 6100.
            p.setFontSize(6);
            at(4800, column(n, 4));
            p.setFontSize(10);
            at(6100, lines.value(1));
            at(14500, column(n, 7));
            at(15000, column(n, 6).trimmed() + (column(n, 8) == QLatin1String("A") ? QStringLiteral("*") : QString()));
            Q_UNUSED(c);
            // Measured after the font is back at size 10, so that the next line clears the whole
            // row and not just the small date.
            p.setCurrentY(y + p.TextHeight());
            for (int i = 2; i < lines.size(); ++i) {
                p.setCurrentX(6100);
                p.Print(lines.at(i));
            }
            // Keeps 1200 free at the foot; the check comes after the row, so a row is begun only
            // where that room was left.
            if (p.CurrentY() + 1200 > p.ScaleHeight()) {
                newPage();
                p.Print();
            }
        });
    }
    const double indent = p.ScaleLeft() + 720;
    const auto countHeading = [&] {
        p.setFontBold(true);
        p.setCurrentX(indent);
        p.Print(QStringLiteral("Fjöldi pr. flokk"));
    };
    step([&] {
        // Room for a line for each counter, the heading and the total, seven lines for five
        // counters; otherwise the counts start on a new page.
        if (p.CurrentY() + (Teljarar.size() + 2) * p.TextHeight(QStringLiteral("SS")) > p.ScaleHeight()) newPage();
        p.Print();
        countHeading();
        qint16 total = 0;
        for (const core::clsTeljari& c : Teljarar) {
            p.setCurrentX(indent);
            p.Print(c.key + (c.SubKey == QLatin1String("A") ? QStringLiteral("*") : QString()) + c.Gildi);
            total = qint16(total + c.Gildi.toInt());
            if (p.CurrentY() + 1200 > p.ScaleHeight()) {
                newPage();
                p.Print();
                // The page header turns bold off, so the heading is repeated both for the reader
                // and to bring bold back.
                countHeading();
            }
        }
        p.Print();
        p.setCurrentX(indent);
        p.Print(QStringLiteral("Samtals ") + QString::number(total));
    });
    step([&] { PrentaFlokkaskyringar(); });
    // A step of its own, so that the document is closed even when an earlier part failed.
    step([&] { p.EndDoc(); });
    core::SetjaStodu(QStringLiteral("Prentun lokið"));
    core::FelaStundaglas(this);
}

void frmAfhendingar::PrentaFlokkaskyringar() {
    adapters::DirectPrinter& p = adapters::Printer();
    // Six lines: the blank one, the three fixed explanations and two classes, so that the heading
    // does not stand alone at the foot.
    if (p.CurrentY() + 6 * p.TextHeight(QStringLiteral("SS")) > p.ScaleHeight()) {
        p.NewPage();
        PrentaSiduhaus();
    }
    p.Print();
    p.setFontBold(false);
    for (const char* line : kExplanations) p.Print(QString::fromUtf8(line));
    for (const QString& code : FlokkarListans) {
        // "STA" and empty codes get no explanation on paper, while the workbook lists every class
        // it met.
        if (code.isEmpty() || code == QLatin1String("STA")) continue;
        p.Print(classLine(code, className(code)));
        if (p.CurrentY() + 1200 > p.ScaleHeight()) {
            p.NewPage();
            PrentaSiduhaus();
            p.Print();
        }
    }
}

// Writes the rows and explanations on one sheet and the counts on another. An empty list makes no
// workbook.
void frmAfhendingar::AfhendingarExcel() {
    const int count = LvwAfhendingar->listItems().Count();
    if (count == 0) return;
    Teljarar.clear();
    FlokkarListans.clear();
    core::showProgress(QStringLiteral("Prenta afhendingarlista"));
    // Stays local until everything is written, so an error drops the half-made book and leaves the
    // last finished one in m_workbook.
    auto book = std::make_unique<adapters::WorkbookWriter>();
    try {
        const int list = book->addSheet(QStringLiteral("Listi"));
        const char* headers[] = {"Landeign", "Heiti", "sv.nr.", "Dags", "Lýsing", "Flokk", "Efj."};
        for (int c = 1; c <= 7; ++c) book->setText(list, 1, c, QString::fromUtf8(headers[c - 1]));
        int r = 1;
        for (int n = 1; n <= count; ++n) {
            ++r;
            QString code = column(n, 6);
            if (code.trimmed().isEmpty()) code = QStringLiteral("van");
            // The star goes only into the cell. countRow reads the plain code from the list, so
            // the counts and explanations are kept without it.
            if (column(n, 8) == QLatin1String("A")) code += QLatin1Char('*');
            const QString cells[] = {column(n, 1), column(n, 2), column(n, 3), column(n, 4), joinedLines(column(n, 5)),
                                     code, column(n, 7)};
            for (int c = 1; c <= 7; ++c) book->setText(list, r, c, cells[c - 1]);
            countRow(n);
        }
        // Follows straight after the rows: with three rows in 2 to 4, the explanations take 5 to 7
        // and the classes start in 8.
        for (const char* line : kExplanations) book->setText(list, ++r, 1, QString::fromUtf8(line));
        for (int i = 1; i <= FlokkarListans.size(); ++i) {
            const clsListi c = FlokkurNr(i);
            book->setText(list, ++r, 1, classLine(c.key, c.Gildi));
        }
        const int sums = book->addSheet(QString::fromUtf8("Samtölur notanda"));
        const char* sumHeaders[] = {"Flokkur", "Fjöldi", "Afhent", "Staðf."};
        // Column 1 has no heading, as only the word for the total stands there.
        for (int c = 2; c <= 5; ++c) book->setText(sums, 1, c, QString::fromUtf8(sumHeaders[c - 2]));
        qint16 all = 0;
        long delivered = 0, confirmed = 0;
        r = 1;
        for (const core::clsTeljari& c : Teljarar) {
            ++r;
            const int n = c.Gildi.toInt();
            all = qint16(all + n);
            // Everything without "A" counts as confirmed, so the two sums together make up the
            // full count.
            const bool a = c.SubKey == QLatin1String("A");
            (a ? delivered : confirmed) += n;
            book->setText(sums, r, 2, c.key);
            book->setNumber(sums, r, 3, n);
            book->setText(sums, r, a ? 4 : 5, QStringLiteral("X"));
        }
        ++r;
        book->setText(sums, r, 1, QStringLiteral("Samtals:"));
        book->setNumber(sums, r, 3, all);
        book->setNumber(sums, r, 4, double(delivered));
        book->setNumber(sums, r, 5, double(confirmed));
        m_workbook = std::move(book);
        m_workbook->show();
        core::SetjaStodu(QStringLiteral("Prentun lokið"));
    } catch (const vb::Error& e) {
        core::SynaVillu(e);
        core::SkrifaLogg(QStringLiteral("villa"));
        core::SetjaStodu(QString());
    }
    // Runs after an error too, so nothing is carried over to the next output.
    Teljarar.clear();
    FlokkarListans.clear();
    core::FelaStundaglas();
}

void opnaAfhendingar() {
    // one window for the run: a second choice brings it forward instead of fetching the classes again
    adapters::globalForm<frmAfhendingar>()->Show(0);
}

}  // namespace reports
