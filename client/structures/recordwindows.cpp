/*
 * Gives the record windows their common behaviour: sending saves and deletes, stepping through the
 * structure list, opening assessment units, and moving the focus with Enter. Windows elsewhere in
 * the program are reached through a shared set of hooks that their owners fill in. Whether a
 * record has unsaved changes is one session flag: edits set it, a successful save clears it, and
 * Back reads it before closing. A derived window builds its fields on the two frames, then makes
 * the buttons, and only then lays itself out, since the layout uses them.
 */
#include "recordwindows.h"

#include "bodbox.h"
#include "checks.h"
#include "formroutines.h"
#include "fpedit.h"
#include "korvall.h"
#include "messageservice.h"
#include "session.h"
#include "settingsfiles.h"
#include "shellhooks.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrol.h"
#include "vbcontrols.h"

#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>
#include <QTabWidget>

#include <optional>

namespace structures {

StructureHooks& structureHooks() {
    static StructureHooks hooks;
    return hooks;
}

// A request refused by mayGo returns the same value as a failed transfer, so callers treat both as
// already reported and add no message of their own.
int sendaBeint(int nr, const core::RequestText& texti, bool pauseTimer, int stillingVillu, int flagg) {
    // its caller shows a refused field's refusal first
    if (!core::mayGo(nr, texti)) return kTransportFailed;
    core::Session& s = core::session();
    int sent = 0;
    {
        // The pause lives only in this block, so the idle timer is running again before an error
        // box can wait for the user.
        std::optional<core::IdleTimerPause> pause;
        if (pauseTimer) pause.emplace();
        sent = core::beidniFR(s.gTengi, nr, texti.text(), flagg, s.gSvarhaus);
    }
    if (sent < 1) {
        // Fills gBodTexti, so it must come before the box that shows that text.
        core::bodFR(s.gBodTexti);
        adapters::messages().beep();
        core::BirtaBodBox(s.gBodTexti, stillingVillu);
        return kTransportFailed;
    }
    return core::returnCode(s.gSvarhaus);
}

// Rows of another kind become active as they are passed. From row 2, with rows 3 and 4 of another
// kind and row 5 without a key, the search ends with row 4 active and message 107; the old
// position is not restored.
void flettaMatshlutalista(int step, const QString& tegund, bool backOnEnd,
                          const std::function<void(const QString&, const QString&)>& opna) {
    adapters::SpreadGrid* grid = structureHooks().sprVMhl ? structureHooks().sprVMhl() : nullptr;
    if (!grid) {
        core::ekkiTengt("frmVMhl.sprVMhl");
        return;
    }
    // The loop reads ActiveRow afresh on each pass, so this has to move the active row; otherwise
    // the same row would be tested forever.
    auto activate = [grid](int col, int row) {
        grid->setCol(col);
        grid->setRow(row);
        grid->setAction(0);
    };
    // Each pass moves the active row by one step, so the walk ends at an empty key or at row 0.
    for (;;) {
        const int row = grid->ActiveRow() + step;
        if (row <= 0) {
            core::SynaSkilabod(107);
            return;
        }
        const QString landnr = vb::Trim(grid->GetText(7, row));
        if (landnr.isEmpty()) {
            // Going forward, row - 1 is already the active row, so this only takes the cell back
            // to column 1 from the column 5 that passed rows leave it in. The test keeps row 0
            // from being activated.
            if (backOnEnd && row - 1 > 0) activate(1, row - 1);
            core::SynaSkilabod(107);
            return;
        }
        if (!tegund.isEmpty() && grid->GetText(5, row) != tegund) {
            activate(5, row);
            continue;
        }
        // Activated before opening, so the next step starts from the record now shown.
        activate(1, row);
        opna(landnr, grid->GetText(1, row));
        return;
    }
}

// The question appears only in change mode and with a changed record; any answer other than 6
// counts as not storing.
bool geymaBreyttaFaerslu() {
    const core::Session& s = core::session();
    return s.gBreytingarhamur != 0 && s.gFaerslaBreytt != 0 &&
           core::BirtaBodBox(QStringLiteral("Færslu breytt, geyma breytingar ?"), 36) == 6;
}

void opnaMatseiningu(const QString& fnum, const QString& landnr, const QString& mhl, const QString& opnari,
                     const std::function<NyMatseining()>& nyr) {
    // This compares text, not numbers: "" and "0" lead to a new unit, "2001234" opens that unit.
    if (fnum > QLatin1String("0")) {
        callHook(structureHooks().SaekjaMatseiningu, "SaekjaMatseiningu", landnr, mhl, QString(), QString(), 0, true,
                 fnum, opnari);
        return;
    }
    NyMatseining p = nyr();
    // Set after nyr() has run, so a preset cannot leave the share controls visible.
    p.hideShareControls = true;
    callHook(structureHooks().FastMynd, "FastMynd", p);
    core::FelaStundaglas();
}

// Takes the usage from gMhlHeinum in the session, not from a parameter, so that must already
// belong to this structure. Members not set here keep the defaults of the struct.
NyMatseining nyMatseining(const QString& mhl, const QString& birtLandnr, const QString& landnr,
                          const QString& sveitLykill, const QString& opnari) {
    const core::Session& s = core::session();
    NyMatseining p;
    p.NotKodi = QStringLiteral("0");
    p.txtPEpilog = p.txtPFepilog = p.fpMMhl = mhl;
    p.labHeinum = s.gMhlHeinum;
    p.HeTexti = core::SaekjaLysingu(s.gMhlHeinum);
    p.LandnrCaption = birtLandnr;
    p.LandnrTag = landnr;
    p.sveit = core::FaHeitiSveitarfelags(sveitLykill, QStringLiteral("L"));
    p.HeimTexti = QString::number(s.gNotandaNr);
    p.tag = opnari;
    return p;
}

// A read-only FpEdit is not disabled, so in fyrstiNothaefi the Enabled test would let it through;
// it is the cleared tab stop that makes Enter pass over it.
void setjaBreytanlegt(QWidget* control, bool editable) {
    if (auto* fp = qobject_cast<adapters::FpEdit*>(control)) {
        fp->setControlType(editable ? 0 : 1);
    } else {
        adapters::setEnabled(control, editable);
    }
    adapters::setTabStop(control, editable);
}

namespace {

bool shownWithFrames(const QWidget* control) {
    if (!adapters::Visible(control)) return false;
    // A control can be marked visible while a frame around it is hidden, so the parents are
    // checked up to the window. Only VbFrame parents count in this climb.
    for (const QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const adapters::VbFrame*>(w) && !adapters::Visible(w)) return false;
    return true;
}

}  // namespace

// Each position is tried once. With 5 controls and target 3 the order is 3, 4, 0, 1, 2; the double
// modulo also brings a negative target into range, -1 becoming 4. An empty list skips the loop, so
// there is no division by zero.
QWidget* fyrstiNothaefi(const QList<QWidget*>& order, int target, bool needEnabled) {
    const int n = static_cast<int>(order.size());
    for (int tried = 0; tried < n; ++tried) {
        QWidget* c = order.value(((target + tried) % n + n) % n);
        if (!c || !adapters::TabStop(c) || !shownWithFrames(c)) continue;
        if (needEnabled && !adapters::Enabled(c)) continue;
        // In a group of options only the chosen one can be reached, so Enter does not stop at each
        // of its buttons.
        if (auto* o = qobject_cast<adapters::VbOption*>(c); o && !o->Value()) continue;
        return c;
    }
    return nullptr;
}

void gefaFokus(QWidget* control) {
    if (auto* e = qobject_cast<adapters::EditBase*>(control)) {
        e->SetFocus();
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
}

bool hefurFokus(const QWidget* control) {
    // This is the window's own focus widget, which Qt remembers even while another window is
    // active.
    const QWidget* f = control->window()->focusWidget();
    if (!f) return false;
    // A tab holds the focus on its tabs only; the controls of its pages are in the order by themselves.
    if (auto* tab = qobject_cast<const QTabWidget*>(control)) return f == tab || f == tab->tabBar();
    return f == control || control->isAncestorOf(f);
}

// The separator is read at the time of the call; a field set up earlier keeps the old one if
// gDagsSkil changes.
void setjaDagsnid(adapters::FpDateTime* d) {
    const QString sep = core::session().gDagsSkil;
    d->setUserDefinedFormat(QStringLiteral("dd") + sep + QStringLiteral("mm") + sep + QStringLiteral("yyyy"));
}

adapters::FpLongInteger* heiltolureitur(QWidget* on, const char* name) {
    auto* f = adapters::named(new adapters::FpLongInteger(on), QString::fromUtf8(name));
    f->setMinValue(-2147483647);
    return f;
}

adapters::FpDoubleSingle* talnareitur(QWidget* on, const char* name, const char* format) {
    auto* f = adapters::named(new adapters::FpDoubleSingle(on), QString::fromUtf8(name));
    f->setMinValue(-9000000000.0);
    f->setMaxValue(9000000000.0);
    // Without a format the field keeps its own default display.
    if (format) f->setDisplayFormat(QString::fromUtf8(format));
    return f;
}

RecordWindow::RecordWindow(const QString& name, QWidget* parent) : VbForm(name, parent) {
    Frame3D1 = adapters::named(new adapters::VbFrame(this), QStringLiteral("Frame3D1"));
    Frame3D2 = adapters::named(new adapters::VbFrame(this), QStringLiteral("Frame3D2"));
}

// The button pointers are null until this has run, so it must come before layOut, allowChanges and
// activateFields. The lambdas call the virtual handlers, so the derived window's versions run.
void RecordWindow::makeButtons() {
    using adapters::VbButton;
    butSam = adapters::named(new VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("butSam"));
    butTilbaka = adapters::named(new VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("butTilbaka"));
    butTilbaka->setCancel(true);
    butEyda = adapters::named(new VbButton(QStringLiteral("&Eyða"), this), QStringLiteral("butEyda"));
    Command1 = adapters::named(new VbButton(QStringLiteral("&Matseining"), this), QStringLiteral("Command1"));
    connect(butSam, &VbButton::Click, this, [this] { butSam_Click(); });
    connect(butEyda, &VbButton::Click, this, [this] { butEyda_Click(); });
    connect(butTilbaka, &VbButton::Click, this, [this] { butTilbaka_Click(); });
    connect(Command1, &VbButton::Click, this, [this] { Command1_Click(); });
}

void RecordWindow::layOut(const QList<adapters::VbButton*>& first, int height) {
    auto* buttons = new QHBoxLayout;
    // The order on screen differs from the order of creation, in which Confirm comes first.
    for (adapters::VbButton* b : first + QList<adapters::VbButton*>{Command1, butEyda, butSam, butTilbaka})
        buttons->addWidget(b);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(Frame3D1);
    rows->addWidget(Frame3D2, 1);
    rows->addLayout(buttons);
    resize(640, height);
}

void RecordWindow::markChanges(const QList<adapters::EditBase*>& edits, const QList<adapters::VbCombo*>& combos,
                               bool comboChange) {
    auto changed = [] { core::session().gFaerslaBreytt = 1; };
    // The flag belongs to the session, not to this window, so every record window using it shares
    // one changed state.
    for (adapters::EditBase* e : edits) connect(e, &adapters::EditBase::Change, this, changed);
    for (adapters::VbCombo* c : combos) {
        if (comboChange) connect(c, &adapters::VbCombo::Change, this, changed);
        connect(c, &adapters::VbCombo::Click, this, changed);
    }
}

void RecordWindow::allowChanges(bool allowed) {
    adapters::setEnabled(butEyda, allowed);
    adapters::setEnabled(butSam, allowed);
}

void RecordWindow::activateFields(bool editable, const std::function<void(bool)>& virkja) {
    virkja(editable);
    // Comes after the fields have been locked, so the focus does not stay on one that can no
    // longer be edited.
    if (!editable) gefaFokus(butTilbaka);
}

// A transport failure gets no message here because sendaBeint has already shown one. On any
// failure the changed flag is left alone, so Back still asks about the unsaved record.
bool RecordWindow::saved(int svar) {
    if (svar == kTransportFailed) return false;
    if (svar != 0) {
        core::SynaSkilabod(105);
        return false;
    }
    core::SynaSkilabod(106);
    core::session().gFaerslaBreytt = 0;
    return true;
}

void RecordWindow::butTilbaka_Click() {
    // Storing does not close the window from here; that is left to the derived butSam_Click, which
    // knows whether the save succeeded.
    if (geymaBreyttaFaerslu()) butSam_Click();
    else Unload();
}

// Returns false only when no control in m_order has the focus; true does not promise that the
// focus moved. If several entries count as focused, the last one wins.
bool RecordWindow::enterKey(QWidget* last) {
    QWidget* active = nullptr;
    for (QWidget* c : m_order)
        if (hefurFokus(c)) active = c;
    if (!active) return false;
    const int pos = static_cast<int>(m_order.indexOf(active));
    // With 10 controls, position 4 goes on to 5 and position 9 back to 1. Position 0 is then
    // reached only if the search finds nothing usable from 1 onwards.
    const int target = (pos == m_order.size() - 1 || active == last) ? 1 : pos + 1;
    if (QWidget* found = fyrstiNothaefi(m_order, target)) gefaFokus(found);
    return true;
}

// Uses the session's current parcel, which LesaLod sets: "130001" and "1234567" give "1300-01
// 1234567".
QString stadgreinir() {
    const core::Session& s = core::session();
    return vb::Left(s.gSvaedisnr, 4) + QLatin1Char('-') + vb::Mid(s.gSvaedisnr, 5, 2) + QLatin1Char(' ') +
           s.gStadarnumer;
}

}  // namespace structures
