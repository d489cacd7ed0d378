/*
 * Shows a frameless start-up window with logo, product name, version and a line of progress text.
 * The constructor fixes layout and size with placeholder texts, and Form_Load fills in version and
 * title. While the program starts, setProgress changes the bottom line and paints it at once.
 * Form_QueryUnload turns down a close that comes from the user.
 */
#include "frmsplash.h"

#include "pictures.h"
#include "shellstate.h"

#include "messageservice.h"
#include "twips.h"
#include "vbcontrols.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

namespace shell {
namespace {

// A point size of 0 keeps the font size the label already has. With neither size nor bold asked
// for, the font is not touched at all.
adapters::VbLabel* label(const char* name, const QString& caption, QWidget* parent, int pointSize = 0,
                         bool bold = false) {
    auto* l = adapters::named(new adapters::VbLabel(caption, parent), QLatin1String(name));
    if (pointSize > 0 || bold) {
        QFont f = l->font();
        if (pointSize > 0) f.setPointSize(pointSize);
        f.setBold(bold);
        l->setFont(f);
    }
    return l;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent) : adapters::VbForm(QStringLiteral("frmSplash"), parent) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);

    auto* frame = adapters::named(new QFrame(this), QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    imgLogo = adapters::named(new adapters::VbImage(frame), QStringLiteral("imgLogo"));
    imgLogo->setPicture(pictures::logo(adapters::twipsToPixels(1800, this)), QStringLiteral("logo"));
    imgLogo->setFixedSize(adapters::twipsToPixels(1800, this), adapters::twipsToPixels(1800, this));

    lblCompanyProduct = label("lblCompanyProduct", QStringLiteral("Falkrast"), frame, 16, true);
    lblProductName = label("lblProductName", QStringLiteral("Product"), frame, 28, true);
    lblPlatform = label("lblPlatform", QStringLiteral("Windows útgáfa"), frame, 11, true);
    lblVersion = label("lblVersion", QStringLiteral("Version"), frame, 11, true);
    labVq = label("labVq", QStringLiteral("Útg. 1.0 Grenmark"), frame, 10);
    // Shares grid cell row 4, column 1 with LabBeta, so only one of the two may be visible;
    // showing both would draw them on top of each other.
    labVq->hide();
    LabBeta = label("LabBeta", QStringLiteral("Beta útg. til prófunar á UDO-grunni."), frame, 10, true);
    lblWarning = label("lblWarning", QStringLiteral("Warning"), frame, 10);
    lblCompany = label("lblCompany", QStringLiteral("Falkrast"), frame, 8);

    auto* grid = new QGridLayout(frame);
    const int m = adapters::twipsToPixels(240, this);
    grid->setContentsMargins(m, m, m, m);
    grid->setHorizontalSpacing(adapters::twipsToPixels(360, this));
    grid->addWidget(imgLogo, 0, 0, 5, 1, Qt::AlignTop);
    grid->addWidget(lblCompanyProduct, 0, 1);
    grid->addWidget(lblProductName, 1, 1);
    grid->addWidget(lblPlatform, 2, 1, Qt::AlignRight);
    grid->addWidget(lblVersion, 3, 1, Qt::AlignRight);
    grid->addWidget(labVq, 4, 1, Qt::AlignRight);
    grid->addWidget(LabBeta, 4, 1, Qt::AlignRight);
    // The empty row 5 takes up the spare height and so holds the progress line and the company
    // name at the bottom edge.
    grid->setRowStretch(5, 1);
    grid->addWidget(lblWarning, 6, 0, 1, 2);
    grid->addWidget(lblCompany, 7, 0, 1, 2, Qt::AlignRight);
    setFixedSize(adapters::twipsToPixels(7380, this), adapters::twipsToPixels(4245, this));
}

// Replaces the "Version" and "Product" placeholders; major 2, minor 0 and revision 5 would read
// "Útgáfa 2.0.5".
void frmSplash::Form_Load() {
    lblVersion->setCaption(
        QStringLiteral("Útgáfa %1.%2.%3").arg(kVersion.major).arg(kVersion.minor).arg(kVersion.revision));
    lblProductName->setCaption(adapters::applicationTitle());
}

// Only a close from the window's own menu or close command is cancelled; for other unload modes
// Cancel stays as it came in.
void frmSplash::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // Only the start-up closes it.
    if (UnloadMode == adapters::vbFormControlMenu) Cancel = 1;
}

void frmSplash::setProgress(const QString& text) {
    lblWarning->setCaption(text);
    // repaint draws immediately, whereas update would wait for the event loop. The text thus
    // appears even if the caller goes straight on with long work.
    lblWarning->repaint();
    repaint();
}

}  // namespace shell
