/*
 * Builds the main window's toolbar, status panels, timers, web transfer and menus in its
 * constructor and lends them to the core and web layers as global pointers, which the destructor
 * withdraws. After that the code is event handlers: the idle timer sends the heartbeat, the task
 * count and the toolbar act on the session, and the guide link is opened in a browser. Positions
 * and widths are in twips, and a resize moves the right-hand toolbar controls and the status
 * panels by fixed rules. Shutdown runs through Form_Unload, where ending the program may arrive as
 * a ProgramEnded exception; keepingEnd records it so that unloadMainWindow can throw it on.
 */
#include "mat.h"

#include "frmadg.h"
#include "matmenus.h"
#include "pictures.h"
#include "shellstate.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "commondialog.h"
#include "formroutines.h"
#include "httptransfer.h"
#include "korvall.h"
#include "mainframe.h"
#include "messageservice.h"
#include "session.h"
#include "settingsfiles.h"
#include "textroutines.h"
#include "toflur.h"
#include "twips.h"
#include "uppflettingar.h"
#include "usersettings.h"
#include "vbcolor.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbevents.h"
#include "vbkeys.h"
#include "vbmenu.h"
#include "vbscreen.h"
#include "vbtimer.h"
#include "REST.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace shell {

// The static is created on first use, so a hook can be set before the main window exists; main()
// calls connectParts() ahead of creating Mat.
MatHooks& matHooks() {
    static MatHooks hooks;
    return hooks;
}

// The status panels as the core routines write them.
class Mat::PanelLine : public core::StatusLine {
public:
    explicit PanelLine(Mat& mat) : m_mat(mat) {}
    void setPanelText(core::StatusPanel panel, const QString& text) override {
        adapters::VbPanel* p = panelOf(panel);
        p->setCaption(text);
        p->setAccessibleName(text);   // read out by a screen reader, as a label's text is
    }
    QString panelText(core::StatusPanel panel) const override { return panelOf(panel)->Caption(); }

private:
    // panBod is also the answer after the switch, so a value outside the enumerators still yields
    // a panel and never a null pointer.
    adapters::VbPanel* panelOf(core::StatusPanel panel) const {
        switch (panel) {
        case core::StatusPanel::panBas: return m_mat.panBas;
        case core::StatusPanel::panVer: return m_mat.panVer;
        case core::StatusPanel::panNot: return m_mat.panNot;
        case core::StatusPanel::panBod: break;
        }
        return m_mat.panBod;
    }
    // A plain reference is enough: Mat owns this object through m_panels, so the window outlives
    // it.
    Mat& m_mat;
};

// The idle timer as the request layer pauses it.
class Mat::IdleTimerOfMat : public core::IdleTimer {
public:
    explicit IdleTimerOfMat(adapters::VbTimer& timer) : m_timer(timer) {}
    void setEnabled(bool enabled) override { m_timer.setEnabled(enabled); }

private:
    // The timer is a Qt child of Mat, and Qt deletes children only after Mat's own members are
    // gone, so the reference holds for the life of this object.
    adapters::VbTimer& m_timer;
};

namespace {

constexpr int kHeartbeat = 1;
constexpr int kTaskCount = 445;
constexpr int kEndOfSession = 999;
// A system colour in VB's notation: the high bit says that the rest, 0Eh, is an index into the
// system colours and not a red-green-blue value.
constexpr long kHighlightText = 0x8000000EL;

// Names and places a control and hands it back with its own type, so creation and assignment fit
// in one expression. The object name matters beyond tests of identity: litaHnappalinu looks
// controls up by it. Measures are twips inside the parent.
template <class T>
T* make(T* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1String(name));
    adapters::Move(control, left, top, width, height);
    return control;
}

// The first of the programs that is on PATH, or "".
QString programOnPath(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

// The work area holds the largest work window (the land record, 640 x 520 inside its sub-window) and the
// window is as wide as the toolbar's design; on a smaller screen it opens maximised.
void openingSize(adapters::MdiFrame& frame) {
    // The design positions end here: cmbSveit starts at 13475, is 2355 wide and keeps 250 free on
    // its right, which makes 16080. At 96 dots per inch, 15 twips to the pixel, that is 1072
    // pixels.
    constexpr int kToolbarDesignWidth = 16080;
    const QSize largestWork(640, 520);
    QStyleOptionTitleBar bar;
    bar.initFrom(&frame);
    const int title = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &frame);
    // The style gives the width of one edge; a sub-window has it on both sides, hence the
    // doubling.
    const int border = 2 * frame.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &frame);
    const int width = std::max(adapters::twipsToPixels(kToolbarDesignWidth, &frame), largestWork.width() + border);
    // The size hints count only what has been built, so the toolbar, the status panels and the
    // menus must be in place before this is called.
    const int height = frame.menuBar()->sizeHint().height() + frame.toolbarArea()->sizeHint().height() +
                       largestWork.height() + title + border + frame.statusArea()->sizeHint().height();
    const QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    // Without a screen to measure against, the computed size is used as it is.
    if (!screen || (width <= screen->availableGeometry().width() && height <= screen->availableGeometry().height())) {
        frame.resize(width, height);
        return;
    }
    // a smaller screen: the whole of it, at once, so that windows placed before the first paint see the size
    const QRect room = screen->availableGeometry();
    // Each side is cut only where it exceeds the room: a window computed as 1072 x 700 becomes
    // 1072 x 600 on an available area of 1280 x 600.
    frame.resize(std::min(width, room.width()), std::min(height, room.height()));
    frame.move(room.topLeft());
}

}  // namespace

// The order of the steps counts: the timers must exist before they are lent out, the common dialog
// must have its name before the menus are installed, and the window is sized after all of these.
Mat::Mat(QWidget* parent) : adapters::MdiFrame(QStringLiteral("Mat"), parent) {
    setCaption(kDesignCaption);
    setTag(kDesignCaption);
    setWindowIcon(QIcon(pictures::windowIcon()));
    setBackColor(adapters::vbcolor::AppWorkspace);

    buildToolbar();
    buildStatusPanels();

    // One tick a minute, so the idle counter and the period gPulsBil that it is compared with are
    // both in minutes.
    adgerdarleysi = new adapters::VbTimer(this, 60000);
    adgerdarleysi->setObjectName(QStringLiteral("adgerdarleysi"));
    StopTimer = new adapters::VbTimer(this, 0);
    StopTimer->setObjectName(QStringLiteral("StopTimer"));
    StopTimer->setHeldDuringReply(false);   // the web calls' time-out; it sends nothing
    connect(adgerdarleysi, &adapters::VbTimer::Timer, this, [this] { adapters::fire([this] { adgerdarleysi_Timer(); }); });
    connect(StopTimer, &adapters::VbTimer::Timer, this, [this] { adapters::fire([this] { StopTimer_Timer(); }); });
    Inet1 = new adapters::QtHttpTransfer(this);
    Inet1->setObjectName(QStringLiteral("Inet1"));
    const QString caFile = core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Vefur"), QStringLiteral("Vottord"));
    // "unknown" is what a missing setting reads; the transfer is then left with the certificates
    // it has by default.
    if (caFile != u"unknown") Inet1->setCaFile(caFile);
    // The web layer gets bare pointers to this window's transfer, timer and flag. They stay valid
    // until the destructor clears them.
    web::webWindow() = {Inet1, StopTimer, &gbStopTimer};
    CMDialog1 = new adapters::CommonDialog(this);
    // MatMenus looks for a child with this very name and would create a second dialog if it did
    // not find one.
    CMDialog1->setObjectName(QStringLiteral("CMDialog1"));
    // The menus object is a child of this window, so the address of its report array stays good as
    // long as the window does.
    setReportMenu(&MatMenus::install(*this)->mnuReport);
    openingSize(*this);   // with the menu bar's items in: the bar has no height without them

    // Without tracking, the viewport reports mouse moves only while a button is held, and the
    // guide link would stay blue when the pointer leaves it for the work area.
    mdiArea()->viewport()->setMouseTracking(true);
    mdiArea()->viewport()->installEventFilter(this);

    m_panels = std::make_unique<PanelLine>(*this);
    m_idleTimer = std::make_unique<IdleTimerOfMat>(*adgerdarleysi);
    // Core gets raw pointers here while ownership stays with the two unique_ptr members.
    core::installStatusLine(m_panels.get());
    core::installIdleTimer(m_idleTimer.get());
    core::installMainWindowCloser([this] { unloadMainWindow(); });
    core::setMainFrame(this);
}

// Each registration is withdrawn only if it still points at this window, so destroying an old Mat
// does not tear down what a newer one has installed. The two interface objects are freed right
// after this body, so core must have let go of them by then.
Mat::~Mat() {
    if (web::webWindow().Inet1 == Inet1) web::webWindow() = {};
    if (&core::statusLine() == m_panels.get()) core::installStatusLine(nullptr);
    if (&core::idleTimer() == m_idleTimer.get()) core::installIdleTimer(nullptr);
    if (core::mainFrame() == this) {
        core::installMainWindowCloser({});
        core::setMainFrame(nullptr);
    }
}

// The cast gives nullptr both when there is no frame and when the frame is some other kind of
// window.
Mat* Mat::instance() { return qobject_cast<Mat*>(adapters::MdiFrame::instance()); }

void Mat::buildToolbar() {
    PicToolBar = adapters::named(new adapters::VbPanel(QString(), toolbarArea()), QStringLiteral("PicToolBar"));
    PicToolBar->setFixedHeight(adapters::twipsToPixels(555, this));
    toolbarArea()->layout()->addWidget(PicToolBar);

    // The index is not the order on screen: help (1) stands leftmost at 45, then print (0) at 675,
    // close window (2) and close all (3). Command3D1_Click switches on the index, so pictures,
    // positions and cases must be changed together.
    const int lefts[4] = {675, 45, 1290, 1920};
    const QPixmap pictures[4] = {pictures::print(24), pictures::help(24), pictures::closeWindow(24), pictures::closeAll(24)};
    for (int i = 0; i < 4; ++i) {
        auto* b = make(new adapters::VbButton(PicToolBar), "Command3D1", lefts[i], 30, i == 3 ? 600 : 615, 495);
        // All four buttons share one object name, as a VB control array does; the index tells them
        // apart.
        adapters::setIndexOf(b, i);
        b->setPicture(pictures[i]);
        // A click then leaves the keyboard focus in the field where the user was working.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &adapters::VbButton::Click, this, [this, i] { Command3D1_Click(i); });
        Command3D1[i] = b;
    }

    Frame1 = make(new adapters::VbFrame(PicToolBar), "Frame1", 2610, 0, 615, 540);
    Frame1->setToolTip(QStringLiteral("Viðhengi"));
    PicVidhengi = make(new adapters::VbImage(Frame1), "PicVidhengi", 75, 60, 465, 465);
    PicVidhengi->setPicture(pictures::attachment(adapters::twipsToPixels(450, this)), QStringLiteral("vidhengi"));
    PicVidhengi->setToolTip(QStringLiteral("Viðhengi"));
    connect(PicVidhengi, &adapters::VbImage::Click, this, &Mat::PicVidhengi_Click);

    frVinnufj = make(new adapters::VbFrame(PicToolBar), "frVinnufj", 3300, 0, 1095, 540);
    lblVinnLiFj = make(new adapters::VbLabel(QStringLiteral("0"), frVinnufj), "lblVinnLiFj", 60, 150, 975, 330);
    lblVinnLiFj->setAlignment(2);
    QFont count = lblVinnLiFj->font();
    count.setBold(true);
    lblVinnLiFj->setFont(count);
    picVerkefni = make(new adapters::VbImage(PicToolBar, true), "picVerkefni", 4455, 30, 495, 495);
    picVerkefni->setPicture(pictures::tasks(adapters::twipsToPixels(480, this)), QStringLiteral("verkefni"));
    connect(picVerkefni, &adapters::VbImage::Click, this, &Mat::picVerkefni_Click);
    connect(picVerkefni, &adapters::VbImage::KeyDown, this, &Mat::picVerkefni_KeyDown);

    lbleidbeiningar = make(new adapters::VbLabel(QStringLiteral("Kennslumyndbönd, leiðbeiningar og fleira"), PicToolBar),
                           "lbleidbeiningar", 5160, 150, 4080, 285);
    lbleidbeiningar->setToolTip(lbleidbeiningar->Caption());
    lbleidbeiningar->setBackStyle(0);
    adapters::setForeColor(lbleidbeiningar, kHighlightText);
    lbleidbeiningar->setCursor(Qt::PointingHandCursor);
    connect(lbleidbeiningar, &adapters::VbLabel::Click, this, &Mat::lbleidbeiningar_Click);
    // There is no leave event behind the hover colour: the label's own move turns it on, and a
    // move over the toolbar or over the work area, seen in eventFilter, turns it off.
    connect(lbleidbeiningar, &adapters::VbLabel::MouseMove, this, [this] { guideHover(true); });
    connect(PicToolBar, &adapters::VbPanel::MouseMove, this, [this] { guideHover(false); });

    const QString scope = QStringLiteral("Sveitarfélag sem unnið er í");
    labSveit = make(new adapters::VbLabel(QStringLiteral("Leitarsvæði"), PicToolBar), "labSveit", 12500, 165, 975, 255);
    labSveit->setToolTip(scope);
    labSveit->setBackStyle(0);
    labSveit->setAlignment(1);
    labSveit->setContentsMargins(0, 0, 3, 0);   // its text clear of the combo it touches
    // Style 2 is VB's drop-down list: the user picks an entry and cannot type free text.
    cmbSveit = make(new adapters::VbCombo(PicToolBar, 2), "cmbSveit", 13475, 105, 2355, 315);
    cmbSveit->setToolTip(scope);
    connect(cmbSveit, &adapters::VbCombo::KeyDown, this, &Mat::cmbSveit_KeyDown);
    connect(cmbSveit, &adapters::VbCombo::LostFocus, this, &Mat::cmbSveit_LostFocus);
}

void Mat::buildStatusPanels() {
    Panel3D1 = adapters::named(new adapters::VbPanel(QString(), statusArea()), QStringLiteral("Panel3D1"));
    Panel3D1->setFixedHeight(adapters::twipsToPixels(420, this));
    statusArea()->layout()->addWidget(Panel3D1);

    auto panel = [this](const char* name, const QString& caption, const QString& tip, int left, int width) {
        auto* p = make(new adapters::VbPanel(caption, Panel3D1), name, left, 45, width, 330);
        p->setBevelOuter(1);
        p->setToolTip(tip);
        return p;
    };
    panBod = panel("panBod", QString(), QStringLiteral("Villuboð og athugasemdir"), 75, kPanBodDesignWidth);
    panBod->setAlignment(0);
    // From here to picLock the gaps are those that layoutStatusPanels keeps: panVer at 6680 + 1935
    // + 40 = 8655, panNot at 8655 + 1215 + 40 = 9910, picLock at 9910 + 2535 + 10 = 12455.
    panBas = panel("panBas", QStringLiteral("Matsgrunnur"), QStringLiteral("Gagnagrunnur"), 6680, 1935);
    panVer = panel("panVer", QStringLiteral("Útg. 1.0"), QStringLiteral("Notandanúmer skráningaraðila"), 8655, 1215);
    panNot = panel("panNot", QStringLiteral("Notandi"), QStringLiteral("Notandi"), 9910, 2535);
    picLock = make(new adapters::VbImage(Panel3D1), "picLock", 12455, 45, 375, 330);
    picLock->setPicture(pictures::lock(adapters::twipsToPixels(330, this)), QStringLiteral("lock"));
    picLock->setToolTip(QStringLiteral("Samskipti dulkóðuð"));
    // Hidden, yet layoutStatusPanels still counts its width, so showing it later moves no other
    // panel.
    picLock->hide();
    connect(panNot, &adapters::VbPanel::MouseUp, this, &Mat::panNot_MouseUp);
}

// ---- life cycle

template <class F>
void Mat::keepingEnd(F&& body) {
    try {
        body();
    } catch (const adapters::ProgramEnded& e) {
        // A copy is kept because the exception may not travel all the way back through the form's
        // load or unload; the rethrow leaves its normal course unchanged.
        m_ended = e;
        throw;
    }
}

void Mat::Form_Load() {
    keepingEnd([this] { startUp(); });
}

// Stores the municipality position, tells the server that the session is over and ends the
// program. The Cancel argument is ignored, so the unload cannot be refused from here.
void Mat::Form_Unload(int&) {
    keepingEnd([this] {
        core::Session& s = core::session();
        try {
            core::SkrifaLogg(QStringLiteral("MDIForm_Unload.."));
            // The position in the list is stored, not the name.
            adapters::SaveSetting(QStringLiteral("Almennt"), QStringLiteral("Idef"), QString::number(cmbSveit->ListIndex()));
            core::SkrifaLogg(QStringLiteral("MDIForm_Unload keyra beiðni 999"));
            // After a log-in that the user left the link is closed already: nothing goes out on it.
            if (!m_linkClosed && s.gTengi >= 1) core::SendaBeidni(kEndOfSession, core::RequestText{}, 0);
            core::SkrifaLogg(QStringLiteral("MDIForm_Unload Loka tengi"));
        } catch (const vb::Error&) {
        } catch (const std::exception&) {
        }
        // Both handlers above are empty on purpose of flow: a failed setting or a dead link still
        // leads here, and the program ends.
        core::SkrifaLogg(QStringLiteral("endir"));
        core::endProgram();
    });
}

void Mat::unloadMainWindow() {
    // A window that is not loaded has no unload to go through, so the program is ended directly.
    if (!isLoaded()) core::endProgram();
    Unload();
    // Form_Unload has run by now, and keepingEnd has recorded the end if it came as an exception.
    // Throwing it again stops the caller from going on as if the program were still alive.
    if (m_ended) throw *m_ended;
}

void Mat::Form_Resize() {
    const int W = adapters::Width(this);
    layoutToolbar(W);
    layoutStatusPanels(W);
}

// Keeps the municipality label and combo at the right edge. In design widths needed is 4 x 615 +
// 100 + 630 + 1935 + 100 + 975 + 2355 + 200 = 8755; at that width or less nothing is moved. At W =
// 16080 the combo goes to 16080 - 2355 - 250 = 13475 and the label to 12500, which are the design
// positions.
void Mat::layoutToolbar(int W) {
    const int needed = 4 * adapters::Width(Command3D1[1]) + 100 + kLabMidlariWidth + kCmbMidlariWidth + 100 +
                       adapters::Width(labSveit) + adapters::Width(cmbSveit) + 200;
    if (needed >= W) return;
    adapters::setLeft(cmbSveit, W - adapters::Width(cmbSveit) - 250);
    adapters::setLeft(labSveit, adapters::Left(cmbSveit) - adapters::Width(labSveit));
}

// Gives panBod whatever width the fixed panels leave. With design widths S is 6060, so nothing
// moves at W = 2175 + 160 + 6060 = 8395 or less. At W = 16080 panBod becomes 9580 wide and panBas
// starts at 9660.
void Mat::layoutStatusPanels(int W) {
    const int S = adapters::Width(panBas) + adapters::Width(panVer) + adapters::Width(panNot) + adapters::Width(picLock);
    if (kPanBodDesignWidth / 3 + 160 + S >= W) return;
    adapters::setWidth(panBod, W - 440 - S);
    adapters::setLeft(panBas, adapters::Width(panBod) + 80);
    // Every left from here on is read back from the panel just placed, so the panels must be set
    // from left to right.
    adapters::setLeft(panVer, adapters::Left(panBas) + adapters::Width(panBas) + 40);
    adapters::setLeft(panNot, adapters::Left(panVer) + adapters::Width(panVer) + 40);
    adapters::setLeft(picLock, adapters::Left(panNot) + adapters::Width(panNot) + 10);
}

// ---- idle timer and heartbeat

void Mat::adgerdarleysi_Timer() {
    core::Session& s = core::session();
    // A period of 0 means no heartbeat: the first tick turns the timer off for good, unless
    // something enables it again.
    const int period = shellState().gPulsBil;
    if (period == 0) {
        adgerdarleysi->setEnabled(false);
        return;
    }
    s.gAdgerdaleysi += 1;
    // Counting from 0 with a period of 5, the fifth tick sends. The counter is not set back in
    // this method.
    if (s.gAdgerdaleysi >= period) {
        core::SkrifaLogg(QStringLiteral("sendi púls"));
        // Only a request that went out is followed by a read. A failed send is passed over here
        // and the session goes on.
        if (core::SendaBeidni(kHeartbeat, core::RequestText{core::number(period)}, 0) == 0) {
            core::SkrifaLogg(QStringLiteral("kalla á getrec"));
            QString record;
            const int read = core::getRec(record, 100);
            core::SkrifaLogg(QStringLiteral("svar ") + QString::number(read));
            if (core::SaekjaSvid(record, 1) != u"OK") {
                // Switched off before the message box, since ticks could otherwise arrive while
                // the box waits for the user and send another heartbeat.
                adgerdarleysi->setEnabled(false);
                core::BirtaBodBox(QStringLiteral("Hámarks tengitíma náð. Endurræsið forritið"), 16);
                core::endProgram();
            }
        }
    }
    adapters::doEvents();
    core::SkrifaLogg(QStringLiteral("Timer búinn"));
}

// The web layer holds the address of this flag, so raising it is all that the time-out has to do.
void Mat::StopTimer_Timer() { gbStopTimer = true; }

// ---- task count

void Mat::TeljaVerkefni() {
    core::Session& s = core::session();
    // Each step is run by itself under vb::report, so that the later ones, above all switching the
    // idle timer on again, do not hang on the success of the earlier.
    vb::Steps steps(vb::report);
    // Its length matches the 200 that is passed to lesaFR below.
    QString record(200, QChar(0));
    long count = 0;
    steps.run([] { core::SkrifaLogg(QStringLiteral("telja tilkynningar")); });
    // Keeps the heartbeat from going out on the link between this request and the reading of its
    // reply.
    steps.run([this] { adgerdarleysi->setEnabled(false); });
    // Starts as a failure: if the call raises an error before r is assigned, the error branch is
    // taken.
    int r = 0;
    steps.run([&] { r = core::beidniFR(s.gTengi, kTaskCount, QStringLiteral(";"), s.gBeidniFlagg, s.gSvarhaus); });
    if (r < 1) {
        steps.run([&] {
            core::bodFR(s.gBodTexti);
            core::BirtaBodBox(s.gBodTexti, 16);
        });
    } else {
        // The request got through; now the server's own code decides. 0 means a row to read, 100
        // is SQL's "no row" and leaves the count at 0 without a message, and the rest is shown to
        // the user.
        const int code = core::returnCode(s.gSvarhaus);
        if (code == 0) {
            steps.run([&] { core::lesaFR(s.gTengi, record, 200); });
            steps.run([&] {
                bool ok = false;
                const double value = core::SaekjaSvid(record, 1).toDouble(&ok);
                // An empty or non-numeric field raises the error VB would raise, and count stays
                // 0.
                if (!ok) vb::raise(vb::TypeMismatch);
                count = vb::CLng(value);
            });
        } else if (code != 100) {
            steps.run([&] {
                core::BirtaBodBox(QStringLiteral("Villa á samskiptum við gagnagrunn SQLCODE = ") + s.gSvarhaus.Skilakodi, 0);
            });
        }
    }
    // Enabled without regard to its state before. With a period of 0 the next tick turns it off
    // again.
    steps.run([this] { adgerdarleysi->setEnabled(true); });
    steps.run([] { core::SkrifaLogg(QStringLiteral("Telja tilkynningar búið")); });
    record.clear();
    lblVinnLiFj->setCaption(QString::number(count));
}

// ---- web addresses

void Mat::OpnaIVafra(const QString& address) {
    // Chrome and Edge have branches of their own; other values, the default included, go to the
    // system's browser. A missing Edge also falls through to that one, while a missing Chrome is
    // reported and nothing opens.
    const QString vafri = adapters::GetSetting(QStringLiteral("Almennt"), QStringLiteral("Vafri"), QStringLiteral("Sjálfgefið"));
    // Only web addresses are opened, and a browser gets the address as one argument, never a command line.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An address without a scheme, such as a bare host name, is refused too, because its scheme is
    // empty.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        core::SkrifaLogg(QStringLiteral("Ekki vefslóð: ") + address);
        return;
    }
    // Spaces and non-ASCII letters are percent-encoded, so the argument is plain ASCII.
    const QString text = url.toString(QUrl::FullyEncoded);
    if (vafri == u"Chrome") {
        const QString chrome = programOnPath({"chromium", "google-chrome"});
        if (chrome.isEmpty()) {
            core::BirtaBodBox(QStringLiteral("Fann ekki Chrome vafra"), 0);
            return;
        }
        // The "--" ends the browser's options, so what follows can only be read as an address.
        adapters::messages().startProcess(chrome, {QStringLiteral("--"), text});
        return;
    }
    if (vafri == u"Edge") {
        const QString edge = programOnPath({"microsoft-edge"});
        if (!edge.isEmpty()) {
            adapters::messages().startProcess(edge, {QStringLiteral("--"), text});
            return;
        }
    }
    adapters::openUrlOrSay(url);
}

QString Mat::FaTugastaf() const {
    if (matHooks().localeDecimalSeparator) return matHooks().localeDecimalSeparator();
    // Asks for the system's locale and not the program's default one, which code can change.
    return QLocale::system().decimalPoint();
}

// ---- handlers

void Mat::Command3D1_Click(int index) {
    switch (index) {
    case 0: core::PrentaToflu(this, core::session().gNotandi); break;
    case 1:
        if (!shellState().helpFile.isEmpty()) adapters::openFileOrSay(shellState().helpFile);
        break;
    case 2:
        // The main window is itself one of the forms, so fewer than two means that no work window
        // is open.
        if (adapters::formsCount() < 2) core::BirtaBodBox(QStringLiteral("Allir gluggar lokaðir"), 0);
        else if (!ActiveForm()) core::BirtaBodBox(QStringLiteral("Ekki hægt að loka aðalglugga"), 0);
        else ActiveForm()->Unload();
        break;
    case 3: {
        const QList<adapters::VbForm*> forms = adapters::Forms();
        // Runs from the end of the list, skips the main window, whose unload would be the
        // shutdown, and asks isLoaded just before each unload.
        for (qsizetype i = forms.size() - 1; i >= 0; --i)
            if (forms[i] != this && forms[i]->isLoaded()) forms[i]->Unload();
        if (matHooks().showSearchWindow) matHooks().showSearchWindow();
        break;
    }
    default: break;
    }
}

void Mat::lbleidbeiningar_Click() {
    const QString address = core::SaekjaStillingu(QStringLiteral("Leidbeiningar"));
    if (!address.isEmpty()) OpnaIVafra(address);
}

void Mat::guideHover(bool overLink) {
    const long colour = overLink ? adapters::vbcolor::Blue : kHighlightText;
    // This runs on every mouse move, so the colour is set only when it changes.
    if (adapters::ForeColor(lbleidbeiningar) != colour) adapters::setForeColor(lbleidbeiningar, colour);
}

// Return takes the user back to the active work window, to the control that last had the focus
// there. The combo thereby loses the focus, and cmbSveit_LostFocus applies the choice. With no
// work window open the focus stays put.
void Mat::cmbSveit_KeyDown(int& KeyCode, int) {
    if (KeyCode != adapters::vbkey::Return) return;
    adapters::VbForm* child = ActiveForm();
    if (!child) return;
    if (QWidget* control = child->focusWidget()) control->setFocus();
    else child->SetFocus();
}

void Mat::cmbSveit_LostFocus() {
    if (cmbSveit->Text().trimmed().isEmpty()) return;
    core::veljaSveitarfelag(*cmbSveit);
}

void Mat::picVerkefni_Click() {
    TeljaVerkefni();
    core::SkrifaLogg(QStringLiteral("pic clik"));
}

// The key is not looked at: whichever is pressed starts a new count.
void Mat::picVerkefni_KeyDown(int&, int) {
    adapters::raiseAsCommand(picVerkefni, [this] { TeljaVerkefni(); });   // as its click
    core::SkrifaLogg(QStringLiteral("pic key"));
}

void Mat::PicVidhengi_Click() {
    // Sends the menu item's own signal, so the toolbar picture and the menu run one and the same
    // command.
    if (adapters::VbMenu* item = menus()->menu(QStringLiteral("mnuSkodaVidhengi"))) emit item->Click();
}

void Mat::panNot_MouseUp(int Button, int Shift, int, int) {
    // The modifiers must be exactly Shift and Alt; with Ctrl held as well the comparison fails.
    if (Button == adapters::vbkey::RightButton && Shift == (adapters::vbkey::ShiftMask | adapters::vbkey::AltMask))
        frmAdg::switchUser();
}

bool Mat::eventFilter(QObject* watched, QEvent* e) {
    // Only watches: the event goes on to the base class and reaches the viewport as usual.
    if (e->type() == QEvent::MouseMove && watched == mdiArea()->viewport()) guideHover(false);
    return adapters::MdiFrame::eventFilter(watched, e);
}

}  // namespace shell
