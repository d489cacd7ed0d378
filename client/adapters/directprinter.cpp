/*
 * Prints text, lines and pages at a current position in twips, to a system printer, to PDF files
 * or to a list of records for tests. DirectPrinter holds the font, position, page number and
 * device; its first output opens a surface on the device through surface(), later output reuses
 * it, and EndDoc() or KillDoc() closes it and resets the position. Devices report the page size
 * and font metrics and create surfaces, which turn twips into device units. Finished PDF files
 * with a name of their own are gathered and announced together from the event loop.
 */
#include "directprinter.h"

#include "clock.h"
#include "folders.h"
#include "vberror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>
#include <utility>

namespace adapters {

// The initialiser of a static local runs once, however often this is called. Qt turns to the
// substitutes when the named family is not installed.
void installFontSubstitutes() {
    static const bool done = [] {
        const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
        QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
        QFont::insertSubstitutions(QStringLiteral("Arial Narrow"),
                                   {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans")});
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                                   {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
        const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
        QFont::insertSubstitutions(QStringLiteral("Courier New"), mono);
        QFont::insertSubstitutions(QStringLiteral("Courier"), mono);
        return true;
    }();
    (void)done;
}

namespace {

constexpr double kTwipsPerInch = 1440.0;

void announcePrinted(const QString& path);

// Pages on a QPrinter; twips are turned into device units here, so fonts keep their point sizes. A job
// with a file of its own announces it once written, and leaves none behind when dropped.
class PrinterSurface : public PrintSurface {
public:
    explicit PrinterSurface(std::unique_ptr<QPrinter> printer, QString ownFile = {})
        : m_printer(std::move(printer)), m_ownFile(std::move(ownFile)) {
        // Device units per twip: at 600 dpi 600 / 1440 is about 0.417, so 720 twips become 300
        // units.
        m_k = m_printer->resolution() / kTwipsPerInch;
        // begin() fails when the printer or file cannot be opened; open() then hands out no
        // surface.
        m_ok = m_painter.begin(m_printer.get());
    }
    ~PrinterSurface() override {
        if (m_painter.isActive()) m_painter.end();
    }
    bool ok() const { return m_ok; }

    QSizeF printableSize() const override {
        const QRectF r = m_printer->pageRect(QPrinter::DevicePixel);
        return {r.width() / m_k, r.height() / m_k};
    }
    QPaintDevice* metricsDevice() override { return m_printer.get(); }
    double twipsPerDeviceUnit() const override { return 1.0 / m_k; }

    void drawText(const QRectF& t, int flags, const QString& text, const QFont& font) override {
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        m_painter.drawText(scaled(t), flags, text);
    }
    void drawLine(const QPointF& a, const QPointF& b, double width) override {
        m_painter.setPen(QPen(Qt::black, std::max(1.0, width * m_k)));
        m_painter.drawLine(QPointF(a.x() * m_k, a.y() * m_k), QPointF(b.x() * m_k, b.y() * m_k));
    }
    void fillRect(const QRectF& t, const QColor& c) override { m_painter.fillRect(scaled(t), c); }
    void newPage() override { m_printer->newPage(); }
    bool finish() override {
        const bool ok = m_painter.end();
        // Announced after end() has closed the file, and not when it failed; EndDoc() turns the
        // false into a printer error.
        if (ok && !m_ownFile.isEmpty()) announcePrinted(m_ownFile);
        return ok;
    }
    void abort() override {
        // The job is aborted before the painter ends, since end() would otherwise complete it; the
        // file is removed last, once the painter has let go of it.
        m_printer->abort();
        if (m_painter.isActive()) m_painter.end();
        if (!m_ownFile.isEmpty()) QFile::remove(m_ownFile);
    }

private:
    QRectF scaled(const QRectF& t) const { return {t.x() * m_k, t.y() * m_k, t.width() * m_k, t.height() * m_k}; }
    std::unique_ptr<QPrinter> m_printer;
    QString m_ownFile;
    QPainter m_painter;
    double m_k = 1;
    bool m_ok = false;
};

// The job's name made a file name: no folder separators or characters other systems refuse in one.
QString fileNameOf(const QString& jobName) {
    // Each refused character becomes an underscore: "3/4: a" gives "3_4_ a". A name of nothing but
    // blanks is emptied by simplified() and replaced by a fixed one.
    QString name = jobName;
    static const QRegularExpression refused(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    name.replace(refused, QStringLiteral("_"));
    name = name.simplified();
    return name.isEmpty() ? QStringLiteral("Prentun") : name;
}

// A new file in the folder for the job: its name, the time, and a number where that is taken.
QString newPrintFile(const QString& folder, const QString& jobName) {
    const QString base = folder + u'/' + fileNameOf(jobName) + u' ' +
                         now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString path = base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n) path = base + QStringLiteral(" (%1).pdf").arg(n);
    return path;
}

// With both paths empty this is the system printer called m_name. printableSize() and open() each
// build a new QPrinter through makePrinter(), while m_metrics is kept for measuring text.
class QtPrintDevice : public PrintDevice {
public:
    // pdfPath: one file for every job; pdfFolder: a new file there for each
    QtPrintDevice(QString name, QString port, QString pdfPath, QString pdfFolder = {})
        : m_name(std::move(name)), m_port(std::move(port)), m_pdfPath(std::move(pdfPath)),
          m_pdfFolder(std::move(pdfFolder)) {
        m_metrics = makePrinter(QPageLayout::Portrait);
    }
    QString deviceName() const override { return m_name; }
    QString port() const override { return m_port; }
    QSizeF printableSize(QPageLayout::Orientation o) override {
        auto p = makePrinter(o);
        const QRectF r = p->pageRect(QPrinter::DevicePixel);
        const double k = p->resolution() / kTwipsPerInch;
        return {r.width() / k, r.height() / k};
    }
    QPaintDevice* metricsDevice() override { return m_metrics.get(); }
    double twipsPerDeviceUnit() const override { return kTwipsPerInch / m_metrics->resolution(); }
    bool ready() override {
        // A system printer is ready when it can still be looked up by name; a file target is ready
        // when its folder exists or can be made, and is writable.
        if (!toFile()) return !QPrinterInfo::printerInfo(m_name).isNull();
        // a fresh account has no documents folder yet
        const QString folder = fileFolder();
        return QDir().mkpath(folder) && QFileInfo(folder).isWritable();
    }
    bool ownPdfPrinter() const override { return !m_pdfFolder.isEmpty(); }
    // The job name and output file are set before the surface begins painting. A null result tells
    // the caller that painting could not start.
    std::unique_ptr<PrintSurface> open(const QString& jobName, QPageLayout::Orientation o) override {
        if (toFile()) QDir().mkpath(fileFolder());
        auto p = makePrinter(o);
        p->setDocName(jobName);
        QString ownFile;
        // With one fixed file ownFile stays empty, so that file is neither announced when done nor
        // removed on abort.
        if (!m_pdfFolder.isEmpty()) {
            ownFile = newPrintFile(m_pdfFolder, jobName);
            p->setOutputFileName(ownFile);
        }
        auto s = std::make_unique<PrinterSurface>(std::move(p), ownFile);
        if (!s->ok()) return nullptr;
        return s;
    }

private:
    bool toFile() const { return !m_pdfPath.isEmpty() || !m_pdfFolder.isEmpty(); }
    QString fileFolder() const { return m_pdfFolder.isEmpty() ? QFileInfo(m_pdfPath).absolutePath() : m_pdfFolder; }

    std::unique_ptr<QPrinter> makePrinter(QPageLayout::Orientation o) const {
        std::unique_ptr<QPrinter> p;
        if (!toFile()) {
            p = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(m_name), QPrinter::HighResolution);
        } else {
            p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(m_pdfPath);
            p->setPageSize(QPageSize(QPageSize::A4));
            // a quarter inch all round, as a printer's unprintable edge
            p->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
        }
        p->setPageOrientation(o);
        return p;
    }
    QString m_name;
    QString m_port;
    QString m_pdfPath;
    QString m_pdfFolder;
    std::unique_ptr<QPrinter> m_metrics;
};

// Turns each output call into a record in the device's list, tagged with the job number. It keeps
// a reference to the device, which must therefore outlive it.
class RecordingSurface : public PrintSurface {
public:
    RecordingSurface(RecordingPrintDevice& dev, int job, QSizeF size, QPaintDevice* metrics)
        : m_dev(dev), m_job(job), m_size(size), m_metrics(metrics) {}
    QSizeF printableSize() const override { return m_size; }
    QPaintDevice* metricsDevice() override { return m_metrics; }
    double twipsPerDeviceUnit() const override { return 1.0; }
    void drawText(const QRectF& t, int flags, const QString& text, const QFont& font) override {
        add({PrintRecord::Text, m_job, t, text, font, flags});
    }
    void drawLine(const QPointF& a, const QPointF& b, double) override {
        // Start and end are stored as the corners of the rectangle, so a line drawn leftwards or
        // upwards has a negative width or height; the pen width is not recorded.
        add({PrintRecord::Line, m_job, QRectF(a, b), {}, {}, 0});
    }
    void fillRect(const QRectF& t, const QColor&) override { add({PrintRecord::Fill, m_job, t, {}, {}, 0}); }
    void newPage() override { add({PrintRecord::NewPage, m_job, {}, {}, {}, 0}); }
    bool finish() override {
        add({PrintRecord::Finish, m_job, {}, {}, {}, 0});
        return true;
    }
    void abort() override { add({PrintRecord::Abort, m_job, {}, {}, {}, 0}); }

private:
    void add(PrintRecord r) { m_dev.records.push_back(std::move(r)); }
    RecordingPrintDevice& m_dev;
    int m_job;
    QSizeF m_size;
    QPaintDevice* m_metrics;
};

QString pdfPrinterFolder() {
    QString dir = documentsFolder();
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return dir;
}

// The files of the work now running, told together once it is done.
QStringList& printedPending() {
    static QStringList files;
    return files;
}

void announcePrinted(const QString& path) {
    QStringList& pending = printedPending();
    pending << path;
    // The first path of a batch queues tell(); later ones just join the list. Three jobs finished
    // before the event loop runs again give one call with three files.
    if (pending.size() > 1) return;   // already to be told
    auto tell = [] {
        // Emptied before the callback runs, so a job printed from inside it starts a new batch.
        const QStringList files = std::exchange(printedPending(), {});
        if (printedToFiles()) printedToFiles()(files);
    };
    if (QCoreApplication::instance()) QMetaObject::invokeMethod(QCoreApplication::instance(), tell, Qt::QueuedConnection);
    else tell();
}

const QString kPdfPrinterName = QStringLiteral("PDF");

}  // namespace

std::shared_ptr<PrintDevice> systemPrinterDevice(const QString& name) {
    return std::make_shared<QtPrintDevice>(name, QStringLiteral("CUPS:") + name, QString());
}

std::shared_ptr<PrintDevice> pdfFileDevice(const QString& path, const QString& deviceName) {
    return std::make_shared<QtPrintDevice>(deviceName, QStringLiteral("FILE:"), path);
}

std::shared_ptr<PrintDevice> pdfFolderDevice(const QString& folder, const QString& deviceName) {
    return std::make_shared<QtPrintDevice>(deviceName, QStringLiteral("FILE:"), QString(), folder);
}

std::function<void(const QStringList&)>& printedToFiles() {
    static std::function<void(const QStringList&)> tell;
    return tell;
}

RecordingPrintDevice::RecordingPrintDevice(QSizeF portrait, QString name)
    : m_size(portrait), m_name(std::move(name)), m_metrics(std::make_unique<QImage>(1, 1, QImage::Format_RGB32)) {
    // 1440 / 0.0254 rounds to 56693 dots per metre, which makes one pixel one twip, as
    // RecordingSurface reports.
    const int dotsPerMeter = int(std::lround(kTwipsPerInch / 0.0254));
    m_metrics->setDotsPerMeterX(dotsPerMeter);
    m_metrics->setDotsPerMeterY(dotsPerMeter);
}

RecordingPrintDevice::~RecordingPrintDevice() = default;

QSizeF RecordingPrintDevice::printableSize(QPageLayout::Orientation o) {
    return o == QPageLayout::Landscape ? m_size.transposed() : m_size;
}

QPaintDevice* RecordingPrintDevice::metricsDevice() { return m_metrics.get(); }

std::unique_ptr<PrintSurface> RecordingPrintDevice::open(const QString& jobName, QPageLayout::Orientation o) {
    if (refuses) return nullptr;
    jobNames << jobName;
    orientations.push_back(o);
    return std::make_unique<RecordingSurface>(*this, int(jobNames.size()) - 1, printableSize(o), m_metrics.get());
}

QStringList RecordingPrintDevice::texts(int job) const {
    QStringList out;
    for (const auto& r : records)
        if (r.kind == PrintRecord::Text && (job < 0 || r.job == job)) out << r.text;
    return out;
}

DirectPrinter::DirectPrinter() {
    installFontSubstitutes();
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSizeF(10);
}

DirectPrinter::~DirectPrinter() = default;

QList<PrinterEntry> DirectPrinter::Printers() {
    QList<PrinterEntry> out;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        out.append({info.printerName(), QStringLiteral("CUPS:") + info.printerName()});
    out.append({kPdfPrinterName, QStringLiteral("FILE:")});
    return out;
}

// An unknown name returns false and leaves the device and an open document alone. The PDF name is
// compared first, so it wins over a system printer of the same name.
bool DirectPrinter::setPrinter(const QString& deviceName) {
    if (deviceName == kPdfPrinterName) {
        setDevice(pdfFolderDevice(pdfPrinterFolder()));
        return true;
    }
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        if (info.printerName() == deviceName) {
            setDevice(systemPrinterDevice(deviceName));
            return true;
        }
    }
    return false;
}

void DirectPrinter::setDevice(std::shared_ptr<PrintDevice> device) {
    // The open document belongs to the old device and is aborted before that is let go. KillDoc()
    // also resets the document name, so a name has to be set after the printer is chosen.
    KillDoc();
    m_device = std::move(device);
    m_defaultSeen = systemDefaultPrinter()();  // a chosen printer stays until the default changes
}

// Returned by reference so that the source of the default printer's name can be replaced; an empty
// name leads dev() to the PDF printer.
std::function<QString()>& systemDefaultPrinter() {
    static std::function<QString()> source = [] { return QPrinterInfo::defaultPrinter().printerName(); };
    return source;
}

void DirectPrinter::setTrackDefault(bool on) {
    m_trackDefault = on;
    if (on) m_defaultSeen = systemDefaultPrinter()();  // follows the default's changes from now on
}

// Chooses the device on first need and, when tracking, again after the system default has changed.
// With "A" seen before and "B" the default now, the next call switches to B; while a document is
// open the switch waits until it is closed, and without tracking A stays.
PrintDevice& DirectPrinter::dev() {
    const QString def = systemDefaultPrinter()();
    const bool followed = m_trackDefault && m_device && def != m_defaultSeen && !m_surface;
    if (!m_device || followed) {
        m_defaultSeen = def;
        m_device = def.isEmpty() ? pdfFolderDevice(pdfPrinterFolder()) : systemPrinterDevice(def);
    }
    return *m_device;
}

std::shared_ptr<PrintDevice> DirectPrinter::device() const {
    // Even a const query may have to choose the device first, hence the cast; dev() fills m_device
    // before it is returned.
    const_cast<DirectPrinter*>(this)->dev();
    return m_device;
}

QString DirectPrinter::DeviceName() const { return device()->deviceName(); }
QString DirectPrinter::Port() const { return device()->port(); }
bool DirectPrinter::Ready() const { return device()->ready(); }
bool DirectPrinter::OwnPdfPrinter() const { return device()->ownPdfPrinter(); }

int DirectPrinter::FontCount() const { return int(QFontDatabase::families().size()); }

QString DirectPrinter::Fonts(int i) const {
    const QStringList f = QFontDatabase::families();
    if (i < 0 || i >= f.size()) vb::raise(vb::InvalidProcedureCall);
    return f.at(i);
}

void DirectPrinter::setFontName(const QString& name) { m_font.setFamily(name); }

void DirectPrinter::setFontSize(double points) {
    if (points <= 0) vb::raise(vb::InvalidPropertyValue);
    m_font.setPointSizeF(points);
}

void DirectPrinter::setFontBold(bool on) { m_font.setBold(on); }
void DirectPrinter::setFontItalic(bool on) { m_font.setItalic(on); }
void DirectPrinter::setFontUnderline(bool on) { m_font.setUnderline(on); }

// 1 is portrait, 2 landscape. The surface takes the value when it is opened, so it has to be set
// before the first output of a document.
void DirectPrinter::setOrientation(int o) {
    if (o != 1 && o != 2) vb::raise(vb::InvalidPropertyValue);
    m_orientation = o;
}

QPageLayout::Orientation DirectPrinter::qtOrientation() const {
    return m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

double DirectPrinter::ScaleWidth() const {
    return std::floor(const_cast<DirectPrinter*>(this)->dev().printableSize(qtOrientation()).width());
}

double DirectPrinter::ScaleHeight() const {
    return std::floor(const_cast<DirectPrinter*>(this)->dev().printableSize(qtOrientation()).height());
}

// Print(), Line() and NewPage() come through here, so the first of them starts the document.
// Document name and orientation are read at that moment; a later change does not reach the open
// surface.
PrintSurface& DirectPrinter::surface() {
    if (!m_surface) {
        m_surface = dev().open(m_docName, qtOrientation());
        if (!m_surface) vb::raise(vb::PrinterError);
    }
    return *m_surface;
}

// Measured in the units of the device and then converted: 300 units at 600 dpi times 1440 / 600
// give 720 twips.
double DirectPrinter::measure(const QString& text) {
    QFontMetricsF fm(m_font, dev().metricsDevice());
    return fm.horizontalAdvance(text) * dev().twipsPerDeviceUnit();
}

double DirectPrinter::lineHeight() {
    QFontMetricsF fm(m_font, dev().metricsDevice());
    return fm.height() * dev().twipsPerDeviceUnit();
}

double DirectPrinter::TextWidth(const QString& text) {
    double widest = 0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, measure(QString(line).remove(u'\r')));
    return widest;
}

double DirectPrinter::TextHeight(const QString& text) {
    // A trailing line break counts as a further line: "a\n" is two lines high.
    return lineHeight() * double(text.count(u'\n') + 1);
}

// Writes line by line from the current position. Nothing here checks the bottom of the page;
// NewPage() has to be called for that.
void DirectPrinter::Print(const QString& text, bool endLine) {
    const QStringList lines = QString(text).remove(u'\r').split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (!line.isEmpty()) {
            // a tab goes on to the next stop of eight average characters
            const double stop = 8 * measure(QStringLiteral("n"));
            double x = m_x;
            const QStringList parts = line.split(u'\t');
            for (qsizetype p = 0; p < parts.size(); ++p) {
                // With stops of 800, x at 900 from the left moves to (1 + 1) * 800 = 1600; x
                // exactly on 800 also moves on to 1600.
                if (p > 0) x = m_scaleLeft + (std::floor((x - m_scaleLeft) / stop) + 1) * stop;
                if (!parts.at(p).isEmpty()) {
                    // Surfaces count from the corner of the printable area, so the scale origin is
                    // subtracted. The very wide rectangle keeps long text on one line.
                    surface().drawText(QRectF(x - m_scaleLeft, m_y - m_scaleTop, 1e6, lineHeight()),
                                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, parts.at(p), m_font);
                    x += measure(parts.at(p));
                }
            }
            m_x = x;
        } else {
            surface();  // an empty line still starts the document
        }
        const bool last = i == lines.size() - 1;
        // With endLine false the last line leaves m_x behind its text, and the next Print() goes
        // on there.
        if (!last || endLine) {
            m_y += lineHeight();
            m_x = m_scaleLeft;
        }
    }
}

void DirectPrinter::Line(double x1, double y1, double x2, double y2) {
    surface().drawLine(QPointF(x1 - m_scaleLeft, y1 - m_scaleTop), QPointF(x2 - m_scaleLeft, y2 - m_scaleTop));
    m_x = x2;
    m_y = y2;
}

void DirectPrinter::NewPage() {
    // Without an open document this starts one, so the new page is its second.
    surface().newPage();
    ++m_page;
    m_x = m_scaleLeft;
    m_y = m_scaleTop;
}

void DirectPrinter::EndDoc() {
    if (m_surface) {
        const bool ok = m_surface->finish();
        // Closed and reset before the error is raised, so the next output starts a new document
        // even after a failure.
        m_surface.reset();
        m_page = 1;
        m_x = m_scaleLeft;
        m_y = m_scaleTop;
        m_docName = QStringLiteral("Talvorn");
        if (!ok) vb::raise(vb::PrinterError);
    }
}

// Resets position, page and name even when no document is open, unlike EndDoc(), which then does
// nothing.
void DirectPrinter::KillDoc() {
    if (m_surface) {
        m_surface->abort();
        m_surface.reset();
    }
    m_docName = QStringLiteral("Talvorn");
    m_page = 1;
    m_x = m_scaleLeft;
    m_y = m_scaleTop;
}

DirectPrinter& Printer() {
    // Built on first use and shared, so font, position and device carry over between callers.
    static DirectPrinter printer;
    return printer;
}

}  // namespace adapters
