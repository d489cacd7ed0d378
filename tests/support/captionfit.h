#pragma once
// Whether a label shows its caption whole in its own font, as it lies now: within its width on each line,
// or, wrapped, within its height. Shared by the sweep of every form and by the tests of texts the windows
// write at run time (counts, names).
#include <QString>

class QLabel;

// "" when the caption fits, else "\"text\" needs N px, has M" (" high" when it is the lines that do not fit).
QString labelCut(const QLabel* label);
