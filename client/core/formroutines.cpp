/*
 * Holds the window helpers that the forms call: error reports, status texts, placement, locking of
 * controls, list selection, pointer and program end. Placement runs from SynaForm, which restores
 * a minimised window, to MidjaForm, which computes in twips and treats MDI children and top-level
 * windows differently. VirkjaStyringar and LaesaFormi walk a window's controls by kind and then
 * pick up the grids that walk leaves out. Errors in placement and in VirkjaStyringar are reported
 * step by step, while LaesaFormi lets them reach its caller.
 */
#include "formroutines.h"

#include "bodbox.h"
#include "fpedit.h"
#include "mainframe.h"
#include "messageservice.h"
#include "mousepointer.h"
#include "spreadgrid.h"
#include "statusline.h"
#include "twips.h"
#include "vbcontrol.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>

namespace core {
namespace {

// The MDI sub-window that holds a child window of the main window, else nullptr.
QMdiSubWindow* subWindowOf(QWidget* window) {
    // The caller may pass the sub-window itself or the widget directly inside it; a null window
    // gives nullptr.
    auto* sub = qobject_cast<QMdiSubWindow*>(window);
    if (!sub && window) sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    return sub;
}

double twips(int pixels, const QWidget* w) { return adapters::pixelsToTwips(pixels, w); }
// Rounds to the nearest whole twip before converting, where a plain cast would cut the fraction
// off.
int pixels(double twipsValue, const QWidget* w) { return adapters::twipsToPixels(int(std::lround(twipsValue)), w); }

}  // namespace

void SynaVillu(int number) { vb::report(vb::makeError(number)); }

void SynaVillu(const vb::Error& error) { vb::report(error); }

void SetjaStodu(const QString& text) { writeLine(text, LineText::Word); }
void showProgress(const QString& text) { writeLine(text, LineText::Progress); }
void showRequestTrace(const QString& text) { writeLine(text, LineText::Trace); }

void SynaGrunn(const QString& name) { statusLine().setPanelText(StatusPanel::panBas, name); }

void MidjaForm(QWidget* window) {
    vb::Steps steps(vb::report);
    QWidget* main = mainFrame();
    // A missing window or main window is reported once, and nothing is moved.
    if (!steps.run([&] { if (!window || !main) vb::raise(vb::ObjectNotSet); })) return;

    if (QMdiSubWindow* sub = subWindowOf(window)) {
        // A minimised or maximised child keeps its place, and its icon is left alone too.
        if (sub->isMinimized() || sub->isMaximized()) return;
        // Sub-window positions count from the work area, so the main window's own position is not
        // added. With heights of 9000 and 5000 twips the top is 4000 / 2 - 800 = 1200; with 9000
        // and 8000 it would be -300 and becomes 0.
        const QRect m = main->frameGeometry();
        const QRect w = sub->frameGeometry();
        // never above or left of the work area's origin, where its title bar could not be reached
        const double top = std::max(0.0, (twips(m.height(), main) - twips(w.height(), main)) / 2 - 800);
        const double left = std::max(0.0, (twips(m.width(), main) - twips(w.width(), main)) / 2);
        steps.run([&] { sub->move(pixels(left, main), pixels(top, main)); });
        steps.run([&] {
            sub->setWindowIcon(main->windowIcon());
            window->setWindowIcon(main->windowIcon());
        });
        return;
    }
    // A top-level window is placed in screen coordinates, so the main window's corner is added.
    // With a main top of 1500 and heights of 9000 and 5000 the top is 1500 + 2000 = 3500; a window
    // higher than the main one starts at 1500.
    const QRect m = main->frameGeometry();
    const QRect w = window->frameGeometry();
    const double mTop = twips(m.top(), main), mLeft = twips(m.left(), main);
    const double mH = twips(m.height(), main), mW = twips(m.width(), main);
    const double wH = twips(w.height(), main), wW = twips(w.width(), main);
    const double top = wH > mH ? mTop : mTop + (mH - wH) / 2;
    const double left = wW > mW ? mLeft : mLeft + (mW - wW) / 2;
    // Move and icon are separate steps, so a failed move does not keep the icon from being set.
    steps.run([&] { window->move(pixels(left, main), pixels(top, main)); });
    steps.run([&] { window->setWindowIcon(main->windowIcon()); });
}

void SynaForm(QWidget* window) {
    if (!window) return;
    // For an MDI child the minimised state belongs to the sub-window around it, not to the inner
    // widget.
    QWidget* frame = subWindowOf(window);
    if (!frame) frame = window;
    // This must come before MidjaForm, which leaves minimised sub-windows where they are. Clearing
    // just the one flag keeps a maximised state.
    if (frame->windowState() & Qt::WindowMinimized) frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    // The icons are set here as well because MidjaForm returns before its icon step for a
    // maximised sub-window.
    if (QWidget* main = mainFrame()) {
        frame->setWindowIcon(main->windowIcon());
        window->setWindowIcon(main->windowIcon());
    }
    MidjaForm(window);
}

void SkiptaLinu(QWidget* window) {
    if (!window) return;
    auto* mnuLina = window->findChild<QAction*>(QStringLiteral("mnuLina"));
    if (!mnuLina) return;
    // An action must be checkable before its check mark can be toggled.
    mnuLina->setCheckable(true);
    mnuLina->setChecked(!mnuLina->isChecked());
    // The menu item is sought in the given window but the toolbar in the main window, if there is
    // one.
    QWidget* main = mainFrame() ? mainFrame() : window;
    if (auto* toolbar = main->findChild<QWidget*>(QStringLiteral("PicToolBar"))) toolbar->setVisible(mnuLina->isChecked());
}

void VirkjaStyringar(QWidget* window, bool enabled) {
    if (!window) return;
    using adapters::ControlKind;
    vb::Steps steps(vb::report);
    // Only the window's widgets: a timer has neither a tab stop nor input, and switching it off would stop it.
    for (QWidget* control : adapters::controlsOf(window)) {
        const ControlKind kind = adapters::controlKind(control);
        // The continue skips the control in the outer loop. Buttons stay usable, and the
        // containers must stay enabled because a disabled Qt widget disables its children as well.
        switch (kind) {
        case ControlKind::CommandButton:
        case ControlKind::Label:
        case ControlKind::Menu:
        case ControlKind::Frame:
        case ControlKind::Tab:
        case ControlKind::Panel:
            continue;
        default:
            break;
        }
        if (kind != ControlKind::Image) steps.run([&] { adapters::setTabStop(control, enabled); });
        steps.run([&] { adapters::setEnabled(control, enabled); });
    }
    // Grids with creation order 0 are not among controlsOf, so they are found by type; the others
    // are skipped to avoid handling them twice.
    for (adapters::SpreadGrid* grid : window->findChildren<adapters::SpreadGrid*>()) {
        if (adapters::creationOrder(grid) != 0) continue;  // walked above
        steps.run([&] { adapters::setTabStop(grid, enabled); });
        steps.run([&] { adapters::setEnabled(grid, enabled); });
    }
}

namespace {

// The grid keeps its data and accepts no input: every data cell locked in normal mode.
void lockGrid(adapters::SpreadGrid* grid) {
    grid->setOperationMode(0);
    // The corners must be set before block mode goes on, so that the one setLock covers the whole
    // block from cell 1,1. Block mode goes off again so that later calls address single cells. The
    // grid's earlier row and column are not restored.
    grid->setRow(1);
    grid->setCol(1);
    grid->setRow2(grid->MaxRows());
    grid->setCol2(grid->MaxCols());
    grid->setBlockMode(true);
    grid->setLock(true);
    grid->setBlockMode(false);
}

}  // namespace

void LaesaFormi(QWidget* window) {
    // A null window raises an error here, while SynaForm, SkiptaLinu and VirkjaStyringar just
    // return.
    if (!window) vb::raise(vb::ObjectNotSet);
    using adapters::ControlKind;
    for (QWidget* control : adapters::controlsOf(window)) {
        const ControlKind kind = adapters::controlKind(control);
        // These edit controls are switched by control type and never reach the switch below, so
        // they are not disabled.
        if (adapters::isFpEdit(kind)) {
            if (auto* edit = qobject_cast<adapters::FpEdit*>(control)) edit->setControlType(1);
            continue;
        }
        switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
        case ControlKind::OptionButton:
        case ControlKind::Image:
            adapters::setEnabled(control, false);
            break;
        case ControlKind::CommandButton:
            // A button without the vbCancel property reads as false and is disabled.
            adapters::setEnabled(control, control->property("vbCancel").toBool());
            break;
        case ControlKind::Grid:
            if (auto* grid = qobject_cast<adapters::SpreadGrid*>(control)) lockGrid(grid);
            break;
        default:
            break;
        }
    }
    for (adapters::SpreadGrid* grid : window->findChildren<adapters::SpreadGrid*>())
        if (adapters::creationOrder(grid) == 0) lockGrid(grid);
}

void VeljaKodaILista(QComboBox* list, const QString& code) {
    if (!list) return;
    list->setCurrentIndex(-1);
    // Every text starts with the empty string, so without this test an empty code would select the
    // first entry.
    if (code.isEmpty()) return;
    for (int i = 0; i < list->count(); ++i) {
        // The first match by prefix wins: code "1" selects "12 x" if that stands before "1 y".
        // Without a match nothing stays selected.
        if (list->itemText(i).startsWith(code, Qt::CaseSensitive)) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

void VeljaKodaILista(QListWidget* list, const QString& code) {
    if (!list) return;
    list->setCurrentRow(-1);
    if (code.isEmpty()) return;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(code, Qt::CaseSensitive)) {
            list->setCurrentRow(i);
            return;
        }
    }
}

void SynaStundaglas(QWidget* target) { adapters::setMousePointer(target, adapters::vbHourglass); }

void FelaStundaglas(QWidget* target) { adapters::setMousePointer(target, adapters::vbDefault); }

void endProgram(int exitCode) {
    adapters::messages().endProgram(exitCode);
    // The function is declared noreturn, so it must not fall off its end when the service comes
    // back.
    throw adapters::ProgramEnded{exitCode};
}

}  // namespace core
