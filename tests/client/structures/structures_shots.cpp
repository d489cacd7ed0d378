// Pictures of the structure valuation editor's three pages, the land record view's pages and the area
// editor, their fields filled as a loader fills them; in the editors Enter is
// typed into the focused field. Usage: structures_shots <folder>.
#include "frmLand.h"
#include "frmSBygg.h"
#include "frmSPlan.h"
#include "mainframe.h"
#include "session.h"

#include "fpedit.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

#include <cstdio>

// Writes frmSBygg_0 to _2, frmLand_0 to _2 and frmSPlan_0 to _2 as PNG files into the folder, by
// default the current one. The first two windows are filled by hand and shown with Qt's own
// show(), which does not load them, so their code lists need no server. The third goes through
// Show() and so takes part in activation and focus.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Saving a picture does not create folders, so the path is made first, parents included.
    QDir().mkpath(dir);
    QWidget mainWindow;   // the editors centre on the main window when they load
    core::setMainFrame(&mainWindow);
    // Pending layout and paint events run before the grab, so the picture shows the latest values
    // and page. The ending of the file name chooses the picture format.
    auto snap = [&](QWidget* w, const QString& name) {
        app.processEvents();
        w->grab().save(dir + QLatin1Char('/') + name);
    };

    auto* s = new structures::frmSBygg;   // built, not loaded: the code lists come from the server
    s->setCaption(QStringLiteral("Byggingarmatshluti 01, Íbúðarhús"));
    s->txtPStadgr->setText(QStringLiteral("0000-00 01234567-01"));
    s->txtPLodNafn->setCaption(QStringLiteral("Íbúðarhús"));
    s->txtPLandnr->setText(QStringLiteral("100100"));
    s->txtPMhlnr->setText(QStringLiteral("01"));
    s->txtPBreytt->setText(QStringLiteral("01.02.2024"));
    s->txtPByggar->setText(QStringLiteral("1998"));
    s->txtIFjhaed->setValue(2);
    s->txtIFjib->setValue(1);
    for (auto* d : {s->datBdags, s->datDags, s->datMdags}) d->setMask(QStringLiteral("##.##.####"));   // as loading sets them
    s->datBdags->setText(QStringLiteral("01.05.1998"));
    s->datDags->setText(QStringLiteral("02.03.2023"));
    s->txtISheimd->setValue(55);
    s->txtFBrm2->setText(QStringLiteral("182,4"));
    s->txtFBrm3->setText(QStringLiteral("512"));
    s->txtFUmmal->setText(QStringLiteral("54"));
    s->txtFMhaed->setText(QStringLiteral("2,6"));
    s->txtFUtvm2->setText(QStringLiteral("140,4"));
    s->txtFEst->setText(QStringLiteral("41000"));
    s->txtFAest->setText(QStringLiteral("39000"));
    for (auto* c : {s->cmbAfst, s->cmbEfnu, s->cmbBstig, s->cmbTegmat, s->cmbThak_g}) c->AddItem(QStringLiteral("1: Dæmi"));
    // A second loop, because each list needs its entry before index 0 can be chosen.
    for (auto* c : {s->cmbAfst, s->cmbEfnu, s->cmbBstig, s->cmbTegmat, s->cmbThak_g}) c->setListIndex(0);
    adapters::setVisible(s->frm10, false);
    s->show();
    for (int p = 0; p < 3; ++p) {
        // The page is switched before its picture is taken; the number in the file name is the
        // page's, counted from 0.
        s->tabBygg->setTab(p);
        snap(s, QStringLiteral("frmSBygg_%1.png").arg(p));
    }
    s->hide();

    auto* l = new structures::frmLand;
    l->setMdiChild(false);
    l->setCaption(QStringLiteral("Lóð/jörð - stofn - Dæmigata 1"));
    l->txtPStadgr->setText(QStringLiteral("0000-00 01234567"));
    l->txtPHeiti->setCaption(QStringLiteral("Dæmigata 1"));
    l->txtPGata->setCaption(QStringLiteral("Dæmigata 1"));
    l->txtPLandnr->setText(QStringLiteral("L100100"));
    l->txtPHeinum->setValue(1001);
    l->txtINotk->setValue(12);
    l->txtHTexti->setText(QStringLiteral("Íbúðarhúsalóð"));
    l->txtFFlmal->setText(QStringLiteral("820,5"));
    l->optM2->setValue(true);
    l->txtISkjal->setValue(1234);
    l->datMdags->setMask(QStringLiteral("##.##.####"));
    l->datMdags->setText(QStringLiteral("01.01.2024"));
    l->txtFLmat->setValue(5200);
    l->txtFLproc->setText(QStringLiteral("0,25"));
    l->cmbEigul->AddItem(QStringLiteral("1: Einstaklingur"));
    l->cmbEigul->setListIndex(0);
    // The four are of different classes, so the casts give the list one element type.
    for (QWidget* w : {static_cast<QWidget*>(l->cmbEiguj), static_cast<QWidget*>(l->cmbEiguj2),
                       static_cast<QWidget*>(l->labEiguj), static_cast<QWidget*>(l->labEiguj2)})
        adapters::setVisible(w, false);
    l->sprEigendur->setMaxRows(2);
    // Cells are addressed by column, then row: these lines fill row 1 and leave row 2 blank.
    l->sprEigendur->SetText(1, 1, QStringLiteral("1"));
    l->sprEigendur->SetText(2, 1, QStringLiteral("0101012345"));
    l->sprEigendur->SetText(3, 1, QStringLiteral("Jón Jónsson"));
    l->sprEigendur->SetText(4, 1, QStringLiteral("1,0"));
    l->show();
    for (int p = 0; p < 3; ++p) {
        l->tabLand->blockSignals(true);   // the owners page would ask the server
        l->tabLand->setTab(p);
        l->tabLand->blockSignals(false);
        snap(l, QStringLiteral("frmLand_%1.png").arg(p));
    }
    l->hide();

    // The editors with the right to change records in the work database; Enter moves on from the focus.
    core::session().gRettarSvar = 1;
    // Both values must stand before enter() shows a window, as the activation that enables its
    // fields runs there.
    core::session().gGrunnur = 1;
    // Gives one picture more than there are presses: _0 with the focus on `first`, then one after
    // each Enter. Two presses give _0, _1 and _2.
    auto enter = [&](adapters::VbForm* w, QWidget* first, const QString& name, int presses) {
        w->Show();   // loaded and shown: its activation enables the fields
        // A window that does not become active within the wait is reported on stderr and the run
        // goes on.
        if (!QTest::qWaitForWindowActive(w)) std::fprintf(stderr, "%s never became active\n", qPrintable(name));
        first->setFocus();
        snap(w, name + QStringLiteral("_0.png"));
        for (int i = 1; i <= presses; ++i) {
            // The key goes to the widget that has the focus now, so each press starts where the
            // one before left it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            snap(w, name + QStringLiteral("_%1.png").arg(i));
        }
        w->hide();
    };
    auto* p = new structures::frmSPlan;
    p->txtPStadgr->setText(QStringLiteral("0000-01 12345678"));
    p->txtPLandnr->setText(QStringLiteral("L123456"));
    p->txtPMhl->setText(QStringLiteral("02"));
    p->txtFFlm->setText(QStringLiteral("1250,5"));
    p->txtFGrunnmat->setText(QStringLiteral("340000"));
    enter(p, p->txtFFlm, QStringLiteral("frmSPlan"), 2);
    // There is no app.exec(): the events run inside snap and the QTest calls.
    return 0;
}
