// Pictures of the move and merge window for a look by eye; not a test. Runs the real start-up against
// a running register (Korvall.ini in $WINDIR), logs in, opens the window on parcel 123456, types the
// target, moves structure 02 and opens the confirmation of structure 01.
//   fluttmats_shots OUTDIR USER PASSWORD
#include "frmfluttmats.h"
#include "mat.h"
#include "session.h"
#include "shotsupport.h"

#include "fpedit.h"
#include "keyedlistview.h"
#include "vbcontrols.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    const QString& out = args.out;
    shots::SigningIn service(args);
    shell::Mat* mat = shots::openMain(service);
    core::Session& s = core::session();
    s.gLandnr = QStringLiteral("123456");
    s.gRettFlytjaMilliLoda = true;
    s.gBreytingarhamur = 1;
    structurelist::frmfluttmats* flutt = structurelist::nyrFlutningsgluggi(QStringLiteral("123456"));
    flutt->Show();
    shots::pause(500);
    flutt->activateWindow();
    flutt->tilLandnrBox->SetFocus();
    flutt->tilLandnrBox->selectAll();
    shots::pause(100);
    for (int key : {Qt::Key_6, Qt::Key_5, Qt::Key_4, Qt::Key_3, Qt::Key_2, Qt::Key_1}) shots::press(key);
    shots::pause(500);
    std::printf("target %s, %d target rows, info %s\n", qPrintable(flutt->tilLandnrBox->Tag()),
                flutt->lstvTIL()->listItems().Count(), qPrintable(flutt->lblInfo->Caption()));
    auto pick = [&](const QString& mhl) {
        adapters::ListItem* item = flutt->lstvFRA->listItems().find(QStringLiteral("K123456") + mhl);
        flutt->lstvFRA->setSelectedItem(item);
        shots::click(flutt->lstvFRA);   // the list's click enables the stage button
        flutt->lstvFRA->setSelectedItem(item);
        shots::click(flutt->cmdBaetaVid);
        shots::pause(400);
    };
    pick(QStringLiteral("02"));
    std::printf("confirmation: proposed %s, shown %d\n", qPrintable(flutt->txtMhl->Text()), int(flutt->pnlFlytja->isVisible()));
    shots::click(flutt->opGjald[1]);
    shots::click(flutt->cmdStadfesta[0]);
    shots::pause(400);
    const adapters::ListItem* green = flutt->lstvTIL()->listItems().find(QStringLiteral("K12345602"));
    std::printf("staged: %s colour %ld\n", green ? qPrintable(green->Text()) : "none", green ? green->ForeColor() : -1L);
    pick(QStringLiteral("01"));
    flutt->grab().save(out + QStringLiteral("/frmfluttmats.png"));
    mat->grab().save(out + QStringLiteral("/Mat_frmfluttmats.png"));
    flutt->Unload();
    adapters::installMessageService(nullptr);
    return 0;
}
