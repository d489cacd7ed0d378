#pragma once
// Cell kinds of the spread grid and the rules between what a cell shows (Text) and what it holds (Value).
// Pure functions, so the rules are tested without a widget.
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace adapters {

// The numbers the windows assign to CellType.
enum class SpreadCellType {
    Date = 0,
    Edit = 1,
    Float = 2,
    Integer = 3,
    Pic = 4,  // masked text
    StaticText = 5,
    Button = 7,
    ComboBox = 8,
    Picture = 9,
    CheckBox = 10,
};
bool isKnownCellType(int type);

// Everything a cell's type decides; cells, rows, columns and the sheet share these by pointer.
struct CellStyle {
    SpreadCellType type = SpreadCellType::Edit;
    int hAlign = 0;  // 0 left, 1 right, 2 centre
    int vAlign = 0;  // 0 top, 1 centre, 2 bottom
    bool textShadow = false;
    bool wordWrap = false;

    int maxEditLen = 60;
    int charCase = 1;  // 0 lower, 1 as typed, 2 upper
    int charSet = 0;   // 0 any, 1 letters, 2 letters and digits, 3 digits
    bool multiLine = false;

    qint64 intMin = -99999999;
    qint64 intMax = 99999999;

    int decimals = 2;
    double floatMin = -99999999.99;
    double floatMax = 99999999.99;
    QChar decimalChar = QChar(u',');
    QChar sepChar = QChar(u'.');
    bool separator = false;  // grouping shown
    QChar currencyChar = QChar(u'$');
    bool money = false;  // currency character shown in front

    int dateFormat = 1;  // 1 day-month-year, 2 month-day-year, 3 year-month-day (0 reads as 1)
    bool century = true;
    QChar dateSeparator = QChar(u'/');
    QDate dateMin = QDate(1900, 1, 1);
    QDate dateMax = QDate(2100, 12, 31);

    QString mask;  // 9 digit, X any, U letter made upper case, A letter, N letter or digit; others literal
    QString defaultText;

    QStringList comboList;

    QString buttonText;
    long buttonColor = 0x8000000F;  // button face

    bool operator==(const CellStyle&) const = default;
};

// The format of a fresh data cell: edit text, "," decimal and "." grouping characters.
CellStyle defaultCellStyle();

// Text set by code or typed by the user -> the value the cell holds.
QString valueFromText(const CellStyle& style, const QString& text);
// True when valueFromText gives the text itself (a plain text, a whole number written as its digits), told
// without converting it.
bool valueIsText(const CellStyle& style, QStringView text);
// Value set by code -> the value the cell holds.
QString valueFromValue(const CellStyle& style, const QString& value);
// The value -> the text the cell shows.
QString textFromValue(const CellStyle& style, const QString& value);
// The value as the Value property reads it (a check never reads empty).
QString valueForReading(const CellStyle& style, const QString& value);
// False when the user may not commit this value (outside the type's range or length).
bool userValueAllowed(const CellStyle& style, const QString& value);
// False when a typed character can never go into the cell (digits only, letters only, mask).
bool typedCharAllowed(const CellStyle& style, QChar c);

QString maskTextFromValue(const QString& mask, const QString& value);
QString maskValueFromTyped(const QString& mask, const QString& typed);

// Numbers in the "digits and '.'" form the Value property uses; false for anything else.
bool parsePlainNumber(const QString& text, double* out);
QString roundedNumber(double v, int decimals);  // half away from zero, '.' decimal mark

// Column widths are in characters of the design font (SpreadGrid measures one), the margins the style
// keeps around a cell's text coming on top; row heights are in points.
int columnWidthToPixels(double units, double unitPixels, int marginPixels);
double pixelsToColumnWidth(int pixels, double unitPixels, int marginPixels);
int rowHeightToPixels(double points, double dpi);
double pixelsToRowHeight(int pixels, double dpi);

// The lines a heading text is drawn in, `width` pixels wide, `advance` measuring a text: a run of three or
// more dashes ends a line and is not drawn (designed texts pad their lines with them), a line feed ends
// one too, and the rest wraps at blanks, first at runs of two or more where a piece is too long. Blanks at the start of a text count; a line that they alone
// overfill stays empty. A word wider than the width keeps a line of its own.
QStringList headingLines(const QString& text, int width, const std::function<int(const QString&)>& advance);

// Heading labels a fresh grid shows: A..Z, AA.. for columns, numbers for rows.
QString columnLetters(int col);

}  // namespace adapters
