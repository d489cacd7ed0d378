// The receipt list of a delivery: straight to the printer, portrait, in twips.
#include "prentun.h"

#include "clock.h"
#include "directprinter.h"
#include "formroutines.h"
#include "innskra.h"
#include "afhendingarkrokar.h"
#include "session.h"
#include "spreadgrid.h"
#include "vberror.h"

#include <cmath>

namespace reports {

namespace {

constexpr int kSheriff = 642;   // delivery to the district commissioner
constexpr int kLine = 227;
// Row n of a page, counted from 0, stands at 4082 + 227 * n: the fourth row is printed at 4763.
constexpr int kFirstRow = 4082;

adapters::DirectPrinter& P() { return adapters::Printer(); }

// The printable page, read at the start of every page.
qint16 siduBreidd = 0;
qint16 siduHaed = 0;
// The delivery window of the list being printed.
core::Afhendingargluggi* afhending = nullptr;

// PrentaTexta takes x and y as references it may write to, which a literal cannot bind to. The
// copies made here let the callers pass plain numbers and the markers 1000 and 2000.
void texti(const QString& text, int size, int x, int y) { PrentaTexta(text, size, x, y); }

QString listTitle(int beidni) {
    return beidni == kSheriff ? QStringLiteral("Afhending til sýslumanns") : QStringLiteral("Móttökulisti fyrir matsgögn");
}

}  // namespace

// The size is set before measuring, since the text width depends on it. With a page 11906 wide and
// a text 3000 wide, 1000 becomes 4453 and 2000 becomes 8106. A caller that reuses its x variable
// afterwards gets that position and no longer the marker. Text cannot be placed at exactly 1000 or
// 2000 from the left.
void PrentaTexta(const QString& text, int size, int& x, int& y) {
    P().setFontSize(size);
    if (x == 1000)
        x = qint16(std::lrint((siduBreidd - P().TextWidth(text)) / 2));
    else if (x == 2000)
        x = qint16(std::lrint(siduBreidd - P().TextWidth(text) - 800));
    P().setCurrentX(x);
    P().setCurrentY(y);
    P().Print(text);
}

// Prints the text piece by piece, each piece reaching up to and including the next blank, and
// works out every position itself. The page width must have been read by PrentaMottokulistaSidu
// before, as the wrapping limit is taken from it.
void PrentaLangtTexta(const QString& text, int size, int x, int y) {
    P().setFontSize(size);
    // A line feed becomes a blank so that a carriage return and line feed pair ends a piece:
    // "a\r\nb c" gives the pieces "a\r ", "b " and the tail "c". Two such pairs in a row give an
    // empty piece with its own break, which keeps the blank line.
    QString rest = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const auto clean = [](QString s) { return s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); };
    P().setCurrentX(x);
    P().setCurrentY(y);
    double lineY = y;
    double nextX = x;
    qsizetype pos = 0;
    while (rest.indexOf(QLatin1Char(' '), pos) >= 0) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '), pos);
        QString piece = rest.mid(pos, blank - pos + 1);
        pos = blank + 1;
        bool lineBreak = false;
        QString held;
        if (const qsizetype cr = piece.indexOf(QLatin1Char('\r')); cr >= 0) {
            QString after = clean(piece.mid(cr + 1));
            while (after.startsWith(QLatin1Char(' '))) after.remove(0, 1);
            // Text following a lone carriage return within the piece belongs on the next line, so
            // it is held back until the position has moved down.
            held = after;
            piece = clean(piece.left(cr));
            lineBreak = true;
        }
        const double at = P().CurrentX();
        P().Print(piece, false);
        nextX = at + P().TextWidth(piece);
        // a piece past the limit stays on its line; the next one goes below
        if (nextX > siduBreidd - 2048 || lineBreak) {
            // With a page width of 11906 the limit is 9858: a piece ending at 9900 stays where it
            // is, and the following one starts at x, 227 lower.
            lineY += kLine;
            nextX = x;
            if (lineBreak) {
                P().setCurrentX(x);
                P().setCurrentY(lineY);
                P().Print(held, false);
                nextX = x + P().TextWidth(held);
            }
        }
        P().setCurrentX(nextX);
        P().setCurrentY(lineY);
    }
    // What follows the last blank is not part of any piece; a text without blanks is printed here
    // whole.
    P().Print(clean(rest.mid(pos)), false);
}

// Must run before anything else is printed on a page: it measures the page for PrentaTexta and the
// row loop, and it leaves gJafnbreidLetur, not bold, as the font for the rows.
void PrentaMottokulistaSidu(int beidni) {
    siduBreidd = qint16(P().ScaleWidth());
    siduHaed = qint16(P().ScaleHeight());
    const core::Session& s = core::session();
    P().setFontName(s.gHlutfallsletur);
    P().setFontBold(true);
    texti(listTitle(beidni), 20, 1000, 1644);
    if (beidni != kSheriff) texti(QStringLiteral("Eftirfarandi gögn um fasteignir sendast hér með:"), 10, 227, 2495);
    texti(QStringLiteral("LANDNÚMER"), 6, 227, 2892);
    texti(QStringLiteral("HEITI"), 6, 1304, 2892);
    texti(QStringLiteral("SVEITARFÉLAG"), 6, 5043, 2892);
    texti(QStringLiteral("Afhentir matshlutar"), 8, 7598, 3345);
    texti(QStringLiteral("MHL"), 6, 7420, 3572);
    texti(QStringLiteral("B.STIG"), 6, 8598, 3572);
    texti(QStringLiteral("LANDNÚMER"), 6, 227, 3772);
    texti(QStringLiteral("HEITI"), 6, 1400, 3772);
    texti(QStringLiteral("TEGUND"), 6, 4600, 3772);
    if (beidni == kSheriff) {
        texti(QStringLiteral("f. h. Falkrast"), 10, 7938, siduHaed - 667);
        texti(core::FaNotanda(core::number(s.gNotandaNr)), 10, 7938, siduHaed - 440);
    }
    P().setFontBold(false);
    P().setFontName(s.gJafnbreidLetur);
    texti(s.gNotandi + QStringLiteral(", ") + adapters::now().toString(QStringLiteral("dd.MM.yyyy")), 10, 2000, 1361);
    texti(QStringLiteral("Bls: ") + QString::number(P().Page()), 10, 2000, 1814);
    if (afhending) {
        texti(afhending->txtPLandnrText(), 10, 227, 3062);
        texti(afhending->txtPHeitiText(), 10, 1304, 3062);
        texti(afhending->labSveitCaption(), 10, 5043, 3062);
    }
}

int PrentaMottokulista(core::Afhendingargluggi& gluggi, int beidni) {
    core::showProgress(QStringLiteral("Prenta móttökulista"));
    vb::Steps steps(vb::report);
    bool go = false;
    steps.run([&] { go = veljaPrentara(); });
    if (!go) return 0;
    // the program's own PDF printer is how a print goes where there is no printer: its file is named to
    // the clerk; a printer of the system that writes to a file is no printer for this list
    const QString port = P().Port().trimmed();
    if ((port.isEmpty() || port == QStringLiteral("FILE:")) && !P().OwnPdfPrinter()) {
        core::SetjaStodu(QStringLiteral("Prentara port ekki prentari"));
        return 0;
    }
    // The page head reads its delivery fields through this pointer, so it is set before the first
    // head and cleared when the run is over.
    afhending = &gluggi;
    adapters::SpreadGrid& grid = gluggi.sprVinnugrGrid();
    int offset = 0;
    steps.run([&] {
        // The orientation comes before PrentaMottokulistaSidu, which measures the page.
        P().setOrientation(1);
        P().setScaleLeft(0);
        // the job's name, and the file's where it goes to one
        P().setDocName(listTitle(beidni));
        PrentaMottokulistaSidu(beidni);
    });
    steps.run([&] {
        // The grid is read through its current cell. Column 4 decides where the list ends: the
        // first row with that cell blank stops it.
        grid.setCol(4);
        grid.setRow(1);
        const int xs[] = {227, 1400, 4600, 7420, 8598};
        while (!grid.Text().trimmed().isEmpty()) {
            const int row = grid.Row();
            for (int c = 1; c <= 5; ++c) {
                grid.setCol(c);
                texti(grid.Text(), 10, xs[c - 1], kFirstRow + offset);
            }
            // The cell loop leaves the grid in column 5, so column 4 is chosen again for the test
            // of the next row.
            grid.setCol(4);
            grid.setRow(row + 1);
            offset += kLine;
            // Tested after the row is printed and the offset advanced. With a page 16838 high the
            // limit is 14740: 47 rows fit, the last at 14524, as the next would stand at 14751.
            if (kFirstRow + offset > siduHaed - 2098) {
                P().NewPage();
                PrentaMottokulistaSidu(beidni);
                offset = 0;
            }
        }
    });
    steps.run([&] {
        const core::Session& s = core::session();
        P().setFontName(s.gHlutfallsletur);
        P().setFontBold(true);
        // The offset is now that of the first free row, and 4309 is one line below 4082, so a
        // blank line parts the heading from the table. After three rows the heading stands at 4990
        // and the notes at 5444.
        texti(QStringLiteral("Skýringar með afhendingu:"), 10, 227, 4309 + offset);
        P().setFontBold(false);
        P().setFontName(s.gJafnbreidLetur);
        PrentaLangtTexta(gluggi.fpAthText(), 10, 227, 4763 + offset);   // the notes are not broken across pages
    });
    steps.run([&] { P().EndDoc(); });
    afhending = nullptr;
    core::FelaStundaglas();
    core::SetjaStodu(QStringLiteral("Prentun lokið"));
    return 0;
}

}  // namespace reports
