// A picture of every form of the program at its design size with its design texts, and the list of
// captions that do not fit (the sweep test's check), for a look by eye; not a test. Run it under Xvfb
// or offscreen:   forms_shots OUTDIR
// The windows filled with sandbox data are pictured by the other picture programs (shots.sh).
#include "formsweep.h"

#include "messagesinkrecorder.h"
#include "vbform.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    MessageSinkRecorder boxes;   // nothing here reaches a register
    int cut = 0;
    for (const sweep::FormMaker& maker : sweep::everyForm()) {
        std::unique_ptr<adapters::VbForm> form(maker.make());
        sweep::showAsDesigned(form.get());
        form->grab().save(out + u'/' + QString::fromUtf8(maker.name) + QStringLiteral(".png"));
        for (const QString& c : sweep::captionsCut(form.get())) {
            std::printf("cut: %s\n", qPrintable(c));
            ++cut;
        }
        form->hide();
    }
    for (const sweep::DesignedCut& c : sweep::designedCuts()) std::printf("cut as designed: %s (%s)\n", c.control, c.why);
    std::printf("%d forms, %d captions cut\n", int(sweep::everyForm().size()), cut);
    return 0;
}
