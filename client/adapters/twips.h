#pragma once
// Geometry rules are kept in twips (1440 per inch) and converted only at the widget edge.
class QWidget;

namespace adapters {

int twipsToPixels(int twips, const QWidget* widget = nullptr);  // uses the widget's (or screen's) logical DPI
int pixelsToTwips(int pixels, const QWidget* widget = nullptr);

}  // namespace adapters
