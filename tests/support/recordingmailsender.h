#pragma once
// Installs itself as the mail sender for its lifetime: the address book answers from a script, sent
// messages are recorded, and the next sign-ons or sends can be made to fail.
#include "mailsender.h"
#include "vberror.h"

#include <QList>
#include <QStringList>
#include <optional>

class RecordingMailSender : public adapters::MailSender {
public:
    struct Sent {
        QString to, subject, body;
    };
    RecordingMailSender() { adapters::installMailSender(this); }
    ~RecordingMailSender() override { adapters::installMailSender(nullptr); }
    RecordingMailSender(const RecordingMailSender&) = delete;
    RecordingMailSender& operator=(const RecordingMailSender&) = delete;

    // The next address-book answer: a recipient, or none for a cancelled book.
    void pick(std::optional<QString> who) { m_picks.append(who); }
    void failNextBooks(int count, vb::Error e) { m_bookFailures = count; m_failure = e; }
    void failNextSend(vb::Error e) { m_sendFails = true; m_failure = e; }

    QList<Sent> sent;
    int signOns = 0;
    int books = 0;

protected:
    long openSession() override { return ++signOns; }
    QString pickRecipient(const QString& caption, bool& cancelled) override {
        ++books;
        captions << caption;
        if (m_bookFailures > 0) {
            --m_bookFailures;
            throw m_failure;
        }
        const std::optional<QString> who = m_picks.isEmpty() ? std::nullopt : m_picks.takeFirst();
        cancelled = !who.has_value();
        return who.value_or(QString());
    }
    void deliver(const QString& to, const QString& subject, const QString& body) override {
        if (m_sendFails) {
            m_sendFails = false;
            throw m_failure;
        }
        sent.append({to, subject, body});
    }

public:
    QStringList captions;

private:
    QList<std::optional<QString>> m_picks;
    int m_bookFailures = 0;
    bool m_sendFails = false;
    vb::Error m_failure;
};
