#include "registernumbers.h"

#include "fpedit.h"
#include "settingsfiles.h"
#include "spreadcells.h"
#include "spreadgrid.h"

#include <cmath>

namespace core {

namespace {

void logUnreadable(const QString& field, const QString& what) {
    SkrifaLogg(QStringLiteral("Ólæsileg tala í ") + what + QStringLiteral(": \"") + field + QLatin1Char('"'));
}

// The register's point, or the one comma of a record the client made itself ("0,0" of a new record, a
// first point turned into a comma); never a grouping mark or a number's name.
QString pointForm(const QString& t) {
    if (!t.contains(u'.') && t.count(u',') == 1) return QString(t).replace(u',', u'.');
    return t;
}

bool readable(const QString& t, double* v) {
    const QString p = pointForm(t);
    for (QChar c : p)
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+') return false;
    return adapters::parsePlainNumber(p, v);
}

// The shown form of a trimmed field already read.
QString shown(const QString& t) {
    QString p = pointForm(t);
    if (p.startsWith(u'+')) p.remove(0, 1);
    p.replace(u'.', adapters::editNumberFormat().decimal);
    return p;
}

}  // namespace

std::optional<double> registerNumber(const QString& field, const QString& what) {
    const QString t = field.trimmed();
    if (t.isEmpty()) return std::nullopt;
    double v = 0;
    if (!readable(t, &v)) {
        logUnreadable(field, what);
        return std::nullopt;
    }
    return v;
}

QString registerNumberText(const QString& field, const QString& what) {
    return registerNumber(field, what) ? shown(field.trimmed()) : QString();
}

void showRegisterNumber(adapters::FpDoubleSingle& target, const QString& field) {
    if (const auto v = registerNumber(field, target.objectName())) target.setValue(*v);
    else target.clearValue();
}

void showRegisterNumber(adapters::FpLongInteger& target, const QString& field) {
    const auto v = registerNumber(field, target.objectName());
    if (v && *v == std::trunc(*v) && std::fabs(*v) < 9.2e18) {
        target.setValue(static_cast<qint64>(*v));
        return;
    }
    if (v) logUnreadable(field, target.objectName());   // a fraction in a whole-number field
    target.clearValue();
}

namespace {

QString cellName(const adapters::SpreadGrid& grid, int col, int row) {
    return grid.objectName() + QLatin1Char('(') + QString::number(col) + QLatin1Char(',') + QString::number(row) +
           QLatin1Char(')');
}

// Runs f with the cell as the grid's current one, not in block mode; the grid's cursor and block mode
// are as they were afterwards.
template <class F>
auto atCell(adapters::SpreadGrid& grid, int col, int row, F&& f) {
    struct Restore {
        adapters::SpreadGrid& g;
        int col, row;
        bool block;
        ~Restore() {
            g.setCol(col);
            g.setRow(row);
            g.setBlockMode(block);
        }
    } restore{grid, grid.Col(), grid.Row(), grid.BlockMode()};
    grid.setBlockMode(false);
    grid.setCol(col);
    grid.setRow(row);
    return f();
}

adapters::SpreadCellType cellType(adapters::SpreadGrid& grid, int col, int row) {
    return atCell(grid, col, row, [&] { return adapters::SpreadCellType(grid.CellType()); });
}

// A number cell holds the number as its value, in the register's own point form; any other cell shows
// the text of a number.
void putNumber(adapters::SpreadGrid& grid, int col, int row, const QString& field, bool whole) {
    const QString t = field.trimmed();
    double v = 0;
    const bool ok = t.isEmpty() || (readable(t, &v) && (!whole || (v == std::trunc(v) && std::fabs(v) < 9.2e18)));
    if (!ok) logUnreadable(field, cellName(grid, col, row));
    const adapters::SpreadCellType type = cellType(grid, col, row);
    if (type == adapters::SpreadCellType::Float || type == adapters::SpreadCellType::Integer) {
        QString value;
        if (ok && !t.isEmpty()) value = whole ? QString::number(static_cast<qint64>(v)) : pointForm(t);
        atCell(grid, col, row, [&] { grid.setValue(value); });
        return;
    }
    grid.SetText(col, row, ok ? shown(t) : QString());
}

}  // namespace

void showRegisterNumber(adapters::SpreadGrid& grid, int col, int row, const QString& field) {
    putNumber(grid, col, row, field, false);
}

void showRegisterCell(adapters::SpreadGrid& grid, int col, int row, const QString& text) {
    switch (cellType(grid, col, row)) {
    case adapters::SpreadCellType::Float: putNumber(grid, col, row, text, false); return;
    case adapters::SpreadCellType::Integer: putNumber(grid, col, row, text, true); return;
    default: grid.SetText(col, row, text); return;
    }
}

void pasteRegisterRow(adapters::SpreadGrid& grid, int row, int col1, int col2, const QString& cells) {
    if (cells.isEmpty()) return;
    const qsizetype cr = cells.indexOf(u'\r');
    const QStringList fields = (cr < 0 ? cells : cells.left(cr)).split(u'\t');
    for (int i = 0; i < fields.size() && col1 + i <= col2; ++i) showRegisterCell(grid, col1 + i, row, fields[i]);
}

}  // namespace core
