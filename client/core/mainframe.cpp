/*
 * Keeps the main window in a QPointer, which reads null once the widget is deleted.
 */
#include "mainframe.h"

#include <QPointer>
#include <QWidget>

namespace core {
namespace {
QPointer<QWidget> g_frame;
}

QWidget* mainFrame() { return g_frame.data(); }

void setMainFrame(QWidget* frame) { g_frame = frame; }

}  // namespace core
