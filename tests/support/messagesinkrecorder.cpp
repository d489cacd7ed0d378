#include "messagesinkrecorder.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

// The answer of a box's default button: what Enter gives.
int defaultAnswer(int style) {
    style %= 4096;
    const int set = style % 16;
    const int button = (style / 256) % 16 + 1;
    static const int answers[6][3] = {{1, 1, 1}, {1, 2, 2}, {3, 4, 5}, {6, 7, 2}, {6, 7, 7}, {4, 2, 2}};
    if (set > 5) return 1;
    return answers[set][std::clamp(button, 1, 3) - 1];
}

}  // namespace

MessageSinkRecorder::MessageSinkRecorder() : m_previous(&adapters::messages()) {
    adapters::installMessageService(this);
}

MessageSinkRecorder::~MessageSinkRecorder() {
    // The Qt service is the one behind every other; a nested recorder hands back to its outer one.
    if (&adapters::messages() == this)
        adapters::installMessageService(dynamic_cast<adapters::QtMessageService*>(m_previous) ? nullptr : m_previous);
}

void MessageSinkRecorder::onDialog(const QString& objectName, std::function<void(QDialog&)> answer) {
    m_dialogAnswers.insert(objectName, std::move(answer));
}

QStringList MessageSinkRecorder::texts() const {
    QStringList out;
    for (const Box& b : m_boxes) out << b.text;
    return out;
}

void MessageSinkRecorder::clear() {
    m_answers.clear();
    m_boxes.clear();
    m_beeps = 0;
    m_ended = false;
    m_exitCode = 0;
    m_urls.clear();
    m_files.clear();
    m_processes.clear();
    m_dialogs.clear();
    m_unanswered.clear();
}

int MessageSinkRecorder::nextAnswer(int fallback) { return m_answers.isEmpty() ? fallback : m_answers.takeFirst(); }

int MessageSinkRecorder::bodBox(const adapters::BodBoxRequest& r, const std::function<int()>& showWindow) {
    Box box{false, r.text, r.style, r.title, r.caption1, r.caption2, r.caption3, 0};
    if (m_whileShown) m_whileShown(box);
    box.answer = m_showOwnBoxes && showWindow ? showWindow() : nextAnswer(defaultAnswer(r.style));
    m_boxes.append(box);
    return box.answer;
}

int MessageSinkRecorder::msgBox(const QString& text, int style, const QString& title) {
    if (m_whileShown) m_whileShown(Box{true, text, style, title, {}, {}, {}, 0});
    const int answer =
        m_showPlainBoxes ? adapters::QtMessageService().msgBox(text, style, title) : nextAnswer(defaultAnswer(style));
    Box box{true, text, style, title, {}, {}, {}, answer};
    m_boxes.append(box);
    return box.answer;
}

void MessageSinkRecorder::endProgram(int exitCode) {
    m_ended = true;
    m_exitCode = exitCode;
}

bool MessageSinkRecorder::openUrl(const QUrl& url) {
    m_urls.append(url);
    return !m_refuseOpens && adapters::isOpenableUrl(url);
}

bool MessageSinkRecorder::openFile(const QString& path) {
    m_files.append(path);
    return !m_refuseOpens;
}

bool MessageSinkRecorder::startProcess(const QString& program, const QStringList& arguments) {
    m_processes.append(QStringList{program} + arguments);
    return true;
}

adapters::ProcessResult MessageSinkRecorder::runProcess(const QString& program, const QStringList& arguments, int) {
    m_processes.append(QStringList{program} + arguments);
    return m_processResults.isEmpty() ? adapters::ProcessResult{true, 0} : m_processResults.takeFirst();
}

adapters::ProcessResult MessageSinkRecorder::handOver(const QString& program, const QStringList& arguments, int msecs) {
    return runProcess(program, arguments, msecs);
}

void MessageSinkRecorder::dialogShown(QDialog& dialog) {
    // A user answers a dialog once it is in front and its activation has run (a form's Form_Activate
    // sends its requests then): the answer waits for that. The forms' own activation hears the change
    // first, being connected before any dialog exists.
    if (QApplication::activeWindow() == &dialog) {
        answerDialog(dialog);
        return;
    }
    QPointer<QDialog> guard(&dialog);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &dialog, [this, guard, connection] {
        if (!guard || QApplication::activeWindow() != guard) return;
        QObject::disconnect(*connection);
        answerDialog(*guard);
    });
    // With no window manager nothing activates a dialog shown while no window of the program is active,
    // as a desktop does the one in front.
    if (!QApplication::activeWindow() && QApplication::activeModalWidget() == &dialog) dialog.activateWindow();
}

void MessageSinkRecorder::answerDialog(QDialog& dialog) {
    const QString name = dialog.objectName();
    m_dialogs.append(name);
    QPointer<QDialog> guard(&dialog);
    if (auto it = m_dialogAnswers.find(name); it != m_dialogAnswers.end()) it.value()(dialog);
    else m_unanswered.append(name);
    if (guard && guard->isVisible()) {
        if (!m_dialogAnswers.contains(name)) guard->reject();
        // An answer that leaves the dialog open gets one more chance after the events it caused.
        else QTimer::singleShot(0, guard, [guard] { if (guard && guard->isVisible()) guard->done(QDialog::Rejected); });
    }
}
