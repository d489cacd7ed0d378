#pragma once
// Installs itself as the main window's status line for its lifetime and keeps every text written.
#include "statusline.h"

#include <QHash>
#include <QList>
#include <QPair>

class RecordingStatusLine : public core::StatusLine {
public:
    RecordingStatusLine() { core::installStatusLine(this); }
    ~RecordingStatusLine() override {
        if (&core::statusLine() == this) core::installStatusLine(nullptr);
    }
    RecordingStatusLine(const RecordingStatusLine&) = delete;
    RecordingStatusLine& operator=(const RecordingStatusLine&) = delete;

    void setPanelText(core::StatusPanel panel, const QString& text) override {
        m_texts[int(panel)] = text;
        m_history.append({panel, text});
    }
    QString panelText(core::StatusPanel panel) const override { return m_texts.value(int(panel)); }

    QString message() const { return panelText(core::StatusPanel::panBod); }
    // Every text written to the panel, in order ("" for each clearing).
    QStringList history(core::StatusPanel panel = core::StatusPanel::panBod) const {
        QStringList out;
        for (const auto& [p, text] : m_history)
            if (p == panel) out << text;
        return out;
    }

private:
    QHash<int, QString> m_texts;
    QList<QPair<core::StatusPanel, QString>> m_history;
};
