#pragma once
// Text typed as the user types it, a key a letter; letters outside ASCII (the Icelandic ones) go as key
// presses carrying their text, as a keyboard layout sends them.
#include <QString>
#include <QTest>
#include <QWidget>

namespace typing {

inline void typeText(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) QTest::keyClick(box, c.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The box's text replaced: clicked into, all of it chosen and deleted, the new text typed.
inline void retype(QWidget* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

}  // namespace typing
