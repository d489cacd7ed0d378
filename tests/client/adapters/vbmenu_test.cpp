/*
 * Drives the menu adapters on live Qt menus and the common dialog through a recording backend. A
 * shared fixture builds a bar with one ordinary menu and one that is hidden and disabled; the
 * tests act on it by mouse, by key, by triggering actions or through a hook that answers for a
 * popup. They then read back the click log, the visible captions or the flags. The popup hook and
 * the dialog backend are set globally, so each has to be taken away again before another test
 * runs.
 */
#include "commondialog.h"
#include "mdiframe.h"
#include "pointer.h"
#include "vbcontrols.h"
#include "vbevents.h"
#include "vbform.h"
#include "vbscreen.h"
#include "vbmenu.h"
#include "widgettest.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

using namespace adapters;

namespace {

// mnugs is the ordinary menu, with a separator in its middle. mnuAfhendingar exists only to be
// popped up, and holds a hidden item, a usable one and a submenu, so popup tests can tell the
// menu's own state from that of its items.
struct MenuTest : WidgetTest {
    void SetUp() override {
        window.resize(400, 300);
        // The QMenuBar is a child of window, which is how a test can find it again with findChild,
        // and it is destroyed with the fixture.
        bar = new VbMenuBar(new QMenuBar(&window));
        mnugs = bar->addMenu(QStringLiteral("mnugs"), QStringLiteral("&Skrár"));
        mnuReport0 = mnugs->addItem(QStringLiteral("mnuReport"), QStringLiteral("Ekkert"));
        mnugs->addItem(QStringLiteral("lina2"), QStringLiteral("-"));
        mnuHae = mnugs->addItem(QStringLiteral("mnuHae"), QStringLiteral("H&ætta"));
        mnuAfhendingar = bar->addMenu(QStringLiteral("mnuAfhendingar"), QStringLiteral("Afhendingar"));
        // Being hidden and disabled on the bar must not stop this menu from popping up; its items
        // keep flags of their own.
        mnuAfhendingar->setVisible(false);
        mnuAfhendingar->setEnabled(false);
        mnuNyLod = mnuAfhendingar->addItem(QStringLiteral("mnuNyLod"), QStringLiteral("Ný landeign"));
        mnuBreytaLod = mnuAfhendingar->addItem(QStringLiteral("mnuBreytaLod"), QStringLiteral("Breyta landeign"));
        mnuSiur = mnuAfhendingar->addItem(QStringLiteral("mnuSiur"), QStringLiteral("Síur"));
        mnuSiaflokka = mnuSiur->addItem(QStringLiteral("mnuSiaflokka"), QStringLiteral("Flokkar"));
        // The one hidden leaf: a popup must leave it out of its list, and choosing it through the
        // hook must not run it.
        mnuNyLod->setVisible(false);
        // Only these three leaves write to clicked. The title mnuSiur is left out, so an entry
        // there means that an item ran. The lambda copies m, because the loop variable is gone by
        // the time a click comes.
        for (VbMenu* m : {mnuNyLod, mnuBreytaLod, mnuSiaflokka})
            QObject::connect(m, &VbMenu::Click, [this, m] { clicked << m->objectName(); });
    }
    // A hook may capture the running test's locals by reference, so it must not outlive the test.
    void TearDown() override { setPopupMenuHook(nullptr); }

    QWidget window;
    VbMenuBar* bar = nullptr;
    VbMenu* mnugs = nullptr;
    VbMenu* mnuReport0 = nullptr;
    VbMenu* mnuHae = nullptr;
    VbMenu* mnuAfhendingar = nullptr;
    VbMenu* mnuNyLod = nullptr;
    VbMenu* mnuBreytaLod = nullptr;
    VbMenu* mnuSiur = nullptr;
    VbMenu* mnuSiaflokka = nullptr;
    QStringList clicked;
};

// Gives the captions a user would see, in menu order. Hidden actions are skipped, and a separator
// is written as "-" whatever its text, since the adapter leaves that text empty. Access-key marks
// stay in, as in "H&ætta".
QStringList shownCaptions(QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions())
        if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

}  // namespace

TEST_F(MenuTest, ATitleWithoutItemsRunsOnItsClickAndTheNextTitleOpensAtOnce) {
    VbMenu* notices = bar->addMenu(QStringLiteral("mnuSyslumTilkynning"), QStringLiteral("&Tilkynningar"));
    int runs = 0;
    QObject::connect(notices, &VbMenu::Click, [&] { ++runs; });
    QMenuBar* menuBar = window.findChild<QMenuBar*>();
    // The bar sits in no layout, so it gets a size here; actionGeometry then yields rectangles
    // whose centres can be clicked.
    menuBar->setGeometry(0, 0, 400, 25);
    showActive(&window);
    QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(notices->action()).center());
    settle();
    EXPECT_EQ(runs, 1);
    // the very next click on a title opens its drop-down
    QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(mnugs->action()).center());
    settle();
    EXPECT_TRUE(mnugs->menu()->isVisible());
    // Closes the drop-down so that no active popup is left when the fixture is torn down.
    mnugs->menu()->hide();
    settle();
}

// The popup blocks its caller until an item is chosen, so clicked is compared right after the
// return, with no event processing in between.
TEST_F(MenuTest, AHiddenDisabledMenuStillPopsUpAndItsItemRunsBeforeThePopupReturns) {
    showActive(&window);
    QStringList offered;
    // Armed before popupMenu is called, since that call does not return while the popup is up. The
    // timer fires from within it and plays the user: it notes the captions, selects the item and
    // presses Return.
    QTimer::singleShot(50, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Without a popup, offered stays empty and its comparison below fails.
        if (!popup) return;
        offered = shownCaptions(popup);
        popup->setActiveAction(mnuBreytaLod->action());
        QTest::keyClick(popup, Qt::Key_Return);
    });
    VbMenu* chosen = popupMenu(mnuAfhendingar, window.mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(chosen, mnuBreytaLod);
    EXPECT_EQ(clicked, QStringList{"mnuBreytaLod"});   // already run when the popup returned
    EXPECT_EQ(offered, (QStringList{"Breyta landeign", "Síur"}));
    EXPECT_FALSE(mnuAfhendingar->action()->isVisible());  // still not on the bar
}

TEST_F(MenuTest, PopupHookChoosesAndUnusableItemsDoNotRun) {
    // Stands in for the user: the returned item counts as the one chosen. mnuAfhendingar gets its
    // hidden item, and any other menu gets mnuSiaflokka.
    setPopupMenuHook([&](VbMenu* m) { return m == mnuAfhendingar ? mnuNyLod : mnuSiaflokka; });
    // The return value tells what was chosen, not that it ran: the hidden item comes back although
    // its Click is never raised.
    EXPECT_EQ(popupMenu(mnuAfhendingar), mnuNyLod);
    EXPECT_TRUE(clicked.isEmpty());               // hidden: never runs
    popupMenu(mnuSiur);                           // a submenu alone
    // Disabled between two otherwise equal popups, so the single entry in clicked shows that the
    // first choice ran and the second did not.
    mnuSiaflokka->setEnabled(false);
    popupMenu(mnuSiur);
    EXPECT_EQ(clicked, QStringList{"mnuSiaflokka"});
}

// New elements go right after the last one of the array, ahead of the separator that follows it,
// not at the end of the menu.
TEST_F(MenuTest, ReportArrayGrowsAfterItsLastElement) {
    MenuArray mnuReport;
    // The menu item built by the fixture becomes element 0, the one the array grows from.
    mnuReport.add(mnuReport0, 0);
    QList<int> chosen;
    // Wired while only element 0 exists. Element 2 still reports its click below, so wire also
    // covers elements loaded later. The index is copied into each connection.
    mnuReport.wire([&](VbMenu* m, int i) { QObject::connect(m, &VbMenu::Click, [&chosen, i] { chosen << i; }); });
    mnuReport0->setCaption(QStringLiteral("Fyrsta"));
    for (int i = 1; i <= 2; ++i) mnuReport.Load(i)->setCaption(QStringLiteral("Skýrsla %1").arg(i));
    EXPECT_EQ(shownCaptions(mnugs->menu()), (QStringList{"Fyrsta", "Skýrsla 1", "Skýrsla 2", "-", "H&ætta"}));
    mnuReport(2)->action()->trigger();
    mnuReport(0)->action()->trigger();
    EXPECT_EQ(chosen, (QList<int>{2, 0}));
    EXPECT_EQ(mnuReport(1)->Index(), 1);
    // Index 2 is already loaded, which gives 360; index 7 was never loaded, which gives 340.
    EXPECT_EQ(errorNumberOf([&] { mnuReport.Load(2); }), 360);
    EXPECT_EQ(errorNumberOf([&] { mnuReport(7); }), 340);
    // Taking out the middle element leaves the others in place with their captions; nothing is
    // renumbered.
    mnuReport.Unload(1);
    EXPECT_EQ(shownCaptions(mnugs->menu()), (QStringList{"Fyrsta", "Skýrsla 2", "-", "H&ætta"}));
}

TEST_F(MenuTest, FlagsShortcutAndHelpContextReadBack) {
    mnuHae->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    mnuHae->setHelpContextID(5);
    // Set through the adapter and read from the action, then cleared and read through the adapter,
    // so both sides must agree.
    mnuReport0->setChecked(true);
    EXPECT_TRUE(mnuReport0->action()->isChecked());
    mnuReport0->setChecked(false);
    EXPECT_FALSE(mnuReport0->Checked());
    EXPECT_EQ(mnuHae->Shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    EXPECT_EQ(mnuHae->HelpContextID(), 5);
    EXPECT_TRUE(mnugs->item(QStringLiteral("lina2"))->isSeparator());
    EXPECT_TRUE(mnugs->item(QStringLiteral("lina2"))->action()->text().isEmpty());  // Qt would draw a "-" beside the line
    // The bar finds an item by name at any depth: mnuSiaflokka lies under mnuSiur, which lies
    // under mnuAfhendingar. An unknown name gives null.
    EXPECT_EQ(bar->menu(QStringLiteral("mnuSiaflokka")), mnuSiaflokka);
    EXPECT_EQ(bar->menu(QStringLiteral("mnuEkki")), nullptr);
}

// Qt flips a checkable action before it emits triggered, so a checked item would reach its handler
// unchecked. The adapter has to keep the old value both during Click and after it, leaving any
// change to the handler.
TEST_F(MenuTest, ChoosingACheckedItemLeavesTheCheckToItsClickHandler) {
    mnuReport0->setChecked(true);
    bool seenInClick = false;
    QObject::connect(mnuReport0, &VbMenu::Click, [&] { seenInClick = mnuReport0->Checked(); });
    mnuReport0->action()->trigger();
    EXPECT_TRUE(seenInClick);
    EXPECT_TRUE(mnuReport0->Checked());
}

TEST_F(MenuTest, TitleClickRunsWhenTheMenuOpensFromTheBarOnly) {
    int titleClicks = 0;
    QObject::connect(mnuSiur, &VbMenu::Click, [&] { ++titleClicks; });
    // The signal is emitted by hand, which raises the title's Click without a menu on the screen.
    emit mnuSiur->menu()->aboutToShow();          // opened from its parent menu
    EXPECT_EQ(titleClicks, 1);
    // A hook that returns null stands for a popup dismissed without a choice. The count stays at
    // 1, so popupMenu does not raise the title's own Click.
    setPopupMenuHook([](VbMenu*) { return nullptr; });
    popupMenu(mnuSiur);
    EXPECT_EQ(titleClicks, 1);
}

// A popup's item is a command of the window it popped up over: a button of that window pressed while the
// item's command reads its input is one more command, and is dropped.
TEST_F(MenuTest, APopupsItemIsACommandOfTheWindowItPoppedUpOver) {
    VbForm form(QStringLiteral("frmProf"));
    auto* other = new VbButton(QStringLiteral("Annað"), &form);
    int otherRan = 0;
    QObject::connect(other, &VbButton::Click, [&] { ++otherRan; });
    // Belongs to no bar. The form it is tied to follows from where it pops up, not from a parent.
    VbMenu popup(QStringLiteral("mnuPop"), QStringLiteral("Pop"));
    VbMenu* item = popup.addItem(QStringLiteral("mnuLidur"), QStringLiteral("Liður"));
    bool itemRan = false;
    // The handler queues a press on the form's button and then lets events run, as a command does
    // while it waits for input.
    QObject::connect(item, &VbMenu::Click, [&] {
        itemRan = true;
        pointer::clickLater(other);
        doEvents();
    });
    form.Load();
    showActive(&form);
    focus(other);
    // the user picks the item once the popup is up
    QTimer::singleShot(0, [&] {
        // The zero-delay timer runs once popupMenu is processing events; if no popup is up,
        // nothing is picked and itemRan stays false.
        if (auto* up = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            up->setActiveAction(item->action());
            QTest::keyClick(up, Qt::Key_Return);
        }
    });
    EXPECT_EQ(popupMenu(&popup, form.mapToGlobal(QPoint(10, 10))), item);
    // Gives a press that was merely delayed the chance to arrive, so a count of 0 means that it
    // was dropped.
    settle();
    EXPECT_TRUE(itemRan);
    EXPECT_EQ(otherRan, 0);
    form.Unload();
}

// The window entries are built afresh on each aboutToShow, so the test emits that signal before it
// looks at the menu.
TEST(WindowList, ListsTheFramesChildrenUnderTheWindowsMenu) {
    MessageSinkRecorder boxes;
    auto* mat = new MdiFrame(QStringLiteral("Mat"));
    mat->Show();
    VbMenu* gluggar = mat->menus()->addMenu(QStringLiteral("mnuGluggar"), QStringLiteral("&Gluggar"));
    gluggar->addItem(QStringLiteral("mnuCascade"), QStringLiteral("&Raða gluggum"));
    // Three callbacks tie the menu to the frame: the windows to list, what to do when one is
    // picked, and which one is active now.
    gluggar->setWindowList(
        [mat] {
            QList<QWidget*> out;
            for (VbForm* f : mat->childForms()) out << f;
            return out;
        },
        [mat](QWidget* w) { mat->activateChild(static_cast<VbForm*>(w)); },
        [mat]() -> QWidget* { return mat->ActiveForm(); });
    auto* child = new VbForm(QStringLiteral("frmLeit"));
    child->setMdiChild(true);
    child->setCaption(QStringLiteral("Leit"));
    child->Show();
    auto* second = new VbForm(QStringLiteral("frmEignaskipting"));
    second->setMdiChild(true);
    second->setCaption(QStringLiteral("Eignaskipting FOK & SAF"));
    second->Show();
    // An entry is "&", its number, a space and the caption with each "&" doubled, so "FOK & SAF"
    // is listed as "FOK && SAF". A separator sets the entries off from the fixed items.
    emit gluggar->menu()->aboutToShow();
    // a caption's "&" is listed as written, not taken as an access key
    EXPECT_EQ(shownCaptions(gluggar->menu()),
              (QStringList{"&Raða gluggum", "-", "&1 Leit", "&2 Eignaskipting FOK && SAF"}));
    // only the active window carries a mark; the others draw no empty box
    const auto marks = [&] {
        // The marks show the active window as it was at the last aboutToShow, so the list is
        // rebuilt before it is read.
        emit gluggar->menu()->aboutToShow();
        QStringList out;
        // A window entry is known by a digit as its second character: "&1 Leit" passes, "&Raða
        // gluggum" does not. "2 1 1" reads as entry 2, checkable, checked.
        for (QAction* a : gluggar->menu()->actions())
            if (!a->isSeparator() && a->text().size() > 1 && a->text().at(1).isDigit())
                out << QStringLiteral("%1 %2 %3").arg(a->text().mid(1, 1)).arg(a->isCheckable()).arg(a->isChecked());
        return out;
    };
    // The form shown last is the active one; activating the first form moves the mark.
    EXPECT_EQ(marks(), (QStringList{"1 0 0", "2 1 1"}));
    mat->activateChild(child);
    EXPECT_EQ(marks(), (QStringList{"1 1 1", "2 0 0"}));
    mat->Unload();
    // No event loop runs after this, so deletions put off until one does are carried out here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- common dialog

TEST(CommonDialogs, FilterPairsBecomeQtFilters) {
    // The text alternates description and pattern, split at "|". The semicolons of a pattern
    // become spaces inside the brackets, as Qt expects, and the blank after the last "*.*" is
    // dropped.
    EXPECT_EQ(CommonDialog::qtFilters(QStringLiteral("Excel (*.xls;*.xlsm)|*.xls;*.xlsm|Allt (*.*)|*.* ")),
              (QStringList{"Excel (*.xls *.xlsm)", "Allt (*.*)"}));
    EXPECT_EQ(CommonDialog::qtFilters(QStringLiteral("Excel (*.exe)|*.exe")), QStringList{"Excel (*.exe)"});
    EXPECT_TRUE(CommonDialog::qtFilters(QString()).isEmpty());
}

TEST(CommonDialogs, CancelLeavesTheNameOrRaisesWhenAskedTo) {
    // The backend is handed over as a unique_ptr; this raw pointer is kept only to set answers and
    // read calls, and is not to be used once the backend is replaced below.
    auto* fake = new RecordingCommonDialogs;
    setCommonDialogBackend(std::unique_ptr<CommonDialogBackend>(fake));
    CommonDialog dlg;
    dlg.setDialogTitle(QStringLiteral("Velja grunnskjal fyrir skráningartöflur"));
    dlg.setDefaultExt(QStringLiteral(".xlsm"));
    dlg.setFileName(QStringLiteral("*.xlsm"));
    // No fileAnswer is set yet, which the fake treats as a cancel.
    dlg.ShowOpen();
    EXPECT_EQ(dlg.FileName(), QStringLiteral("*.xlsm"));         // unchanged: cancelled
    fake->fileAnswer = QStringLiteral("/tmp/sniðmát");
    // Action 2 is the same as ShowSave, as the "save" in the fake's calls shows.
    dlg.setAction(2);
    EXPECT_EQ(dlg.FileName(), QStringLiteral("/tmp/sniðmát.xlsm"));   // the default extension added
    EXPECT_EQ(dlg.FileTitle(), QStringLiteral("sniðmát.xlsm"));
    EXPECT_EQ(fake->calls, (QStringList{"open", "save"}));
    EXPECT_EQ(fake->fileRequests.first().title, QStringLiteral("Velja grunnskjal fyrir skráningartöflur"));
    // Back to cancelling, now with CancelError on: the same cancel that was silent above must
    // raise 32755.
    fake->fileAnswer.reset();
    dlg.setCancelError(true);
    EXPECT_EQ(errorNumberOf([&] { dlg.ShowSave(); }), 32755);
    dlg.setColor(8421440);
    // Switched off again so that the cancelled colour dialog returns quietly and leaves 8421440 in
    // place.
    dlg.setCancelError(false);
    dlg.ShowColor();
    EXPECT_EQ(dlg.Color(), 8421440);
    fake->colorAnswer = 255;
    dlg.ShowColor();
    EXPECT_EQ(dlg.Color(), 255);
    dlg.ShowPrinter();
    EXPECT_EQ(fake->calls.last(), QStringLiteral("printer"));
    setCommonDialogBackend(nullptr);
}
