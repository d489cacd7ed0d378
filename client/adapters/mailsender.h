#pragma once
// Mail of a text report: the two roads the report window offers. The session road keeps a log-on, a
// message being composed and its one recipient; the direct road sends one message at once. Both hand
// the message to the desktop's mail program (xdg-email) through the process sink; the address book is
// a small recipient dialog ("Póstföng viðtakenda", objectName "Postfong"). A cancelled step raises
// vb::Error 32001, a message the mail program did not take vb::MailNotHandedOver, other failures their
// own number and text. Sending ends at the hand-over: the mail program sends the message.
#include <QString>

namespace adapters {

class MailSender {
public:
    virtual ~MailSender() = default;

    long SignOn();                  // the new log-on handle
    void SignOff();
    long SessionID() const { return m_session; }   // 0 when not signed on
    void Compose();                 // a new, empty outgoing message
    // The user picks the recipient; cancelled, the display name is left empty and 32001 raised.
    void showAddressBook(const QString& caption);
    QString RecipDisplayName() const { return m_displayName; }
    void setRecipDisplayName(const QString& name) { m_displayName = name; }
    QString RecipAddress() const { return m_address; }
    void ResolveName();             // the display name as an address; an empty one raises 32001
    void setMsgSubject(const QString& subject) { m_subject = subject; }
    void setMsgNoteText(const QString& text) { m_note = text; }
    void Send();                    // without showing the message first

    // The direct road: one message to an address, no log-on.
    void sendDirect(const QString& to, const QString& subject, const QString& body);

protected:
    // What reaches the desktop; a test stand-in overrides these. Each raises vb::Error on failure.
    virtual long openSession();
    virtual QString pickRecipient(const QString& caption, bool& cancelled);
    virtual void deliver(const QString& to, const QString& subject, const QString& body);

private:
    void requireSession() const;
    long m_session = 0;
    long m_nextSession = 0;
    bool m_composing = false;
    QString m_displayName, m_address, m_subject, m_note;
};

MailSender& mailSender();                   // the installed sender, else the desktop one
void installMailSender(MailSender* sender); // nullptr restores the desktop one

}  // namespace adapters
