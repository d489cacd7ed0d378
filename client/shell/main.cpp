#include "mat.h"
#include "parts.h"
#include "qttexts.h"
#include "webmapview.h"

#include <QApplication>

int main(int argc, char** argv) {
    adapters::useWebEngineMapView();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationVersion(QStringLiteral("1.3.52"));
    adapters::installQtTexts(app);
    // The program lives as long as its main window; loading it is the start-up, which ends the program
    // itself when a step fails.
    shell::connectParts();
    auto* mat = new shell::Mat;
    mat->Load();
    return app.exec();
}
