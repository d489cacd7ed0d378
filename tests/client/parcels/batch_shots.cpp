// Pictures of the batch window and its summary for a look by eye; not a test. Runs the real start-up
// against a running register, opens the sample parcel for change and presses "Stofna landeign/ir úr
// þessari": the origin and its earlier parcels stand read-only in yellow, two new rows are typed (each
// its area code, its name through the name dialog and its size), then "&Yfirlit" prints the summary
// to a PDF and "Til baka" closes the window.
//   batch_shots OUTDIR USER PASSWORD
#include "FrmStofnaLodir2.h"
#include "frmHeiti2.h"
#include "frmStofn2.h"
#include "frmskyrslur.h"
#include "pointer.h"
#include "shotsupport.h"

#include "fpedit.h"
#include "reportdocument.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbkeys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

class Shooting : public shots::SigningIn {
public:
    explicit Shooting(const shots::Arguments& args) : SigningIn(args), m_out(args.out) {}

protected:
    void otherDialog(QDialog& dialog) override {
        QPointer<QDialog> d(&dialog);
        const QString name = dialog.objectName();
        if (name == u"FrmStofnaLodir2") {
            QTimer::singleShot(600, d, [d, this] { batch(static_cast<parcels::FrmStofnaLodir2*>(d.data())); });
        } else if (name == u"frmHeiti2") {
            QTimer::singleShot(400, d, [d, this] { nameRow(static_cast<parcels::frmHeiti2*>(d.data())); });
        } else if (name == u"frmskyrslur") {
            QTimer::singleShot(800, d, [d, this] {
                auto* r = static_cast<reports::frmskyrslur*>(d.data());
                std::printf("summary: %d page(s), pdf %s\n", r->VSskyrsla().PageCount(),
                            r->VSskyrsla().exportPdf(m_out + QStringLiteral("/summary.pdf"), QStringLiteral("Yfirlit"))
                                ? "written"
                                : "not written");
                d->grab().save(m_out + QStringLiteral("/frmskyrslur_summary.png"));
                shots::click(r->butTilbaka);
            });
        } else {
            SigningIn::otherDialog(dialog);
        }
    }

private:
    // A cell clicked and typed into, then left by Tab: the first key opens the cell's editor, the rest
    // reach it.
    static void typeInto(adapters::SpreadGrid& g, int col, int row, const QString& text) {
        pointer::clickCell(g, col, row);
        for (const QChar c : text) {
            adapters::typeText(focused(), QString(c));
            QApplication::processEvents();
        }
        QTest::keyClick(focused(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Where the keyboard's keys go: the focused widget, else the active window.
    static QWidget* focused() {
        QWidget* w = QApplication::focusWidget();
        if (!w) w = QApplication::activeWindow();
        if (!w) w = QApplication::activeModalWidget();
        return w;
    }
    // A new row: its area code, its name through the row's name button, its size.
    void newRow(parcels::FrmStofnaLodir2* w, int row, const QString& size) {
        adapters::SpreadGrid& g = *w->sprLodir;
        typeInto(g, 3, row, w->lbSveitarfelag->Caption());
        m_house = QString::number(9 + 2 * (row - w->byrjairod + 1));
        pointer::clickCell(g, 4, row);
        // back from the name dialog once the window manager has given the window the focus again
        shots::pause(300);
        typeInto(g, 7, row, size);
    }
    void batch(parcels::FrmStofnaLodir2* w) {
        adapters::SpreadGrid& g = *w->sprLodir;
        const int r = w->byrjairod;
        newRow(w, r, QStringLiteral("40"));
        // Down in the last row gives the next
        pointer::clickCell(g, 3, r);
        QTest::keyClick(&g, Qt::Key_Down);
        QApplication::processEvents();
        newRow(w, r + 1, QStringLiteral("30"));
        pointer::clickCell(g, 3, r + 1);
        shots::pause(300);
        w->grab().save(m_out + QStringLiteral("/FrmStofnaLodir2.png"));
        std::printf("FrmStofnaLodir2 %dx%d px, rows %d, first new %d, origin locked: %d, remaining %s\n", w->width(),
                    w->height(), g.MaxRows(), r, int(g.isLocked(3, 1)), qPrintable(w->lblStaerd->Caption()));
        if (adapters::Visible(w->cmdPrenta)) shots::click(w->cmdPrenta);
        else std::printf("no summary button\n");
        shots::pause(300);
        shots::click(w->cmdTilBaka);
    }
    // The name dialog: the first street chosen by a key, the house number typed, confirmed.
    void nameRow(parcels::frmHeiti2* h) {
        QTest::mouseClick(h->cboGotur->lineEdit(), Qt::LeftButton);
        if (h->cboGotur->ListIndex() < 0) QTest::keyClick(h->cboGotur, Qt::Key_Down);
        // the number the dialog proposes replaced by the row's own
        QTest::mouseClick(h->txtIHnum->editor(), Qt::LeftButton);
        QTest::keyClick(h->txtIHnum->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(h->txtIHnum->editor(), Qt::Key_Delete);
        adapters::typeText(h->txtIHnum->editor(), m_house);
        if (m_house == u"11") h->grab().save(m_out + QStringLiteral("/frmHeiti2.png"));
        shots::click(h->cmdStadfesta);
        if (h->isLoaded()) {
            std::printf("name dialog left open: %s\n", qPrintable(shots::textOf(*h)));
            shots::click(h->cmdhaetta);
        }
    }

    QString m_out;
    QString m_house;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    Shooting service(args);
    shots::openMain(service);
    core::session().gBirtLandnr = QStringLiteral("L300001");
    parcels::BreytaLandeign(QStringLiteral("300001"), QString());
    parcels::frmStofn2* f = parcels::frmStofn2::ifLoaded();
    std::printf("editor: %s\n", f ? qPrintable(f->Caption()) : "not open");
    if (!f) return 1;
    shots::pause(500);
    shots::click(f->cmdStofnaLodir);
    shots::pause(300);
    const bool open = adapters::globalForm<parcels::FrmStofnaLodir2>().isLoaded();
    std::printf("batch window %s\n", open ? "still open" : "closed");
    adapters::installMessageService(nullptr);
    return open ? 1 : 0;
}
