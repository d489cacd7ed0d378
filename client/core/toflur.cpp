/*
 * Formats, fills, colours, locks and prints spread grids through properties that act on the grid's
 * current cell or block. Row and column are therefore set first, with Row2, Col2 and block mode
 * for a block, and the next property or action applies there; the helpers leave the current cell
 * moved. PrentaToflu finds the grid in focus, sets up the page and prints the selected block or,
 * after a question, all the data.
 */
#include "toflur.h"

#include "prentalista.h"
#include "bodbox.h"
#include "clock.h"
#include "directprinter.h"
#include "formroutines.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbcolor.h"
#include "vbcompat.h"
#include "vberror.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace core {

namespace {

void reportStep(const vb::Error& e) { SynaVillu(e); }

// Every data cell as one block.
void selectAllData(adapters::SpreadGrid* grid) {
    // Block mode is left on for the caller's change, and the caller has to turn it off afterwards.
    grid->setRow(1);
    grid->setRow2(grid->MaxRows());
    grid->setCol(1);
    grid->setCol2(grid->MaxCols());
    grid->setBlockMode(true);
}

// The active window of the main window: its active child window, else the application's active window.
QWidget* activeWindowOf(QWidget* mainWindow) {
    // An MDI child is never the application's active window, which would be the main window around
    // it, so the child is asked for first.
    if (mainWindow)
        if (auto* area = mainWindow->findChild<QMdiArea*>())
            if (QMdiSubWindow* sub = area->activeSubWindow()) return sub;
    return QApplication::activeWindow();
}

// The grid the active control is (an open cell editor belongs to its grid), else null.
adapters::SpreadGrid* focusedGrid(QWidget* window) {
    if (!window) return nullptr;
    // The walk goes from the focused widget up through its parents and stops below the window
    // itself.
    for (QWidget* w = window->focusWidget(); w && w != window; w = w->parentWidget())
        if (auto* grid = qobject_cast<adapters::SpreadGrid*>(w)) return grid;
    return nullptr;
}

}  // namespace

void SnidaReit(adapters::SpreadGrid* grid, const QString& text, qint16 col, qint16 width, std::optional<int> hAlign) {
    grid->setRow(0);
    grid->setCol(col);
    grid->setCellType(int(adapters::SpreadCellType::StaticText));
    grid->setTypeTextShadow(true);
    grid->setTypeTextWordWrap(true);
    // Without hAlign the cell keeps the alignment it has.
    if (hAlign) grid->setTypeHAlign(*hAlign);
    grid->setTypeTextAlignVert(1);
    grid->setColWidth(col, width);
    grid->setValue(text);
}

void HreinsaToflu(adapters::SpreadGrid* grid) {
    // Errors are given to vb::passOver here, whereas LaesaToflu has no handler of its own.
    vb::Steps quiet(vb::passOver);
    quiet.run([&] { selectAllData(grid); });
    quiet.run([&] { grid->setAction(12); });
    quiet.run([&] { grid->setBlockMode(false); });
}

void LaesaToflu(adapters::SpreadGrid* grid, bool locked) {
    selectAllData(grid);
    grid->setLock(locked);
    grid->setBlockMode(false);
}

void KerfislitirToflu(adapters::SpreadGrid& grid, bool lockedToo) {
    // Row and column -1 address the whole grid, so the colours apply to all cells and not just the
    // current one.
    grid.setRow(-1);
    grid.setCol(-1);
    grid.setBackColor(adapters::vbcolor::Window);
    grid.setForeColor(adapters::vbcolor::WindowText);
    grid.setShadowColor(session().gSkuggalitur);
    if (lockedToo) {
        grid.setLockBackColor(adapters::vbcolor::Window);
        grid.setLockForeColor(adapters::vbcolor::WindowText);
    }
}

void SnidaListatoflu(adapters::SpreadGrid& grid) {
    KerfislitirToflu(grid, false);
    // Locks the whole grid because KerfislitirToflu leaves row and column at -1; moving either in
    // between would narrow the lock.
    grid.setLock(true);
}

void VeljaKodaIReit(adapters::SpreadGrid* grid, qint32 row, qint32 col, const QString& code) {
    grid->setRow(row);
    grid->setCol(col);
    const int count = grid->TypeComboBoxCount();
    for (int i = 0; i < count; ++i) {
        grid->setTypeComboBoxIndex(i);
        // The first entry that begins with the code wins: "1" takes "10 x" if that stands before
        // "1 y", and an empty code takes the first entry. With no match the selection is not set.
        if (grid->TypeComboBoxString().left(code.size()) == code) {
            grid->setTypeComboBoxCurSel(i);
            return;
        }
    }
}

// Selects by the entry's number, where VeljaKodaIReit searches by its text.
void VeljaNumerIReit(adapters::SpreadGrid* grid, qint16& col, qint32& row, qint16 entry) {
    vb::Steps steps(reportStep);
    steps.run([&] { grid->setCol(col); });
    steps.run([&] { grid->setRow(row); });
    steps.run([&] { grid->setTypeComboBoxIndex(-1); });
    steps.run([&] { grid->setTypeComboBoxIndex(entry); });
    steps.run([&] { grid->setTypeComboBoxCurSel(entry); });
}

QString printHeading(const QString& caption, const QDateTime& at, const QString& userName) {
    // The slash marks are the grid's print codes: /n starts a new line, /fn and /fz set font and
    // size, /fb switches bold, /c centres and /r aligns right. The caption thus stands centred in
    // bold 12 point, with date, time and user at the right.
    return QStringLiteral("/n /fn\"Times New Roman\"/fz\"10\"/fb0 /fu0") + QStringLiteral("Prentun úr skrám Vistrel Íslands") +
           QStringLiteral("/n") + QStringLiteral("/n /fn\"Times New Roman\"/fz\"12\"/fb1 /fu0 /c") + caption +
           QStringLiteral("/fn\"MS Sans Serif\"/fz\"9.75\"/fb0 /fu0 /r") +
           vb::Format(at, QStringLiteral("dd-mmm-yy hh:mm")) + QStringLiteral(" ") + userName + QStringLiteral("/n /n");
}

// /p is the page number, so page 3 is printed as "Bls. -3-" in the centre.
QString printFooter() { return QStringLiteral("/c") + QStringLiteral("Bls. -") + QStringLiteral("/p") + QStringLiteral("-"); }

void PrentaToflu(QWidget* mainWindow, const QString& userName) {
    QWidget* window = activeWindowOf(mainWindow);
    adapters::SpreadGrid* grid = focusedGrid(window);
    // With no grid in focus nothing happens: no printer is asked for and no print setting changes.
    if (!grid) return;
    if (!PrentariTilbuinn()) return;

    vb::Steps steps(reportStep);
    steps.run([&] { grid->setPrintAbortMsg(QStringLiteral("Prentun í gangi CANCEL til að hætta")); });
    steps.run([&] { grid->setPrintJobName(window->windowTitle()); });   // the window printed, not the frame
    steps.run([&] { grid->setPrintType(1); });
    steps.run([&] { grid->setPrintShadows(false); });
    steps.run([&] { grid->setPrintBorder(true); });
    steps.run([&] { grid->setPrintGrid(false); });
    steps.run([&] { grid->setPrintMarginLeft(1440); });
    QString user = userName;
    // The name is cut at a null character, so what follows it stays out of the heading.
    if (const qsizetype nul = user.indexOf(QChar(0)); nul >= 0) user.truncate(nul);
    steps.run([&] { grid->setPrintHeader(printHeading(window->windowTitle(), adapters::now(), user)); });
    steps.run([&] { grid->setPrintFooter(printFooter()); });
    steps.run([&] { grid->setBlockMode(true); });

    // Stays false unless the grid reports a block, and the branch that asks first is then taken.
    bool selected = false;
    steps.run([&] { selected = grid->IsBlockSelected(); });
    if (selected) {
        steps.run([&] { grid->setPrintUseDataMax(false); });
        steps.run([&] { grid->setCol(grid->SelBlockCol()); });
        // In operation modes 0 and 1 the print ends at the block's own last column; from mode 2 up
        // it runs to the grid's last column, whatever the block's width.
        steps.run([&] { grid->setCol2(grid->OperationMode() < 2 ? grid->SelBlockCol2() : grid->MaxCols()); });
        steps.run([&] { grid->setRow(grid->SelBlockRow()); });
        steps.run([&] { grid->setRow2(grid->SelBlockRow2()); });
        steps.run([&] { grid->setPrintType(1); });
        steps.run([&] { grid->setAction(32); });
    } else {
        int answer = 0;
        steps.run([&] { answer = BirtaBodBox(QStringLiteral("Prenta öll gögn í töflu "), 36, QString()); });
        // With any answer but 6, including the initial 0, no print action is started, though the
        // two closing steps still run.
        if (answer == 6) {
            steps.run([&] { grid->setCol(-1); });
            steps.run([&] { grid->setCol2(-1); });
            steps.run([&] { grid->setRow(1); });
            steps.run([&] { grid->setRow2(grid->MaxRows()); });
            steps.run([&] { grid->setPrintUseDataMax(true); });
            steps.run([&] { grid->setPrintType(1); });
            steps.run([&] { grid->setAction(32); });
        }
    }
    steps.run([&] { adapters::Printer().EndDoc(); });
    // Undoes the block mode set before the selection was read, for both branches, so later
    // property changes reach single cells again.
    steps.run([&] { grid->setBlockMode(false); });
}

}  // namespace core
