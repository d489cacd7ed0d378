#pragma once
// Mouse pointer values 0 (standard) and 11 (hourglass) on a window, a control or the whole screen.
// A setting, not a stack: 0 on the screen clears every override.
class QWidget;

namespace adapters {

constexpr int vbDefault = 0;
constexpr int vbHourglass = 11;

void setMousePointer(QWidget* target, int pointer);  // target nullptr: the whole screen
int mousePointer(const QWidget* target);

}  // namespace adapters
