#pragma once
// Letting pending window events run, and the screen and text sizes in twips. The mouse pointer is in
// mousepointer.h.
#include <QFont>
#include <QString>

class QWidget;

namespace adapters {

// Runs the window events that are waiting. Nested calls are allowed, as the handlers rely on the
// program staying usable meanwhile; doEventsDepth() tells how deep they are.
void doEvents();
int doEventsDepth();

int screenWidthTwips();
int screenHeightTwips();
int textWidthTwips(const QFont& font, const QString& text);
int textHeightTwips(const QFont& font, const QString& text = QString());

// The font the windows were designed in (MS Sans Serif 8.25 point, through the installed substitutes):
// every form and its controls start from it; what a window sets on a control goes on top.
QFont designFont();

}  // namespace adapters
