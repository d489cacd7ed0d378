#include "mdiframe.h"
#include "fpedit.h"
#include "keyedlistview.h"
#include "vbtab.h"
#include "pointer.h"
#include "spreadgrid.h"
#include "vbcontrols.h"
#include "inputgate.h"
#include "vbform.h"
#include "vbscreen.h"
#include "messageservice.h"
#include "vbmenu.h"
#include "widgettest.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QMdiArea>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QMdiSubWindow>

#include <memory>

using namespace adapters;

namespace {

QStringList& eventLog() {
    static QStringList log;
    return log;
}

class LogForm : public VbForm {
public:
    explicit LogForm(const QString& name = QStringLiteral("frmLog"), bool mdiChild = false) : VbForm(name) {
        setMdiChild(mdiChild);
        resize(300, 200);
        txt = named(new VbTextBox(this), QStringLiteral("txtNafn"));
        ++built;
    }
    void Form_Load() override { note(QStringLiteral("Load")); ++loads; }
    void Form_Activate() override { note(QStringLiteral("Activate")); }
    void Form_Deactivate() override { note(QStringLiteral("Deactivate")); }
    void Form_QueryUnload(int& cancel, int mode) override {
        note(QStringLiteral("QueryUnload %1").arg(mode));
        cancel = cancelQuery;
    }
    void Form_Unload(int& cancel) override {
        note(QStringLiteral("Unload"));
        cancel = cancelUnload;
    }
    void note(const QString& what) { eventLog() << objectName() + QLatin1Char(' ') + what; }

    VbTextBox* txt = nullptr;
    int cancelQuery = 0;
    int cancelUnload = 0;
    static inline int built = 0;
    static inline int loads = 0;
};

// The member another form reaches through the shared form variable.
struct ParcelTarget {
    virtual ~ParcelTarget() = default;
    virtual QString tilLandnr() const = 0;
};

class WorkForm : public LogForm, public ParcelTarget {
public:
    WorkForm() : LogForm(QStringLiteral("frmTengiPros")) {}
    QString tilLandnr() const override { return QStringLiteral("L123456"); }
};

struct FormTest : WidgetTest {
    void SetUp() override { eventLog().clear(); }
    void TearDown() override {
        for (VbForm* f : Forms()) f->Unload();
        flush();
    }
    static void flush() {
        settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void activate(QWidget* w) {
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w, 1000);
        settle();
    }
};

}  // namespace

TEST_F(FormTest, LoadActivateDeactivateQueryUnloadUnloadInOrder) {
    auto* a = new LogForm(QStringLiteral("frmA"));
    auto* b = new LogForm(QStringLiteral("frmB"));
    a->Show();
    activate(a);
    b->Show();
    activate(b);
    activate(a);
    EXPECT_TRUE(b->Unload());                     // from code, while another form is active
    flush();
    a->close();                                   // the close box
    flush();
    EXPECT_EQ(eventLog(), (QStringList{"frmA Load", "frmA Activate", "frmB Load", "frmA Deactivate", "frmB Activate",
                                       "frmB Deactivate", "frmA Activate", "frmB QueryUnload 1", "frmB Unload",
                                       "frmA QueryUnload 0", "frmA Unload"}));
    EXPECT_EQ(formsCount(), 0);
}

TEST_F(FormTest, CancelKeepsTheFormLoadedAndShown) {
    auto* a = new LogForm(QStringLiteral("frmA"));
    a->Show();
    activate(a);
    a->cancelQuery = 1;
    EXPECT_FALSE(a->Unload());
    a->cancelQuery = 0;
    a->cancelUnload = 1;
    a->close();
    flush();
    EXPECT_TRUE(a->isLoaded());
    EXPECT_TRUE(a->Visible());
    EXPECT_EQ(findForm(QStringLiteral("frmA")), a);
    EXPECT_EQ(eventLog().mid(1), (QStringList{"frmA Activate", "frmA QueryUnload 1", "frmA QueryUnload 0", "frmA Unload"}));
    a->cancelUnload = 0;
}

TEST_F(FormTest, ModalShowWaitsAndTheOpenerIsActiveAgainAfterwards) {
    auto* opener = new LogForm(QStringLiteral("frmOpener"));
    auto* dialog = new LogForm(QStringLiteral("frmDialog"));
    opener->Show();
    activate(opener);
    int nestedReturned = 0;
    boxes.onDialog(QStringLiteral("frmDialog"), [&](QDialog& d) {
        auto& f = static_cast<LogForm&>(d);
        EXPECT_TRUE(f.isShownModally());
        f.Show(1);                                // refilled in place: no second wait
        ++nestedReturned;
        f.txt->setText(QStringLiteral("svar"));
        f.Hide();
    });
    dialog->Show(1, opener);
    settle();
    EXPECT_EQ(nestedReturned, 1);
    EXPECT_TRUE(dialog->isLoaded());              // hidden, not unloaded: the caller reads it
    EXPECT_EQ(dialog->txt->Text(), QStringLiteral("svar"));
    EXPECT_EQ(eventLog(), (QStringList{"frmOpener Load", "frmOpener Activate", "frmDialog Load", "frmOpener Deactivate",
                                       "frmDialog Activate", "frmDialog Deactivate", "frmOpener Activate"}));
}

// A box is no form: the form under it is left while it stands and is active again when it closes, so the
// form hears it when the user later goes to another window.
TEST_F(FormTest, AModalFormNobodyAnswersIsClosedAsByItsCloseBox) {
    auto* dialog = new LogForm(QStringLiteral("frmAsk"));
    dialog->Show(1);
    flush();
    EXPECT_FALSE(dialog == findForm(QStringLiteral("frmAsk")));
    EXPECT_TRUE(eventLog().contains(QStringLiteral("frmAsk QueryUnload 0")));
    EXPECT_EQ(boxes.unansweredDialogs(), QStringList{"frmAsk"});
}

TEST_F(FormTest, GlobalFormLoadsOnFirstUseAndAfreshAfterUnload) {
    GlobalForm<LogForm> frmLog;
    const int built = LogForm::built, loads = LogForm::loads;
    EXPECT_FALSE(frmLog.isLoaded());
    frmLog->txt->setText(QStringLiteral("breytt"));   // touching a control loads it, unseen
    EXPECT_TRUE(frmLog.isLoaded());
    EXPECT_FALSE(frmLog->Visible());
    EXPECT_EQ(LogForm::loads, loads + 1);
    frmLog->txt->setText(QStringLiteral("aftur"));
    EXPECT_EQ(LogForm::built, built + 1);             // one instance while loaded
    QPointer<LogForm> old = frmLog.get();
    frmLog->Unload();
    EXPECT_TRUE(old);                                 // still readable until the event is done
    flush();
    EXPECT_FALSE(old);
    EXPECT_EQ(frmLog->txt->Text(), QString());        // the next use starts from the design
    EXPECT_EQ(LogForm::built, built + 2);
    EXPECT_EQ(LogForm::loads, loads + 2);
}

TEST_F(FormTest, AFormMayUnloadItselfFromItsOwnHandler) {
    GlobalForm<LogForm> frmLog;
    auto* back = new VbButton(QStringLiteral("Til &baka"), frmLog.get());
    QObject::connect(back, &VbButton::Click, frmLog.get(), [&] {
        frmLog->Unload();
        frmLog.ifLoaded();
    });
    frmLog->Show();
    pointer::clickButton(back);
    EXPECT_FALSE(frmLog.isLoaded());
    flush();
    EXPECT_EQ(formsCount(), 0);
}

TEST_F(FormTest, FormsInLoadOrderAndWorkWindowsClosedByTag) {
    const char* names[][2] = {{"frmLeit", "g"}, {"frmVMhl", "vg"}, {"frmAnnad", ""}, {"frmTengi", "vg"}};
    for (auto& [name, tag] : names) {
        auto* f = new LogForm(QString::fromLatin1(name));
        f->setTag(QString::fromLatin1(tag));
        f->Load();
    }
    QStringList order;
    for (VbForm* f : Forms()) order << f->Name();
    EXPECT_EQ(order, (QStringList{"frmLeit", "frmVMhl", "frmAnnad", "frmTengi"}));
    // walked from the last to the first while unloading, as the work-window closing does
    const QList<VbForm*> forms = Forms();
    for (qsizetype i = forms.size() - 1; i >= 0; --i)
        if (forms[i]->Tag() == QStringLiteral("vg")) forms[i]->Unload();
    order.clear();
    for (VbForm* f : Forms()) order << f->Name();
    EXPECT_EQ(order, (QStringList{"frmLeit", "frmAnnad"}));
    EXPECT_EQ(findForm(QStringLiteral("frmVMhl")), nullptr);
}

TEST_F(FormTest, AWindowOfTheProgramThatIsNoFormDeactivatesTheFormUnderIt) {
    auto* a = new LogForm(QStringLiteral("frmA"));
    a->Show();
    activate(a);
    QWidget box;                                  // the program's own message box, say
    box.show();
    activate(&box);
    box.hide();
    activate(a);
    EXPECT_EQ(eventLog().mid(1), (QStringList{"frmA Activate", "frmA Deactivate", "frmA Activate"}));
    EXPECT_EQ(activeForm(), a);
}

TEST_F(FormTest, SharedFormVariableIsEmptyOnceItsFormIsUnloaded) {
    FormVariable gVinnugluggi;
    EXPECT_FALSE(gVinnugluggi);
    auto* f = gVinnugluggi.setNew<WorkForm>();
    ASSERT_TRUE(gVinnugluggi);
    ASSERT_NE(gVinnugluggi.as<ParcelTarget>(), nullptr);
    EXPECT_EQ(gVinnugluggi.as<ParcelTarget>()->tilLandnr(), QStringLiteral("L123456"));
    f->Unload();
    EXPECT_FALSE(gVinnugluggi);
    auto* again = gVinnugluggi.setNew<WorkForm>();   // created anew each time
    EXPECT_NE(again, f);
    flush();
}

TEST_F(FormTest, AnOwnedFormGoesWithItsOwner) {
    auto* owner = new LogForm(QStringLiteral("frmOwner"));
    auto* owned = new LogForm(QStringLiteral("frmOwned"));
    owner->Show();
    owned->Show(0, owner);
    eventLog().clear();
    EXPECT_TRUE(owner->Unload());
    flush();
    EXPECT_EQ(eventLog(), (QStringList{"frmOwner QueryUnload 1", "frmOwner Unload", "frmOwned QueryUnload 5",
                                       "frmOwned Unload"}));
    EXPECT_EQ(formsCount(), 0);
}

// ---- the frame

namespace {
class LogFrame : public MdiFrame {
public:
    LogFrame() : MdiFrame(QStringLiteral("Mat")) { resize(800, 600); }
    void Form_Load() override { eventLog() << QStringLiteral("Mat Load"); }
    void Form_QueryUnload(int& cancel, int mode) override { eventLog() << QStringLiteral("Mat QueryUnload %1").arg(mode); }
    void Form_Unload(int&) override { eventLog() << QStringLiteral("Mat Unload"); }
};
}  // namespace

TEST_F(FormTest, FrameAsksEveryChildBeforeAnyUnloads) {
    auto* mat = new LogFrame;
    mat->Show();
    activate(mat);
    auto* leit = new LogForm(QStringLiteral("frmLeit"), true);
    auto* land = new LogForm(QStringLiteral("frmVLand"), true);
    leit->Show();
    land->Show();
    settle();
    EXPECT_EQ(mat->ActiveForm(), land);
    EXPECT_EQ(mat->childForms().size(), 2);
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(land->outerWindow())->mdiArea(), mat->mdiArea());
    mat->activateChild(leit);
    settle();
    EXPECT_EQ(mat->ActiveForm(), leit);
    EXPECT_EQ(activeForm(), leit);

    eventLog().clear();
    land->cancelQuery = 1;
    EXPECT_FALSE(mat->Unload(vbFormControlMenu));
    EXPECT_EQ(eventLog(), (QStringList{"Mat QueryUnload 0", "frmLeit QueryUnload 4", "frmVLand QueryUnload 4"}));
    EXPECT_TRUE(leit->isLoaded());
    land->cancelQuery = 0;
    eventLog().clear();
    mat->close();
    flush();
    EXPECT_EQ(eventLog(), (QStringList{"Mat QueryUnload 0", "frmLeit QueryUnload 4", "frmVLand QueryUnload 4",
                                       "frmLeit Unload", "frmVLand Unload", "Mat Unload"}));
    EXPECT_EQ(formsCount(), 0);
}

TEST_F(FormTest, AWindowOfItsOwnBelongsToTheFrameOrToTheModalWindowInFront) {
    auto* mat = new LogFrame;
    QPixmap picture(16, 16);
    picture.fill(Qt::darkGreen);
    mat->setWindowIcon(QIcon(picture));
    mat->Show();
    activate(mat);
    auto* list = new LogForm(QStringLiteral("frmVillulisti"));
    list->Show();
    settle();
    EXPECT_EQ(list->parentWidget(), mat) << "a click on the main window leaves it in front";
    EXPECT_TRUE(list->isWindow());
    // the desktop is told the owner only for windows of a transient type; the buttons stay a form's
    EXPECT_EQ(list->windowType(), Qt::Dialog);
    EXPECT_EQ(list->windowHandle()->transientParent(), mat->windowHandle());
    EXPECT_EQ(mat->windowType(), Qt::Window) << "the main window is nobody's";
    EXPECT_EQ(list->windowIcon().cacheKey(), mat->windowIcon().cacheKey());

    // a window shown from a modal one is owned by it, so the modal one does not block it
    auto* card = new LogForm(QStringLiteral("frmFasteign"));
    auto* preview = new LogForm(QStringLiteral("frmskyrslur"));
    auto* back = named(new VbButton(QStringLiteral("Til baka"), preview), QStringLiteral("butTilbaka"));
    back->setGeometry(10, 40, 100, 30);
    int clicks = 0;
    QObject::connect(back, &VbButton::Click, [&] { ++clicks; });
    QWidget* previewOwner = nullptr;
    boxes.onDialog(QStringLiteral("frmFasteign"), [&](QDialog& d) {
        preview->Show();
        (void)QTest::qWaitForWindowExposed(preview);
        previewOwner = preview->parentWidget();
        activate(preview);
        QTest::mouseClick(back, Qt::LeftButton);
        settle();
        d.hide();
    });
    card->Show(1);
    EXPECT_EQ(previewOwner, card);
    EXPECT_EQ(preview->windowType(), Qt::Dialog);
    EXPECT_EQ(clicks, 1) << "the preview takes a click while the card waits";
    EXPECT_EQ(preview->windowIcon().cacheKey(), mat->windowIcon().cacheKey());
}

// A window, picker or box belongs to the window whose command opens it, not to whatever is active at
// that instant, or to the window of its own the command has shown in front of it; one whose command
// closed its own window belongs to that window's owner.
TEST_F(FormTest, AWindowBelongsToTheWindowWhoseCommandOpensIt) {
    auto* mat = new LogFrame;
    mat->Show();
    activate(mat);
    auto* overview = new LogForm(QStringLiteral("frmTengi"));
    auto* validation = new LogForm(QStringLiteral("frmVilluleit"));
    auto* delivery = new LogForm(QStringLiteral("frmAfhenda"));
    auto* confirm = named(new VbButton(QStringLiteral("Staðfesta"), overview), QStringLiteral("cmdStadfesta"));
    auto* deliver = named(new VbButton(QStringLiteral("Afhenda"), validation), QStringLiteral("cmdAfhenda"));
    auto* classes = new LogForm(QStringLiteral("frmFlokkar"));
    QWidget* boxOwnedBy = nullptr;
    QWidget* boxInFrontOwnedBy = nullptr;
    boxes.onDialog(QStringLiteral("frmFlokkar"), [&](QDialog& d) {
        activate(&d);
        d.hide();
    });
    QObject::connect(confirm, &VbButton::Click, overview, [&] {
        boxOwnedBy = boxOwner();
        validation->Show();
        boxInFrontOwnedBy = boxOwner();
        classes->Show(1);
    });
    // the validation's command closes it before the delivery window shows
    QObject::connect(deliver, &VbButton::Click, validation, [&] {
        validation->Unload();
        delivery->Show();
    });
    overview->Show();
    activate(overview);
    activate(mat);   // the clerk was in the main window a moment ago: the command's window still counts
    confirm->click();
    settle();
    EXPECT_EQ(validation->windowHandle()->transientParent(), overview->windowHandle());
    EXPECT_EQ(validation->ownerWindow(), overview);
    EXPECT_EQ(boxOwnedBy, overview);
    EXPECT_EQ(boxInFrontOwnedBy, validation) << "shown in front by the same command";
    EXPECT_EQ(classes->ownerWindow(), validation);
    EXPECT_EQ(QApplication::activeWindow(), validation) << "the keys go back to the window in front";
    EXPECT_EQ(overview->windowHandle()->transientParent(), mat->windowHandle()) << "shown by no command";
    activate(validation);
    deliver->click();
    settle();
    EXPECT_EQ(delivery->ownerWindow(), overview);
    EXPECT_EQ(delivery->windowHandle()->transientParent(), overview->windowHandle());
    EXPECT_EQ(boxOwner(), QApplication::activeWindow()) << "with no command: the active window";
}

// After a box or a modal window the keys are back in the control the clerk was in; after a modal
// window whose command closed the window it came from, with that window's owner.
TEST_F(FormTest, TheKeysGoBackToTheControlTheClerkWasIn) {
    auto* mat = new LogFrame;
    mat->Show();
    activate(mat);
    auto* query = new LogForm(QStringLiteral("frmFyrirspurnir"));
    auto* second = named(new VbTextBox(query), QStringLiteral("txtGildi2"));
    second->setGeometry(10, 40, 100, 24);
    auto* print = named(new VbButton(QStringLiteral("Prenta"), query), QStringLiteral("cmdPrenta"));
    print->setGeometry(10, 80, 100, 30);
    auto* question = new LogForm(QStringLiteral("frmSpurning"));
    QObject::connect(print, &VbButton::Click, query, [&] { question->Show(1); });
    boxes.onDialog(QStringLiteral("frmSpurning"), [&](QDialog& d) {
        activate(&d);
        d.hide();
    });
    query->Show();
    activate(query);
    focus(second);
    print->click();   // from code: the focus stays in the field, as under an access key
    settle();
    EXPECT_EQ(QApplication::activeWindow(), query);
    EXPECT_TRUE(second->hasFocus() || second->isAncestorOf(QApplication::focusWidget()));

    // the delivery window's way back closes the validation it came from, and then itself
    auto* overview = new LogForm(QStringLiteral("frmTengi"));
    auto* validation = new LogForm(QStringLiteral("frmVilluleit"));
    auto* delivery = new LogForm(QStringLiteral("frmAfhenda"));
    auto* open = named(new VbButton(QStringLiteral("Afhenda"), validation), QStringLiteral("cmdAfhenda"));
    auto* back = named(new VbButton(QStringLiteral("Til baka"), delivery), QStringLiteral("cmdTilBaka"));
    open->setGeometry(10, 80, 100, 30);
    back->setGeometry(10, 80, 100, 30);
    QObject::connect(open, &VbButton::Click, validation, [&] { delivery->Show(1); });
    QObject::connect(back, &VbButton::Click, delivery, [&] {
        validation->Unload();
        delivery->Unload();
    });
    boxes.onDialog(QStringLiteral("frmAfhenda"), [&](QDialog& d) {
        activate(&d);
        QTest::mouseClick(back, Qt::LeftButton);
        settle();
    });
    overview->Show();
    activate(overview);
    QObject::connect(named(new VbButton(QStringLiteral("Villuleit"), overview), QStringLiteral("cmdVilluleit")),
                     &VbButton::Click, overview, [&] { validation->Show(); });
    overview->findChild<VbButton*>(QStringLiteral("cmdVilluleit"))->click();
    settle();
    activate(validation);
    eventLog().clear();
    open->click();
    settle();
    EXPECT_FALSE(validation->isLoaded());
    EXPECT_EQ(QApplication::activeWindow(), overview);
    EXPECT_EQ(activeForm(), overview);
    EXPECT_TRUE(eventLog().contains(QStringLiteral("frmTengi Activate"))) << qPrintable(eventLog().join(", "));
}

// A window of its own is announced as what it is, a dialog owned by the window it came from, and asks
// for no minimise (which the desktop would carry out on the whole group); a modal or fixed-size one asks
// for neither minimise nor maximise; a window inside the main window keeps both.
TEST_F(FormTest, AWindowOfItsOwnIsADialogOfItsOwner) {
    auto* mat = new LogFrame;
    mat->Show();
    activate(mat);
    auto* card = new LogForm(QStringLiteral("FrmFasteign"));
    card->Show();
    settle();
    EXPECT_FALSE(card->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(card->windowFlags().testFlags(Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
    EXPECT_EQ(card->windowType(), Qt::Dialog);
    ASSERT_TRUE(card->windowHandle());
    EXPECT_EQ(card->windowHandle()->transientParent(), mat->windowHandle());
    EXPECT_EQ(mat->windowType(), Qt::Window) << "the main window minimises as any program's";

    auto* fixed = new LogForm(QStringLiteral("frmPrt"));
    fixed->setFixedSize(300, 200);
    auto* modal = new LogForm(QStringLiteral("frmVelja"));
    Qt::WindowFlags fixedFlags, modalFlags;
    boxes.onDialog(QStringLiteral("frmVelja"), [&](QDialog& d) {
        modalFlags = d.windowFlags();
        d.hide();
    });
    fixed->Show();
    settle();
    fixedFlags = fixed->windowFlags();
    modal->Show(1);
    for (Qt::WindowFlags f : {fixedFlags, modalFlags}) {
        EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));
    }

    auto* child = new LogForm(QStringLiteral("frmVLand"), true);
    child->Show();
    settle();
    EXPECT_TRUE(child->outerWindow()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint) ||
                !(child->outerWindow()->windowFlags() & Qt::CustomizeWindowHint))
        << "a window inside the main window keeps the frame's buttons";
}

// A window inside the main window the clerk chooses from the menu while windows of their own stand over
// it is seen whole: they move aside, off it and the main window's menu bar, even where that takes them
// partly past the screen's edge. The same window shown again by a refill moves nothing.
TEST_F(FormTest, AWindowChosenFromTheMenuIsSeenARefillMovesNothing) {
    auto* mat = new LogFrame;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    mat->setGeometry(room.left(), room.top(), 900, 700);
    mat->Show();
    activate(mat);
    auto* notices = new LogForm(QStringLiteral("frmTilkynning"), true);
    notices->resize(600, 500);
    auto* back = named(new VbButton(QStringLiteral("Til &baka"), notices), QStringLiteral("Command1"));
    back->setGeometry(450, 440, 100, 30);
    VbMenu* item = mat->menus()->addMenu(QStringLiteral("mnuTilk"), QStringLiteral("&Tilkynningar"));
    QObject::connect(item, &VbMenu::Click, notices, [notices] { notices->Show(); });
    // one as wide as the screen and half its height cannot move clear of the whole window on the screen;
    // at the top it would leave the buttons clear
    auto* overview = new LogForm(QStringLiteral("frmTengi"));
    overview->resize(room.width() - 20, room.height() / 2);
    overview->Show();
    settle();
    overview->move(mat->mdiArea()->mapToGlobal(QPoint(0, 0)));
    settle();

    notices->Show();   // shown by code, as a refill does
    settle();
    EXPECT_EQ(overview->frameGeometry().topLeft(), mat->mdiArea()->mapToGlobal(QPoint(0, 0))) << "a refill moves nothing";

    item->action()->trigger();   // the clerk's choice
    settle();
    const QWidget* chosen = notices->outerWindow();
    const QRect chosenAt(chosen->mapToGlobal(QPoint(0, 0)), chosen->size());
    const QRect barAt(mat->menuBar()->mapToGlobal(QPoint(0, 0)), mat->menuBar()->size());
    const QRect at = overview->frameGeometry();
    EXPECT_FALSE(at.intersects(chosenAt)) << "overview " << at.x() << "," << at.y() << " " << at.width() << "x"
                                          << at.height() << ", the list " << chosenAt.x() << "," << chosenAt.y()
                                          << " " << chosenAt.width() << "x" << chosenAt.height();
    EXPECT_FALSE(at.intersects(barAt)) << "over the menu bar";
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(room.intersects(at));
}

// Esc and the close box are the window's way out: its cancel button, else its one "Til baka" or button
// marked as the way out, inside the main window or of its own. A window with none, or two, keeps Esc and
// unloads by its close box with the box's mode; so does one that asks for its close box to unload.
TEST_F(FormTest, EscAndTheCloseBoxPressTheWayOut) {
    enum class Out { Cancel, TilBaka, Marked, Two, Hidden };
    struct Case {
        const char* name;
        Out out;
        bool mdiChild = false, closeBoxUnloads = false;
    };
    const Case cases[] = {
        {"the cancel button", Out::Cancel},
        {"inside the main window", Out::Cancel, true},
        {"Til baka, no cancel button", Out::TilBaka},
        {"a button marked as the way out", Out::Marked},
        {"two ways out", Out::Two},
        {"the way out hidden", Out::Hidden},
        {"a close box asked to unload", Out::Cancel, false, true},
    };
    const QString pressed = QStringLiteral("way out pressed");
    const QStringList unloads = {"frmList QueryUnload 0", "frmList Unload"};
    const QStringList leaves = {pressed, "frmList QueryUnload 1", "frmList Unload"};
    auto* mat = new LogFrame;
    mat->Show();
    for (const Case& c : cases)
        for (const bool esc : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (esc ? ", Esc" : ", the close box"));
            auto* list = new LogForm(QStringLiteral("frmList"), c.mdiChild);
            auto* button = named(new VbButton(c.out == Out::Marked ? QStringLiteral("&Hætta við") : QStringLiteral("Til &baka"), list),
                                 QStringLiteral("butTilbaka"));
            button->setGeometry(10, 80, 100, 30);
            if (c.out == Out::Cancel || c.out == Out::Hidden) button->setCancel(true);
            if (c.out == Out::Marked) markWayOut(button);
            if (c.out == Out::Two) {
                auto* other = named(new VbButton(QStringLiteral("&Hætta við"), list), QStringLiteral("cmdHaetta"));
                other->setGeometry(120, 80, 100, 30);
                markWayOut(other);
            }
            list->setCloseBoxUnloads(c.closeBoxUnloads);
            QObject::connect(button, &VbButton::Click, list, [list, pressed] {
                eventLog() << pressed;
                list->Unload();
            });
            list->Show();
            if (c.out == Out::Hidden) button->hide();
            activate(list->outerWindow()->window());
            focus(list->txt);
            eventLog().clear();
            QPointer<LogForm> guard(list);
            if (esc) QTest::keyClick(list->txt, Qt::Key_Escape);
            else list->outerWindow()->close();
            settle();
            const bool wayOut = c.out != Out::Two && c.out != Out::Hidden && !(c.closeBoxUnloads && !esc);
            const QStringList log = eventLog().filter(QRegularExpression(QStringLiteral("way out|Unload")));
            EXPECT_EQ(log, wayOut ? leaves : esc ? QStringList{} : unloads);
            EXPECT_EQ(guard && guard->isLoaded(), !wayOut && esc);
            if (guard && guard->isLoaded()) guard->Unload();
        }
}

// Esc gives up an edit under way and does nothing more, before any way out: a grid's cell being edited,
// or a field whose text differs from what it held when it took the focus. The next Esc, or an Esc with
// nothing changed, presses the way out, whichever kind it is.
TEST_F(FormTest, EscGivesUpTheEditBeforeTheWayOut) {
    enum class Out { Cancel, TilBaka, Marked };
    enum class Kind { Cell, Mask, Date, Number, Text };
    struct Control {
        const char* name;
        Kind kind;
    };
    const Control controls[] = {{"a grid's cell", Kind::Cell},   {"a masked field", Kind::Mask},
                                {"a date field", Kind::Date},    {"a number field", Kind::Number},
                                {"a text box", Kind::Text}};
    const std::pair<const char*, Out> outs[] = {
        {"the cancel button", Out::Cancel}, {"Til baka", Out::TilBaka}, {"a marked Hætta við", Out::Marked}};
    for (const auto& [outName, out] : outs)
        for (const Control& c : controls)
            for (const bool changed : {true, false}) {
                SCOPED_TRACE(std::string(outName) + ", " + c.name + (changed ? ", changed" : ", unchanged"));
                auto* list = new LogForm(QStringLiteral("frmList"));
                auto* button = named(new VbButton(out == Out::Marked ? QStringLiteral("&Hætta við") : QStringLiteral("Til &baka"), list),
                                     QStringLiteral("butTilbaka"));
                button->setGeometry(10, 160, 100, 30);
                if (out == Out::Cancel) button->setCancel(true);
                if (out == Out::Marked) markWayOut(button);
                int presses = 0;
                QObject::connect(button, &VbButton::Click, list, [&presses] { ++presses; });
                SpreadGrid* grid = nullptr;
                EditBase* field = nullptr;
                QString before;
                switch (c.kind) {
                case Kind::Cell:
                    grid = named(new SpreadGrid(list), QStringLiteral("sprListi"));
                    grid->setGeometry(10, 40, 280, 110);
                    grid->setMaxCols(2);
                    grid->setMaxRows(2);
                    grid->SetText(1, 1, QStringLiteral("30"));
                    break;
                case Kind::Mask: field = new FpMask(list, QStringLiteral("####")); break;
                case Kind::Date: field = new FpDateTime(list); break;
                case Kind::Number: field = new FpLongInteger(list); break;
                case Kind::Text: field = list->txt; break;
                }
                if (field) {
                    // a check that refuses what the field holds: leaving is no store, so Esc still leaves
                    QObject::connect(field, &EditBase::Validate, list, [](bool& refuse) { refuse = true; });
                    field->setGeometry(10, 40, 120, 24);
                    field->setText(c.kind == Kind::Date ? QStringLiteral("01.02.2020") : QStringLiteral("1990"));
                    before = field->Text();
                }
                list->Show();
                activate(list);
                if (grid) {
                    focus(grid);
                    grid->setActiveCell(1, 1);
                    if (changed) {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
                        ASSERT_TRUE(grid->EditMode());
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
                        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
                    }
                } else {
                    focus(field);
                    if (changed) {
                        QTest::keyClick(field->editor(), Qt::Key_End);
                        QTest::keyClick(field->editor(), Qt::Key_Backspace);
                        QTest::keyClicks(field->editor(), QStringLiteral("1"));
                        ASSERT_NE(field->Text(), before);
                    }
                }
                QPointer<LogForm> guard(list);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                settle();
                EXPECT_EQ(presses, changed ? 0 : 1);
                ASSERT_TRUE(guard);
                if (grid) {
                    EXPECT_FALSE(grid->EditMode());
                    EXPECT_EQ(grid->GetText(1, 1), QStringLiteral("30"));
                } else {
                    EXPECT_EQ(field->Text(), before);
                }
                if (changed) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    settle();
                    EXPECT_EQ(presses, 1) << "nothing left to give up: Esc is the way out";
                }
                list->Unload();
                flush();
            }
}

// The way out of a window with tab pages is the window's, whichever page is shown: Esc and the close box
// press it from a page that does not hold it.
TEST_F(FormTest, TheWayOutOnAnotherPageIsReachedFromEveryPage) {
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "the close box");
        auto* editor = new LogForm(QStringLiteral("frmBRein"));
        auto* tabs = named(new VbTab(editor), QStringLiteral("tabRein"));
        tabs->setGeometry(0, 40, 300, 150);
        QWidget* sizes = tabs->addPage(QStringLiteral("&Stærðir"));
        QWidget* actions = tabs->addPage(QStringLiteral("&Aðgerðir"));
        auto* grid = named(new SpreadGrid(sizes), QStringLiteral("sprVNot"));
        grid->setGeometry(0, 0, 200, 80);
        auto* back = named(new VbButton(QStringLiteral("Til &baka"), actions), QStringLiteral("butAdg"));
        back->setCancel(true);
        int presses = 0;
        QObject::connect(back, &VbButton::Click, editor, [&presses] { ++presses; });
        editor->Show();
        activate(editor);
        focus(grid);
        ASSERT_FALSE(back->isVisible());
        if (esc) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else editor->close();
        settle();
        EXPECT_EQ(presses, 1);
        EXPECT_TRUE(editor->isLoaded()) << "pressed, not unloaded by the close box";
        editor->Unload();
        flush();
    }
}

// A window whose number field keeps its value when it is left, and checks it: a value above 40 is
// refused. "&Staðfesta" (the default button) sends what was kept; "&Hætta við" runs no checks.
class StoreForm : public LogForm {
public:
    StoreForm() : LogForm(QStringLiteral("frmSBygg")) {
        resize(320, 220);
        number = named(new FpLongInteger(this), QStringLiteral("txtIFjhaed"));
        number->setGeometry(10, 40, 100, 24);
        number->setValue(30);
        store = named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("butBreyta"));
        store->setGeometry(10, 160, 100, 30);
        store->setDefault(true);
        cancel = named(new VbButton(QStringLiteral("&Hætta við"), this), QStringLiteral("butHaetta"));
        cancel->setGeometry(120, 160, 100, 30);
        cancel->setCausesValidation(false);
        QObject::connect(number, &EditBase::LostFocus, this, [this] { kept = number->Value(); });
        QObject::connect(number, &EditBase::Validate, this, [this](bool& refuse) {
            ++checks;
            refuse = number->Value() > 40;
        });
        QObject::connect(store, &VbButton::Click, this, [this] { sent << kept; });
        QObject::connect(cancel, &VbButton::Click, this, [this] { ++cancelled; });
    }
    void typeOver(const QString& text) {
        number->SetFocus();
        QApplication::processEvents();
        number->selectAll();
        QTest::keyClicks(number->editor(), text);
    }
    FpLongInteger* number = nullptr;
    VbButton* store = nullptr;
    VbButton* cancel = nullptr;
    qint64 kept = 30;
    QList<qint64> sent;
    int checks = 0;
    int cancelled = 0;
};

enum class Road { AccessKey, Enter, Space, Click };
const std::pair<const char*, Road> kRoads[] = {
    {"its access key", Road::AccessKey}, {"Enter on the default button", Road::Enter},
    {"Space on the button", Road::Space}, {"a click", Road::Click}};

// The clerk presses b by the road, from wherever the focus is.
void pressBy(Road road, VbButton* b, const QString& accessKey) {
    switch (road) {
    case Road::AccessKey:
        QTest::keyClick(QApplication::focusWidget(), accessKey.at(0).toLatin1(), Qt::AltModifier);
        break;
    case Road::Enter: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
    case Road::Space:
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        break;
    case Road::Click: QTest::mouseClick(b, Qt::LeftButton); break;
    }
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A store form shown and active, a value typed in its field that its check refuses or takes.
StoreForm* storeFormTyped(bool refused) {
    auto* f = new StoreForm;
    f->Show();
    FormTest::activate(f);
    f->typeOver(refused ? QStringLiteral("99") : QStringLiteral("31"));
    return f;
}
// "Staðfesta" pressed by a road: the field checked once, the value sent unless refused, then the form gone.
void storeBy(StoreForm* f, Road road, bool refused) {
    pressBy(road, f->store, QStringLiteral("s"));
    EXPECT_EQ(f->checks, 1);
    EXPECT_EQ(f->sent, refused ? QList<qint64>{} : QList<qint64>{31});
    if (refused) EXPECT_TRUE(f->number->editor()->hasFocus());
    f->Unload();
    FormTest::flush();
}

// Every road to a button takes what the window shows: the field with the focus is left, and checked,
// before the command runs; a refused value keeps the focus in the field and the command does not run.
TEST_F(FormTest, EveryRoadToAButtonTakesWhatTheFieldShows) {
    for (const auto& [roadName, road] : kRoads)
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(std::string(roadName) + (refused ? ", refused" : ", taken"));
            StoreForm* f = storeFormTyped(refused);
            storeBy(f, road, refused);
        }
}

// A button that runs no checks leaves the field unchecked, by any road; the check is owed, and the next
// button that checks runs it before its command, by any road: a refused value is never sent. A press on
// the way out released off it moves the focus there as well.
TEST_F(FormTest, ACheckTheWayOutSkippedIsRunBeforeTheNextCommand) {
    const std::pair<const char*, Road> skipping[] = {
        {"its access key", Road::AccessKey}, {"Space on it", Road::Space}, {"a click", Road::Click}};
    for (const auto& [roadName, road] : skipping) {
        SCOPED_TRACE(std::string("Hætta við by ") + roadName);
        auto* f = new StoreForm;
        f->Show();
        activate(f);
        f->typeOver(QStringLiteral("99"));
        pressBy(road, f->cancel, QStringLiteral("h"));
        EXPECT_EQ(f->checks, 0);
        EXPECT_EQ(f->cancelled, 1);
        f->Unload();
        flush();
    }
    // Enter on the focused way out presses it, not the default button
    for (const auto& [roadName, road] : skipping)
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(std::string("then Staðfesta by ") + roadName + (refused ? ", refused" : ", taken"));
            StoreForm* f = storeFormTyped(refused);
            QTest::mousePress(f->cancel, Qt::LeftButton);
            QTest::mouseRelease(f->cancel, Qt::LeftButton, {}, QPoint(-20, -20));
            settle();
            ASSERT_TRUE(f->cancel->hasFocus());
            EXPECT_EQ(f->cancelled, 0);
            EXPECT_EQ(f->checks, 0);
            storeBy(f, road, refused);
        }
}

TEST_F(FormTest, ChildFormLoadsHiddenInTheFrameAndShowsOnShow) {
    auto* mat = new LogFrame;
    mat->Show();
    GlobalForm<LogForm> hidden;
    (void)hidden.get();
    EXPECT_FALSE(hidden->Visible());
    auto* child = new LogForm(QStringLiteral("frmSenda"), true);
    child->Load();
    EXPECT_FALSE(child->Visible());
    EXPECT_EQ(mat->ActiveForm(), nullptr);        // the frame itself is the active one
    child->Show();
    settle();
    EXPECT_TRUE(child->Visible());
    // the size the form was given before it was loaded is the size of its inside in the frame
    EXPECT_EQ(child->size(), QSize(300, 200));
    auto* sub = qobject_cast<QMdiSubWindow*>(child->outerWindow());
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->size(), QSize(300, 200).grownBy(sub->contentsMargins()));
    // a size set once it is inside is the sub-window's, as for any MDI child
    setWidth(child, 6000);
    setHeight(child, 4500);
    settle();
    EXPECT_EQ(Width(child), 6000);
    EXPECT_EQ(Height(child), 4500);
    child->setWindowState(1);
    EXPECT_EQ(child->WindowState(), 1);
    mat->Arrange(3);
    mat->setBackColor(0xFFC0C0L);
    EXPECT_EQ(mat->BackColor(), 0xFFC0C0L);
}

TEST_F(FormTest, CascadeKeepsEachWindowsSizeOneTitleBarBelowTheOther) {
    auto* mat = new LogFrame;
    mat->resize(900, 700);
    mat->Show();
    QList<LogForm*> children;
    const QList<QSize> sizes{{300, 200}, {420, 260}, {250, 320}};
    for (int i = 0; i < 3; ++i) {
        auto* c = new LogForm(QStringLiteral("frmBarn%1").arg(i), true);
        c->resize(sizes[i]);
        c->Show();
        children << c;
    }
    settle();
    QList<QSize> outer;
    for (LogForm* c : children) outer << c->outerWindow()->size();
    mat->Arrange(0);
    settle();
    QList<QPoint> at;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(children[i]->outerWindow()->size(), outer[i]);
        EXPECT_EQ(children[i]->size(), sizes[i]);
        at << children[i]->outerWindow()->pos();
    }
    // in the order they lie, the top one (the active one) last
    EXPECT_EQ(mat->ActiveForm(), children[2]);
    EXPECT_EQ(at[0], QPoint(0, 0));
    const int step = at[1].y();
    EXPECT_GT(step, 0);
    EXPECT_EQ(at[1], QPoint(step, step));
    EXPECT_EQ(at[2], QPoint(2 * step, 2 * step));
}

// Deleted outright (not unloaded), a form runs none of its handlers: the focus leaves its text box, which
// tells nobody.
TEST_F(FormTest, AFormDeletedOutrightRaisesNoLostFocusOnItsWayOut) {
    auto* mat = new LogFrame;
    mat->Show();
    activate(mat);
    auto* other = new LogForm(QStringLiteral("frmAnnar"), true);
    other->Show();
    auto* form = new LogForm(QStringLiteral("frmFara"), true);
    form->Show();
    int lost = 0;
    QObject::connect(form->txt, &VbTextBox::LostFocus, form, [&lost] { ++lost; });
    focus(form->txt);
    ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
    delete form;
    settle();
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(Forms().contains(other));
}


// A window of its own that closes hands the activation to the form active before it, after its command;
// a window the command itself brought forward keeps it.
TEST_F(FormTest, AClosingWindowHandsTheActivationToTheFormActiveBeforeIt) {
    auto* mat = new LogFrame;
    mat->Show();
    activate(mat);
    auto* table = new LogForm(QStringLiteral("frmNyRein"));
    auto* view = new LogForm(QStringLiteral("frmNyRein2"));
    auto* back = named(new VbButton(QStringLiteral("Til baka"), view), QStringLiteral("Command2"));
    back->setGeometry(10, 40, 100, 30);
    QObject::connect(back, &VbButton::Click, view, [view] {
        view->Unload();
        eventLog() << QStringLiteral("command done");
    });
    table->Show();
    activate(table);
    view->Show();
    activate(view);
    ASSERT_EQ(activeForm(), view);
    eventLog().clear();
    QTest::mouseClick(back, Qt::LeftButton);
    settle();
    EXPECT_EQ(eventLog(), (QStringList{"frmNyRein2 QueryUnload 1", "frmNyRein2 Unload", "command done",
                                       "frmNyRein Activate"}));
    EXPECT_EQ(activeForm(), table);

    // the closing command brings another window forward: that one stays active
    auto* other = new LogForm(QStringLiteral("frmVMhl"));
    other->Show();
    activate(other);
    view = new LogForm(QStringLiteral("frmNyRein2"));
    view->Show();
    activate(view);
    eventLog().clear();
    view->Unload();
    table->Show();
    settle();
    EXPECT_EQ(activeForm(), table);
    EXPECT_FALSE(eventLog().contains(QStringLiteral("frmVMhl Activate"))) << qPrintable(eventLog().join(", "));
}

// An activation handed on while a reply is being read waits for the reply, as a timer's tick does: the
// handlers of the form reached (which may send requests) run once it has been read.
TEST_F(FormTest, AnActivationHandedOnDuringAReplyWaitsForIt) {
    auto* mat = new LogFrame;
    mat->Show();
    activate(mat);
    auto* table = new LogForm(QStringLiteral("frmNyRein"));
    auto* view = new LogForm(QStringLiteral("frmNyRein2"));
    table->Show();
    activate(table);
    view->Show();
    activate(view);
    ASSERT_EQ(activeForm(), view);
    eventLog().clear();
    {
        ReplyBeingRead reading;
        QTimer::singleShot(0, view, [view] { view->Unload(); });
        for (int i = 0; i < 3; ++i) doEvents();
        EXPECT_FALSE(eventLog().contains(QStringLiteral("frmNyRein Activate"))) << qPrintable(eventLog().join(", "));
    }
    settle();
    EXPECT_TRUE(eventLog().contains(QStringLiteral("frmNyRein Activate"))) << qPrintable(eventLog().join(", "));
    EXPECT_EQ(activeForm(), table);
}

// A screen reader reads the work area's windows: each is showing, also when part of it lies beyond the
// area's edge (the area scrolls to it); only one wholly out of sight is off the screen.
TEST_F(FormTest, TheFramesWindowsAreShowingToTheAccessibilityBus) {
    auto* mat = new LogFrame;
    mat->Show();
    activate(mat);
    auto* land = new LogForm(QStringLiteral("frmLand"), true);
    land->setCaption(QStringLiteral("Lóð/jörð - stofn - Aðalgata 1"));
    land->Show();
    settle();
    QWidget* sub = land->outerWindow();
    QWidget* view = mat->mdiArea()->viewport();
    const auto stateOf = [](QObject* o) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
        EXPECT_NE(i, nullptr);
        return i ? i->state() : QAccessible::State();
    };
    struct Place {
        const char* name;
        QPoint at;
        bool offscreen;
    };
    const Place places[] = {
        {"inside the area", {0, 0}, false},
        {"running over its right edge", {view->width() - sub->width() / 2, 0}, false},
        {"running over its bottom edge", {0, view->height() - 10}, false},
        {"wholly beyond it", {view->width() + 10, 0}, true},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        sub->move(p.at);
        settle();
        EXPECT_FALSE(stateOf(sub).invisible);
        EXPECT_EQ(bool(stateOf(sub).offscreen), p.offscreen);
        EXPECT_FALSE(stateOf(land).invisible);
        EXPECT_FALSE(stateOf(land->txt).invisible);
    }
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(sub);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Lóð/jörð - stofn - Aðalgata 1");
    EXPECT_EQ(window->parent()->object(), view);
    // the work area lists it among its children, and the window holds the form
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(mat->mdiArea());
    ASSERT_NE(area, nullptr);
    bool listed = false;
    for (int k = 0; k < area->childCount(); ++k) listed = listed || area->child(k)->object() == sub;
    EXPECT_TRUE(listed);
    EXPECT_GE(window->indexOfChild(QAccessible::queryAccessibleInterface(land)), 0);
    land->Hide();
    settle();
    EXPECT_TRUE(stateOf(sub).invisible);
}

namespace {

// A window with a command button, a list, pages, a box and a way out; `onSave` is the button's command.
class GateForm : public LogForm {
public:
    explicit GateForm(const QString& name = QStringLiteral("frmGate")) : LogForm(name) {
        resize(500, 400);
        txt->setGeometry(10, 10, 200, 24);
        save = named(new VbButton(QStringLiteral("&Vista"), this), QStringLiteral("cmdVista"));
        save->setGeometry(10, 40, 100, 28);
        other = named(new VbButton(QStringLiteral("&Sækja"), this), QStringLiteral("cmdSaekja"));
        other->setGeometry(120, 40, 100, 28);
        back = named(new VbButton(QStringLiteral("Til baka"), this), QStringLiteral("cmdTilBaka"));
        back->setGeometry(230, 40, 100, 28);
        box = named(new VbCheck(QStringLiteral("Allt"), this), QStringLiteral("chkAllt"));
        box->setGeometry(340, 40, 100, 28);
        list = named(new KeyedListView(this), QStringLiteral("lstListi"));
        list->setGeometry(10, 80, 200, 150);
        list->columnHeaders().Add(QStringLiteral("Nafn"), 1500);
        first = list->listItems().Add(0, QStringLiteral("K1"), QStringLiteral("fyrsti"));
        second = list->listItems().Add(0, QStringLiteral("K2"), QStringLiteral("annar"));
        list->setSelectedItem(first);
        tab = named(new VbTab(this), QStringLiteral("tabSidur"));
        tab->setGeometry(220, 80, 260, 150);
        tab->addPage(QStringLiteral("&Almennt"));
        tab->addPage(QStringLiteral("&Eigendur"));
        connect(save, &VbButton::Click, this, [this] { if (onSave) onSave(); });
        connect(other, &VbButton::Click, this, [this] { ++others; });
        connect(back, &VbButton::Click, this, [this] { Unload(); });
    }
    VbButton* save = nullptr;
    VbButton* other = nullptr;
    VbButton* back = nullptr;
    VbCheck* box = nullptr;
    KeyedListView* list = nullptr;
    ListItem* first = nullptr;
    ListItem* second = nullptr;
    VbTab* tab = nullptr;
    std::function<void()> onSave;
    int others = 0;
};

void typeLater(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c)));
    }
}

}  // namespace

// While a window's command works, a press on its list, its pages or its box reaches no widget: nothing
// moves under the command. What is typed meanwhile is dropped, and "Til baka" closes the window once the
// command is done.
TEST_F(FormTest, APressWhileItsWindowWorksMovesNothingTypingAndTheWayOutWaitForTheEnd) {
    QPointer<GateForm> f = new GateForm;
    f->Show();
    activate(f);
    bool ran = false;
    f->onSave = [&] {
        QTabBar* bar = f->tab->tabBar();
        QStyleOptionButton opt;
        opt.initFrom(f->box);
        pointer::clickLaterAt(f->list->viewport(), pointer::rowPoint(*f->list, f->second));
        pointer::clickLaterAt(bar, bar->tabRect(1).center());
        pointer::clickLaterAt(f->box, f->box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, f->box).center());
        typeLater(f->txt->editor(), QStringLiteral("Ás"));
        pointer::clickLater(f->back);
        doEvents();
        doEvents();
        EXPECT_EQ(f->list->SelectedItem(), f->first);
        EXPECT_EQ(f->tab->currentIndex(), 0);
        EXPECT_EQ(f->box->Value(), 0);
        EXPECT_EQ(f->txt->Text(), "") << "typing during a command reaches no field";
        EXPECT_TRUE(f->isLoaded()) << "the way out waits for the command";
        ran = true;
    };
    pointer::clickButton(f->save);
    EXPECT_TRUE(ran);
    settle();
    EXPECT_FALSE(f && f->isLoaded()) << "closed once the command was done";
}

// A press made while the command ran, that the program reads only after it ended, starts nothing; one
// made after the end does.
TEST_F(FormTest, APressMadeDuringACommandAndReadAfterItStartsNothing) {
    auto* f = new GateForm;
    f->Show();
    activate(f);
    int saves = 0;
    f->onSave = [&] {
        ++saves;
        // the program reads nothing while it works: these wait in the queue
        pointer::clickLater(f->save);
        pointer::clickLater(f->other);
        pointer::clickLaterAt(f->list->viewport(), pointer::rowPoint(*f->list, f->second));
    };
    pointer::clickButton(f->save);
    settle();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(f->others, 0);
    EXPECT_EQ(f->list->SelectedItem(), f->first);
    f->onSave = [&] { ++saves; };
    pointer::clickButton(f->other);
    pointer::clickButton(f->save);
    EXPECT_EQ(f->others, 1) << "a press after the end runs its command";
    EXPECT_EQ(saves, 2);
}

// A box that appears under the pointer takes no part of a double click begun before it: the second click
// of a double click on the first box's button, 80 ms after the next box stood, leaves it standing; a click
// made once it can have been seen answers it. A key held down from before reaches it neither.
TEST_F(FormTest, ABoxTakesNoPartOfAClickOrAKeyBegunBeforeItAppeared) {
    // the presses' own clock, with the rule of a window's first moment on, as on the display server
    setInputClock([] { return static_cast<quint64>(QTest::lastMouseTimestamp); }, true);
    auto* opener = new LogForm;   // the boxes' program
    opener->Show();
    QDialog firstBox;
    QDialog nextBox;
    auto* yes = new QPushButton(QStringLiteral("&Já"), &firstBox);
    auto* ok = new QPushButton(QStringLiteral("Í lagi"), &nextBox);
    for (auto* b : {yes, ok}) b->setGeometry(10, 10, 80, 28);
    QObject::connect(yes, &QPushButton::clicked, &firstBox, &QDialog::accept);
    QObject::connect(ok, &QPushButton::clicked, &nextBox, &QDialog::accept);
    int answered = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++answered; });

    const quint64 stood = pointer::nextPressTime();
    const quint64 at = stood + 200;   // the first box answered once it can have been seen
    QTimer::singleShot(0, yes, [&] {
        QCoreApplication::postEvent(yes, pointer::mouseEventOn(yes, QEvent::MouseButtonPress, at));
        QCoreApplication::postEvent(yes, pointer::mouseEventOn(yes, QEvent::MouseButtonRelease, at + 1));
    });
    ASSERT_EQ(firstBox.exec(), QDialog::Accepted);
    QTest::lastMouseTimestamp = static_cast<int>(at + 1);   // the next box stands at once
    bool stoodThrough = false;
    QTimer::singleShot(0, ok, [&] {
        // the double click's second click, where the next box now stands; Enter held down from before
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(ok, pointer::mouseEventOn(ok, type, type == QEvent::MouseButtonRelease ? at + 81 : at + 80));
        QCoreApplication::postEvent(ok, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true));
        QCoreApplication::postEvent(ok, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
        QTest::lastMouseTimestamp = static_cast<int>(at + 81);
        QMetaObject::invokeMethod(ok, [&] {
            stoodThrough = nextBox.isVisible();
            pointer::clickLater(ok);   // a click once it stands
            QMetaObject::invokeMethod(ok, [&] { nextBox.hide(); }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    });
    nextBox.exec();
    EXPECT_TRUE(stoodThrough);
    EXPECT_EQ(answered, 1);
    setInputClock([] { return static_cast<quint64>(QTest::lastMouseTimestamp); });
}

// A window shown modally is a scope of its own: it takes its input while a command runs under it, its
// own (filled under its own run) or another window's.
TEST_F(FormTest, AWindowShownModallyTakesItsInputWhileACommandRunsUnderIt) {
    auto* opener = new GateForm(QStringLiteral("frmOpener"));
    opener->Show();
    activate(opener);
    for (const bool ownRun : {true, false}) {
        SCOPED_TRACE(ownRun ? "its own run" : "the opener's command");
        auto* picker = new GateForm(QStringLiteral("frmVelja"));
        int saves = 0;
        picker->onSave = [&] {
            ++saves;
            picker->Hide();
        };
        // the user's click once it stands; a press it did not take leaves it standing: hidden then, so
        // the test can say so
        boxes.onDialog(QStringLiteral("frmVelja"), [&](QDialog&) {
            pointer::clickLater(picker->save);
            QMetaObject::invokeMethod(picker, [&] { picker->Hide(); }, Qt::QueuedConnection);
        });
        const auto showIt = [&] { picker->Show(1); };
        if (ownRun) {
            CommandRun filling(*picker);
            showIt();
        } else {
            opener->onSave = showIt;
            pointer::clickButton(opener->save);
        }
        EXPECT_EQ(saves, 1);
        picker->Unload();
        flush();
    }
}

namespace {

// Two windows of one work: the one whose command runs, and another standing beside it.
struct TwoWindows {
    TwoWindows() {
        busy = new GateForm(QStringLiteral("frmBusy"));
        beside = new GateForm(QStringLiteral("frmBeside"));
        busy->Show();
        beside->Show();
        beside->move(busy->x() + busy->width() + 20, busy->y());
    }
    QPointer<GateForm> busy;
    QPointer<GateForm> beside;
};

void keyLater(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, mods, text));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

}  // namespace

// While a command runs the program is busy as a whole: no press, key or selection acts on another window
// of it (its buttons, list, box, pages, field, its own way out) or on the busy window's other controls;
// the busy window's way out waits for the end, and a box the command opens takes its answer.
TEST_F(FormTest, WhileACommandRunsNoWindowOfTheProgramActs) {
    TwoWindows w;
    activate(w.busy);
    bool boxAnswered = false;
    w.busy->onSave = [&] {
        GateForm* b = w.beside;
        pointer::clickLater(b->save);
        pointer::clickLater(b->other);
        pointer::clickLaterAt(b->list->viewport(), pointer::rowPoint(*b->list, b->second));
        QStyleOptionButton opt;
        opt.initFrom(b->box);
        pointer::clickLaterAt(b->box, b->box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, b->box).center());
        QTabBar* bar = b->tab->tabBar();
        pointer::clickLaterAt(bar, bar->tabRect(1).center());
        keyLater(b->txt->editor(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        keyLater(b->list, Qt::Key_Down);
        keyLater(bar, Qt::Key_Tab, Qt::ControlModifier);
        pointer::clickLater(b->back);
        pointer::clickLater(w.busy->other);
        keyLater(w.busy->list, Qt::Key_Down);
        pointer::clickLater(w.busy->back);
        doEvents();
        doEvents();
        EXPECT_EQ(b->others, 0);
        EXPECT_EQ(b->list->SelectedItem(), b->first);
        EXPECT_EQ(b->box->Value(), 0);
        EXPECT_EQ(b->tab->currentIndex(), 0);
        EXPECT_EQ(b->txt->Text(), "");
        EXPECT_TRUE(b->isLoaded()) << "another window's way out does nothing while a command runs";
        EXPECT_EQ(w.busy->others, 0);
        EXPECT_EQ(w.busy->list->SelectedItem(), w.busy->first);
        EXPECT_TRUE(w.busy->isLoaded()) << "its way out waits for the end";
        // a box the command opens is answered
        QDialog box;
        box.setObjectName(QStringLiteral("frmSvar"));
        auto* ok = new QPushButton(QStringLiteral("Í lagi"), &box);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
        boxes.onDialog(QStringLiteral("frmSvar"), [ok](QDialog&) { pointer::clickLater(ok); });
        boxAnswered = execModal(box) == QDialog::Accepted;
    };
    pointer::clickButton(w.busy->save);
    EXPECT_TRUE(boxAnswered);
    flush();
    EXPECT_FALSE(w.busy && w.busy->isLoaded()) << "the way out, once the command was done";
    ASSERT_TRUE(w.beside);
    EXPECT_TRUE(w.beside->isLoaded());
    EXPECT_EQ(w.beside->others, 0) << "nothing made during the command acts after it";
}

// A window that stood before a command and that the desktop makes active while it runs (the clerk's
// Alt+Tab) hears of it once the command is done, once, and only if it is still active then; the windows
// the command opens, modal or not, hear of theirs at once.
TEST_F(FormTest, AWindowTheDesktopActivatesDuringACommandHearsOfItAfterTheCommand) {
    for (const bool backBeforeTheEnd : {false, true}) {
        SCOPED_TRACE(backBeforeTheEnd ? "the clerk went back before the end" : "still active at the end");
        TwoWindows w;
        activate(w.beside);
        activate(w.busy);
        eventLog().clear();
        QStringList during;
        w.busy->onSave = [&] {
            auto* opened = new LogForm(QStringLiteral("frmOpnad"));
            opened->Show();
            activate(opened);
            auto* picker = new LogForm(QStringLiteral("frmVelja"));
            boxes.onDialog(QStringLiteral("frmVelja"), [picker](QDialog&) {
                QMetaObject::invokeMethod(picker, [picker] { picker->Hide(); }, Qt::QueuedConnection);
            });
            picker->Show(1);
            settle();
            activate(w.beside);
            if (backBeforeTheEnd) activate(opened);
            doEvents();
            during = eventLog();
            eventLog().clear();
        };
        pointer::clickButton(w.busy->save);
        EXPECT_EQ(during.mid(0, 6), (QStringList{"frmOpnad Load", "frmBusy Deactivate", "frmOpnad Activate",
                                                 "frmVelja Load", "frmOpnad Deactivate", "frmVelja Activate"}));
        EXPECT_FALSE(during.join(',').contains(QStringLiteral("frmBeside"))) << qPrintable(during.join(", "));
        EXPECT_EQ(during.last(), "frmOpnad Activate") << "the keys back in the window the command opened";
        flush();
        if (backBeforeTheEnd) {
            EXPECT_EQ(eventLog(), QStringList());
        } else {
            EXPECT_EQ(eventLog(), (QStringList{"frmOpnad Deactivate", "frmBeside Activate"}));
            EXPECT_EQ(activeForm(), w.beside.data());
        }
        for (VbForm* f : Forms()) f->Unload();
        flush();
    }
}

// A grid of two columns and five rows in the form, shown and active, the keys on its first cell.
SpreadGrid* gridInShownForm(GateForm* f) {
    auto* grid = named(new SpreadGrid(f), QStringLiteral("sprLand"));
    grid->setGeometry(10, 240, 400, 150);
    grid->setMaxCols(2);
    grid->setMaxRows(5);
    f->Show();
    FormTest::activate(f);
    grid->setActiveCell(1, 1);
    grid->setFocus();
    return grid;
}

// A grid's row move is a command: while the row's reads run, another row, a button or a key moves nothing.
TEST_F(FormTest, AGridRowsReadsAreACommandNothingActsMeanwhile) {
    auto* f = new GateForm;
    SpreadGrid* grid = gridInShownForm(f);
    QStringList leaves;
    grid->onLeaveCell = [&](int, int row, int, int newRow, bool&) {
        leaves << QStringLiteral("%1>%2").arg(row).arg(newRow);
        EXPECT_TRUE(commandsRunning());
        if (leaves.size() > 1) return;
        // the reads of the row pump; what the clerk does meanwhile waits for nothing
        keyLater(grid, Qt::Key_Down);
        pointer::clickLater(f->other);
        pointer::clickLaterAt(grid->viewport(), grid->viewport()->rect().center());
        doEvents();
        doEvents();
    };
    QTest::keyClick(grid, Qt::Key_Down);
    flush();
    EXPECT_EQ(leaves, QStringList{"1>2"});
    EXPECT_EQ(grid->ActiveRow(), 2);
    EXPECT_EQ(f->others, 0);
}

// Half a press acts not: a press dropped while a command runs leaves its release, read after the end,
// with nothing to finish: no row's Click.
TEST_F(FormTest, TheReleaseOfADroppedPressRaisesNoClick) {
    auto* f = new GateForm;
    f->Show();
    activate(f);
    int rowClicks = 0;
    QObject::connect(f->list, &KeyedListView::Click, f, [&] { ++rowClicks; });
    const QPoint row = pointer::rowPoint(*f->list, f->second);
    quint64 pressedAt = 0;
    f->onSave = [&] {
        pressedAt = pointer::nextPressTime();
        auto* press = new QMouseEvent(QEvent::MouseButtonPress, QPointF(row), f->list->viewport()->mapToGlobal(QPointF(row)),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        press->setTimestamp(pressedAt);
        QCoreApplication::postEvent(f->list->viewport(), press);
        doEvents();
    };
    pointer::clickButton(f->save);
    auto* release = new QMouseEvent(QEvent::MouseButtonRelease, QPointF(row), f->list->viewport()->mapToGlobal(QPointF(row)),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    release->setTimestamp(pointer::nextPressTime());
    QCoreApplication::postEvent(f->list->viewport(), release);
    flush();
    EXPECT_EQ(rowClicks, 0);
    EXPECT_EQ(f->list->SelectedItem(), f->first);
    pointer::clickRow(*f->list, f->second);
    EXPECT_EQ(rowClicks, 1) << "a whole press after the end acts";
}

// A control made a native window of its own inside the form while the command runs: a press the display
// server sends to that window is judged as the form's, and dropped; once the command is done it acts.
TEST_F(FormTest, APressOnANativeWindowInsideTheFormIsJudgedAsTheForms) {
    auto* f = new GateForm;
    f->Show();
    activate(f);
    QWindow* native = nullptr;
    f->onSave = [&] {
        f->other->winId();
        native = f->other->windowHandle();
        ASSERT_NE(native, nullptr);
        ASSERT_NE(native, f->windowHandle());
        QTest::mouseClick(native, Qt::LeftButton, Qt::NoModifier, f->other->rect().center());
        doEvents();
    };
    pointer::clickButton(f->save);
    settle();
    EXPECT_EQ(f->others, 0) << "the press made during the command";
    ASSERT_NE(native, nullptr);
    QTest::mouseClick(native, Qt::LeftButton, Qt::NoModifier, f->other->rect().center());
    settle();
    EXPECT_EQ(f->others, 1) << "a press on the same window after the end";
}

// A drag on a list begun before a command: its moves while the command runs, or made then and read after
// it, move no selection, nor do its moves after the end; its release takes the row pressed, not the one it
// ends on. Without a command the drag moves the selection as ever.
TEST_F(FormTest, ADragBegunBeforeACommandMovesNoSelectionAndItsReleaseTakesTheRowPressed) {
    enum class Command { None, ReadDuringIt, MadeDuringItReadAfter };
    struct Case {
        const char* name;
        Command command;
        bool moved;   // the selection and the row taken follow the pointer
    };
    const Case cases[] = {
        {"no command", Command::None, true},
        {"moves read during the command", Command::ReadDuringIt, false},
        {"moves made during the command, read after it", Command::MadeDuringItReadAfter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = new GateForm;
        ListItem* third = f->list->listItems().Add(0, QStringLiteral("K3"), QStringLiteral("þriðji"));
        f->Show();
        activate(f);
        QList<ListItem*> taken;
        QObject::connect(f->list, &KeyedListView::ItemClick, f, [&](ListItem* item) { taken << item; });
        QWidget* viewport = f->list->viewport();
        const auto mouse = [&](QEvent::Type type, ListItem* row) {
            const QPointF at(pointer::rowPoint(*f->list, row));
            auto* e = new QMouseEvent(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            e->setTimestamp(++QTest::lastMouseTimestamp);
            return e;
        };
        const auto now = [&](QEvent* e) {
            QApplication::sendEvent(viewport, e);
            delete e;
        };
        pointer::nextPressTime();
        now(mouse(QEvent::MouseButtonPress, f->second));
        ASSERT_EQ(f->list->SelectedItem(), f->second);
        if (c.command == Command::None) {
            now(mouse(QEvent::MouseMove, third));
        } else {
            CommandRun run(*f);
            if (c.command == Command::ReadDuringIt) {
                now(mouse(QEvent::MouseMove, third));
                EXPECT_EQ(f->list->SelectedItem(), f->second) << "during the command";
            } else {
                QCoreApplication::postEvent(viewport, mouse(QEvent::MouseMove, third));
            }
            ++QTest::lastMouseTimestamp;   // the command ends a moment after the moves
        }
        settle();
        now(mouse(QEvent::MouseMove, third));
        now(mouse(QEvent::MouseButtonRelease, third));
        settle();
        ListItem* expected = c.moved ? third : f->second;
        EXPECT_EQ(f->list->SelectedItem(), expected);
        EXPECT_EQ(taken, QList<ListItem*>{expected});
        f->Unload();
        flush();
        pointer::afterAClick(QTest::lastMouseTimestamp);
    }
}

// A box takes a press made once it can have been seen, however soon after the click that opened it it
// appeared, as a press of its own (the display server makes the two clicks a double click); a press made
// within a moment of its show is not taken.
TEST_F(FormTest, ABoxTakesAPressOnceItCanHaveBeenSeen) {
    // a clock of the test's own, later than any stamp the tests' clicks carried
    quint64 now = static_cast<quint64>(QTest::lastMouseTimestamp) + 100000;
    setInputClock([&] { return now; }, true);
    auto* opener = new GateForm;
    opener->Show();
    struct Case {
        const char* name;
        bool key;          // Enter on its button, else a click
        quint64 after;     // ms after the box stood
        bool taken;
    };
    const Case cases[] = {
        {"a click 200 ms after it stood", false, 200, true},
        {"a click 20 ms after", false, 20, false},
        {"a second Enter 20 ms after", true, 20, false},
        {"Enter 150 ms after", true, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog box;
        auto* ok = new QPushButton(QStringLiteral("Í lagi"), &box);
        ok->setAutoDefault(false);
        ok->setDefault(true);
        bool answered = false;
        QObject::connect(ok, &QPushButton::clicked, &box, [&] {
            answered = true;
            box.accept();
        });
        now += 1000;
        if (!c.key) {
            // the click that opens it, on its opener
            for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                std::unique_ptr<QMouseEvent> e(pointer::mouseEventOn(opener, type, now + (type == QEvent::MouseButtonRelease ? 1 : 0)));
                QApplication::sendEvent(opener, e.get());
            }
        }
        const quint64 stood = now + 10;   // about 10 ms after the click that opens it
        QTimer::singleShot(0, ok, [&] {
            const quint64 at = stood + c.after;
            if (c.key) {
                for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    auto* k = new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                    k->setTimestamp(at + (type == QEvent::KeyRelease ? 1 : 0));
                    QCoreApplication::postEvent(ok, k);
                }
            } else {
                for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick})
                    QCoreApplication::postEvent(ok, pointer::mouseEventOn(ok, type, at));
                QCoreApplication::postEvent(ok, pointer::mouseEventOn(ok, QEvent::MouseButtonRelease, at + 1));
            }
            QMetaObject::invokeMethod(ok, [&] {
                now = stood + c.after + 500;
                box.reject();
            }, Qt::QueuedConnection);
        });
        now = stood;
        box.exec();
        EXPECT_EQ(answered, c.taken);
    }
    QTest::lastMouseTimestamp = static_cast<int>(now + 1000);
    setInputClock([] { return static_cast<quint64>(QTest::lastMouseTimestamp); });
}

// A command that loops without a bound ends its loop when the clerk presses its way out, which is
// carried out once the command is done.
TEST_F(FormTest, TheWayOutStopsALoopThatHasNoBound) {
    QPointer<GateForm> f = new GateForm;
    f->Show();
    activate(f);
    int rounds = 0;
    bool stopped = false;
    f->onSave = [&] {
        pointer::clickLater(f->back);
        for (; rounds < 1000; ++rounds) {
            doEvents();
            if (stopAsked()) {
                stopped = true;
                break;
            }
        }
        EXPECT_TRUE(f->isLoaded());
    };
    pointer::clickButton(f->save);
    EXPECT_TRUE(stopped);
    EXPECT_LT(rounds, 1000);
    flush();
    EXPECT_FALSE(f && f->isLoaded());
}

namespace {

// A key event as the display server reports it, stamped `at`, sent where the focus is; a held key's
// repeat is a release and a press of one stamp, both marked as repeats.
void keyAt(QEvent::Type type, int key, const QString& text, quint64 at, bool repeat = false) {
    auto* k = new QKeyEvent(type, key, Qt::NoModifier, text, repeat);
    k->setTimestamp(at);
    QCoreApplication::postEvent(QApplication::focusWidget(), k);
}
void repeatAt(int key, const QString& text, quint64 at) {
    keyAt(QEvent::KeyRelease, key, text, at, true);
    keyAt(QEvent::KeyPress, key, text, at, true);
}

}  // namespace

// A held key repeats where its first press was taken, through the repeats' releases; its repeats during
// a command act not, those after its end do. A key first pressed during a command is not taken, nor its
// repeats after the end (in a field its first press is typed ahead, its repeats are not).
TEST_F(FormTest, AHeldKeyRepeatsWhereItsFirstPressWasTaken) {
    quint64 now = static_cast<quint64>(QTest::lastMouseTimestamp) + 100000;
    setInputClock([&] { return now; });
    QPointer<GateForm> f = new GateForm;
    f->Show();
    activate(f);
    struct Case {
        const char* name;
        bool inList;           // Down in the list, else "a" in the field
        bool firstDuring;      // first pressed during a command
        int repeatsDuring;
        int repeatsAfter;
        const char* expected;  // the field's text, or the key of the list's row
    };
    const Case cases[] = {
        {"held in a field", false, false, 0, 3, "aaaa"},
        {"held in a field through a command", false, false, 2, 2, "aaa"},
        {"first pressed in a field during a command", false, true, 1, 2, "a"},
        {"held in a list", true, false, 0, 2, "K2"},
        {"first pressed in a list during a command", true, true, 1, 2, "K1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->txt->setText(QString());
        f->list->setSelectedItem(f->first);
        if (c.inList) f->list->setFocus();
        else f->txt->SetFocus();
        settle();
        const int key = c.inList ? Qt::Key_Down : Qt::Key_A;
        const QString text = c.inList ? QString() : QStringLiteral("a");
        const quint64 t = now + 1000;
        now = t;
        if (!c.firstDuring) {
            keyAt(QEvent::KeyPress, key, text, t);
            settle();
        }
        {
            CommandRun run(*f);
            if (c.firstDuring) keyAt(QEvent::KeyPress, key, text, t + 10);
            for (int i = 0; i < c.repeatsDuring; ++i) repeatAt(key, text, t + 500 + 40 * i);
            doEvents();
            now = t + 1000;   // the command ends
        }
        for (int i = 0; i < c.repeatsAfter; ++i) repeatAt(key, text, t + 1100 + 40 * i);
        keyAt(QEvent::KeyRelease, key, text, t + 1300);
        now = t + 1300;
        settle();
        EXPECT_EQ(c.inList ? f->list->SelectedItem()->Key() : f->txt->Text(), QString::fromLatin1(c.expected));
    }
    QTest::lastMouseTimestamp = static_cast<int>(now + 1000);
    setInputClock([] { return static_cast<quint64>(QTest::lastMouseTimestamp); });
}

namespace {

// Typed where the focus is, into the program's queue: read only when the program next looks.
void typeAtFocusLater(const QString& text) {
    for (const QChar c : text) {
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown;
        keyLater(QApplication::focusWidget(), key, Qt::NoModifier, QString(c));
    }
}

}  // namespace

// What the clerk types into a grid's cell while a row's reads run is kept and typed after them, in its
// order: a Down that follows it leaves the next row in turn. A Down alone is dropped; the way out drops
// what was typed before it and closes the window at the end; a box the reads open drops it too.
TEST_F(FormTest, WhatIsTypedIntoAGridDuringARowsReadsGoesOnAfterThem) {
    struct Case {
        const char* name;
        std::function<void(GateForm&)> during;   // what the clerk does during row 1's reads
        QStringList leaves;
        QString row2;
        int activeRow;
        bool closed = false;
    };
    const Case cases[] = {
        {"typed on and down", [](GateForm&) { typeAtFocusLater(QStringLiteral("1234")); keyLater(QApplication::focusWidget(), Qt::Key_Down); },
         {"1>2", "2>3"}, "1234", 3},
        {"down alone, twice", [](GateForm&) { keyLater(QApplication::focusWidget(), Qt::Key_Down); keyLater(QApplication::focusWidget(), Qt::Key_Down); },
         {"1>2"}, "", 2},
        {"typed, then Esc", [](GateForm&) { typeAtFocusLater(QStringLiteral("12")); keyLater(QApplication::focusWidget(), Qt::Key_Escape); },
         {"1>2"}, "", 1, true},
        {"typed, then a box of the reads", [this](GateForm& f) {
             typeAtFocusLater(QStringLiteral("12"));
             doEvents();
             QDialog box(&f);
             box.setObjectName(QStringLiteral("frmSvar"));
             auto* ok = new QPushButton(QStringLiteral("Í lagi"), &box);
             QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
             boxes.onDialog(QStringLiteral("frmSvar"), [ok](QDialog&) { pointer::clickLater(ok); });
             execModal(box);
         },
         {"1>2"}, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<GateForm> f = new GateForm;
        SpreadGrid* grid = gridInShownForm(f);
        QStringList leaves;
        grid->onLeaveCell = [&](int, int row, int, int newRow, bool&) {
            leaves << QStringLiteral("%1>%2").arg(row).arg(newRow);
            if (leaves.size() > 1) return;
            // the reads of the row pump; what the clerk does meanwhile is read there
            c.during(*f);
            doEvents();
            doEvents();
        };
        for (const QChar ch : QStringLiteral("310")) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        flush();
        EXPECT_EQ(leaves, c.leaves);
        EXPECT_EQ(f && f->isLoaded(), !c.closed);
        if (!f || !f->isLoaded()) continue;
        EXPECT_EQ(grid->GetText(1, 1), "310");
        EXPECT_EQ(grid->GetText(1, 2), c.row2);
        EXPECT_EQ(grid->ActiveRow(), c.activeRow);
        f->Unload();
        flush();
    }
}

// Typed into a field while a command runs, the keys reach it once the command is done, and a Tab that
// follows them moves on; typed while a button has the focus they reach nothing.
TEST_F(FormTest, WhatIsTypedIntoAFieldDuringACommandReachesItAfterwards) {
    QPointer<GateForm> f = new GateForm;
    auto* next = named(new VbTextBox(f), QStringLiteral("txtNaest"));
    next->setGeometry(10, 240, 200, 24);
    QWidget::setTabOrder(f->txt, next);
    f->Show();
    activate(f);
    for (const bool onButton : {false, true}) {
        SCOPED_TRACE(onButton ? "the focus on a button" : "the focus in the field");
        f->txt->setText(QString());
        next->setText(QString());
        if (onButton) f->save->setFocus();
        else f->txt->SetFocus();
        settle();
        {
            CommandRun run(*f);
            typeLater(QApplication::focusWidget(), QStringLiteral("Ás"));
            keyLater(QApplication::focusWidget(), Qt::Key_Tab);
            typeLater(QApplication::focusWidget(), QStringLiteral("12"));
            doEvents();
            EXPECT_EQ(f->txt->Text(), "") << "nothing while it runs";
        }
        settle();
        EXPECT_EQ(f->txt->Text(), onButton ? "" : "Ás");
        EXPECT_EQ(next->Text(), onButton ? "" : "12");
    }
}

// A click on another field once the command is done, before what was typed during it is given: the clerk
// has moved on, and the keys go to no field.
TEST_F(FormTest, AClickAfterTheCommandGivesUpWhatWasTypedAhead) {
    QPointer<GateForm> f = new GateForm;
    auto* next = named(new VbTextBox(f), QStringLiteral("txtNaest"));
    next->setGeometry(10, 240, 200, 24);
    f->Show();
    activate(f);
    f->txt->SetFocus();
    settle();
    {
        CommandRun run(*f);
        typeLater(QApplication::focusWidget(), QStringLiteral("Ás"));
        doEvents();
    }
    // read before the keys are given
    const quint64 at = pointer::nextPressTime();
    for (auto [type, stamp] : {std::pair{QEvent::MouseButtonPress, at}, std::pair{QEvent::MouseButtonRelease, at + 1}}) {
        std::unique_ptr<QMouseEvent> e(pointer::mouseEventOn(next, type, stamp));
        QApplication::sendEvent(next, e.get());
    }
    settle();
    EXPECT_EQ(f->txt->Text(), "");
    EXPECT_EQ(next->Text(), "");
}
