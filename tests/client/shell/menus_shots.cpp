// Pictures of the main window's menus, each open, for a look by eye; not a test. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x860x24" menus_shots OUTDIR
#include "mat.h"
#include "matmenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

void shoot(const QString& path) {
    QApplication::processEvents();
    QApplication::primaryScreen()->grabWindow(0).save(path);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    auto* mat = new shell::Mat;
    shell::MatMenus* menus = shell::MatMenus::of(*mat);
    // what start-up does: the notices menu and three report items
    menus->mnuSyslumTilkynning->setVisible(true);
    menus->mnuReport(0)->setCaption(QStringLiteral("Lóðaskrá"));
    menus->mnuReport.Load(1)->setCaption(QStringLiteral("Eignaskrá"));
    menus->mnuReport.Load(2)->setCaption(QStringLiteral("Eigendaskrá"));
    mat->move(0, 0);
    mat->resize(1100, 760);
    mat->show();

    std::vector<std::function<void()>> steps;
    auto wait = [&](int ms) { steps.push_back([ms] { QTimer t; t.setSingleShot(true); t.start(ms); while (t.isActive()) QApplication::processEvents(); }); };
    wait(400);
    for (adapters::VbMenu* top : mat->menus()->menus()) {
        if (!top->Visible() || !top->hasItems()) continue;
        const QString name = top->objectName();
        steps.push_back([mat, top] { mat->menuBar()->setActiveAction(top->action()); });
        wait(400);
        steps.push_back([out, name] { shoot(out + QStringLiteral("/bar-") + name + QStringLiteral(".png")); });
        steps.push_back([top] { top->menu()->close(); });
        wait(200);
    }
    for (adapters::VbMenu* popup : {menus->mnuAfhendingar, menus->mnuTalvorn, menus->mnuBrFnum, menus->mnuTilkynningSiur,
                                    menus->mnusnið, menus->mnubreytastafang, menus->mnuVidhengi}) {
        const QString name = popup->objectName();
        steps.push_back([out, name, popup] {
            QTimer::singleShot(500, [out, name, popup] {
                shoot(out + QStringLiteral("/popup-") + name + QStringLiteral(".png"));
                popup->menu()->close();
            });
            adapters::popupMenu(popup, QPoint(300, 200));
        });
        wait(200);
    }
    QTimer::singleShot(0, [&] {
        for (auto& s : steps) s();
        // quit() would ask the windows to close first, and the main window, never loaded here, refuses
        QCoreApplication::exit(0);
    });
    const int rc = app.exec();
    delete mat;
    return rc;
}
