// Qt's own file and colour dialogs speak Icelandic once the program's texts are installed: every
// caption, button, tool tip and column heading a user sees.
#include "qttexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// What the dialog shows in words: captions, button texts, tool tips and column headings.
QStringList shownTexts(QWidget& dialog) {
    QStringList out{dialog.windowTitle()};
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show once the dialog does, so the English of
        // parts hidden in this mode is left out.
        if (!w->isVisibleTo(&dialog)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
        out << w->toolTip();
        // Column headings are kept in the view's model and not in a child's text, so they are read
        // from there; a hidden column is skipped.
        if (auto* v = qobject_cast<QTreeView*>(w); v && v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                if (!v->isColumnHidden(c)) out << v->model()->headerData(c, Qt::Horizontal).toString();
    }
    // QString() compares equal to an empty string as well as to a null one, so this drops missing
    // tool tips and blank labels alike.
    out.removeAll(QString());
    return out;
}

TEST(QtTexts, TheFileAndColourDialogsShowNoEnglish) {
    adapters::installQtTexts(*QCoreApplication::instance());
    // The destructor takes the translator out again even when an ASSERT returns early. Left in, it
    // would turn Qt's texts Icelandic for later tests in the same process.
    struct Removed {
        ~Removed() { QCoreApplication::removeTranslator(&adapters::qtTexts()); }
    } removed;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // contains compares whole strings, mnemonics included: "&Open" catches a button with that text
    // but would not catch "Open".
    const QStringList english = {
        "Look in:", "File &name:", "Files of type:", "&Open", "&Save", "Cancel", "Back", "Forward",
        "Parent Directory", "Create New Folder", "List View", "Detail View", "Name", "Size", "Type",
        "Date Modified", "Select Color", "Hu&e:", "&Sat:", "&Val:", "&Red:", "&Green:", "Bl&ue:",
        "A&lpha channel:", "&Basic colors", "&Custom colors", "&Add to Custom Colors", "&Pick Screen Color", "OK"};
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        QFileDialog files(nullptr, QStringLiteral("Vista skýrslu"));
        // A native dialog has no Qt child widgets for shownTexts to walk.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // The tree view with its column headings shows in this mode; without it "Heiti" would not
        // be found.
        files.setViewMode(QFileDialog::Detail);
        files.setDirectory(dir.path());
        files.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&files));
        const QStringList shown = shownTexts(files);
        for (const QString& t : shown) EXPECT_FALSE(english.contains(t)) << t.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Leita í:")));
        EXPECT_TRUE(shown.contains(QStringLiteral("Skráargerð:")));   // no mnemonic: the label has no buddy
        EXPECT_TRUE(shown.contains(save ? QStringLiteral("&Vista") : QStringLiteral("&Opna")));
        EXPECT_TRUE(shown.contains(QStringLiteral("Hætta við")));
        EXPECT_TRUE(shown.contains(QStringLiteral("Heiti")));
    }
    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    colours.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&colours));
    const QStringList shown = shownTexts(colours);
    for (const QString& t : shown) EXPECT_FALSE(english.contains(t)) << t.toStdString();
    // No title was set on this dialog, so these words are Qt's own default title, come through the
    // translator.
    EXPECT_TRUE(shown.contains(QStringLiteral("Veldu lit")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Í lagi")));
}

}  // namespace
