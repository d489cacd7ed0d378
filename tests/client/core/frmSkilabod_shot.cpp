// Shows the agency messages window in reading mode with a message and in writing mode, and saves a
// picture of each. Run under a display server: xvfb-run frmSkilabod_shot <folder>.
#include "frmSkilabod.h"

#include "fpedit.h"
#include "vbcontrols.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvorn"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");

    auto* form = new core::frmSkilabod;
    form->Load();
    form->Show(0);
    auto settle = [&] { for (int i = 0; i < 20; ++i) app.processEvents(); };
    settle();
    form->grab().save(folder + QStringLiteral("/frmSkilabod_empty.png"));

    form->fpText1->setText(QStringLiteral("Kerfið verður lokað föstudaginn 18. desember frá kl. 16:00 vegna "
                                          "uppfærslu. Vinsamlegast ljúkið afhendingum fyrir þann tíma."));
    form->labGildir->setCaption(QStringLiteral("14.12.2026 - 18.12.2026"));
    form->labNr->setCaption(QStringLiteral("1"));
    settle();
    form->grab().save(folder + QStringLiteral("/frmSkilabod_reading.png"));

    form->butHreinsa_Click();
    form->fpText1->setText(QStringLiteral("Takk fyrir, skilið."));
    settle();
    form->grab().save(folder + QStringLiteral("/frmSkilabod_writing.png"));
    std::printf("window %dx%d px\n", form->width(), form->height());
    form->Unload();
    return 0;
}
