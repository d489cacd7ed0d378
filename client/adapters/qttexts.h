#pragma once

class QCoreApplication;
class QTranslator;

namespace adapters {

// The texts of Qt's own dialogs (files, colours) and standard buttons in Icelandic, as the desktop
// the program was made for shows its common dialogs; Qt ships no Icelandic translation.
void installQtTexts(QCoreApplication& app);
QTranslator& qtTexts();

}  // namespace adapters
