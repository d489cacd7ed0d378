/*
 * Holds the preview window that the reports share, and turns one document into screen pages, a PDF
 * or a print job. A report takes the window through the hook, sets the frame values (heading,
 * table format, margins), fills the document and calls showModal or showModeless. While the
 * document is being built it calls back for each new page, and VSskyrsla_NewPage draws the frame
 * from those values. The values are saved when the window unloads and read back by the next one's
 * constructor, so a report that leaves one unset gets its predecessor's.
 */
#include "frmskyrslur.h"

#include "prentalista.h"
#include "frmAfhendingar.h"
#include "frmSkodaBstig.h"
#include "frmskodun.h"
#include "prentun.h"
#include "skjolaeign.h"

#include "frmFyrirspurnir.h"

#include "bodbox.h"
#include "directprinter.h"
#include "folders.h"
#include "formroutines.h"
#include "propertyhooks.h"
#include "twips.h"
#include "uppruni.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "workprogress.h"

#include <QDir>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// The frame values of the last window, for the next one: they outlive an unload.
struct SavedFrame {
    // saveFrame fills this struct by position. Moving a member here without moving it there would
    // swap values, and among the five strings the compiler would not notice.
    QString sHeader, sFormat, HausFontName, sHaus, vidbskra;
    int HausFontsize = 0, sAukalinur = 0;
    long sMarginTop = 0, sMarginLeft = 0;
    bool sNewPageTable = false;
};
SavedFrame& savedFrame() {
    // Built on first use and kept until the program ends, which is how the values survive from one
    // window to the next.
    static SavedFrame f;
    return f;
}

constexpr int kClientWidth = 12795;   // twips
constexpr int kClientHeight = 10110;

}  // namespace

frmskyrslur* frmskyrslur::instance() { return adapters::globalForm<frmskyrslur>().get(); }

frmskyrslur::frmskyrslur(QWidget* parent) : adapters::VbForm(QStringLiteral("frmskyrslur"), parent) {
    const SavedFrame& f = savedFrame();
    sHeader = f.sHeader;
    sFormat = f.sFormat;
    HausFontName = f.HausFontName;
    HausFontsize = f.HausFontsize;
    sHaus = f.sHaus;
    sAukalinur = f.sAukalinur;
    sMarginTop = f.sMarginTop;
    sMarginLeft = f.sMarginLeft;
    sNewPageTable = f.sNewPageTable;
    vidbskra = f.vidbskra;

    setCaption(QStringLiteral("Skýrslur"));
    // Created before the preview widget, which is given a bare pointer to it and does not own it.
    m_previewPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_preview = new QPrintPreviewWidget(m_previewPrinter.get(), this);
    m_preview->setObjectName(QStringLiteral("VSskyrsla"));

    auto* bar = new QToolBar(this);
    bar->addAction(QStringLiteral("|<"), m_preview, [this] { m_preview->setCurrentPage(1); });
    bar->addAction(QStringLiteral("<"), m_preview, [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    bar->addAction(QStringLiteral(">"), m_preview, [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    bar->addAction(QStringLiteral(">|"), m_preview, [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
    zoomButton = new QToolButton(bar);
    zoomButton->setObjectName(QStringLiteral("zoom"));
    zoomButton->setText(QStringLiteral("Stærð"));
    zoomButton->setPopupMode(QToolButton::InstantPopup);
    auto* zoom = new QMenu(zoomButton);
    zoom->addAction(QStringLiteral("Öll &síðan"), this, [this] {
        m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
        m_preview->fitInView();
    });
    zoom->addAction(QStringLiteral("Síðu &breidd"), this, [this] {
        m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
        m_preview->fitToWidth();
    });
    zoom->addAction(QStringLiteral("&Tvær síður"), this, [this] {
        m_preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
        m_preview->fitInView();
    });
    zoom->addAction(QStringLiteral("Thumb&nail"), this, [this] { m_preview->setViewMode(QPrintPreviewWidget::AllPagesView); });
    zoomButton->setMenu(zoom);
    bar->addWidget(zoomButton);
    printButton = new QToolButton(bar);
    printButton->setObjectName(QStringLiteral("print"));
    printButton->setText(QStringLiteral("Prenta..."));
    bar->addWidget(printButton);

    cmdPDF = adapters::named(new adapters::VbButton(QStringLiteral("PDF"), this), QStringLiteral("cmdPDF"));
    adapters::setToolTipText(cmdPDF, QStringLiteral("Breyta skjali í PDF skjal"));
    butTilbaka = adapters::named(new adapters::VbButton(QStringLiteral("Til baka"), this), QStringLiteral("butTilbaka"));
    butTilbaka->setCancel(true);   // Esc leaves the preview as its way out does

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(bar);
    rows->addStretch();  // the preview and the buttons are placed by Form_Resize
    resize(adapters::twipsToPixels(kClientWidth, this), adapters::twipsToPixels(kClientHeight, this));

    // Has to be in place before a report starts writing, or its first page would get no margins
    // and no heading.
    m_doc.NewPage = [this] { VSskyrsla_NewPage(); };
    // Tied to the unload, so whatever the last report left in the fields is what the next window
    // starts with.
    connect(this, &adapters::VbForm::unloaded, this, &frmskyrslur::saveFrame);
    // The widget asks for its pages through this signal, and updatePreview in refreshPreview sets
    // it off again.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &frmskyrslur::paintPages);
    adapters::makeCommandButton(printButton, [this] { printDocument(); });
    connect(cmdPDF, &adapters::VbButton::Click, this, &frmskyrslur::cmdPDF_Click);
    connect(butTilbaka, &adapters::VbButton::Click, this, &frmskyrslur::butTilbaka_Click);
}

frmskyrslur::~frmskyrslur() = default;

void frmskyrslur::saveFrame() const {
    savedFrame() = {sHeader, sFormat, HausFontName, sHaus, vidbskra, HausFontsize, sAukalinur,
                    sMarginTop, sMarginLeft, sNewPageTable};
}

void frmskyrslur::Form_Load() {}

void frmskyrslur::Form_Resize() {
    using adapters::pixelsToTwips;
    using adapters::twipsToPixels;
    // The preview sits at the top edge until it is first placed, and then goes 400 twips down;
    // later calls keep the position it has. At the opening size of 12795 by 10110 it becomes 12195
    // by 8610, with the buttons at 400 + 8610 + 200 = 9210.
    const int top = m_preview->y() > 0 ? m_preview->y() : twipsToPixels(400, this);
    const int w = std::max(0, width() - twipsToPixels(600, this));
    const int h = std::max(0, height() - twipsToPixels(1500, this));
    m_preview->setGeometry(m_preview->x(), top, w, h);
    const int y = top + h + twipsToPixels(200, this);
    const int bx = std::max(0, width() - butTilbaka->width() - twipsToPixels(600, this));
    butTilbaka->move(bx, y);
    cmdPDF->move(std::max(0, bx - twipsToPixels(1620, this)), y);
}

// Can be called in the middle of a report's own text, when a page fills up. It therefore notes the
// font, size, weight, alignment and left indent, draws the frame in its own style and puts the
// five back at the end.
void frmskyrslur::VSskyrsla_NewPage() {
    adapters::ReportDocument& d = m_doc;
    d.setMarginBottom(540);
    d.setMarginTop(sMarginTop);
    d.setMarginLeft(sMarginLeft);
    const int size = d.FontSize();
    const bool bold = d.FontBold();
    const int align = d.TextAlign();
    const QString font = d.FontName();
    const double indent = d.IndentLeft();

    // the blank band the page header is drawn into once the page count is known
    d.setFontName(QStringLiteral("Arial"));
    d.setFontSize(17);
    // Two blank lines plus sAukalinur: 3 extra lines make a band of 5, while a negative value
    // counts as none and leaves 2.
    for (int i = 0; i < 2 + std::max(0, sAukalinur); ++i) d.Paragraph({});
    if (sNewPageTable) {
        d.Paragraph({});
        // The flag works once. Later pages get only the blank band until a report sets it again,
        // and a page begun while the heading is being drawn would not repeat it.
        sNewPageTable = false;
        if (!sHaus.isEmpty()) {
            d.setTextAlign(3);
            d.setIndentLeft(0);
            d.setIndentFirst(0);
            d.setFontBold(true);
            d.setFontName(HausFontName);
            d.setFontSize(HausFontsize);
            d.Text(sHaus);
            d.Paragraph({});
        }
        // Heading and column titles are independent: either is left out when its strings are
        // empty.
        if (!sFormat.isEmpty() && !sHeader.isEmpty()) {
            d.setIndentLeft(0);
            d.setIndentFirst(0);
            d.setTextAlign(1);
            d.setFontSize(8);
            d.setFontBold(true);
            d.setTableBorder(1);
            // The two strings are joined with nothing in between, so the separator has to be part
            // of sFormat, as in "1200|3000;".
            d.Table(sFormat + sHeader);
            d.setTableBorder(5);
            d.setFontBold(false);
            d.setFontSize(4);
            d.AddTable(sFormat, sHeader, QStringLiteral(";"), QColor(255, 255, 255), QColor(0, 0, 0), true);
            d.setFontBold(false);
        }
    }
    // From here the report's text goes on in the style it had before the page break.
    d.setFontSize(size);
    d.setFontBold(bold);
    d.setTextAlign(align);
    d.setFontName(font);
    d.setIndentLeft(indent);
}

void frmskyrslur::paintPages(QPrinter* printer) { m_doc.renderAll(*printer); }

void frmskyrslur::refreshPreview() {
    // The orientation is set first because updatePreview lays the pages out on this printer. 1 is
    // landscape, and anything else gives portrait.
    m_previewPrinter->setPageOrientation(m_doc.Orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_preview->updatePreview();
}

void frmskyrslur::showModal() {
    refreshPreview();
    // Centred before Show here, as a modal Show does not return until the window is closed;
    // showModeless can do it afterwards.
    core::MidjaForm(this);
    Show(1);
}

void frmskyrslur::showModeless() {
    refreshPreview();
    Show(0);
    core::MidjaForm(this);
}

// Uses the heading, or the window caption when there is none, followed by vidbskra. The slashes
// are replaced in the joined text, so "Skýrslur" with "/3" gives "Skýrslur_3".
QString frmskyrslur::pdfName() const {
    // a heading such as "1/2" must not send the file into another folder
    QString name = (sHaus.isEmpty() ? Caption() : sHaus) + vidbskra;
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

QString frmskyrslur::pdfPath() const {
    return adapters::documentsFolder() + QLatin1Char('/') + pdfName() + QStringLiteral(".pdf");
}

void frmskyrslur::cmdPDF_Click() {
    const QString path = pdfPath();
    // a fresh account has no documents folder yet
    QDir().mkpath(adapters::documentsFolder());
    // The result of mkpath is not looked at; a folder that could not be made shows up here as a
    // failed export.
    if (!m_doc.exportPdf(path, pdfName(), QStringLiteral("QVR"))) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að vista skjalið sem ") + path, 48);
        return;
    }
    core::BirtaBodBox(QStringLiteral("Ath skjalið var vistað sem ") + path, 64);
}

void frmskyrslur::printDocument() {
    if (!core::PrentariTilbuinn()) return;
    adapters::DirectPrinter& printer = adapters::Printer();
    // The bar runs to the page count, so the document must be complete before printing starts.
    adapters::WorkProgress progress(this, QString(), QStringLiteral("Hætta"), m_doc.PageCount());
    progress.setWindowTitle(QStringLiteral("Prenta..."));
    const auto step = [&](int page, int count) {
        // Device and port are filled in by a single arg call, so a percent sign in a printer's
        // name is not taken for a placeholder.
        progress.setLabelText(QStringLiteral("Er að prenta síðu %1 af %2\n").arg(page).arg(count) +
                              QStringLiteral("on the %1 on %2").arg(printer.DeviceName(), printer.Port()));
        // Pages count from 1 but the bar shows those finished: while page 3 is printing it stands
        // at 2. The answer goes back to printTo.
        return progress.step(page - 1);
    };
    // the job carries the report's name, as its file does where there is no printer
    if (m_doc.DocName().isEmpty()) m_doc.setDocName(pdfName());
    // Stopping the job from the progress window also ends printTo early, so a failure is reported
    // only when the user did not cancel.
    if (!m_doc.printTo(*printer.device(), step) && !progress.cancelled()) vb::report(vb::makeError(vb::PrinterError));
}

void frmskyrslur::butTilbaka_Click() { Unload(); }

// Other modules reach these reports through function tables, so this has to run before the first
// of them is called.
void installHooks() {
    core::ReportHooks& h = core::reportHooks();
    // Nothing is created at this point; the window is looked up each time the hook is called, and
    // handed out as the plain ReportWindow interface.
    h.frmskyrslur = [] { return static_cast<core::ReportWindow*>(frmskyrslur::instance()); };
    h.PrentaUppruna = &PrentaUppruna;
    h.PrentaUrtoku = &PrentaUrtoku;
    h.PrentaUpprunaFasteignar = &PrentaUpprunaFasteignar;
    core::queryHooks().openQuery = &opnaFyrirspurn;
    h.frmAfhendingar = &opnaAfhendingar;
    h.frmskodun = &opnaBreyttByggingarstig;
    h.frmSkodaBstig = &opnaStoduByggingarstigs;
    h.PrentaSkjolAEign = &PrentaSkjolAEign;
    h.PrentaMottokulista = &PrentaMottokulista;
    core::propertyHooks().PrentaUthlutun = &PrentaUthlutun;
}

}  // namespace reports
