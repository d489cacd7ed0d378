#include "statusline.h"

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

// A print with no printer goes to a file: the status line says which once the print is done, over what
// the printing itself put there.
const bool g_printNotice = [] {
    adapters::printedToFiles() = [](const QStringList& files) {
        QStringList shown;
        for (const QString& f : files) shown << QDir::toNativeSeparators(f);
        statusLine().setPanelText(StatusPanel::panBod, QStringLiteral("Prentað í skrá: ") + shown.join(QStringLiteral(", ")));
    };
    return true;
}();

}  // namespace

StatusLine& statusLine() {
    static KeptStatusLine kept;
    return g_installed ? *g_installed : kept;
}

void installStatusLine(StatusLine* line) { g_installed = line; }

}  // namespace core
