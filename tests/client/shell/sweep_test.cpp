// Every form at its design size with its design texts: each caption fits its control as laid out, and once
// loaded no two controls overlap or leave their parent.
#include "formsweep.h"

#include "mat.h"

#include "messagesinkrecorder.h"
#include "vbform.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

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

// Every form as it opens: loaded against the sandbox register as its user, at L123456, then laid out at
// its design size.
TEST(LayoutSweep, NoTwoControlsOverlapAndNoneLeavesItsParentOnceLoaded) {
    MessageSinkRecorder boxes;
    sweep::SandboxSession server;
    ASSERT_TRUE(server.open());
    QStringList all, unloaded;
    for (const sweep::FormMaker& maker : sweep::everyForm()) {
        if (std::string(maker.name) == "Mat") continue;   // its load is the start-up, with the log-in
        QPointer<adapters::VbForm> form(maker.make());
        const bool loaded = sweep::loadAsOpened(form);
        if (!loaded) {
            // a form whose load gives up on the sandbox's answers is checked as designed
            unloaded << QString::fromUtf8(maker.name);
            delete form.data();
            form = maker.make();
        }
        sweep::showAsDesigned(form);
        all << sweep::overlaps(form);
        if (loaded) form->Unload();
        delete form.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& o : all) std::printf("overlap: %s\n", qPrintable(o));
    for (const QString& u : unloaded) std::printf("unloaded by its load: %s\n", qPrintable(u));
    EXPECT_TRUE(all.isEmpty()) << all.size() << " controls overlap or leave their parent";
}

// The main window, whose load is the start-up, at its design size.
TEST(LayoutSweep, TheMainWindowsControlsDoNotOverlap) {
    MessageSinkRecorder boxes;
    shell::Mat mat;
    sweep::showAsDesigned(&mat);
    const QStringList all = sweep::overlaps(&mat);
    EXPECT_TRUE(all.isEmpty()) << qPrintable(all.join(u'\n'));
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
