#pragma once
// The common dialog: colour, open and save file, printer set-up, behind a backend that tests answer.
// As before, a cancelled file dialog leaves FileName as it was (callers compare it) and a cancelled
// colour leaves Color; with CancelError set a cancel raises 32755 instead.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace adapters {

struct FileRequest {
    QString title;
    QString filter;        // "text|pattern|text|pattern", as the callers write it
    int filterIndex = 1;
    QString fileName;      // offered: "*.xlsm" or a name
    QString initDir;
    QString defaultExt;
};

class CommonDialogBackend {
public:
    virtual ~CommonDialogBackend() = default;
    virtual std::optional<long> chooseColor(long initial, QWidget* owner) = 0;
    virtual std::optional<QString> openFile(const FileRequest& request, QWidget* owner) = 0;
    virtual std::optional<QString> saveFile(const FileRequest& request, QWidget* owner) = 0;
    // The set-up of the program's printer: the chosen printer's name, nothing when cancelled.
    virtual std::optional<QString> printerSetup(const QString& current, QWidget* owner) = 0;
};

// The backend in use: the Qt dialogs unless a test put its own in place.
CommonDialogBackend& commonDialogBackend();
void setCommonDialogBackend(std::unique_ptr<CommonDialogBackend> backend);   // null: the Qt dialogs again

// Answers from a script and records what was asked.
class RecordingCommonDialogs : public CommonDialogBackend {
public:
    std::optional<long> colorAnswer;
    std::optional<QString> fileAnswer;
    QList<std::optional<QString>> fileAnswers;   // for the next file dialogs in order, before fileAnswer
    std::optional<QString> printerAnswer;   // the printer chosen; nothing: cancelled
    QString printerOffered;                 // the printer the last set-up started from
    QList<FileRequest> fileRequests;
    QStringList calls;     // "color", "open", "save", "printer"

    std::optional<long> chooseColor(long initial, QWidget* owner) override;
    std::optional<QString> openFile(const FileRequest& request, QWidget* owner) override;
    std::optional<QString> saveFile(const FileRequest& request, QWidget* owner) override;
    std::optional<QString> printerSetup(const QString& current, QWidget* owner) override;
};

class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QWidget* owner = nullptr);

    long Color() const { return m_color; }
    void setColor(long vbColor) { m_color = vbColor; }
    long Flags() const { return m_flags; }
    void setFlags(long flags) { m_flags = flags; }
    QString DialogTitle() const { return m_request.title; }
    void setDialogTitle(const QString& title) { m_request.title = title; }
    QString DefaultExt() const { return m_request.defaultExt; }
    void setDefaultExt(const QString& ext) { m_request.defaultExt = ext; }
    QString Filter() const { return m_request.filter; }
    void setFilter(const QString& filter) { m_request.filter = filter; }
    int FilterIndex() const { return m_request.filterIndex; }
    void setFilterIndex(int index) { m_request.filterIndex = index; }
    QString FileName() const { return m_request.fileName; }
    void setFileName(const QString& name) { m_request.fileName = name; }
    QString FileTitle() const;             // the name without its folder
    QString InitDir() const { return m_request.initDir; }
    void setInitDir(const QString& dir) { m_request.initDir = dir; }
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }

    void setAction(int action);            // 1 open, 2 save, 3 colour, 5 printer
    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowPrinter();

    // "Excel (*.xls;*.xlsm)|*.xls;*.xlsm|Allt (*.*)|*.* " as Qt's dialogs take it.
    static QStringList qtFilters(const QString& filter);

private:
    void cancelled();
    QWidget* m_owner;
    FileRequest m_request;
    long m_color = 0;
    long m_flags = 0;
    bool m_cancelError = false;
};

}  // namespace adapters
