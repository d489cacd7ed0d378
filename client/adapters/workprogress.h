#pragma once
// The dialog a command shows while it works through its steps (a print's pages), with its way to stop.
// The command waits on it as it waits on a box: its Cancel button, Esc and its close box take the clerk's
// answer while the command runs, and the work reads it before its next step. It shows once the work has
// gone on for a moment (on the program's clock), so a short job flashes nothing.
#include "inputgate.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace adapters {

class WorkProgress : public QDialog {
    Q_OBJECT

public:
    static constexpr qint64 kShowAfterMs = 800;

    // steps 0: a bar that only shows work under way
    WorkProgress(QWidget* over, const QString& label, const QString& cancelText, int steps = 0);
    ~WorkProgress() override;

    void setLabelText(const QString& text);
    // The step `value` is about to begin: shows the dialog once its moment has passed, reads what the
    // clerk did meanwhile. False once the clerk has stopped the work.
    bool step(int value);
    bool cancelled() const { return m_cancelled; }

protected:
    void reject() override;   // Esc, the close box

private:
    CommandWait m_waited{this};
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QDateTime m_began;
    bool m_cancelled = false;
    QList<QPointer<QWidget>> m_owners;   // the keys go back there when it closes
    QPointer<QWidget> m_focus;
};

}  // namespace adapters
