#include "requesttext.h"
#include "inputgate.h"
#include "vbform.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    ::testing::InitGoogleTest(&argc, argv);
    // the tests' clicks are stamped on the clock QTest keeps
    adapters::setInputClock([] { return static_cast<quint64>(QTest::lastMouseTimestamp); });
    // A field named one field that held a ';' is a fault of the code, whichever test meets it.
    core::testseam::observeSplitFields([](int nr, const QString& field) {
        ADD_FAILURE() << "request " << nr << " was refused: a field named one field holds ';': \""
                      << field.toStdString() << '"';
    });
    return RUN_ALL_TESTS();
}
