#pragma once
// Installs itself as the message service for its lifetime: records every box, beep, program end, opened
// address and started process, answers boxes from a script, and answers modal dialogs by objectName
// once they are active (a form's Form_Activate has run). A dialog nobody answers is closed with reject()
// and recorded, so a test never hangs in exec().
#include "messageservice.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>

class MessageSinkRecorder : public adapters::MessageService {
public:
    struct Box {
        bool plain = false;     // the system's plain box (MsgBox), else the program's own
        QString text;
        int style = 0;
        QString title;
        QString caption1, caption2, caption3;
        int answer = 0;
    };

    MessageSinkRecorder();
    ~MessageSinkRecorder() override;
    MessageSinkRecorder(const MessageSinkRecorder&) = delete;
    MessageSinkRecorder& operator=(const MessageSinkRecorder&) = delete;

    // Answers for the next boxes, in order; without one a box gets the answer of its default button.
    void answer(int code) { m_answers.append(code); }
    // Own boxes show the real window (frmBodBox) instead of being answered here.
    void showOwnBoxes(bool show) { m_showOwnBoxes = show; }
    // Plain boxes show the system's window (objectName "MsgBox") instead of being answered here.
    void showPlainBoxes(bool show) { m_showPlainBoxes = show; }
    // Runs for every box, own and plain, while it stands (before it is answered): what happens while
    // the user reads it.
    void whileShown(std::function<void(const Box&)> f) { m_whileShown = std::move(f); }
    // Runs when a modal dialog of that objectName is shown and active; it should close the dialog.
    void onDialog(const QString& objectName, std::function<void(QDialog&)> answer);
    // A result for the next processes that runProcess or handOver starts (default: started, exit code 0).
    void processResult(adapters::ProcessResult result) { m_processResults.append(result); }
    // The desktop finds nothing that opens an address or a file (they are still recorded).
    void refuseOpens(bool refuse) { m_refuseOpens = refuse; }

    const QList<Box>& boxes() const { return m_boxes; }
    QStringList texts() const;              // texts of every box, own and plain, in order
    int beeps() const { return m_beeps; }
    bool programEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }
    const QList<QUrl>& openedUrls() const { return m_urls; }
    const QStringList& openedFiles() const { return m_files; }
    const QList<QStringList>& processes() const { return m_processes; }  // program, then its arguments
    const QStringList& dialogsShown() const { return m_dialogs; }
    const QStringList& unansweredDialogs() const { return m_unanswered; }
    void clear();

    int bodBox(const adapters::BodBoxRequest& request, const std::function<int()>& showWindow) override;
    int msgBox(const QString& text, int style, const QString& title) override;
    void beep() override { ++m_beeps; }
    void endProgram(int exitCode) override;
    bool openUrl(const QUrl& url) override;
    bool openFile(const QString& path) override;
    bool startProcess(const QString& program, const QStringList& arguments) override;
    adapters::ProcessResult runProcess(const QString& program, const QStringList& arguments, int msecs) override;
    adapters::ProcessResult handOver(const QString& program, const QStringList& arguments, int msecs) override;
    void dialogShown(QDialog& dialog) override;

private:
    int nextAnswer(int fallback);
    void answerDialog(QDialog& dialog);

    adapters::MessageService* m_previous = nullptr;
    QList<int> m_answers;
    bool m_showOwnBoxes = false;
    bool m_showPlainBoxes = false;
    bool m_refuseOpens = false;
    QMap<QString, std::function<void(QDialog&)>> m_dialogAnswers;
    std::function<void(const Box&)> m_whileShown;
    QList<adapters::ProcessResult> m_processResults;
    QList<Box> m_boxes;
    int m_beeps = 0;
    bool m_ended = false;
    int m_exitCode = 0;
    QList<QUrl> m_urls;
    QStringList m_files;
    QList<QStringList> m_processes;
    QStringList m_dialogs;
    QStringList m_unanswered;
};
