#pragma once
// Printing a block of the spread grid: the page heading and footer codes and the page layout.
#include "directprinter.h"

#include <QFont>
#include <QString>
#include <functional>
#include <vector>

namespace adapters {

class SpreadModel;

// One piece of heading text in one font.
struct PrintCodeRun {
    QString text;
    QFont font;
};
// A heading line has a left, a centred and a right part.
struct PrintCodeLine {
    std::vector<PrintCodeRun> parts[3];  // 0 left, 1 centre, 2 right
    QFont lineFont;                      // the font in force at the end of the line, for empty lines
    QString plainText() const;           // the three parts joined, for tests
};

// Codes: /n new line, /fn"name" font, /fz"size" points, /fb1 /fb0 bold, /fi1 /fi0 italic, /fu1 /fu0
// underline, /l left, /c centre, /r right, /p the page number, // a slash. Anything else is text.
std::vector<PrintCodeLine> parsePrintCodes(const QString& codes, const QFont& startFont, int page);

struct SpreadPrintSettings {
    QString abortMsg;
    int type = 0;  // 0 whole sheet, 1 the block, 2 the page that shows now (prints as 0), 3 pages start..end
    bool shadows = true;
    bool border = true;
    bool grid = true;
    bool colHeaders = true;
    bool rowHeaders = true;
    bool color = false;
    bool useDataMax = true;
    double marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;  // twips
    QString header;
    QString footer;
    QString jobName;
    int orientation = 0;  // 0 the printer's, 1 portrait, 2 landscape
    int pageStart = 1;
    int pageEnd = 0x7fffffff;
};

struct SpreadPrintArea {
    int col1 = 1, row1 = 1, col2 = 1, row2 = 1;
};

// Lays the area out in pages (down, then across) and draws them. `keepGoing` is asked before each
// page; false stops the job. Returns the number of pages drawn.
int printSpread(const SpreadModel& model, const SpreadPrintSettings& settings, SpreadPrintArea area,
                PrintSurface& surface, const QFont& gridFont, double defaultColWidth, double defaultRowHeight,
                const std::function<bool(int page)>& keepGoing = {});

}  // namespace adapters
