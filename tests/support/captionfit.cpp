/*
 * Compares the text a label must draw, measured in the label's own font, with the space inside its
 * margins, and describes the first shortfall it meets.
 */
#include "captionfit.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace {

QString cut(const QString& text, int needed, int has) {
    return QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(has);
}

}  // namespace

QString labelCut(const QLabel* l) {
    if (l->text().isEmpty() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText) return {};
    const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics fm(l->font());
    if (l->wordWrap()) {
        // The 100000 px height leaves the text free to grow downwards, so the result is the height
        // the wrapped lines really take.
        const QRect need = fm.boundingRect(QRect(0, 0, cr.width(), 100000), Qt::TextWordWrap | int(l->alignment()), l->text());
        if (need.height() > cr.height() || need.width() > cr.width())
            return cut(l->text(), need.height(), cr.height()) + QStringLiteral(" high");
        return {};
    }
    const QStringList lines = l->text().split(u'\n');
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
    if (widest > cr.width()) return cut(l->text(), widest, cr.width());
    // Two pixels of excess are allowed: three lines of 15 px need 45 and pass in 43, not in 42.
    if (int(lines.size()) * fm.height() > cr.height() + 2)
        return cut(l->text(), int(lines.size()) * fm.height(), cr.height()) + QStringLiteral(" high");
    return {};
}
