#include "vbscreen.h"

#include "directprinter.h"
#include "twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

namespace adapters {
namespace {

int& depth() {
    static int d = 0;
    return d;
}

}  // namespace

void doEvents() {
    ++depth();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --depth();
}

int doEventsDepth() { return depth(); }

int screenWidthTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? pixelsToTwips(s->geometry().width()) : 0;
}

int screenHeightTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? pixelsToTwips(s->geometry().height()) : 0;
}

QFont designFont() {
    installFontSubstitutes();
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    return f;
}

int textWidthTwips(const QFont& font, const QString& text) {
    return pixelsToTwips(QFontMetrics(font).horizontalAdvance(text));
}

int textHeightTwips(const QFont& font, const QString& text) {
    const QFontMetrics m(font);
    const int lines = text.isEmpty() ? 1 : static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return pixelsToTwips(m.height() * lines);
}

}  // namespace adapters
