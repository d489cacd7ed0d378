/*
 * Tests the controls that behave like the Visual Basic ones: tabs, combos, lists, checks, options,
 * buttons, labels, control arrays and timers. Code and user can often raise the same Click, so the
 * tests connect counters or lists first and then check which steps raised it; counts add up within
 * a test unless it resets them. Wrong arguments must raise numbered errors, read through
 * errorNumberOf. Where input arrives during a running command, the test posts the key or click and
 * lets doEvents deliver it inside the handler, where it has to be dropped.
 */
#include "controlarray.h"
#include "controlfactory.h"
#include "fpedit.h"
#include "pointer.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbevents.h"
#include "vbform.h"
#include "vbscreen.h"
#include "vbtab.h"
#include "vbtimer.h"
#include "widgettest.h"

#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWindow>

using namespace adapters;

// ---- tabs

namespace {
// The handler is connected after the three pages are added, so nothing raised while filling is
// recorded. It notes the page before it calls onClick, so when a handler switches pages again the
// outer click stands before the inner one in the list.
struct TabTest : WidgetTest {
    void SetUp() override {
        for (const char* c : {"&Almennt", "&Eigendur", "&Hnit"}) tab.addPage(QString::fromUtf8(c));
        QObject::connect(&tab, &VbTab::Click, [this](int previous) {
            clicks << previous;
            if (onClick) onClick(previous);
        });
    }
    VbTab tab;
    QList<int> clicks;
    std::function<void(int)> onClick;
};
}  // namespace

// Click carries the page that was left. The steps run 0 to 1, 1 to 1, 1 to 2 and 2 to 0, so the
// list reads 0, 1, 2, and the second step adds nothing. Page 3 does not exist, as the pages count
// from 0 to 2.
TEST_F(TabTest, ClickReportsThePageLeftAndOnlyOnAChange) {
    EXPECT_EQ(tab.Tab(), 0);
    tab.setTab(1);
    tab.setTab(1);                                // no change, no click
    tab.tabBar()->setCurrentIndex(2);             // the user's choice
    tab.setTab(0);
    EXPECT_EQ(clicks, (QList<int>{0, 1, 2}));
    EXPECT_EQ(errorNumberOf([&] { tab.setTab(3); }), 380);
}

TEST_F(TabTest, AHandlerMayChooseAnotherPageFromWithin) {
    // "go back to page 0 and stop": the inner click reports the page just reached
    onClick = [this](int) {
        if (tab.Tab() == 2) tab.setTab(0);
    };
    tab.setTab(2);
    // Moving to page 2 reports 0. The handler then goes to page 0, which reports 2, and the inner
    // call finds Tab() at 0 and stops.
    EXPECT_EQ(clicks, (QList<int>{0, 2}));
    EXPECT_EQ(tab.Tab(), 0);
}

// Each click goes back to the page just left, so without a limit in the control this would recurse
// for ever. The test fixes an upper bound of ten clicks and not the exact number.
TEST_F(TabTest, TwoHandlersThatKeepSwitchingStopAfterAWhile) {
    onClick = [this](int previous) { tab.setTab(previous); };
    tab.setTab(1);
    EXPECT_LE(clicks.size(), 10);
    EXPECT_FALSE(clicks.isEmpty());
}

// A page heading's access key is the user's command as a click on it is: pressed while another command
// of the window reads its input, its Click is dropped.
TEST_F(TabTest, AHeadingsAccessKeyDuringACommandRunsNoClick) {
    VbForm form(QStringLiteral("frmProf"));
    auto* pages = new VbTab(&form);
    for (const char* c : {"&Almennt", "&Eigendur"}) pages->addPage(QString::fromUtf8(c));
    auto* button = new VbButton(QStringLiteral("Sækja"), &form);
    int pageClicks = 0;
    QObject::connect(pages, &VbTab::Click, [&](int) { ++pageClicks; });
    form.Load();
    showActive(&form);
    focus(button);
    // Pressed outside a command the key works. This shows that the zero further down comes from
    // the running command and not from a key that never reached the tab.
    QTest::keyClick(button, Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(pageClicks, 1) << "the key chooses the page";
    pages->setTab(0);
    // Going back to page 0 in code raised a Click of its own, so the counter is cleared after that
    // step.
    pageClicks = 0;
    runCommand(button, [&] {
        // The key press waits in the event queue until doEvents runs, and so arrives while the
        // button's command is still at work.
        QTimer::singleShot(0, button, [button] { QTest::keyClick(button, Qt::Key_E, Qt::AltModifier); });
        doEvents();
    });
    EXPECT_EQ(pageClicks, 0);
    form.Unload();
}

TEST_F(TabTest, PagesHideTheirControlsAndCarryHelp) {
    auto* field = new VbTextBox(tab.page(1));
    // Each page has a help number of its own, and HelpContextID of the tab follows the page on
    // show: 50 on page 0, then 51 on page 1.
    tab.setTabHelpContextID(0, 50);
    tab.setTabHelpContextID(1, 51);
    showActive(&tab);
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(Visible(field));                  // its own flag still says shown
    EXPECT_EQ(tab.HelpContextID(), 50);
    tab.setTab(1);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(tab.HelpContextID(), 51);
    EXPECT_EQ(tab.pageOf(field), 1);
    tab.setTabEnabled(2, false);
    EXPECT_FALSE(tab.TabEnabled(2));
}

// ---- combo and list

namespace {
// The second argument is the style: 2 takes only the text of its entries, 0 lets the user type.
// Both combos count into the same clicks, so a test that uses both checks their sum.
struct ComboTest : WidgetTest {
    void SetUp() override {
        QObject::connect(&combo, &VbCombo::Click, [this] { ++clicks; });
        QObject::connect(&editable, &VbCombo::Click, [this] { ++clicks; });
        QObject::connect(&editable, &VbCombo::Change, [this] { ++changes; });
    }
    VbCombo combo{nullptr, 2};
    VbCombo editable{nullptr, 0};
    int clicks = 0;
    int changes = 0;
};
}  // namespace

TEST_F(ComboTest, FillingChoosesNothingAndRaisesNothing) {
    for (const char* t : {"10: A", "1: B", "2: C"}) {
        combo.AddItem(QString::fromLatin1(t));
        // NewIndex is the place of the entry just added, so the data become 0, 100 and 200.
        combo.setItemData(combo.NewIndex(), combo.NewIndex() * 100);
    }
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), QString());
    combo.AddItem(QStringLiteral("0: first"), 0);
    EXPECT_EQ(combo.NewIndex(), 0);
    // The entry put in at 0 moves the others down by one, and their data move with them: "1: B"
    // goes from 1 to 2 and keeps its 100.
    EXPECT_EQ(combo.ItemData(2), 100);
    combo.RemoveItem(0);
    combo.Clear();
    EXPECT_EQ(clicks, 0);
    editable.setText(QStringLiteral("Hverfi"));  // text of an empty list
    editable.AddItem(QStringLiteral("a"));
    EXPECT_EQ(editable.Text(), QStringLiteral("Hverfi"));
    EXPECT_EQ(editable.ListIndex(), -1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 0);
}

// Typing over the chosen entry of an editable combo leaves no entry chosen: a reader of ListIndex would
// otherwise take the old entry for the typed text.
TEST_F(ComboTest, TextTypedOverTheChoiceLeavesNoEntryChosen) {
    for (const char* t : {"Hraunbær", "Laugavegur"}) editable.AddItem(QString::fromUtf8(t));
    editable.setListIndex(0);
    showActive(&editable);
    // Choosing the entry in code raised events too, so the counters start again here and count the
    // typing alone.
    clicks = 0;
    changes = 0;
    // End puts the cursor behind the text, so the x is added to it and does not replace it or land
    // in front.
    QTest::keyClick(static_cast<QWidget*>(editable.lineEdit()), Qt::Key_End);
    QTest::keyClicks(static_cast<QWidget*>(editable.lineEdit()), QStringLiteral("x"));
    EXPECT_EQ(editable.Text(), QString::fromUtf8("Hraunbærx"));
    EXPECT_EQ(editable.ListIndex(), -1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 0) << "the choice left by typing raises no Click";
    QTest::keyClick(static_cast<QWidget*>(editable.lineEdit()), Qt::Key_Down);   // the arrows choose an entry again
    EXPECT_EQ(editable.ListIndex(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ComboTest, ListIndexAssignmentRaisesTheClick) {
    for (const char* t : {"10: A", "1: B"}) combo.AddItem(QString::fromLatin1(t));
    combo.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo.Text(), QStringLiteral("1: B"));
    // The count over the whole test is four: entry 1, no entry, entry 0 by its prefix, and entry 1
    // by its text. Repeating a choice and the refused values add nothing.
    combo.setListIndex(1);                        // the same entry again: nothing
    EXPECT_EQ(clicks, 1);
    combo.setListIndex(-1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(errorNumberOf([&] { combo.setListIndex(2); }), 380);
    // the prefix choice of the code-list routine: the first entry that begins with the code
    combo.setListIndex(combo.findPrefix(QStringLiteral("1")));
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_EQ(combo.findPrefix(QStringLiteral("3")), -1);
    // The match ignores case, as "1: b" finds "1: B". A text that is no entry raises 383 and
    // leaves the choice alone.
    combo.setText(QStringLiteral("1: b"));        // a list takes the text of one of its entries
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(errorNumberOf([&] { combo.setText(QStringLiteral("nothing")); }), 383);
    EXPECT_EQ(clicks, 4);
}

TEST_F(ComboTest, UserPickRaisesClickAndLockedKeepsTheChoice) {
    for (const char* t : {"a", "b", "c"}) combo.AddItem(QString::fromLatin1(t));
    showActive(&combo);
    // Nothing is chosen at the start, so the first Down goes from -1 to entry 0. Once the combo is
    // locked the same key neither moves the choice nor raises Click.
    typeKey(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_EQ(clicks, 1);
    combo.setLocked(true);
    typeKey(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_EQ(clicks, 1);
}

// A wheel turned over a combo without the focus (the pointer passing over the tool bar's search area)
// neither chooses nor takes the focus; over the combo with the focus it chooses.
TEST_F(ComboTest, TheWheelChoosesOnlyInTheComboWithTheFocus) {
    QWidget window;
    window.resize(300, 100);
    auto* area = new VbCombo(&window, 2);
    area->setGeometry(10, 10, 160, 24);
    for (const char* t : {"1 Höfuðborgarsvæði", "2 Reykjanes", "3 Vesturland"}) area->AddItem(QString::fromUtf8(t));
    // The middle entry is chosen, so a turn in either direction would show. This happens before
    // Click is connected and is not counted.
    area->setListIndex(1);
    auto* field = new VbTextBox(&window);
    field->setGeometry(10, 50, 160, 24);
    int chosen = 0;
    QObject::connect(area, &VbCombo::Click, [&] { ++chosen; });
    showActive(&window);
    field->SetFocus();
    const auto turn = [&] {
        // one notch down, as the display server's wheel reaches the window
        const QPoint at = area->mapTo(&window, area->rect().center());
        // The event goes to the window's handle and not to the combo, so Qt finds the widget under
        // the pointer by itself. An angle of -120 is one notch towards the user and moves one
        // entry down, here from 1 to 2.
        QWheelEvent notch(QPointF(at), QPointF(window.mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&notch);
        QCoreApplication::instance()->notify(window.windowHandle(), &notch);
        settle();
    };
    turn();
    EXPECT_EQ(area->ListIndex(), 1);
    EXPECT_EQ(chosen, 0);
    EXPECT_FALSE(area->hasFocus());
    area->setFocus();
    turn();
    EXPECT_EQ(area->ListIndex(), 2) << "the combo with the focus takes the wheel";
    EXPECT_EQ(chosen, 1);
}

// The order ignores case: a, b, C, where plain character order would put C first.
TEST(VbListBox, SortedItemDataAndClickOnListIndex) {
    VbList list;
    int clicks = 0;
    QObject::connect(&list, &VbList::Click, [&] { ++clicks; });
    list.setSorted(true);
    for (const char* t : {"b", "C", "a"}) {
        list.AddItem(QString::fromLatin1(t));
        // In a sorted list NewIndex is the place the entry was sorted into. Writing the data there
        // keeps them with their entry: b starts at 0, moves to 1 when a comes in, and still holds
        // 'b'.
        list.setItemData(list.NewIndex(), t[0]);
    }
    EXPECT_EQ(list.List(0), QStringLiteral("a"));
    EXPECT_EQ(list.List(2), QStringLiteral("C"));
    EXPECT_EQ(list.ItemData(1), 'b');
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    list.setListIndex(2);
    list.setListIndex(-1);
    // Choosing an entry and choosing none are both changes, so each raises a Click.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list.Text(), QString());
    list.setMultiSelect(2);
    list.setSelected(0, true);
    list.setSelected(2, true);
    EXPECT_EQ(list.SelCount(), 2);
    EXPECT_EQ(errorNumberOf([&] { list.RemoveItem(5); }), 5);
}

TEST(VbListBox, CheckBoxStyleRaisesItemCheckForTheUserOnly) {
    VbList list;
    list.setStyle(1);
    list.AddItem(QStringLiteral("a"));
    list.AddItem(QStringLiteral("b"));
    QList<int> checks;
    QObject::connect(&list, &VbList::ItemCheck, [&](int i) { checks << i; });
    // A tick set by code counts as selected but raises no ItemCheck.
    list.setSelected(0, true);
    EXPECT_TRUE(list.Selected(0));
    // Changing the item itself goes past setSelected, and the list takes that for the user's act.
    // Only index 1 is reported, though two boxes are ticked.
    list.item(1)->setCheckState(Qt::Checked);     // a click on the box
    EXPECT_EQ(checks, QList<int>{1});
    EXPECT_EQ(list.SelCount(), 2);
}

// ---- check, option, button

TEST(VbCheckBox, ClickOnEveryChangeOfValueByCodeOrUser) {
    VbCheck box(QStringLiteral("Allir"));
    int clicks = 0;
    QObject::connect(&box, &VbCheck::Click, [&] { ++clicks; });
    box.setValue(1);
    box.setValue(1);
    EXPECT_EQ(clicks, 1);
    // The four clicks are 0 to 1, 1 to 0, 0 to 2 and 2 to 1. Setting 1 twice counts once, and the
    // refused 3 comes after the count.
    box.click();                                  // the user unticks
    EXPECT_EQ(box.Value(), 0);
    box.setValue(2);
    EXPECT_EQ(box.Value(), 2);
    box.click();                                  // a click never greys, it ticks
    EXPECT_EQ(box.Value(), 1);
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(errorNumberOf([&] { box.setValue(3); }), 380);
}

TEST(VbOptionBox, ChoosingOneLetsTheOthersGoAndCodeMayClearThemAll) {
    // The shared parent makes the two options one group.
    QWidget frame;
    auto* ha = new VbOption(QStringLiteral("ha"), &frame);
    auto* m2 = new VbOption(QStringLiteral("m²"), &frame);
    ha->setTag(QStringLiteral("H"));
    QStringList clicks;
    for (VbOption* o : {ha, m2}) QObject::connect(o, &VbOption::Click, [&, o] { clicks << o->Caption(); });
    ha->setValue(true);
    m2->setValue(true);
    EXPECT_FALSE(ha->Value());
    // A value that goes to false raises no Click, whether another option took over or code cleared
    // it. So the list holds just the three choices made: ha, m², ha.
    m2->setValue(false);                          // both cleared
    EXPECT_FALSE(ha->Value());
    EXPECT_FALSE(m2->Value());
    ha->click();
    EXPECT_EQ(clicks, (QStringList{"ha", "m²", "ha"}));
    EXPECT_EQ(ha->Tag(), QStringLiteral("H"));
}

TEST(VbCommandButton, OneDefaultAndOneCancelPerWindow) {
    QWidget form;
    // The property marks this plain widget as a window, the range within which only one button can
    // be the default and one the cancel button.
    form.setProperty("vbForm", true);
    auto* ok = new VbButton(QStringLiteral("Í &lagi"), &form);
    auto* other = new VbButton(QStringLiteral("&Nei"), &form);
    ok->setDefault(true);
    other->setDefault(true);
    EXPECT_FALSE(ok->Default());
    EXPECT_TRUE(other->Default());
    ok->setCancel(true);
    other->setCancel(true);
    EXPECT_FALSE(ok->Cancel());
    int clicks = 0;
    QObject::connect(ok, &VbButton::Click, [&] { ++clicks; });
    pointer::clickButton(ok);
    // The button is disabled after the first click, so of the two attempts one is counted.
    ok->setEnabled(false);
    pointer::clickButton(ok);                                  // a disabled button does not run
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ok->Caption(), QStringLiteral("Í &lagi"));   // read back as state, "&" and all
}

// Labels and panels show names and paths: an "&" in them is a letter, no access key.
TEST(VbLabelAndPanel, CaptionsShowAsWrittenAmpersandAndAll) {
    for (const char* caption : {"Tilkynning um FOK & SAF", "a && b"}) {
        VbLabel label(QString::fromUtf8(caption));
        EXPECT_EQ(label.Caption(), QString::fromUtf8(caption));
        EXPECT_EQ(label.text(), QString::fromUtf8(caption));
    }
    // a panel painted with the "&" is not the one painted without it
    const auto painted = [](const QString& caption) {
        VbPanel p(caption);
        p.resize(200, 24);
        return p.grab().toImage();
    };
    // The second text is the first with its "&" taken out and both blanks left. If the panel
    // swallowed the sign as an access key, the two pictures could come out the same.
    EXPECT_NE(painted(QStringLiteral("FOK & SAF")), painted(QStringLiteral("FOK  SAF")));
    VbPanel panel(QStringLiteral("Vinnugrunnur"));
    panel.setCaption(QString());
    EXPECT_EQ(panel.Caption(), QString());
    setBackColor(&panel, 0xC0C0FF);
    EXPECT_EQ(BackColor(&panel), 0xC0C0FF);
}

// ---- control arrays

namespace {
struct LinkLabelTest : WidgetTest {};
}  // namespace

// A label that works as a link: a double click on it is one Click and its DblClick, not a second Click,
// and its Click is a command of its window: a button of the window pressed meanwhile is dropped.
TEST_F(LinkLabelTest, ADoubleClickIsOneClickAndItsDblClickEachACommand) {
    VbForm form(QStringLiteral("frmProf"));
    auto* link = new VbLabel(QStringLiteral("Flokkar"), &form);
    link->resize(80, 20);
    auto* other = new VbButton(QStringLiteral("Annað"), &form);
    other->move(0, 40);
    QStringList seen;
    bool works = false;
    QObject::connect(link, &VbLabel::Click, [&] {
        seen << QStringLiteral("Click");
        // While works is false the handler only notes the click, so the double click is tested
        // without a second button press coming in between.
        if (!works) return;
        pointer::clickLater(other);
        // The press on the other button is delivered here, inside the label's own command, and has
        // to be dropped.
        doEvents();
    });
    QObject::connect(link, &VbLabel::DblClick, [&] { seen << QStringLiteral("DblClick"); });
    QObject::connect(other, &VbButton::Click, [&] { seen << QStringLiteral("Annað"); });
    form.Load();
    showActive(&form);
    pointer::doubleClickLater(link, 80, [] { QApplication::processEvents(); });
    settle();
    EXPECT_EQ(seen, (QStringList{"Click", "DblClick"}));
    seen.clear();
    works = true;
    pointer::clickLater(link);
    settle();
    EXPECT_EQ(seen, (QStringList{"Click"})) << "the button pressed while the click worked";
    form.Unload();
}

TEST(ControlArrays, LoadCopiesTheLowestElementHiddenAndWired) {
    QWidget form;
    auto* first = new VbCheck(QStringLiteral("Flokkur 0"), &form);
    first->setObjectName(QStringLiteral("ChkFlokkur"));
    first->setGeometry(10, 20, 100, 20);
    first->setTag(QStringLiteral("ANN"));
    ControlArray<VbCheck> ChkFlokkur;
    ChkFlokkur.add(first, 0);
    QList<int> clicked;
    // The wiring applies to the element already there and to those loaded later: element 1 is made
    // after this line and still reports its clicks. The index is captured by value because the
    // connection outlives this call.
    ChkFlokkur.wire([&](VbCheck* c, int i) { QObject::connect(c, &VbCheck::Click, [&clicked, i] { clicked << i; }); });
    // Load copies caption, place, tag and name from the first element, but the copy starts hidden,
    // so the caller has to show it.
    VbCheck* added = ChkFlokkur.Load(1);
    EXPECT_EQ(added->Caption(), QStringLiteral("Flokkur 0"));
    EXPECT_EQ(added->geometry(), first->geometry());
    EXPECT_EQ(added->Tag(), QStringLiteral("ANN"));
    EXPECT_EQ(added->objectName(), QStringLiteral("ChkFlokkur"));
    EXPECT_EQ(indexOf(added), 1);
    EXPECT_FALSE(Visible(added));
    added->setValue(1);
    first->setValue(1);
    // Both elements report their own index, in the order they were set. A hidden element raises
    // Click as well.
    EXPECT_EQ(clicked, (QList<int>{1, 0}));
    EXPECT_EQ(ChkFlokkur.Count(), 2);
    EXPECT_EQ(ChkFlokkur.UBound(), 1);
    // Loading an index in use gives 360, asking for a missing one 340. Element 0 was added and not
    // loaded, so unloading it gives 362.
    struct { const char* name; std::function<void()> op; int number; } cases[] = {
        {"load again", [&] { ChkFlokkur.Load(1); }, 360},
        {"missing element", [&] { ChkFlokkur(5); }, 340},
        {"unload a designed element", [&] { ChkFlokkur.Unload(0); }, 362},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumberOf(c.op), c.number);
    }
    ChkFlokkur.Unload(1);
    // Unlike the call operator, which raises 340, find answers a missing index with null.
    EXPECT_EQ(ChkFlokkur.find(1), nullptr);
}

TEST(ControlArrays, DateFieldArrayKeepsItsFormat) {
    QWidget form;
    auto* d0 = new FpDateTime(&form);
    d0->setUserDefinedFormat(QStringLiteral("DD/MM/YYYY"));
    ControlArray<FpDateTime> datDags1;
    datDags1.add(d0, 0);
    FpDateTime* d1 = datDags1.Load(1);
    // The second of January tells day and month apart: a copy without the format of the first
    // field could give another order.
    d1->setDateValue(QDate(2026, 1, 2));
    EXPECT_EQ(d1->Text(), QStringLiteral("02/01/2026"));
}

// ---- the window's controls

TEST(WindowControls, WalkedInCreationOrderWithTheirKinds) {
    QWidget form;
    form.setProperty("vbForm", true);
    auto* frame = new VbFrame(QStringLiteral("Gjaldtaka"), &form);
    auto* inFrame = new FpMask(frame, QStringLiteral("####-##"));
    auto* after = new VbButton(QStringLiteral("&Skrá"), &form);
    auto* timer = new VbTimer(&form);
    QWidget* gildi0 = addControl(&form, QStringLiteral("VB.CheckBox"), QStringLiteral("Gildi0"));
    QWidget* gildi1 = addControl(&form, QStringLiteral("EditLib.fpLongInteger"), QStringLiteral("Gildi1"));
    // The timer is no widget and is left out here, while allControlsOf keeps it at its place in
    // the order: frame 0, mask 1, button 2, timer 3. The mask is found although it sits inside the
    // frame.
    EXPECT_EQ(controlsOf(&form), (QList<QWidget*>{frame, inFrame, after, gildi0, gildi1}));
    EXPECT_EQ(allControlsOf(&form).indexOf(timer), 3);
    EXPECT_EQ(controlKind(inFrame), ControlKind::FpMask);
    EXPECT_EQ(controlKind(gildi1), ControlKind::FpLongInteger);
    EXPECT_EQ(controlKind(timer), ControlKind::Timer);
    EXPECT_TRUE(isFpEdit(controlKind(gildi1)));
    EXPECT_EQ(controlsNamed(&form, QStringLiteral("Gildi")), (QList<QWidget*>{gildi0, gildi1}));
    EXPECT_FALSE(Visible(gildi0));                // made hidden, as before
    EXPECT_EQ(errorNumberOf([&] { addControl(&form, QStringLiteral("VB.Shape"), QStringLiteral("x")); }), 711);
    // Names are compared without regard to case, so "gildi0" clashes with "Gildi0". An unknown
    // kind of control is refused with its own error, 711.
    EXPECT_EQ(errorNumberOf([&] { addControl(&form, QStringLiteral("VB.TextBox"), QStringLiteral("gildi0")); }), 727);
    // a control's own flags, whatever its container says
    frame->setEnabled(false);
    EXPECT_TRUE(Enabled(inFrame));
    EXPECT_FALSE(inFrame->isEnabled());
    EXPECT_TRUE(Visible(after));                  // the window was never shown
}

TEST(WindowControls, GeometryInTwips) {
    QWidget form;
    auto* b = new VbButton(QStringLiteral("x"), &form);
    // All four values are multiples of 15, the twips in a pixel at 96 dots an inch. They make 100,
    // 20, 80 and 25 whole pixels, and nothing is lost to rounding.
    Move(b, 1500, 300, 1200, 375);
    EXPECT_EQ(Left(b), 1500);
    EXPECT_EQ(Top(b), 300);
    EXPECT_EQ(Width(b), 1200);
    setLeft(b, -75000);                           // moved off the page, as tab pages once did
    EXPECT_EQ(Left(b), -75000);
    EXPECT_EQ(Height(b), 375);
}

// ---- timers

TEST(Timers, TickOnlyWhenEnabledWithAnIntervalAndRestartFromFull) {
    // Enabled and ticking are separate states: a timer can be enabled and still stand idle because
    // its interval is 0. Setting an interval is then enough to start it.
    VbTimer t(nullptr, 0);
    int ticks = 0;
    QObject::connect(&t, &VbTimer::Timer, [&] { ++ticks; });
    EXPECT_TRUE(t.Enabled());
    EXPECT_FALSE(t.isTicking());                  // interval 0 never ticks
    t.setInterval(30);
    EXPECT_TRUE(t.isTicking());
    QTest::qWait(80);
    EXPECT_GE(ticks, 1);
    {
        // The pause lasts as long as this object does. The wait of 60 is twice the interval, so a
        // timer that still ran would have ticked, and leaving the block starts it again.
        TimerPause pause(t);
        EXPECT_FALSE(t.isTicking());
        ticks = 0;
        QTest::qWait(60);
        EXPECT_EQ(ticks, 0);
    }
    EXPECT_TRUE(t.isTicking());
    EXPECT_TRUE(t.Enabled());
    // The exception leaves the block early, and the pause ends as the stack unwinds, so a failing
    // request does not leave the timer stopped.
    try {
        TimerPause pause(t);
        throw std::runtime_error("a failing request");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(t.isTicking());                   // on again on every way out
}

TEST(Timers, AnErrorInTheTickHandlerIsReportedNotThrownThroughTheLoop) {
    // The recorder has to exist before the timer ticks, so that it can take the message box.
    MessageSinkRecorder boxes;
    VbTimer t(nullptr, 10);
    QObject::connect(&t, &VbTimer::Timer, [&] {
        // The timer is switched off before the error is raised, since nothing after the raise
        // would run. Left on, a timer of 10 could report again within the wait of 50, and there
        // would be more than one box.
        t.setEnabled(false);
        raiseControlError(380);
    });
    QTest::qWait(50);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes().first().plain);
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("Villa: 380")));
}
