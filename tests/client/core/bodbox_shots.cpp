// Shows message boxes of one, two and three buttons and one with a long text, saves a picture of
// each and prints its geometry. Run under a display server: xvfb-run bodbox_shots <folder>.
#include "bodbox.h"
#include "twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");

    struct Shot { const char* name; QString text; int style; QString title; QString c1, c2, c3; };
    QString longText;
    // Fourteen copies of an 80-character sentence give 1120 characters with no line break, enough
    // to pass the wrap width on ordinary screens.
    for (int i = 0; i < 14; ++i)
        longText += QStringLiteral("Ekki tókst að vista færslu lóðar vegna villu í gagnagrunni, reyndu aftur síðar. ");
    // Each style adds up a button set, sixteen times an icon number and 256 times the default
    // button counted from zero: 260 + 32 = 292 is set 4, icon 2 and the second button as default.
    const Shot shots[] = {
        {"one", QStringLiteral("Færsla vistuð"), 64, {}, {}, {}, {}},
        {"two", QStringLiteral("Viltu eyða mannvirkinu?"), 260 + 32, QStringLiteral("Eyða"), {}, {}, {}},
        {"three", QStringLiteral("Vista breytingar áður en glugga er lokað?"), 3 + 48, {}, {}, {}, {}},
        {"two_short", QStringLiteral("Eyða?"), 1, {}, {}, {}, {}},
        {"three_short", QStringLiteral("Vista?"), 2 + 16, {}, {}, {}, {}},
        {"custom", QStringLiteral("Lóðin er í vinnslu hjá öðrum notanda."), 4 + 32, QStringLiteral("Vinnsla"),
         QStringLiteral("&Skoða gögn"), QStringLiteral("&Taka í eigin"), {}},
        {"long", longText, 16, QStringLiteral("Villa"), {}, {}, {}},
    };
    const QScreen* screen = QGuiApplication::primaryScreen();
    std::printf("screen %dx%d px, %d twips wide, wrap at %d twips\n", screen->geometry().width(),
                screen->geometry().height(), adapters::pixelsToTwips(screen->geometry().width()),
                int(0.8 * adapters::pixelsToTwips(screen->geometry().width())));
    for (const Shot& s : shots) {
        // Set afresh for each shot, because this state outlives the box: otherwise the second
        // button chosen for "two" would still stand there when "three" is prepared.
        core::bodBoxState().gSjalfgefinnHnappur = core::splitStyle(s.style).defaultButton;
        core::frmBodBox box;
        box.prepare(s.text, core::splitStyle(s.style), s.title, s.c1, s.c2, s.c3);
        box.show();
        // The box is shown without waiting for an answer, so these passes of the event loop let it
        // be laid out and painted before its geometry is read and its picture taken.
        for (int i = 0; i < 20; ++i) app.processEvents();
        const auto& l = box.layout();
        std::printf("%-11s window %dx%d twips (client %dx%d px)  label %dx%d twips%s  buttons top %d:",
                    s.name, l.windowWidth, l.windowHeight, box.width(), box.height(), l.labelWidth, l.labelHeight,
                    l.labelWraps ? " wrapped" : "", l.buttonTop);
        // Positions are read back from the widgets in pixels and converted, so rounding can set
        // them slightly apart from the layout's own twips.
        for (int i = 1; i <= 3; ++i) {
            auto* b = box.findChild<QPushButton*>(QStringLiteral("cmd%1").arg(i));
            if (b->isVisible())
                std::printf(" [%s left %d w %d]", qPrintable(b->text()), adapters::pixelsToTwips(b->x()),
                            adapters::pixelsToTwips(b->width()));
        }
        std::printf("\n");
        // The folder must already exist, since save does not create it.
        box.grab().save(QStringLiteral("%1/bodbox_%2.png").arg(folder, QLatin1String(s.name)));
        box.hide();
    }
    return 0;
}
