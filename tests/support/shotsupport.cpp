/*
 * Drives the client from a picture program with synthetic keys and clicks, paced by the clock.
 * openMain installs the message service and loads the main window; dialogs handed to SigningIn are
 * either filled in as the log-in form or answered with a delayed key. Tab clicks and typed keys
 * end in a fixed pause, so the windows can react before the screen is saved.
 */
#include "shotsupport.h"

#include "frmadg.h"
#include "mat.h"
#include "parts.h"
#include "pointer.h"

#include "fpedit.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace shots {

bool readArguments(int argc, char** argv, Arguments& args) {
    QApplication::setOrganizationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    if (argc < 4) return false;
    args = {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    return true;
}

// Returns no sooner than ms, and later when a handler overruns its 20 ms slice. Handlers run
// inside this call, so a widget the caller holds may be gone afterwards.
void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The object name alone decides the cast to frmAdg, so no other dialog may carry that name.
void SigningIn::dialogShown(QDialog& dialog) {
    if (dialog.objectName() != u"frmAdg") {
        otherDialog(dialog);
        return;
    }
    auto& adg = static_cast<shell::frmAdg&>(dialog);
    adg.txtNotandi->setText(m_user);
    adg.txtPasswd->setText(m_password);
    pointer::clickButton(adg.butAdg[shell::frmAdg::butAfram]);
}

void SigningIn::otherDialog(QDialog& dialog) {
    std::printf("box %s: %s\n", qPrintable(dialog.objectName()), qPrintable(textOf(dialog)));
    pressLater(dialog, m_key, m_modifiers);
}

shell::Mat* openMain(adapters::MessageService& service, QRect place) {
    adapters::installMessageService(&service);
    shell::connectParts();
    auto* mat = new shell::Mat;
    mat->resize(place.size());
    mat->move(place.topLeft());
    mat->Load();
    pause(1000);
    return mat;
}

void saveScreen(const QString& file) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) screen->grabWindow(0).save(file);
}

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void clickTab(adapters::VbTab* tab, int page) {
    QTabBar* bar = tab->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    pause(400);
}

// The focused widget is looked up when the timer fires, not now, and the dialog itself takes the
// key when nothing in it has the focus. The dialog is also the timer's context, so one destroyed
// earlier gets no key.
void pressLater(QDialog& dialog, int key, Qt::KeyboardModifiers modifiers, int ms) {
    QPointer<QDialog> d(&dialog);
    QTimer::singleShot(ms, &dialog, [d, key, modifiers] {
        if (!d) return;
        QWidget* target = d->focusWidget() ? d->focusWidget() : d.data();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    });
}

void press(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (target) QTest::keyClick(target, Qt::Key(key), modifiers);
    pause(400);
}

// The name comes from the nearest named ancestor but the class from the focused widget itself: an
// unnamed QLineEdit inside "box" in window "frm" gives "frm/box(QLineEdit)".
QString focusName() {
    QWidget* w = QApplication::focusWidget();
    if (!w) return QStringLiteral("(none)");
    QWidget* named = w;
    while (named && named->objectName().isEmpty()) named = named->parentWidget();
    return w->window()->objectName() + u'/' + (named ? named->objectName() : QString()) + u'(' +
           QString::fromLatin1(w->metaObject()->className()) + u')';
}

// Hidden labels are skipped, so a dialog not yet shown gives its window title.
QString textOf(const QDialog& dialog) {
    QStringList texts;
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty()) texts << l->text();
    return texts.isEmpty() ? dialog.windowTitle() : texts.join(u" | ");
}

}  // namespace shots
