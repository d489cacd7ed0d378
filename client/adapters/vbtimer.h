#pragma once
// The timer: Interval in milliseconds (0 = it never ticks), Enabled; switching it from off to on, or
// changing the interval while on, starts a new full interval. While a server reply is open (replyBeingRead)
// a tick waits until it has been read, unless the timer is one whose tick sends no request
// (setHeldDuringReply(false): a time-out that must run out whatever the link does). TimerPause stops a timer for a stretch of code and
// switches it on again on every way out.
#include "vbcontrol.h"

#include <QObject>
#include <QTimer>

namespace adapters {

class VbTimer : public QObject {
    Q_OBJECT
public:
    explicit VbTimer(QObject* parent = nullptr, int interval = 0);

    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isTicking() const { return m_timer.isActive(); }
    void setHeldDuringReply(bool held) { m_heldDuringReply = held; }
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }

signals:
    void Timer();

private:
    void apply();
    void tick();
    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = true;
    bool m_tickHeld = false;
    bool m_heldDuringReply = true;
};

class TimerPause {
public:
    explicit TimerPause(VbTimer& timer) : m_timer(timer) { m_timer.setEnabled(false); }
    ~TimerPause() { m_timer.setEnabled(true); }
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

private:
    VbTimer& m_timer;
};

}  // namespace adapters
