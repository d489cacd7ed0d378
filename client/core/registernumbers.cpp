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

// Only the register's own form: a comma, a grouping mark or a number's name is not one.
bool readable(const QString& t, double* v) {
    for (QChar c : t)
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+') return false;
    return adapters::parsePlainNumber(t, v);
}

// The shown form of a trimmed field already read.
QString shown(QString t) {
    if (t.startsWith(u'+')) t.remove(0, 1);
    t.replace(u'.', adapters::editNumberFormat().decimal);
    return t;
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

void showRegisterNumber(adapters::SpreadGrid& grid, int col, int row, const QString& field) {
    const QString t = field.trimmed();
    double v = 0;
    if (t.isEmpty() || readable(t, &v)) {
        grid.SetText(col, row, shown(t));
        return;
    }
    logUnreadable(field, grid.objectName() + QLatin1Char('(') + QString::number(col) + QLatin1Char(',') +
                             QString::number(row) + QLatin1Char(')'));
    grid.SetText(col, row, QString());
}

}  // namespace core
