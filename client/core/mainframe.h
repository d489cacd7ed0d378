#pragma once
// The main window as the shared routines see it: the frame whose size, position and icon other windows
// take, and whose toolbar and panels they switch. The main window registers itself when it is created.
class QWidget;

namespace core {

QWidget* mainFrame();               // nullptr before the main window exists
void setMainFrame(QWidget* frame);  // nullptr when it goes

}  // namespace core
