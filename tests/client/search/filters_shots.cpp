// Pictures of the five filter dialogs, filled as a session fills them, for a look by eye. Not a test:
// run under Xvfb with the folder for the pictures as argument.
#include "frmSia.h"
#include "frmSiaEmnr.h"
#include "frmSiaLod.h"
#include "frmSiaSvfn.h"
#include "frmSiaTeg.h"
#include "twips.h"
#include "vbcombo.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vbscreen.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>

namespace {

// Events are processed between show and grab so that pending layout and paint work is done before
// the picture is taken. The name comes without its extension, and the widget is hidden again but
// stays alive.
void shoot(QWidget* w, const QString& folder, const QString& name) {
    w->show();
    QApplication::processEvents();
    w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    w->hide();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current folder.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    auto* svfn = new search::frmSiaSvfn;
    // Both boxes get the same entries in the same order, so an index means the same municipality
    // in each: 0 and 2 below select the first and the last.
    for (const char* s : {"0000-00: Reykjavík", "1000-00: Kópavogur", "8999-99: Tilraunasveit"}) {
        svfn->cmbFsvfn->AddItem(QString::fromUtf8(s));
        svfn->cmbTsvfn->AddItem(QString::fromUtf8(s));
    }
    svfn->cmbFsvfn->setListIndex(0);
    svfn->cmbTsvfn->setListIndex(2);
    shoot(svfn, folder, QStringLiteral("frmSiaSvfn"));

    // The class boxes as the load places them, without a server.
    auto* sia = new search::frmSia;
    const char* flokkar[] = {"A: Almennur", "B: Brýnn", "C: Geymdur"};
    // Must run upwards from 1, since each box is placed from the one before it: 250 twips lower
    // each time, which puts box 3 at 750 below box 0.
    for (int i = 1; i <= 3; ++i) {
        adapters::VbCheck* prev = sia->ChkFlokkur(i - 1);
        adapters::VbCheck* box = sia->ChkFlokkur.Load(i);
        box->setCaption(QString::fromUtf8(flokkar[i - 1]));
        adapters::setVisible(box, true);
        adapters::setTop(box, adapters::Top(prev) + 250);
        // The width is measured from the caption, so the caption has to be set first; the extra
        // 500 leaves room beside the text.
        adapters::setWidth(box, adapters::textWidthTwips(sia->font(), box->Caption()) + 500);
        // One box is left unchecked so that both states can be seen.
        box->setValue(i == 2 ? 0 : 1);
    }
    // The button is moved before the form is sized, because the height is counted from the
    // button's new top.
    adapters::setTop(sia->cmdAfram, adapters::Top(sia->ChkFlokkur(3)) + 350);
    adapters::setHeight(sia, adapters::Top(sia->cmdAfram) + adapters::Height(sia->cmdAfram) + 500);
    shoot(sia, folder, QStringLiteral("frmSia"));

    auto* emnr = new search::frmSiaEmnr;
    for (const char* s : {"0:Öll embætti", "411:Höfuðborgarsvæðið", "449:Vestmannaeyjar"}) {
        emnr->cbfra->AddItem(QString::fromUtf8(s));
        emnr->cbtil->AddItem(QString::fromUtf8(s));
    }
    // Index 0 is the entry for all offices, so 1 and 2 show a real range.
    emnr->cbfra->setListIndex(1);
    emnr->cbtil->setListIndex(2);
    shoot(emnr, folder, QStringLiteral("frmSiaEmnr"));

    auto* lod = new search::frmSiaLod;
    lod->ChkIbudir->setValue(0);
    for (adapters::VbCheck* b : {lod->ChkIdnadur, lod->chksumar, lod->chkjardir}) b->setValue(1);
    shoot(lod, folder, QStringLiteral("frmSiaLod"));

    auto* teg = new search::frmSiaTeg;
    // The first four are checked and the last is not.
    for (int i = 0; i < 5; ++i) teg->Check1(i)->setValue(i == 4 ? 0 : 1);
    shoot(teg, folder, QStringLiteral("frmSiaTeg"));
    return 0;
}
