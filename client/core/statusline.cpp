#include "statusline.h"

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

}  // namespace

StatusLine& statusLine() {
    static KeptStatusLine kept;
    return g_installed ? *g_installed : kept;
}

void installStatusLine(StatusLine* line) { g_installed = line; }

}  // namespace core
