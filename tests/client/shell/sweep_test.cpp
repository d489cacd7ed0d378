// Every form at its design size with its design texts: each caption fits its control as laid out, and once
// loaded no two controls overlap or leave their parent.
#include "formsweep.h"

#include "mat.h"

#include "messagesinkrecorder.h"
#include "session.h"
#include "spreadgrid.h"
#include "vbform.h"
#include "frmskodun.h"
#include "frmskyrslur.h"
#include "reportdocument.h"
#include "skjolaeign.h"
#include "skyrslur.h"
#include "uppruni.h"
#include "vbcontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QPointer>
#include <cmath>
#include <cstdio>
#include <map>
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

// A number in the forms' grids (coordinates, areas, amounts, percents) shows whole when it is as wide as the
// window designs its values; one wider shows the mark across the cell, never fewer digits; the cell's tip
// holds the whole value.
TEST(LayoutSweep, NumberCellsShowTheirValueWholeOrTheMark) {
    MessageSinkRecorder boxes;
    sweep::SandboxSession server;
    ASSERT_TRUE(server.open());
    struct Case {
        const char* form;
        const char* grid;
        int col;
        const char* value;
        bool fits;
        int decimals = -1;   // a point's decimals, as the registry's points load
        bool bold = false;
    };
    const Case cases[] = {
        {"frmStofn2", "sprHnit", 2, "407000,1234", true, 4},   // coordinates with four decimals
        {"frmStofn2", "sprHnit", 3, "1234567,1234", true, 4},
        {"frmStofn2", "sprHnit", 2, "-1234567,1234", true, 4},
        {"frmStofn2", "sprHnit", 3, "12345678,123456", false, 6},
        {"frmNyRein", "sprEiningar", 12, "12345,67", true},   // room heights, "Salarh. min"
        {"frmNyRein", "sprEiningar", 13, "99900,00", true},
        {"frmNyRein", "sprEiningar", 6, "9999990,0", true},   // areas
        {"frmNyRein", "sprEiningar", 14, "9999990,0", true},
        {"frmNyRein", "sprHaed", 3, "999990,0", true},
        {"frmNyRein", "sprEignir", 14, "99999990,0", true},   // volume, at most 99999990
        {"frmNyRein2", "sprEignir", 14, "99999990,0", true},
        {"frmNyRein", "sprEignir", 15, "100,0000", true},   // a share; its type's limit is far beyond
        {"frmNyRein", "sprYfirlit", 2, "-9999999,000", true},   // the size overview, seven digits and three places
        {"frmNyRein", "sprYfirlit", 6, "9999999,000", true},
        {"frmNyRein2", "sprYfirlit", 4, "-9999999,000", true},
        {"frmTengi", "FastSpread", 5, "99.999,9", true, -1, true},   // sizes "##,###.0"
        {"frmTengi", "FastSpread", 7, "99.999.999", true, -1, true},   // assessments "##,###,###"
        {"frmTengi", "FastSpread", 8, "99.999.999", true, -1, true},
        {"frmTengi", "FastSpread", 7, "12.345.678.901", false, -1, true},
        {"frmTengi", "sprStengi", 4, "999999,0", true},
        {"frmTengi", "sprFaste", 20, "100,0000", true},   // percents
        {"frmTengi", "sprFaste", 21, "100,0000", true},
        {"frmTengi", "sprFaste", 21, "12345000,00", false},
    };
    QStringList wrong;
    std::map<std::string, QPointer<adapters::VbForm>> forms;
    for (const Case& c : cases) {
        const std::string trace = std::string(c.form) + "/" + c.grid + " " + c.value;
        SCOPED_TRACE(trace);
        QPointer<adapters::VbForm>& form = forms[c.form];
        if (!form) {
            for (const sweep::FormMaker& maker : sweep::everyForm())
                if (std::string(maker.name) == c.form) form = maker.make();
            ASSERT_TRUE(form);
            sweep::loadAsOpened(form);
            ASSERT_TRUE(form);
            sweep::showAsDesigned(form);
        }
        auto* g = form->findChild<adapters::SpreadGrid*>(QString::fromUtf8(c.grid));
        ASSERT_TRUE(g);
        // its page in front, and a frame the load keeps hidden without data (the points' frame) shown
        for (QWidget* w = g; w && w != form; w = w->parentWidget())
            if (auto* tab = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                tab->setCurrentWidget(w);
        QCoreApplication::processEvents();
        for (QWidget* w = g; w && w != form; w = w->parentWidget())
            if (w->isHidden()) w->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(g->isVisible());
        if (g->MaxRows() < 1) g->setMaxRows(1);
        g->setRow(1);
        g->setCol(c.col);
        if (c.decimals >= 0) g->setTypeFloatDecimalPlaces(c.decimals);
        g->setFontBold(c.bold);
        const QString value = QString::fromUtf8(c.value);
        g->SetText(c.col, 1, value);
        ASSERT_EQ(g->GetText(c.col, 1), value);
        QCoreApplication::processEvents();
        const QString shown = g->cellTextShown(c.col, 1);
        const QFontMetricsF fm(g->cellFontShown(c.col, 1));
        const int room = g->cellTextRoom(c.col, 1);
        std::printf("%s: %.1f px of %d\n", trace.c_str(), fm.horizontalAdvance(value), room);
        if (c.fits) {
            EXPECT_EQ(shown, value) << "in " << room << " px";
        } else {
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.count(u'#'), shown.size()) << qPrintable(shown);
            EXPECT_GT(fm.horizontalAdvance(shown + u'#'), room) << "the mark fills the cell";
        }
        QToolTip::hideText();
        const QPoint at = g->viewport()->mapFrom(g, g->cellRect(c.col, 1).center());
        QHelpEvent tip(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
        QApplication::sendEvent(g->viewport(), &tip);
        if (c.fits) EXPECT_NE(QToolTip::text(), value);
        else EXPECT_EQ(QToolTip::text(), value);
        QToolTip::hideText();
    }
    for (auto& [name, form] : forms) {
        if (form && form->isLoaded()) form->Unload();
        delete form.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A fresh account's settings hold "unknown" where no value was ever stored (the printer); no loaded form
// shows that word in a caption, a field, a list or a grid cell.
TEST(LayoutSweep, NoLoadedFormShowsTheSettingsUnknown) {
    MessageSinkRecorder boxes;
    sweep::SandboxSession server;
    ASSERT_TRUE(server.open());
    core::session().gPrentari = QStringLiteral("unknown");
    const QString word = QStringLiteral("unknown");
    QStringList shown;
    for (const sweep::FormMaker& maker : sweep::everyForm()) {
        if (std::string(maker.name) == "Mat") continue;
        QPointer<adapters::VbForm> form(maker.make());
        if (!sweep::loadAsOpened(form)) {
            delete form.data();
            continue;
        }
        QStringList texts{form->windowTitle()};
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
            else if (auto* e = qobject_cast<QLineEdit*>(w)) texts << e->text() << e->placeholderText();
            else if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
            else if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
            else if (auto* list = qobject_cast<QListWidget*>(w))
                for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
            else if (auto* g = qobject_cast<adapters::SpreadGrid*>(w))
                for (int r = 0; r <= std::min(g->MaxRows(), 50); ++r)
                    for (int col = 1; col <= std::min(g->MaxCols(), 50); ++col) texts << g->GetText(col, r);
        }
        for (const QString& t : texts)
            if (t.contains(word, Qt::CaseInsensitive)) shown << QString::fromUtf8(maker.name) + QStringLiteral(": ") + t;
        if (form) form->Unload();
        delete form.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join(u'\n'));
}

// "report: cell -> its lines" for each table cell of the document whose lines, read in order, are not its
// words, each whole; only a word wider than its column may be divided, over lines of their own that
// begin with the word's start and fill the column.
bool widerThanItsLine(const QString& word, const adapters::ReportItem& line) {
    QFont f(line.fontName);
    f.setPointSizeF(line.fontSize);
    f.setBold(line.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    QImage twips(1, 1, QImage::Format_RGB32);
    twips.setDotsPerMeterX(int(std::lround(1440 / 0.0254)));
    twips.setDotsPerMeterY(int(std::lround(1440 / 0.0254)));
    return QFontMetricsF(f, &twips).horizontalAdvance(word) > line.rect.width();
}

QStringList cellsSplittingAWord(const QString& report, const adapters::ReportDocument& doc) {
    QStringList found;
    for (const adapters::ReportPage& page : doc.pages()) {
        std::vector<std::vector<const adapters::ReportItem*>> cells;
        const adapters::ReportItem* last = nullptr;
        for (const adapters::ReportItem& it : page.items) {
            if (it.kind != adapters::ReportItem::Text || it.cellText.isEmpty()) continue;
            // a cell's lines come one after another, each lower than the one before
            if (!last || last->cellText != it.cellText || it.rect.top() <= last->rect.top()) cells.emplace_back();
            cells.back().push_back(&it);
            last = &it;
        }
        for (const auto& lines : cells) {
            const QStringList words = lines.front()->cellText.split(u' ', Qt::SkipEmptyParts);
            QStringList shown;
            qsizetype next = 0;
            bool whole = true;
            QString divided;   // what is left of a word divided on the lines before
            for (const adapters::ReportItem* line : lines) {
                shown << line->text;
                const QStringList tokens = line->text.split(u' ', Qt::SkipEmptyParts);
                for (qsizetype k = 0; k < tokens.size(); ++k) {
                    const QString& t = tokens[k];
                    if (!divided.isEmpty()) {
                        whole = whole && k == 0 && divided.startsWith(t);
                        divided = divided.mid(t.size());
                        if (!divided.isEmpty()) whole = whole && tokens.size() == 1;
                        if (divided.isEmpty()) ++next;
                        continue;
                    }
                    const QString word = next < words.size() ? words[next] : QString();
                    if (t == word) {
                        ++next;
                        continue;
                    }
                    const bool dividable = tokens.size() == 1 && word.startsWith(t) && widerThanItsLine(word, *line);
                    whole = whole && dividable;
                    divided = word.mid(t.size());
                }
            }
            whole = whole && divided.isEmpty();
            if (!whole || next != words.size())
                found << report + QStringLiteral(": \"") + lines.front()->cellText + QStringLiteral("\" -> ") + shown.join(QStringLiteral(" / "));
        }
    }
    return found;
}

// The sample reports on the sandbox register: the two queries of the "Skrár" menu printed from their
// windows, the origin of L123456, the documents on property 2001234 and the changed construction stages.
// No cell of theirs splits a word.
TEST(LayoutSweep, NoReportCellOfTheSampleReportsSplitsAWord) {
    MessageSinkRecorder boxes;
    sweep::SandboxSession server;
    ASSERT_TRUE(server.open());
    QStringList found;
    const auto swept = [&](const QString& report) {
        reports::frmskyrslur* preview = reports::frmskyrslur::instance();
        EXPECT_GT(preview->VSskyrsla().PageCount(), 0) << qPrintable(report);
        found << cellsSplittingAWord(report, preview->VSskyrsla());
        preview->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    struct Query { const char* nr; const char* title; const char* description; };
    for (const Query& q : {Query{"101", "Lóðir sveitarfélags", "Allar lóðir eins sveitarfélags"},
                           Query{"102", "Eigendur lóða", "Eigendur lóða á svæði"}}) {
        core::queryHooks().openQuery(QString::fromUtf8(q.nr), QString::fromUtf8(q.title), QString::fromUtf8(q.description));
        QPointer<adapters::VbForm> query(adapters::findForm(QStringLiteral("frmFyrirspurnir")));
        ASSERT_TRUE(query);
        for (int i = 0; i < 10; ++i) boxes.answer(6);   // every empty parameter field stays empty
        QTest::mouseClick(query->findChild<adapters::VbButton*>(QStringLiteral("cmdSaekja")), Qt::LeftButton);
        boxes.clear();
        QTest::mouseClick(query->findChild<adapters::VbButton*>(QStringLiteral("cmdPrenta")), Qt::LeftButton);
        swept(QString::fromUtf8(q.title));
        query->Unload();
        delete query.data();
    }
    reports::PrentaUppruna(QStringLiteral("123456"), QStringLiteral("L123456"));
    swept(QStringLiteral("Uppruni L123456"));
    reports::PrentaSkjolAEign(QStringLiteral("2001234"));
    swept(QStringLiteral("Skjöl á eign 2001234"));
    reports::opnaBreyttByggingarstig();
    QPointer<reports::frmskodun> stages(reports::frmskodun::instance());
    QTest::mouseClick(stages->cmdPrenta, Qt::LeftButton);
    swept(QStringLiteral("Breytt byggingarstig"));
    stages->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(u'\n'));
    EXPECT_TRUE(boxes.texts().isEmpty()) << qPrintable(boxes.texts().join(u'\n'));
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
