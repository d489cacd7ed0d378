#pragma once
// The program's printer object: text at a current position, fonts, page scale, pages and the end of
// the document, in twips. Pages go to a print device: a system printer, a PDF file, or a recorder for
// tests. The grid prints its own jobs on the same device.
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;

namespace adapters {

// Maps the font names the windows use to the faces installed here; safe to call more than once.
void installFontSubstitutes();

// One printed job, drawn in twips from the top left of the printable area.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    virtual QSizeF printableSize() const = 0;    // twips
    virtual QPaintDevice* metricsDevice() = 0;   // fonts are measured against this
    virtual double twipsPerDeviceUnit() const = 0;
    virtual void drawText(const QRectF& twips, int flags, const QString& text, const QFont& font) = 0;
    virtual void drawLine(const QPointF& from, const QPointF& to, double widthTwips = 15) = 0;
    virtual void fillRect(const QRectF& twips, const QColor& color) = 0;
    virtual void newPage() = 0;
    virtual bool finish() = 0;  // false when the job could not be written
    virtual void abort() = 0;
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual QString deviceName() const = 0;
    virtual QString port() const = 0;  // "FILE:" for a file
    // Measuring needs no job: sizes and fonts come from the device as it would print.
    virtual QSizeF printableSize(QPageLayout::Orientation o) = 0;  // twips
    virtual QPaintDevice* metricsDevice() = 0;
    virtual double twipsPerDeviceUnit() const = 0;
    // nullptr when the device cannot start a job
    virtual std::unique_ptr<PrintSurface> open(const QString& jobName, QPageLayout::Orientation o) = 0;
    // Whether a job could start now (the printer is there, the file's folder can be written).
    virtual bool ready() { return true; }
    // The program's own PDF printer, its way to print where there is no printer: every job a new file
    // that the clerk is told of.
    virtual bool ownPdfPrinter() const { return false; }
};

// A system printer by name.
std::shared_ptr<PrintDevice> systemPrinterDevice(const QString& name);
// Every job writes the PDF file (a later job replaces it).
std::shared_ptr<PrintDevice> pdfFileDevice(const QString& path, const QString& deviceName = QStringLiteral("PDF"));
// The printer where there is none: every job writes a new PDF file in the folder, named after the job and
// the time it started, "Villur og athugasemdir 2026-12-16 22.30.05.pdf", with " (2)", " (3)" ... added
// where that name is taken, so no print is written over another. Each file written is announced.
std::shared_ptr<PrintDevice> pdfFolderDevice(const QString& folder, const QString& deviceName = QStringLiteral("PDF"));

// Told the files a print wrote (full paths, in order) once the work that printed them is done: when
// the program next returns to its event loop. Empty: nobody is told.
std::function<void(const QStringList& files)>& printedToFiles();

// What a recording device saw, for tests.
struct PrintRecord {
    enum Kind { Text, Line, Fill, NewPage, Finish, Abort } kind;
    int job = 0;
    QRectF rect;  // text or fill rectangle, or the line from top left to bottom right
    QString text;
    QFont font;
    int flags = 0;
};
// Measures in twips on a 1440 dpi image; portrait size given, landscape swaps it.
class RecordingPrintDevice : public PrintDevice {
public:
    explicit RecordingPrintDevice(QSizeF portrait = QSizeF(11000, 15500), QString name = QStringLiteral("Recorder"));
    ~RecordingPrintDevice() override;
    QString deviceName() const override { return m_name; }
    QString port() const override { return portName; }
    QSizeF printableSize(QPageLayout::Orientation o) override;
    QPaintDevice* metricsDevice() override;
    double twipsPerDeviceUnit() const override { return 1.0; }
    std::unique_ptr<PrintSurface> open(const QString& jobName, QPageLayout::Orientation o) override;
    bool ready() override { return !refuses; }

    bool refuses = false;   // stands for a printer that is not there: no job starts
    QString portName = QStringLiteral("REC:");   // "FILE:" stands for a printer that writes to a file
    std::vector<PrintRecord> records;
    QStringList jobNames;
    std::vector<QPageLayout::Orientation> orientations;
    QStringList texts(int job = -1) const;  // printed texts in order; -1 every job
    int jobCount() const { return int(jobNames.size()); }

private:
    QSizeF m_size;
    QString m_name;
    std::unique_ptr<class QImage> m_metrics;
};

struct PrinterEntry {
    QString DeviceName;
    QString Port;
};

class DirectPrinter {
public:
    DirectPrinter();
    ~DirectPrinter();
    DirectPrinter(const DirectPrinter&) = delete;
    DirectPrinter& operator=(const DirectPrinter&) = delete;

    // The installed printers, then a PDF printer that writes to the documents folder.
    static QList<PrinterEntry> Printers();
    // Set Printer = Printers(i): false when no entry has that exact name.
    bool setPrinter(const QString& deviceName);
    void setDevice(std::shared_ptr<PrintDevice> device);  // tests and the PDF export
    std::shared_ptr<PrintDevice> device() const;
    QString DeviceName() const;
    QString Port() const;
    bool Ready() const;   // a job can start on the printer now
    bool OwnPdfPrinter() const;   // the printer is the program's own PDF printer
    // While on, the printer follows the system's default printer when that changes.
    bool TrackDefault() const { return m_trackDefault; }
    void setTrackDefault(bool on);

    int FontCount() const;
    QString Fonts(int i) const;
    QString FontName() const { return m_font.family(); }
    void setFontName(const QString& name);
    double FontSize() const { return m_font.pointSizeF(); }
    void setFontSize(double points);
    bool FontBold() const { return m_font.bold(); }
    void setFontBold(bool on);
    bool FontItalic() const { return m_font.italic(); }
    void setFontItalic(bool on);
    bool FontUnderline() const { return m_font.underline(); }
    void setFontUnderline(bool on);
    QFont font() const { return m_font; }

    int Orientation() const { return m_orientation; }  // 1 portrait, 2 landscape
    void setOrientation(int o);
    double ScaleLeft() const { return m_scaleLeft; }
    void setScaleLeft(double x) { m_scaleLeft = x; }
    double ScaleTop() const { return m_scaleTop; }
    void setScaleTop(double y) { m_scaleTop = y; }
    double ScaleWidth() const;
    double ScaleHeight() const;

    double CurrentX() const { return m_x; }
    void setCurrentX(double x) { m_x = x; }
    double CurrentY() const { return m_y; }
    void setCurrentY(double y) { m_y = y; }

    // The name the next document is sent under (the report it holds); EndDoc and KillDoc restore the
    // program's name.
    QString DocName() const { return m_docName; }
    void setDocName(const QString& name) { m_docName = name; }

    // Writes at the current position; endLine moves to the start of the next line.
    void Print(const QString& text = {}, bool endLine = true);
    double TextWidth(const QString& text);
    double TextHeight(const QString& text = QStringLiteral("SS"));
    void Line(double x1, double y1, double x2, double y2);

    int Page() const { return m_page; }
    void NewPage();
    void EndDoc();   // sends the job; nothing when nothing was drawn
    void KillDoc();  // drops the job

private:
    PrintDevice& dev();
    PrintSurface& surface();
    double measure(const QString& text);
    double lineHeight();
    QPageLayout::Orientation qtOrientation() const;

    std::shared_ptr<PrintDevice> m_device;
    std::unique_ptr<PrintSurface> m_surface;
    QFont m_font;
    int m_orientation = 1;
    double m_scaleLeft = 0;
    double m_scaleTop = 0;
    double m_x = 0;
    double m_y = 0;
    int m_page = 1;
    bool m_trackDefault = true;
    QString m_defaultSeen;     // the system default when the printer last took or followed it
    QString m_docName = QStringLiteral("Talvorn");
};

// The system's default printer ("" when none); replaceable for tests.
std::function<QString()>& systemDefaultPrinter();

// The one printer object of the program.
DirectPrinter& Printer();

}  // namespace adapters
