/*
 * Shows a web map in a modal window and hands the point picked there back to the form that asked
 * for it. The page reports the point through its title; the title handler parses it into one
 * process-wide Kortastada, and the transfer button reads that value, so the point outlives the
 * window. The timer polls until the viewer is no longer busy, and title changes are ignored while
 * it runs. An opener must set the mode after the window is loaded and before the modal show,
 * because the transfer button picks its target from the mode.
 */
#include "frmBrowser.h"

#include "krokar.h"

#include "frmHnit.h"
#include "mapview.h"
#include "session.h"
#include "settingsfiles.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vbtimer.h"

namespace parcels {
namespace {

constexpr int kNetBreidd = 16000;   // twips, on load
constexpr int kNetHaed = 10000;

// A page value that is no number gives an empty coordinate.
QString talaEdaTomt(const QString& s) {
    // Only the first character of each session separator counts; an unset one falls back to a
    // comma for decimals and a period for groups. The text itself is returned, not a converted
    // number.
    const core::Session& ss = core::session();
    const QChar dec = ss.gTugamerki.isEmpty() ? QLatin1Char(',') : ss.gTugamerki.at(0);
    const QChar grp = ss.gTugaskil.isEmpty() ? QLatin1Char('.') : ss.gTugaskil.at(0);
    return vb::IsNumeric(s, dec, grp) ? s : QString();
}

}  // namespace

Kortastada& kortastada() {
    // Built on the first call and shared from then on; callers assign through the reference to
    // replace the point.
    static Kortastada k;
    return k;
}

Kortastada lesaKortatitil(const QString& titill) {
    // Parts are taken by position and the letters before '=' are not checked: "X=10;Y=20;T=3"
    // gives 10, 20 and 3.
    auto gildi = [&](int n) { return core::SaekjaSvid(core::SaekjaSvid(titill, n), 2, QStringLiteral("=")); };
    return {talaEdaTomt(gildi(1)), talaEdaTomt(gildi(2)), gildi(3)};
}

QString hnitahluti(const QString& x, const QString& y) {
    if (x.isEmpty()) return {};
    return QStringLiteral("&Xhnit=") + core::SetjaPunkt(x) + QStringLiteral("&Yhnit=") + core::SetjaPunkt(y);
}

QString kortaslod(const QString& sveit, const QString& hnit, const QString& tegund, const QString& landnumer,
                  const QString& heitinr) {
    // For sveit "123456" this sends sfNum=1234 and bNum=56. hnit must bring its own leading '&',
    // as hnitahluti writes it.
    return core::session().gKortasjaSlod + QStringLiteral("sfNum=") + vb::Left(sveit, 4) + QStringLiteral("&bNum=") +
           vb::Right(sveit, 2) + hnit + QStringLiteral("&tNum=") + tegund + QStringLiteral("&lNum=") + landnumer +
           QStringLiteral("&hNum=") + heitinr;
}

frmBrowser* frmBrowser::instance() { return adapters::globalForm<frmBrowser>().get(); }
frmBrowser* frmBrowser::ifLoaded() { return adapters::globalForm<frmBrowser>().ifLoaded(); }

frmBrowser::frmBrowser(QWidget* parent) : adapters::VbForm(QStringLiteral("frmBrowser"), parent) {
    // m_view owns the viewer; brwWebBrowser is a plain pointer to the same object and must not be
    // deleted.
    m_view = adapters::makeMapView(this);
    brwWebBrowser = m_view.get();
    brwWebBrowser->widget()->setObjectName(QStringLiteral("brwWebBrowser"));
    cmdHnit = adapters::named(new adapters::VbButton(QStringLiteral("&Færa hnit í Talvorn"), this), QStringLiteral("cmdHnit"));
    cmdHnit->setToolTip(QStringLiteral("Hnitinn sótt úr þessari mynd og sett í tilheyrandi svið í heiti mynd"));
    // Stays disabled until a page completes without an earlier navigation error.
    cmdHnit->setEnabled(false);
    cmdHnit->setVisible(false);
    cmdTilBaka = adapters::named(new adapters::VbButton(QStringLiteral("&Til baka"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setVisible(false);
    timTimer = new adapters::VbTimer(this, 5);
    timTimer->setObjectName(QStringLiteral("timTimer"));
    timTimer->setEnabled(false);
    adapters::Move(cmdHnit, 0, 0, 2400, 375);
    adapters::Move(cmdTilBaka, 0, 0, 1215, 375);

    brwWebBrowser->TitleChange = [this](const QString& t) { vb::handler([&] { brwWebBrowser_TitleChange(t); }); };
    brwWebBrowser->DocumentComplete = [this] { vb::handler([&] { brwWebBrowser_DocumentComplete(); }); };
    brwWebBrowser->NavigateError = [this] { vb::handler([&] { brwWebBrowser_NavigateError(); }); };
    connect(timTimer, &adapters::VbTimer::Timer, this, [this] { vb::handler([&] { timTimer_Timer(); }); });
    connect(cmdHnit, &adapters::VbButton::Click, this, [this] { vb::handler([&] { cmdHnit_Click(); }); });
    connect(cmdTilBaka, &adapters::VbButton::Click, this, [this] { vb::handler([&] { cmdTilBaka_Click(); }); });
}

// This body runs before m_view is destroyed, so the viewer still exists when its callbacks are
// cleared.
frmBrowser::~frmBrowser() {
    // the events must not reach a half-destroyed window
    brwWebBrowser->TitleChange = nullptr;
    brwWebBrowser->DocumentComplete = nullptr;
    brwWebBrowser->NavigateError = nullptr;
}

void frmBrowser::SetStartAddr(const QString& strAddress, const QString& strHeiti) {
    StartingAddress = strAddress;
    Heiti = strHeiti;
}

// The size argument is ignored. SetStartAddr has to come first, since address and caption are read
// from the fields.
void frmBrowser::NavigateAddr(int) {
    vb::Steps steps(vb::passOver);
    steps.run([&] { setCaption(Heiti); });
    steps.run([&] { brwWebBrowser->Navigate(StartingAddress); });
    steps.run([&] { setCaption(Heiti); });
    steps.run([&] { Form_Resize(); });
    steps.run([&] { Show(1); });
}

void frmBrowser::Form_Load() {
    // both modes load alike; the openers set the mode once the window is loaded
    m_villa = false;
    // From here until the first tick that finds the viewer idle, title changes are ignored.
    timTimer->setEnabled(true);
    adapters::setWidth(this, kNetBreidd);
    adapters::setHeight(this, kNetHaed);
}

// Sizes are in twips. An inner area of 16000 by 10000 gives a view of 15900 by 9200, buttons at
// top 9400, cmdTilBaka at left 14585 and cmdHnit at 10900. A very small window clamps the view to
// zero rather than a negative size.
void frmBrowser::Form_Resize() {
    QWidget* view = brwWebBrowser->widget();
    adapters::setTop(view, 100);
    adapters::setWidth(view, std::max(0, ScaleWidth() - 100));
    adapters::setHeight(view, std::max(0, ScaleHeight() - 800));
    cmdTilBaka->setVisible(true);
    cmdHnit->setVisible(true);
    const int top = adapters::Height(view) + 200;
    adapters::setTop(cmdTilBaka, top);
    adapters::setTop(cmdHnit, top);
    const int breidd = adapters::Width(view);
    adapters::setLeft(cmdTilBaka, breidd - adapters::Width(cmdTilBaka) - 100);
    adapters::setLeft(cmdHnit, breidd - 2 * adapters::Width(cmdHnit) - 200);
}

void frmBrowser::timTimer_Timer() {
    if (brwWebBrowser->Busy()) {
        setCaption(QStringLiteral("Sæki kort..."));
        return;
    }
    // Stopping the timer also opens the gate in brwWebBrowser_TitleChange.
    timTimer->setEnabled(false);
    setCaption(Heiti);
}

void frmBrowser::brwWebBrowser_TitleChange(const QString& Text) {
    // while the map loads the title is the address, which is no point
    if (timTimer->Enabled()) return;
    // The whole point is replaced by each accepted title, so the last one wins, even when its
    // coordinates are not numbers.
    kortastada() = lesaKortatitil(Text);
}

// m_villa is reset only in Form_Load, so after one failed navigation a later page that completes
// still leaves the button disabled.
void frmBrowser::brwWebBrowser_DocumentComplete() { cmdHnit->setEnabled(!m_villa); }

void frmBrowser::brwWebBrowser_NavigateError() { m_villa = true; }

void frmBrowser::cmdHnit_Click() {
    // Whatever the mode or outcome, the window closes afterwards; a mode other than 3 or 5
    // transfers nothing.
    if (gerd == 3) {
        if (frmHnit* hnit = frmHnit::ifLoaded()) hnit->takaKortapunkt(kortastada());
        else core::ekkiTengt("frmHnit");
    } else if (gerd == 5) {
        takaPunktIRitil();
    }
    Unload();
}

void frmBrowser::takaPunktIRitil() {
    // The cast gives null both when no such form is found and when the form does not implement
    // Hnitaform.
    auto* editor = dynamic_cast<Hnitaform*>(adapters::findForm(QStringLiteral("frmStofn2")));
    if (!editor || !editor->hnitaritill()) return core::ekkiTengt("frmStofn2.sprHnit");
    adapters::SpreadGrid& g = *editor->hnitaritill();
    const Kortastada& k = kortastada();
    const int row = g.ActiveRow();
    // Row and column choose the cell that the following setValue and list-cell calls act on, so
    // each setCol must precede its write.
    g.setRow(row);
    g.setCol(2);
    g.setValue(k.gKortX);
    g.setCol(3);
    g.setValue(k.gKortY);
    g.setCol(4);
    const int tegund = static_cast<int>(vb::Val(k.gKortTegund));
    // codes past the list select nothing, as the list cell has no entry for them
    g.setTypeComboBoxCurSel(tegund < 0 ? 0 : (tegund < g.TypeComboBoxCount() ? tegund : -1));
    editor->setBreytthnit(true);
}

void frmBrowser::cmdTilBaka_Click() { Unload(); }

void opnaKortaglugga(long gerd, const QString& slod, const QString& heiti) {
    // instance() loads the window if needed, so Form_Load has run before the fields are set.
    frmBrowser* f = frmBrowser::instance();
    f->gerd = gerd;
    f->StartingAddress = slod;
    f->SetStartAddr(slod, heiti);
    // Navigation has to start before Show(1), which as a modal call returns only when the window
    // closes.
    f->brwWebBrowser->Navigate(f->StartingAddress);
    f->Show(1);
}

}  // namespace parcels
