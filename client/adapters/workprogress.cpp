/*
 * Keeps a cancellable progress dialog over a running command that has no event loop of its own.
 * The work calls step before each piece; step shows the dialog when due, runs waiting events and
 * returns the flag that a cancel sets.
 */
#include "workprogress.h"

#include "clock.h"
#include "vbform.h"
#include "vbscreen.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace adapters {

WorkProgress::WorkProgress(QWidget* over, const QString& label, const QString& cancelText, int steps)
    : QDialog(over ? over->window() : nullptr), m_began(now()) {
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(label, this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, steps);
    m_bar->setTextVisible(steps > 0);
    m_cancel = new QPushButton(cancelText, this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &WorkProgress::reject);
    m_owners = ownerChain(parentWidget());
    if (parentWidget()) m_focus = parentWidget()->focusWidget();
}

WorkProgress::~WorkProgress() {
    if (isVisible()) {
        hide();
        giveKeysBack(m_owners, m_focus);
    }
}

void WorkProgress::setLabelText(const QString& text) { m_label->setText(text); }

bool WorkProgress::step(int value) {
    // A maximum of 0 is the busy bar, which has no value to move.
    if (m_bar->maximum() > 0) m_bar->setValue(value);
    if (!isVisible() && !m_cancelled && m_began.msecsTo(now()) >= kShowAfterMs) {
        show();
        m_cancel->setFocus(Qt::OtherFocusReason);
    }
    if (isVisible()) doEvents();
    return !m_cancelled;
}

// Only sets the flag, so the dialog stays up until the work notices and destroys it.
void WorkProgress::reject() { m_cancelled = true; }

}  // namespace adapters
