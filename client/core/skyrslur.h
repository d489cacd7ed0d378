#pragma once
// The report preview window as the reports of every subsystem see it: its document, the frame values
// it reads at each new page and at the PDF export, and its showing. The preview window sets the hook
// when it exists; until then there is no window and the reports skip their preview.
#include <QString>

#include <functional>

namespace adapters {
class ReportDocument;
}

namespace core {

class ReportWindow {
public:
    virtual ~ReportWindow() = default;
    virtual adapters::ReportDocument& VSskyrsla() = 0;
    virtual void setReportCaption(const QString& caption) = 0;
    virtual void showModal() = 0;       // returns when the user has closed the window
    virtual void showModeless() = 0;    // shown and centred, the caller goes on

    // The frame values: kept from one report to the next until a report sets them again.
    QString sHeader;
    QString sFormat;
    int HausFontsize = 0;
    QString HausFontName;
    QString sHaus;
    int sAukalinur = 0;
    long sMarginTop = 0;
    long sMarginLeft = 0;
    bool sNewPageTable = false;
    QString vidbskra;
};

struct ReportHooks {
    std::function<ReportWindow*()> frmskyrslur;  // the one preview window, created on first use
};
ReportHooks& reportHooks();

// The preview window, or null (with "ekki tengt: frmskyrslur" in the debug log) while none is installed.
ReportWindow* frmskyrslur();

}  // namespace core
