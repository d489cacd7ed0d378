#pragma once
// The one report preview window: the document the reports write, its pages on screen, printing on
// the program's printer and saving as a PDF file. At every new page of its document it writes the
// report frame (margins, the band for the page header, an armed section heading and table header).
#include "reportdocument.h"
#include "skyrslur.h"
#include "vbform.h"

class QPrintPreviewWidget;
class QPrinter;
class QToolButton;

namespace adapters {
class VbButton;
}

namespace reports {

class frmskyrslur : public adapters::VbForm, public core::ReportWindow {
    Q_OBJECT
public:
    explicit frmskyrslur(QWidget* parent = nullptr);
    ~frmskyrslur() override;
    static frmskyrslur* instance();     // created on first use, and anew after an unload

    void Form_Load() override;
    void Form_Resize() override;

    // core::ReportWindow
    adapters::ReportDocument& VSskyrsla() override { return m_doc; }
    void setReportCaption(const QString& caption) override { setCaption(caption); }
    void showModal() override;
    void showModeless() override;

    QPrintPreviewWidget* preview() const { return m_preview; }
    QString pdfName() const;            // the document's name in the PDF file
    QString pdfPath() const;            // where cmdPDF writes the document
    void refreshPreview();              // the pages as the document holds them now

    adapters::VbButton* cmdPDF = nullptr;
    adapters::VbButton* butTilbaka = nullptr;
    QToolButton* zoomButton = nullptr;
    QToolButton* printButton = nullptr;

    void VSskyrsla_NewPage();
    void cmdPDF_Click();
    void butTilbaka_Click();
    void printDocument();

private:
    void paintPages(QPrinter* printer);
    void saveFrame() const;   // the next window starts from these values
    adapters::ReportDocument m_doc;
    QPrintPreviewWidget* m_preview = nullptr;
    std::unique_ptr<QPrinter> m_previewPrinter;
};

void installHooks();

}  // namespace reports
