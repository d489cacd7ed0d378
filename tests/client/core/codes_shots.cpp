// Shows the choice dialog and the ÍST 120 picker filled with sample rows and saves a picture of each.
// Run under a display server: xvfb-run codes_shots <folder>.
#include "ist120.h"
#include "keyedlistview.h"
#include "keyedtreeview.h"
#include "mainframe.h"
#include "velja.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace {

// Events handled in one pass can post new ones, such as a repaint after a layout, so a single pass
// may leave a window half drawn. The fixed count also ends the wait if events keep coming.
void settle(QApplication& app) {
    for (int i = 0; i < 20; ++i) app.processEvents();
}

void save(QWidget& w, const QString& path) {
    // The widget is drawn into a pixmap and QPixmap takes the file format from the suffix, here
    // .png. A picture that can't be written is told as FAILED on standard output and the run goes
    // on.
    const bool ok = w.grab().save(path);
    std::printf("%s %s (%dx%d)\n", ok ? "saved" : "FAILED", qPrintable(path), w.width(), w.height());
}

// An empty shown text, as for 1100, makes the class appear under its name; 1000 has its own and
// appears as Íbúðir. The pointers are read at once, so pass "" and not null.
void addClass(const char* code, const char* name, const char* description, const char* shown, long allowed) {
    auto c = std::make_shared<core::clsist120>();
    c->ist120 = QString::fromUtf8(code);
    c->Heiti = QString::fromUtf8(name);
    c->lysing = QString::fromUtf8(description);
    c->birtheiti = *shown ? QString::fromUtf8(shown) : c->Heiti;
    c->leyfd = allowed;
    core::ist120State().gIst120.Add(c, QStringLiteral("K") + c->ist120);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    // Built after the application object, which Qt needs before any widget, and destroyed before
    // it.
    QWidget main;
    main.resize(1200, 800);
    main.show();
    core::setMainFrame(&main);

    core::frmVelja* velja = core::frmVelja::instance();
    velja->setCaption(QStringLiteral("Veldu þá fasteign sem á að standa eftir"));
    velja->lstListi->columnHeaders().Add(QStringLiteral("Fastnúmer"), 1400);
    velja->lstListi->columnHeaders().Add(QStringLiteral("Heiti"), 2600);
    velja->lstListi->columnHeaders().Add(QStringLiteral("Merking"), 1200);
    velja->lstListi->setMultiSelect(true);
    const char* rows[][3] = {{"2001234", "Aðalstræti 6", "01-0101"},
                             {"2001235", "Aðalstræti 6, bílskúr", "02-0101"},
                             {"2001236", "Aðalstræti 8", "01-0201"}};
    for (const auto& r : rows) {
        // Add carries the first column's text and setSubItems the second and third, so a row's
        // texts stand in the order of the headers above.
        adapters::ListItem* item = velja->lstListi->listItems().Add(0, QStringLiteral("K") + QString::fromUtf8(r[0]),
                                                                    QString::fromUtf8(r[0]));
        item->setSubItems(1, QString::fromUtf8(r[1]));
        item->setSubItems(2, QString::fromUtf8(r[2]));
    }
    velja->lstListi->listItems().Item(2)->setSelected(true);
    velja->show();
    settle(app);
    save(*velja, folder + QStringLiteral("/frmVelja.png"));

    // 1000 is entered with 0 in leyfd and the others with 1, so the picture holds both kinds.
    addClass("1000", "Íbúðarhúsnæði", "Byggingar sem ætlaðar eru til búsetu", "Íbúðir", 0);
    addClass("1100", "Einbýlishús", "Hús með einni íbúð", "", 1);
    addClass("1200", "Fjölbýlishús", "Hús með fleiri en tveimur íbúðum", "Fjölbýli", 1);
    addClass("2000", "Atvinnuhúsnæði", "Byggingar til atvinnustarfsemi", "", 1);
    addClass("2100", "Skrifstofur", "Skrifstofur og þjónusta", "Skrifstofa", 1);
    core::frmist120* ist = core::frmist120::instance();
    ist->setValidIst120(QStringLiteral("1200"));
    ist->show();
    settle(app);
    // The classes above have four-digit codes, so K2 is none of their keys but that of a node in
    // the picker's own tree. It is opened after the first settle, and the second lets the opened
    // branch be drawn before the picture is taken.
    ist->viewIst120->nodes().Item(QStringLiteral("K2"))->setExpanded(true);
    settle(app);
    save(*ist, folder + QStringLiteral("/frmist120.png"));
    return 0;
}
