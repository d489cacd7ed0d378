/*
 * Paints each picture as a square pixmap of the asked size. The drawings start from a transparent
 * canvas, switch on smoothing and give positions as fractions of the side s, so one drawing serves
 * different sizes. Shapes painted later cover earlier ones, so the order of the calls is part of
 * the picture. Line widths that scale have a lower bound, which keeps them visible when the
 * picture is small.
 */
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace shell::pictures {
namespace {

// A new pixmap has undefined contents, so it is cleared before a painter touches it; what is not
// painted stays see-through.
QPixmap canvas(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

void antialiased(QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }

}  // namespace

QPixmap logo(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    antialiased(p);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 72, 120));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.12, s * 0.12);
    // The map grid.
    p.setPen(QPen(QColor(90, 140, 190), qMax(1.0, s / 48)));
    // Five lines each way make six cells: at size 64 they lie about 10.7 pixels apart and stop 5.1
    // pixels from the edge.
    for (int i = 1; i < 6; ++i) {
        p.drawLine(QPointF(s * i / 6, s * 0.08), QPointF(s * i / 6, s * 0.92));
        p.drawLine(QPointF(s * 0.08, s * i / 6), QPointF(s * 0.92, s * i / 6));
    }
    // A parcel and the house on it.
    QPainterPath parcel;
    parcel.moveTo(s * 0.18, s * 0.70);
    parcel.lineTo(s * 0.40, s * 0.22);
    parcel.lineTo(s * 0.84, s * 0.34);
    parcel.lineTo(s * 0.74, s * 0.82);
    parcel.closeSubpath();
    p.setPen(QPen(QColor(250, 210, 80), qMax(1.5, s / 24)));
    // An alpha of 70 out of 255 lets the grid lines show through the parcel.
    p.setBrush(QColor(250, 210, 80, 70));
    p.drawPath(parcel);
    QPainterPath house;
    house.moveTo(s * 0.40, s * 0.62);
    house.lineTo(s * 0.40, s * 0.46);
    house.lineTo(s * 0.52, s * 0.36);
    house.lineTo(s * 0.64, s * 0.46);
    house.lineTo(s * 0.64, s * 0.62);
    house.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(house);
    return pm;
}

QPixmap lock(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    antialiased(p);
    const qreal s = size;
    p.setPen(QPen(QColor(90, 90, 90), qMax(1.5, s / 8)));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 180 * 16 is the upper half of the ellipse. Its ends
    // lie at height 0.08 + 0.28 = 0.36, where the two straight lines take over; these end at 0.48,
    // hidden behind the body that starts at 0.44.
    p.drawArc(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.56), 0, 180 * 16);
    p.drawLine(QPointF(s * 0.28, s * 0.36), QPointF(s * 0.28, s * 0.48));
    p.drawLine(QPointF(s * 0.72, s * 0.36), QPointF(s * 0.72, s * 0.48));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 160, 40));
    p.drawRoundedRect(QRectF(s * 0.16, s * 0.44, s * 0.68, s * 0.50), s * 0.08, s * 0.08);
    p.setBrush(QColor(90, 60, 10));
    p.drawEllipse(QPointF(s * 0.5, s * 0.66), s * 0.07, s * 0.07);
    return pm;
}

QPixmap help(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    antialiased(p);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 100, 190));
    p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
    QFont f = p.font();
    f.setBold(true);
    // A pixel size follows the picture, where a point size would follow the screen's resolution;
    // size 64 gives int(38.4) = 38.
    f.setPixelSize(int(s * 0.6));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
    return pm;
}

QPixmap print(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    antialiased(p);
    const qreal s = size;
    p.setPen(QPen(QColor(60, 60, 60), qMax(1.0, s / 20)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.28, s * 0.10, s * 0.44, s * 0.30));
    // The body covers the lower edge of the sheet behind it, and the sheet painted next covers the
    // body's front.
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(s * 0.10, s * 0.36, s * 0.80, s * 0.34), s * 0.05, s * 0.05);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.28, s * 0.58, s * 0.44, s * 0.32));
    p.drawLine(QPointF(s * 0.34, s * 0.70), QPointF(s * 0.66, s * 0.70));
    p.drawLine(QPointF(s * 0.34, s * 0.80), QPointF(s * 0.60, s * 0.80));
    return pm;
}

namespace {
// The one-pixel outline does not grow with the picture; the title bar takes 22 percent of the
// window's height.
void drawWindow(QPainter& p, const QRectF& r) {
    const qreal bar = r.height() * 0.22;
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(QColor(40, 80, 160));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), bar));
}
void drawCross(QPainter& p, const QPointF& c, qreal h) {
    p.setPen(QPen(QColor(200, 30, 30), qMax(2.0, h / 2.5), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
    p.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
}
}  // namespace

QPixmap closeWindow(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    antialiased(p);
    const qreal s = size;
    drawWindow(p, QRectF(s * 0.10, s * 0.14, s * 0.76, s * 0.66));
    drawCross(p, QPointF(s * 0.66, s * 0.68), s * 0.14);
    return pm;
}

QPixmap closeAll(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    antialiased(p);
    const qreal s = size;
    drawWindow(p, QRectF(s * 0.06, s * 0.06, s * 0.60, s * 0.50));
    drawWindow(p, QRectF(s * 0.20, s * 0.22, s * 0.60, s * 0.50));
    drawCross(p, QPointF(s * 0.70, s * 0.74), s * 0.14);
    return pm;
}

QPixmap attachment(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    antialiased(p);
    const qreal s = size;
    p.setPen(QPen(QColor(70, 70, 80), qMax(1.5, s / 12), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath clip;
    clip.moveTo(s * 0.62, s * 0.30);
    clip.lineTo(s * 0.62, s * 0.72);
    // arcTo counts whole degrees, unlike drawArc, and a negative sweep runs clockwise: this arc
    // goes round the bottom from right to left, the next one over the top from left to right.
    clip.arcTo(QRectF(s * 0.30, s * 0.58, s * 0.32, s * 0.30), 0, -180);
    clip.lineTo(s * 0.30, s * 0.22);
    clip.arcTo(QRectF(s * 0.30, s * 0.08, s * 0.44, s * 0.28), 180, -180);
    clip.lineTo(s * 0.74, s * 0.66);
    p.drawPath(clip);
    return pm;
}

QPixmap tasks(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    antialiased(p);
    const qreal s = size;
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(255, 250, 220));
    p.drawRect(QRectF(s * 0.18, s * 0.10, s * 0.64, s * 0.80));
    p.setPen(QPen(QColor(30, 130, 60), qMax(1.5, s / 14), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const qreal y = s * (0.30 + 0.2 * i);
        p.drawLine(QPointF(s * 0.26, y), QPointF(s * 0.32, y + s * 0.05));
        p.drawLine(QPointF(s * 0.32, y + s * 0.05), QPointF(s * 0.40, y - s * 0.05));
        p.setPen(QPen(QColor(90, 90, 90), qMax(1.0, s / 20)));
        p.drawLine(QPointF(s * 0.46, y), QPointF(s * 0.74, y));
        // Back to green for the next row's tick, since the rule was drawn in grey.
        p.setPen(QPen(QColor(30, 130, 60), qMax(1.5, s / 14), Qt::SolidLine, Qt::RoundCap));
    }
    return pm;
}

QPixmap windowIcon() { return logo(64); }

}  // namespace shell::pictures
