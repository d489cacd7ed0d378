#pragma once
// A clerk who types on while the register works: once the program has sent the n-th request of a number,
// the n-th group of keys (its characters, then Down) goes into the program's queue for a widget, made
// before that request's command ends and read when the program next looks.
#include "scriptedpeer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <thread>

class TypingOn {
public:
    TypingOn(const talvpeer::ScriptedPeer& peer, int request, QWidget* to, QStringList groups)
        : m_typist([this, &peer, request, to, groups = std::move(groups)] {
              // the keys' time: before the command's end, which the tests' clock tells no earlier
              const quint64 at = static_cast<quint64>(QTest::lastMouseTimestamp) - 1;
              const auto post = [to, at](int key, const QString& text) {
                  for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                      auto* k = new QKeyEvent(type, key, Qt::NoModifier, text);
                      k->setTimestamp(at);
                      QCoreApplication::postEvent(to, k);
                  }
              };
              for (int typed = 0; typed < groups.size() && !m_over;) {
                  const auto sent = peer.transcript();
                  if (std::count_if(sent.begin(), sent.end(), [&](const talvpeer::Frame& f) { return f.nr == request; }) <= typed) {
                      std::this_thread::yield();
                      continue;
                  }
                  for (const QChar c : groups[typed])
                      post(c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, QString(c));
                  post(Qt::Key_Down, QString());
                  ++typed;
              }
          }) {}
    ~TypingOn() { stop(); }
    TypingOn(const TypingOn&) = delete;
    TypingOn& operator=(const TypingOn&) = delete;

    void stop() {
        m_over = true;
        if (m_typist.joinable()) m_typist.join();
    }

private:
    std::atomic<bool> m_over{false};
    std::thread m_typist;
};
