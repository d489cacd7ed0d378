// Every form at its design size with its design texts: each caption fits its control as laid out.
#include "formsweep.h"

#include "messagesinkrecorder.h"
#include "vbform.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The cuts of every form, each form made, shown and measured with `font` (null: its own).
QStringList sweepAll(const QFont* font) {
    QStringList all;
    for (const sweep::FormMaker& maker : sweep::everyForm()) {
        std::unique_ptr<adapters::VbForm> form(maker.make());
        if (font) form->setFont(*font);
        sweep::showAsDesigned(form.get());
        all << sweep::captionsCut(form.get());
        form->hide();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return all;
}

TEST(LayoutSweep, EveryCaptionFitsItsControlInTheDesignFont) {
    MessageSinkRecorder boxes;
    const QStringList cuts = sweepAll(nullptr);
    for (const QString& c : cuts) std::printf("cut: %s\n", qPrintable(c));
    EXPECT_TRUE(cuts.isEmpty()) << cuts.size() << " captions do not fit";
}

TEST(LayoutSweep, NoTwoControlsOverlapAndNoneLeavesItsParent) {
    MessageSinkRecorder boxes;
    QStringList all;
    for (const sweep::FormMaker& maker : sweep::everyForm()) {
        std::unique_ptr<adapters::VbForm> form(maker.make());
        sweep::showAsDesigned(form.get());
        all << sweep::overlaps(form.get());
        form->hide();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& o : all) std::printf("overlap: %s\n", qPrintable(o));
    EXPECT_TRUE(all.isEmpty()) << all.size() << " controls overlap or leave their parent";
}

TEST(LayoutSweep, TheDesktopsDefaultFontDoesNotFit) {
    MessageSinkRecorder boxes;
    // the desktop's own font, as the forms had before they started from the design font
    const QFont desktop = QApplication::font();
    std::printf("desktop font: %s\n", qPrintable(desktop.toString()));
    const QStringList cuts = sweepAll(&desktop);
    for (const QString& c : cuts) std::printf("cut with the desktop's font: %s\n", qPrintable(c));
    EXPECT_FALSE(cuts.isEmpty());
}

}  // namespace
