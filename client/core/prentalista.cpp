/*
 * Prints a list view as a table by placing each cell at its column's position on the shared
 * printer. PrentaLista checks the printer, names the document and runs ListPrint, which picks font
 * and orientation, prints the page head and then goes through the rows. Text passes through
 * JafnaTextabreidd, which measures in the printer's current font, so the font must be set before a
 * text is fitted. The job is finished only after the last row; an error on the way drops it.
 */
#include "prentalista.h"

#include "bodbox.h"
#include "clock.h"
#include "directprinter.h"
#include "keyedlistview.h"
#include "vbcompat.h"
#include "vberror.h"

#include <QFont>
#include <QFontDatabase>

namespace core {
namespace {

const QString kFixedFont = QStringLiteral("Courier New");

// A face that is not there leaves the font the caller chose.
void chooseFixedFont(adapters::DirectPrinter& p) {
    // A substituted face need not be among the installed families, so substitutes are asked for as
    // well.
    if (QFontDatabase::families().contains(kFixedFont, Qt::CaseInsensitive) || !QFont::substitutes(kFixedFont).isEmpty())
        p.setFontName(kFixedFont);
}

class ListPrint {
public:
    ListPrint(adapters::DirectPrinter& p, adapters::KeyedListView& list, const QString& title)
        : m_p(p), m_list(list), m_title(title) {}

    void run() {
        chooseFixedFont(m_p);
        m_p.setOrientation(1);
        m_p.setFontSize(10);
        // Measured at size 10, the size the table is printed in. A head line of 12000 on a page
        // 10000 wide turns the page to landscape.
        if (m_p.ScaleWidth() < m_p.TextWidth(headerLine())) m_p.setOrientation(2);
        m_p.setFontSize(14);
        // The title is fitted to the page width less 2000, which leaves room for the page number:
        // a width of 11000 gives it 9000.
        m_p.Print(QStringLiteral("  ") + JafnaTextabreidd(m_p, m_title, m_p.ScaleWidth() - 2000) +
                  QStringLiteral(" Síða ") + QString::number(m_p.Page()));
        dateLine();
        headers();
        adapters::ListItems& items = m_list.listItems();
        for (int r = 1; r <= items.Count(); ++r) {
            adapters::ListItem* item = items.Item(r);
            // Printing moves the position on, so the row's top is kept and set again for each
            // cell.
            const double y = m_p.CurrentY();
            double lastHeight = 0;
            for (int c = 1; c <= m_list.columnHeaders().Count(); ++c) {
                QString text;
                if (c == 1) {
                    text = item->Text();
                    // Set at the first column only, and it holds for the rest of the row: a key
                    // starting with V makes the whole row bold.
                    m_p.setFontBold(item->Key().startsWith(u'V'));
                } else {
                    // Sub-items count from 1 beginning at the second column, so column 3 reads
                    // sub-item 2.
                    text = item->SubItems(c - 1);
                }
                text = JafnaTextabreidd(m_p, text, columnWidth(c));
                m_p.setCurrentX(columnX(c));
                m_p.setCurrentY(y);
                m_p.Print(text);
                lastHeight = m_p.TextHeight(text);
            }
            // Checked after a row, with that row's text height as the measure for the next: at
            // 15000 with height 240, a page 15100 high is full.
            if (m_p.CurrentY() + lastHeight > m_p.ScaleHeight()) {
                m_p.NewPage();
                m_p.setFontName(kFixedFont);
                m_p.setFontSize(16);
                m_p.Print(QStringLiteral(" ") + JafnaTextabreidd(m_p, m_title, m_p.ScaleWidth() - 2000) +
                          QStringLiteral(" Síða ") + QString::number(m_p.Page()));
                dateLine();
                headers();
            }
        }
        m_p.EndDoc();
    }

private:
    double columnWidth(int c) const { return m_list.columnHeaders().Item(c)->Width(); }
    // Adds one blank's width per column position to the column's own left edge, which opens a gap
    // between columns. With a blank of 120, position 3 and left edge 4000, the cell starts at
    // 4360.
    double columnX(int c) { return m_p.TextWidth(QStringLiteral(" ")) * m_list.columnHeaders().Item(c)->Position() +
                                   m_list.columnHeaders().Item(c)->Left(); }

    // Used for measuring only; the heads themselves are printed one by one in headers().
    QString headerLine() {
        QString line;
        for (int c = 1; c <= m_list.columnHeaders().Count(); ++c)
            line += JafnaTextabreidd(m_p, m_list.columnHeaders().Item(c)->Text(), columnWidth(c)) + QStringLiteral("  ");
        return line;
    }

    void dateLine() {
        m_p.setFontSize(10);
        m_p.Print(QStringLiteral("    ") + vb::Format(adapters::now(), QStringLiteral("dd-mmm-yy hh:mm")));
    }

    void headers() {
        m_p.setFontBold(true);
        const double y = m_p.CurrentY();
        for (int c = 1; c <= m_list.columnHeaders().Count(); ++c) {
            const QString text = JafnaTextabreidd(m_p, m_list.columnHeaders().Item(c)->Text(), columnWidth(c));
            m_p.setCurrentX(columnX(c));
            m_p.setCurrentY(y);
            m_p.Print(text);
        }
        m_p.Line(m_p.ScaleLeft(), m_p.CurrentY(), m_p.ScaleLeft() + m_p.ScaleWidth(), m_p.CurrentY());
        m_p.setCurrentX(m_p.ScaleLeft());
        m_p.setFontBold(false);
    }

    adapters::DirectPrinter& m_p;
    adapters::KeyedListView& m_list;
    QString m_title;
};

}  // namespace

// Padding stops at the first width not below breidd, so it may pass it by part of a blank: with
// characters 120 wide, an empty text fitted to 250 becomes three blanks, 360 wide. Cutting stays
// within it: five such characters become two, 240 wide, and are not padded again. A width below
// one character leaves an empty text.
QString JafnaTextabreidd(adapters::DirectPrinter& printer, const QString& text, double breidd) {
    QString t = text;
    if (printer.TextWidth(t) <= breidd) {
        while (printer.TextWidth(t) < breidd) t += u' ';
        return t;
    }
    while (!t.isEmpty() && printer.TextWidth(t) > breidd) t.chop(1);
    return t;
}

bool PrentariTilbuinn() {
    if (adapters::Printer().Ready()) return true;
    BirtaBodBox(QStringLiteral("Enginn prentari fannst. Ekki var prentað."), 48);
    return false;
}

void PrentaLista(adapters::KeyedListView* list, const QString& titill) {
    adapters::DirectPrinter& p = adapters::Printer();
    auto failed = [&](const vb::Error& e) {
        // the part already printed is dropped, so no half table reaches the printer
        p.KillDoc();
        BirtaBodBox(QStringLiteral("Villa: ") + QString::number(e.number) + u' ' + e.description +
                        QStringLiteral(" Prenta ") + titill,
                    0);
    };
    // Stands before the try block, so a missing printer shows its own box and no job is dropped.
    if (!PrentariTilbuinn()) return;
    try {
        // Raised inside the try block, so a null list is reported in the same box as a printing
        // error.
        if (!list) vb::raise(vb::ObjectNotSet);
        p.setDocName(titill);
        ListPrint(p, *list, titill).run();
    } catch (const vb::Error& e) {
        failed(e);
    } catch (const std::exception& e) {
        // Other exceptions are first turned into a vb::Error, so the box has a number and
        // description to show.
        failed(vb::errorOf(e));
    }
}

}  // namespace core
