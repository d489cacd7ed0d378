#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Talvorn"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
