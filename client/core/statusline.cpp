#include "statusline.h"

#include "bodbox.h"
#include "directprinter.h"

#include <QDir>
#include <QHash>

namespace core {
namespace {

class KeptStatusLine : public StatusLine {
public:
    void setPanelText(StatusPanel panel, const QString& text) override { m_texts[int(panel)] = text; }
    QString panelText(StatusPanel panel) const override { return m_texts.value(int(panel)); }

private:
    QHash<int, QString> m_texts;
};

StatusLine* g_installed = nullptr;
int g_installs = 0;

// A print with no printer goes to a file: once the print is done a box says which, over the window it was
// made from (the status line, which says it too, is under the main window and the next request clears it).
const bool g_printNotice = [] {
    adapters::printedToFiles() = [](const QStringList& files) {
        QStringList shown;
        for (const QString& f : files) shown << QDir::toNativeSeparators(f);
        const QString text = QStringLiteral("Prentað í skrá: ") + shown.join(QStringLiteral(", "));
        statusLine().setPanelText(StatusPanel::panBod, text);
        BirtaBodBox(text);
    };
    return true;
}();

}  // namespace

StatusLine& statusLine() {
    static KeptStatusLine kept;
    return g_installed ? *g_installed : kept;
}

void installStatusLine(StatusLine* line) {
    g_installed = line;
    ++g_installs;
}

int statusLineInstalls() { return g_installs; }

}  // namespace core
