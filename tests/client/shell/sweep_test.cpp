// Every form at its design size with its design texts: each caption fits its control as laid out.
#include "formsweep.h"

#include "messagesinkrecorder.h"
#include "spreadgrid.h"
#include "vbform.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

// Each grid with one row of the longest texts its designs show, laid out as designed: the headings whole
// within the style's label rectangle, the data whole in the cells' own letters.
TEST(LayoutSweep, GridsHoldTheLongestTextsOfTheirDesigns) {
    MessageSinkRecorder boxes;
    struct Fixture {
        const char* form;
        const char* grid;
        std::vector<std::pair<int, const char*>> cells;
    };
    const Fixture fixtures[] = {
        {"frmVLand", "sprLand", {{1, "0000-00"}, {4, "L123456"}}},
        {"frmTengi", "FastSpread", {{1, "2001234"}, {6, "m²"}, {8, "01.01.1990"}}},
        {"frmTengi", "sprBrein", {{1, "B4"}}},
        {"frmEignaskipting", "sprProsentur", {{1, "010101"}, {10, "105"}}},
        {"frmBRein", "sprBMat", {}},
        {"frmBRein", "sprBSkod", {}},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(std::string(f.form) + "/" + f.grid);
        const auto& forms = sweep::everyForm();
        const auto maker = std::find_if(forms.begin(), forms.end(), [&](const sweep::FormMaker& m) {
            return std::string(m.name) == f.form;
        });
        ASSERT_NE(maker, forms.end());
        std::unique_ptr<adapters::VbForm> form(maker->make());
        auto* grid = form->findChild<adapters::SpreadGrid*>(QString::fromUtf8(f.grid));
        ASSERT_NE(grid, nullptr);
        if (!f.cells.empty() && grid->MaxRows() < 1) grid->setMaxRows(1);
        for (const auto& [col, text] : f.cells) grid->SetText(col, 1, QString::fromUtf8(text));
        sweep::showAsDesigned(form.get());
        const QString prefix = QString::fromUtf8(f.form) + u'/' + QString::fromUtf8(f.grid) + u':';
        QStringList cuts = sweep::captionsCut(form.get());
        cuts.removeIf([&](const QString& c) { return !c.startsWith(prefix); });
        EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));
        form->hide();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
