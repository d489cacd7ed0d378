// Pictures of the text report window (report view and mail mode), the printer dialog and a page of
// the documents-on-property report, in real windows against the sandbox register; not a test.
//   texts_shots OUTDIR USER PASSWORD
#include "frmPrt.h"
#include "frmPrentun.h"
#include "frmskyrslur.h"
#include "keyedlistview.h"
#include "mat.h"
#include "vinnugluggar.h"
#include "prentun.h"
#include "reportdocument.h"
#include "shotsupport.h"
#include "session.h"
#include "skyrslur.h"
#include "vbcontrols.h"
#include "vinnugluggar.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

// A property work window with three listed properties.
class Fasteignir : public adapters::VbForm, public core::Uthlutunargluggi {
public:
    // Column headers are added before the rows: eight of them, so columns 0 to 7 exist and the
    // last one can take the status text.
    Fasteignir() : adapters::VbForm(QStringLiteral("frmFasteignir")) {
        list = new adapters::KeyedListView(this);
        for (int i = 0; i < 8; ++i) list->columnHeaders().Add(QString::number(i));
        // Each row gives the text of column 0, columns 1 and 2, the status for column 7 and the
        // tag. Columns 3 to 6 stay empty, and the tag repeats the number in column 0.
        const char* rows[][5] = {{"2001234", "010101", "Aðalgata 1", "Virk", "2001234"},
                                 {"2001235", "010102", "Aðalgata 1", "Óstaðfest/Ný", "2001235"},
                                 {"2001236", "020101", "Aðalgata 3", "Óvirk", "2001236"}};
        for (const auto& r : rows) {
            adapters::ListItem* i = list->listItems().Add(0, QString(), QString::fromUtf8(r[0]));
            i->setSubItems(1, QString::fromUtf8(r[1]));
            i->setSubItems(2, QString::fromUtf8(r[2]));
            i->setSubItems(7, QString::fromUtf8(r[3]));
            i->setTag(QString::fromUtf8(r[4]));
        }
    }
    QString parcelKey() const override { return parcelShown(); }
    QString parcelShown() const override { return QStringLiteral("100100"); }
    // An optional that holds an empty string, which is not the same as std::nullopt: a caller that
    // tests has_value() gets true.
    std::optional<QString> structure() const override { return QString(); }
    QString municipality() const override { return QStringLiteral("Sandvíkurbær"); }
    adapters::KeyedListView* propertyList() override { return list; }
    // The form is the parent, so Qt deletes the list together with the form.
    adapters::KeyedListView* list = nullptr;
};

class Pictures : public shots::SigningIn {
public:
    Pictures(const shots::Arguments& a) : shots::SigningIn(a), m_out(a.out) {}

protected:
    // Schedules the pictures and returns at once. The timers fire from the event loop 600 ms
    // later, when the dialog has had time to be drawn; a picture taken here directly could come
    // before that.
    void otherDialog(QDialog& dialog) override {
        QPointer<QDialog> d(&dialog);
        const QString out = m_out;
        if (dialog.objectName() == u"frmPrentun") {
            auto* f = static_cast<reports::frmPrentun*>(&dialog);
            // The form is also the context object of the timer, so the lambda does not run if the
            // form is destroyed within the 600 ms. The cast above rests on the object name alone.
            QTimer::singleShot(600, f, [f, out] {
                shots::saveScreen(out + QStringLiteral("/frmPrentun.png"));
                shots::click(f->cmdMail);   // "Póstu&r"
                shots::pause(500);
                shots::saveScreen(out + QStringLiteral("/frmPrentun-postur.png"));
                // The same button is pressed twice: the first press leaves mail mode, the second
                // acts on the report view. The pause between them lets the switch finish.
                shots::click(f->cmdTilBaka);   // back to the report view
                shots::pause(300);
                shots::click(f->cmdTilBaka);
            });
            return;
        }
        if (dialog.objectName() == u"frmPrt") {
            QTimer::singleShot(600, d, [d, out] {
                shots::saveScreen(out + QStringLiteral("/frmPrt.png"));
                // The pointer is checked again because the dialog may have gone away while the
                // picture was taken. Rejecting it ends the dialog without accepting a choice.
                if (d) d->reject();
            });
            return;
        }
        // Dialogs with other names are left to the base class, which would otherwise not see them.
        shots::SigningIn::otherDialog(dialog);
    }

private:
    QString m_out;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    shots::Arguments args;
    // Unusable arguments end the program with code 2 before any window is opened.
    if (!shots::readArguments(argc, argv, args)) return 2;
    Pictures service(args);
    shell::Mat* mat = shots::openMain(service);
    (void)mat;

    core::PrentaSkjolAEign(QStringLiteral("2001234"));
    shots::pause(800);
    if (auto* p = reports::frmskyrslur::instance()) {
        shots::saveScreen(args.out + QStringLiteral("/skjol-preview.png"));
        // The page is exported while the report window is still loaded; Unload must come after
        // both the picture and the PDF.
        p->VSskyrsla().exportPdf(args.out + QStringLiteral("/skjol.pdf"), p->pdfName(), QStringLiteral("QVR"));
        p->Unload();
    }

    core::session().gPrentari = QStringLiteral("PDF");   // no printer question here
    auto* work = new Fasteignir;
    work->Load();
    // The work window is registered before the report is asked for, so that a current work window
    // with its three properties is there when the report runs.
    core::workWindows().gVinnugluggi.set(work);
    // If this opens frmPrentun, otherDialog presses its buttons; without that a modal window would
    // wait here for a user.
    reports::PrentaUthlutun(work->parcelShown(), QString(), 2, false);
    shots::pause(300);

    // The printer dialog is answered the same way, by the frmPrt branch of otherDialog.
    reports::synaPrentaraval();
    shots::pause(300);
    std::printf("done\n");
    return 0;
}
