#pragma once
// The report preview window as the reports of every subsystem see it: its document, the frame values
// it reads at each new page and at the PDF export, and its showing. The preview window sets the hook
// when it exists; until then there is no window and the reports skip their preview.
#include <QString>

#include <functional>

class QWidget;

namespace adapters {
class KeyedListView;
class ReportDocument;
}

namespace core {

class Afhendingargluggi;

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
    // The origin reports: (key, number as shown) and, for a property, the kind (0 origin, else taken out).
    std::function<void(const QString&, const QString&)> PrentaUppruna;
    std::function<void(const QString&, const QString&)> PrentaUrtoku;
    std::function<void(const QString&, const QString&, int)> PrentaUpprunaFasteignar;
    // The list windows of the main window's menu.
    std::function<void()> frmAfhendingar;
    std::function<void()> frmskodun;
    std::function<void()> frmSkodaBstig;
    // The documents on a property or parcel (its number, without ";"), on the preview.
    std::function<void(const QString&)> PrentaSkjolAEign;
    // The receipt list of a delivery, printed straight to the printer: the window, the request in use.
    std::function<int(Afhendingargluggi&, int)> PrentaMottokulista;
};
ReportHooks& reportHooks();

// A counter of a breakdown: kept in keyed collections under key + trimmed SubKey + notandi.
struct clsTeljari {
    QString notandi;
    QString Nafn;
    QString Gildi;   // a value or count written as text
    QString key;
    QString SubKey;
};

// A query window as the main window's column commands see it: its result list and the column the
// user clicked last (from 1; 0 none).
class QueryWindow {
public:
    virtual ~QueryWindow() = default;
    virtual QWidget* queryWidget() = 0;
    virtual adapters::KeyedListView& resultList() = 0;
    int gDalkur = 0;
};
// The query window whose result list had the last right-button press; null once it has closed.
QueryWindow* gFyrirspurnarform();
void setFyrirspurnarform(QueryWindow* window);

struct QueryHooks {
    std::function<void(const QString&, const QString&, const QString&)> openQuery;  // number, title, description
    std::function<void(QWidget*)> showColumnMenu;   // the main window's popup mnusnið over the window
};
QueryHooks& queryHooks();

// The first steps of a report without sections on the preview: caption, orientation, the frame's
// margins, the document started (the frame writes page 1's band) and the body style; a stale section
// heading and PDF suffix of an earlier report are emptied first. The document, for the body.
adapters::ReportDocument& byrjaSkyrslu(ReportWindow& w, const QString& caption, const QString& title,
                                      int orientation = 0);

// Starts drawing over page n with its title: Arial 16 bold centred 200 below the top margin, then the
// body style again and the position back at the top margin, where the header rows go.
void byrjaSiduhaus(adapters::ReportDocument& d, int page, const QString& title);

// The standard page header over every finished page: the title, then the page, agency and date, and
// time rows in the header format; more(document) may write under them on each page.
void teiknaSiduhaus(adapters::ReportDocument& d, const QString& title, const QString& agency,
                    const QString& headerFormat, const QString& date, const QString& time,
                    const std::function<void(adapters::ReportDocument&)>& more = {});

// The last steps: print date and time from the clock, the document ended, the page header drawn and
// the preview shown without waiting.
void ljukaSkyrslu(ReportWindow& w, const QString& title, const QString& agency, const QString& headerFormat,
                  const std::function<void(adapters::ReportDocument&)>& more = {});

// Ways of calling the origin reports; each says "ekki tengt: <name>" while its hook is unset.
void PrentaUppruna(const QString& landnr, const QString& birtLandnr);
void PrentaUrtoku(const QString& landnr, const QString& birtLandnr);
void PrentaUpprunaFasteignar(const QString& key, const QString& shown, int kind);

// The list windows; each says "ekki tengt: <name>" while its hook is unset.
void opnaAfhendingar();
void opnaBreyttByggingarstig();
void opnaStoduByggingarstigs();

// The documents-on-property report and the receipt list; each says "ekki tengt: <name>" while unset.
void PrentaSkjolAEign(const QString& key);
int PrentaMottokulista(Afhendingargluggi& gluggi, int beidni);   // always 0

// The preview window, or null (with "ekki tengt: frmskyrslur" in the debug log) while none is installed.
ReportWindow* frmskyrslur();

}  // namespace core
