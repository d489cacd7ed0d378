#include "vbtimer.h"

#include "inputgate.h"

#include "vbevents.h"
#include "vbscreen.h"

#include <QPointer>

namespace adapters {

VbTimer::VbTimer(QObject* parent, int interval) : QObject(parent), m_timer(this), m_interval(qMax(0, interval)) {
    registerControl(this, ControlKind::Timer);
    connect(&m_timer, &QTimer::timeout, this, &VbTimer::tick);
    apply();
}

void VbTimer::tick() {
    // a tick while a reply is open would put its request into the middle of it: it waits, and ticks
    // that fall due meanwhile come as one
    if (m_heldDuringReply && replyBeingRead()) {
        if (m_tickHeld) return;
        m_tickHeld = true;
        afterReply([self = QPointer<VbTimer>(this)] {
            if (!self) return;
            self->m_tickHeld = false;
            if (self->isTicking()) self->tick();   // another reply may be open by now
        });
        return;
    }
    fire([this] {
        OfItself ofItself;
        emit Timer();
    });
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
