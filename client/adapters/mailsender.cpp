/*
 * Keeps one mail session with one message in progress, and passes finished messages to the
 * desktop's mail program. On the session road the calls run in order: sign on, compose, settle an
 * address through the address book or name resolution, then send. The direct road skips that
 * state, and both roads end in the same virtual delivery step, where the recipient is checked.
 */
#include "mailsender.h"

#include "messageservice.h"
#include "vberror.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace adapters {

namespace {
// xdg-email ends once the mail program has the message; a mail program it starts in its place may stay
// open with it, which counts as handed over
constexpr int kHandOverMsecs = 5000;

MailSender*& installed() {
    static MailSender* s = nullptr;
    return s;
}
}  // namespace

long MailSender::SignOn() {
    m_session = openSession();
    return m_session;
}

// The recipient and texts stay in place until the next Compose clears them; only the handle and
// the composing state go.
void MailSender::SignOff() {
    m_session = 0;
    m_composing = false;
}

void MailSender::requireSession() const {
    if (m_session == 0) vb::raise(32053, QStringLiteral("Not currently signed on"));
}

void MailSender::Compose() {
    requireSession();
    m_composing = true;
    m_displayName.clear();
    m_address.clear();
    m_subject.clear();
    m_note.clear();
}

void MailSender::showAddressBook(const QString& caption) {
    requireSession();
    bool cancelled = false;
    const QString name = pickRecipient(caption, cancelled).trimmed();
    // Raised before either field is written, so a cancel leaves the earlier recipient as it was.
    if (cancelled) vb::raise(vb::MailCancelled);
    m_displayName = name;
    m_address = name;
}

void MailSender::ResolveName() {
    requireSession();
    if (m_displayName.trimmed().isEmpty()) vb::raise(vb::MailCancelled);
    m_address = m_displayName.trimmed();
}

void MailSender::Send() {
    requireSession();
    if (!m_composing) vb::raise(32050, QStringLiteral("No messages composed"));
    // Setting the display name alone does not fill the address; ResolveName or the address book
    // must have run since Compose.
    if (m_address.isEmpty()) vb::raise(vb::MailCancelled);
    deliver(m_address, m_subject, m_note);
    // Reached only when the delivery raised nothing: after a failure the message is still composed
    // and Send can be called again.
    m_composing = false;
}

void MailSender::sendDirect(const QString& to, const QString& subject, const QString& body) {
    deliver(to.trimmed(), subject, body);
}

// Counts up before returning, so the first handle is 1 and never the 0 that means signed off;
// signing off does not restart the count.
long MailSender::openSession() { return ++m_nextSession; }

QString MailSender::pickRecipient(const QString& caption, bool& cancelled) {
    QDialog d;
    d.setObjectName(QStringLiteral("Postfong"));
    d.setWindowTitle(caption);
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(new QLabel(QStringLiteral("Netfang viðtakanda:"), &d));
    auto* to = new QLineEdit(&d);
    to->setObjectName(QStringLiteral("vidtakandi"));
    to->setText(m_displayName);
    lay->addWidget(to);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    lay->addWidget(buttons);
    cancelled = execModal(d) != QDialog::Accepted;
    return cancelled ? QString() : to->text();
}

void MailSender::deliver(const QString& to, const QString& subject, const QString& body) {
    // an argument list, never a shell line; a recipient cannot pass itself off as an option
    if (to.isEmpty() || to.startsWith(QLatin1Char('-')))
        vb::raise(vb::MailCancelled);
    const ProcessResult r = messages().handOver(
        QStringLiteral("xdg-email"), {QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"), body, to},
        kHandOverMsecs);
    // A process still running after the wait has no exit code to judge and passes; one that ended
    // must have returned 0.
    if (!r.started || (!r.running && r.exitCode != 0))
        vb::raise(vb::MailNotHandedOver, QStringLiteral("Ekki tókst að afhenda póstforriti póstinn"));
}

MailSender& mailSender() {
    static MailSender desktop;
    return installed() ? *installed() : desktop;
}

// Only the pointer is kept, so the caller owns the sender and must restore nullptr before
// destroying it.
void installMailSender(MailSender* sender) { installed() = sender; }

}  // namespace adapters
