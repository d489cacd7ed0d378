// Pictures of the list windows in real windows against a running register (Korvall.ini in $WINDIR),
// for a look by eye; not a test. Logs in, opens them from the main window's menu, fetches with the
// button's shortcut, sorts by a header click, and prints the changed stages to the preview.
//   lists_shots OUTDIR USER PASSWORD
#include "directprinter.h"
#include "frmAfhendingar.h"
#include "frmSkodaBstig.h"
#include "fpedit.h"
#include "frmadg.h"
#include "frmskodun.h"
#include "frmskyrslur.h"
#include "keyedlistview.h"
#include "mat.h"
#include "messageservice.h"
#include "parts.h"
#include "pointer.h"
#include "reportdocument.h"
#include "vbcontrols.h"
#include "vbform.h"
#include "vbmenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Keeps the event loop turning while the script waits, so paints, timers and posted events still
// happen; a plain sleep would freeze the windows about to be pictured.
void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Stands in for the person at the screen. It has to be installed before the main window loads,
// since the login box is answered from here.
class Answering : public adapters::QtMessageService {
public:
    Answering(QString user, QString password, QString out)
        : m_user(std::move(user)), m_password(std::move(password)), m_out(std::move(out)) {}
    void dialogShown(QDialog& dialog) override {
        if (dialog.objectName() == u"frmAdg") {
            auto& adg = static_cast<shell::frmAdg&>(dialog);
            adg.txtNotandi->setText(m_user);
            adg.txtPasswd->setText(m_password);
            pointer::clickButton(adg.butAdg[shell::frmAdg::butAfram]);
            return;
        }
        // any other box: its picture, then Enter on its default button
        QPointer<QDialog> d(&dialog);
        const QString path = m_out + QStringLiteral("/lists-box-") + QString::number(++m_boxes) + QStringLiteral(".png");
        // The wait gives the box time to be painted and take the focus. The guarded pointer is
        // tested twice: the box may be gone before the timer fires, and Enter may close or delete
        // it. A box still open after Enter is rejected, so the script can't hang on it.
        QTimer::singleShot(300, [d, path] {
            if (!d) return;
            d->grab().save(path);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.data(), Qt::Key_Return);
            if (d && d->isVisible()) d->reject();
        });
    }

private:
    QString m_user, m_password, m_out;
    int m_boxes = 0;
};

// Shortcuts go to the widget that has the focus, as they would from a keyboard; the window passed
// in serves when nothing has it.
QWidget* focused(QWidget* fallback) { return QApplication::focusWidget() ? QApplication::focusWidget() : fallback; }

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Talvorn"));
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    // Counted after QApplication has taken out the options it knows, such as -platform, so what
    // remains is the program name and the three arguments.
    if (argc < 4) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    Answering service(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), out);
    adapters::installMessageService(&service);
    shell::connectParts();
    auto* mat = new shell::Mat;
    mat->resize(1240, 820);
    mat->move(10, 10);
    mat->Load();
    pause(1000);
    // A menu name that isn't found is passed over without a word; the form lookup that follows
    // then finds nothing and its block is skipped.
    const auto menu = [mat](const char* name) {
        if (auto* m = mat->findChild<adapters::VbMenu*>(QString::fromLatin1(name))) m->click();
        pause(500);
    };

    menu("mnuAfhend");
    if (auto* afh = qobject_cast<reports::frmAfhendingar*>(adapters::findForm(QStringLiteral("frmAfhendingar")))) {
        afh->activateWindow();
        pause(200);
        QTest::keyClick(focused(afh), Qt::Key_S, Qt::AltModifier);   // "&Sækja"
        pause(500);
        QHeaderView* header = afh->LvwAfhendingar->findChild<QHeaderView*>();
        if (header) {
            // The middle of the section counted from zero, in viewport coordinates: a section
            // starting at 300 and 100 wide is clicked at 350.
            const int x = header->sectionViewportPosition(3) + header->sectionSize(3) / 2;   // "Dags"
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
            pause(300);
        }
        afh->window()->grab().save(out + QStringLiteral("/afhendingar-sandbox.png"));
        // the printout goes straight to the printer: here a PDF file
        adapters::Printer().setDevice(adapters::pdfFileDevice(out + QStringLiteral("/afhendingar-sandbox.pdf")));
        afh->cmdPrenta->click();
        pause(300);
        // The PDF device comes off after the pause, so that nothing printed later lands in the
        // same file.
        adapters::Printer().setDevice(nullptr);
        QTest::keyClick(focused(afh), Qt::Key_T, Qt::AltModifier);   // "&Til baka"
        pause(300);
    }

    menu("mnuStadaBstigs");
    if (auto* w = adapters::findForm(QStringLiteral("frmSkodaBstig"))) {
        w->activateWindow();
        pause(200);
        QTest::keyClick(focused(w), Qt::Key_Tab);
        pause(200);
        // The picture is taken before the fetch and shows the window after Tab has moved the focus
        // on.
        w->window()->grab().save(out + QStringLiteral("/stadabstigs-sandbox.png"));
        QTest::keyClick(focused(w), Qt::Key_S, Qt::AltModifier);   // "&Skoða"
        pause(800);
        if (auto* p = reports::frmskyrslur::instance())
            p->VSskyrsla().exportPdf(out + QStringLiteral("/stadabstigs-sandbox.pdf"), p->pdfName(), QStringLiteral("QVR"));
    }

    menu("mnuBreyttBstig");
    if (auto* w = qobject_cast<reports::frmskodun*>(adapters::findForm(QStringLiteral("frmskodun")))) {
        w->activateWindow();
        pause(200);
        // The box is clicked ahead of the shortcut, because the choice has to stand when the
        // report is asked for.
        QTest::mouseClick(w->chksaga, Qt::LeftButton);
        QTest::keyClick(focused(w), Qt::Key_S, Qt::AltModifier);   // "&Skoða"
        pause(800);
        if (auto* p = reports::frmskyrslur::instance()) {
            p->window()->grab().save(out + QStringLiteral("/breytt-preview-sandbox.png"));
            p->VSskyrsla().exportPdf(out + QStringLiteral("/breytt-sandbox.pdf"), p->pdfName(), QStringLiteral("QVR"));
        }
    }
    return 0;
}
