#include "vbtimer.h"

#include "vbevents.h"

namespace adapters {

VbTimer::VbTimer(QObject* parent, int interval) : QObject(parent), m_interval(qMax(0, interval)) {
    registerControl(this, ControlKind::Timer);
    connect(&m_timer, &QTimer::timeout, this, [this] { fire([this] { emit Timer(); }); });
    apply();
}

void VbTimer::setInterval(int milliseconds) {
    m_interval = qMax(0, milliseconds);
    apply();
}

void VbTimer::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;   // only a switch from off to on starts a new interval
    m_enabled = enabled;
    apply();
}

void VbTimer::apply() {
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);   // a restart begins a new full interval
    else
        m_timer.stop();
}

}  // namespace adapters
