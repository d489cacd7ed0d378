/*
 * Keeps a file request and a colour between calls, passes them to whichever backend is in the
 * slot, and writes an answer back when there is one. ShowOpen() and ShowSave() share one path: the
 * backend's answer, the cancel check, then the default extension. ShowPrinter() works on the
 * program-wide Printer() instead of a member. The Qt backend is made on first use and runs modal
 * dialogs, while the recording one logs each call and answers from fields set beforehand.
 */
#include "commondialog.h"

#include "messageservice.h"

#include "directprinter.h"
#include "vbcolor.h"
#include "vbcontrol.h"
#include "vbevents.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace adapters {
namespace {

// Adds the extension when the path has no suffix: "report" with "xls" or ".xls" gives
// "report.xls", while "report.v2" already has the suffix "v2" and stays as it is.
QString withDefaultExt(const QString& path, const QString& ext) {
    if (path.isEmpty() || ext.trimmed().isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    QString e = ext.trimmed();
    if (!e.startsWith(QLatin1Char('.'))) e.prepend(QLatin1Char('.'));
    return path + e;
}

class QtCommonDialogs : public CommonDialogBackend {
public:
    std::optional<long> chooseColor(long initial, QWidget* owner) override {
        QColorDialog dialog(paintColor(initial), owner);
        dialog.setObjectName(QStringLiteral("CommonDialogColor"));
        if (execModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid()) return std::nullopt;
        return fromQColor(dialog.selectedColor());
    }
    std::optional<QString> openFile(const FileRequest& r, QWidget* owner) override { return run(r, owner, false); }
    std::optional<QString> saveFile(const FileRequest& r, QWidget* owner) override { return run(r, owner, true); }
    std::optional<QString> printerSetup(const QString& current, QWidget* owner) override {
        // a set-up, not a print: the printers to choose from and the two answers
        QDialog dialog(owner);
        dialog.setObjectName(QStringLiteral("CommonDialogPrinter"));
        dialog.setWindowTitle(QStringLiteral("Prentari"));
        auto* list = new QComboBox(&dialog);
        list->setObjectName(QStringLiteral("printers"));
        for (const PrinterEntry& e : DirectPrinter::Printers()) list->addItem(e.DeviceName);
        // findText() gives -1 for a printer that is not in the list; the first entry is then
        // preselected, and accepting the dialog chooses it.
        list->setCurrentIndex(std::max(0, list->findText(current)));
        auto* buttons = new QDialogButtonBox(&dialog);
        buttons->addButton(QStringLiteral("Í lagi"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("Hætta við"), QDialogButtonBox::RejectRole);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* rows = new QFormLayout(&dialog);
        rows->addRow(QStringLiteral("Nafn:"), list);
        rows->addRow(buttons);
        if (execModal(dialog) != QDialog::Accepted) return std::nullopt;
        return list->currentText();
    }

private:
    static std::optional<QString> run(const FileRequest& r, QWidget* owner, bool save) {
        QFileDialog dialog(owner, r.title);
        dialog.setObjectName(QStringLiteral("CommonDialogFile"));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        const QStringList filters = CommonDialog::qtFilters(r.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1, so 2 selects filters[1]; 0 and 1 both select the first,
            // and value() yields an empty string past the end.
            dialog.selectNameFilter(filters.value(qMax(0, r.filterIndex - 1)));
        }
        QString dir = r.initDir;
        QString offered = r.fileName;
        // A full path offered as the name wins over initDir: "/data/a.xls" opens the folder
        // "/data" with "a.xls" filled in.
        if (QFileInfo(offered).isAbsolute()) {
            dir = QFileInfo(offered).absolutePath();
            offered = QFileInfo(offered).fileName();
        }
        if (!dir.isEmpty()) dialog.setDirectory(dir);
        // An offer such as "*.xlsm" is a pattern and not a name to fill in.
        if (!offered.contains(QLatin1Char('*'))) dialog.selectFile(offered);
        QString ext = r.defaultExt;
        if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
        if (!ext.isEmpty()) dialog.setDefaultSuffix(ext);
        if (execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().first();
    }
};

std::unique_ptr<CommonDialogBackend>& backendSlot() {
    static std::unique_ptr<CommonDialogBackend> backend;
    return backend;
}

}  // namespace

CommonDialogBackend& commonDialogBackend() {
    auto& slot = backendSlot();
    // An empty slot, at the start or after a null was set, is filled with the Qt dialogs on the
    // next request; replacing the backend ends the life of the object a caller got here earlier.
    if (!slot) slot = std::make_unique<QtCommonDialogs>();
    return *slot;
}

void setCommonDialogBackend(std::unique_ptr<CommonDialogBackend> backend) { backendSlot() = std::move(backend); }

std::optional<long> RecordingCommonDialogs::chooseColor(long, QWidget*) {
    calls << QStringLiteral("color");
    return colorAnswer;
}
std::optional<QString> RecordingCommonDialogs::openFile(const FileRequest& request, QWidget*) {
    calls << QStringLiteral("open");
    fileRequests << request;
    // Queued answers are used up first, one per open or save dialog, and an entry holding nothing
    // plays a cancel; after that fileAnswer serves each further call.
    if (!fileAnswers.isEmpty()) return fileAnswers.takeFirst();
    return fileAnswer;
}
std::optional<QString> RecordingCommonDialogs::saveFile(const FileRequest& request, QWidget*) {
    calls << QStringLiteral("save");
    fileRequests << request;
    if (!fileAnswers.isEmpty()) return fileAnswers.takeFirst();
    return fileAnswer;
}
std::optional<QString> RecordingCommonDialogs::printerSetup(const QString& current, QWidget*) {
    calls << QStringLiteral("printer");
    printerOffered = current;
    return printerAnswer;
}

CommonDialog::CommonDialog(QWidget* owner) : QObject(owner), m_owner(owner) {}

QString CommonDialog::FileTitle() const { return QFileInfo(m_request.fileName).fileName(); }

void CommonDialog::setAction(int action) {
    switch (action) {
    case 1: ShowOpen(); break;
    case 2: ShowSave(); break;
    case 3: ShowColor(); break;
    case 5: ShowPrinter(); break;
    default: raiseControlError(380);
    }
}

// Common end of the four Show methods when no choice was made; they call it before changing
// anything, so the earlier file name, colour or printer stays.
void CommonDialog::cancelled() {
    if (m_cancelError) raiseControlError(32755);
}

void CommonDialog::ShowOpen() {
    const auto chosen = commonDialogBackend().openFile(m_request, m_owner);
    // An empty name counts as a cancel, which keeps FileName from being wiped.
    if (!chosen || chosen->isEmpty()) return cancelled();
    m_request.fileName = withDefaultExt(*chosen, m_request.defaultExt);
}

void CommonDialog::ShowSave() {
    const auto chosen = commonDialogBackend().saveFile(m_request, m_owner);
    if (!chosen || chosen->isEmpty()) return cancelled();
    m_request.fileName = withDefaultExt(*chosen, m_request.defaultExt);
}

void CommonDialog::ShowColor() {
    const auto chosen = commonDialogBackend().chooseColor(m_color, m_owner);
    if (!chosen) return cancelled();
    m_color = *chosen;
}

void CommonDialog::ShowPrinter() {
    DirectPrinter& printer = Printer();
    const auto chosen = commonDialogBackend().printerSetup(printer.DeviceName(), m_owner);
    if (!chosen) return cancelled();
    // Goes through DirectPrinter::setDevice(), which aborts a document still open in the printer;
    // a name no longer found leaves the current device in place.
    printer.setPrinter(*chosen);
}

// Takes the parts in pairs: "Excel (*.xls;*.xlsm)|*.xls;*.xlsm" becomes "Excel (*.xls *.xlsm)". A
// last part without a partner is dropped by the i + 1 test.
QStringList CommonDialog::qtFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // the text's own "(…)" would be taken for the patterns: keep only the name before it
        const qsizetype paren = text.indexOf(QLatin1Char('('));
        if (paren > 0) text = text.left(paren).trimmed();
        out << QStringLiteral("%1 (%2)").arg(text, patterns);
    }
    return out;
}

}  // namespace adapters
