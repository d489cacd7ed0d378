#include "requesttext.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    ::testing::InitGoogleTest(&argc, argv);
    // A field named one field that held a ';' is a fault of the code, whichever test meets it.
    core::testseam::observeSplitFields([](int nr, const QString& field) {
        ADD_FAILURE() << "request " << nr << " was refused: a field named one field holds ';': \""
                      << field.toStdString() << '"';
    });
    return RUN_ALL_TESTS();
}
