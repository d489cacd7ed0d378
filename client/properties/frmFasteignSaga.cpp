/*
 * Shows the recorded history of one property in a grid, one row per record of the server's reply.
 * opnaSogu stores the property's key in a static member, loads the window, centres it over the
 * window that asked and shows it modally. The reply is read during loading, so the key has to be
 * in place before that. Loading also measures the margins around the grid and the button, and
 * Form_Resize uses them to keep both at the same distance from the window's edges.
 */
#include "frmFasteignSaga.h"

#include "mdiframe.h"

#include "beidni.h"
#include "bodbox.h"
#include "requesttext.h"
#include "session.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "toflur.h"
#include "vbcolor.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>

namespace properties {

using namespace adapters;

namespace {
// Receives an error raised while the history is fetched and shows its description, so the window
// still opens, with the rows read so far.
void sagaVilla(const vb::Error& e) {
    core::BirtaBodBox(QStringLiteral("Villa í sækja sögu fasteignar ") + e.description, 48);
}
// The order is that of the fields in a history record: the fill loop copies field c to column c
// without any mapping.
const char* const kDalkar[] = {"Staða", "Landeign", "Heinum", "Flokkun", "Lýsing", "Stofn dags", "Staða færslu",
                               "Merking", "Uppruni", "Breyting", "Dags", "Skýring", "Notandi"};
}

frmFasteignSaga* frmFasteignSaga::instance() { return globalForm<frmFasteignSaga>().get(); }
frmFasteignSaga* frmFasteignSaga::ifLoaded() { return globalForm<frmFasteignSaga>().ifLoaded(); }

frmFasteignSaga::frmFasteignSaga(QWidget* parent) : VbForm(QStringLiteral("frmFasteignSaga"), parent) {
    setCaption(QStringLiteral("Saga fasteignar"));
    sprFasteign = named(new SpreadGrid(this), QStringLiteral("sprFasteign"));
    sprFasteign->setMaxCols(13);
    sprFasteign->setMaxRows(1);
    // Index 11 is the explanation, the one column made wider than the others.
    for (int c = 0; c < 13; ++c) core::SnidaReit(sprFasteign, QString::fromUtf8(kDalkar[c]), qint16(c + 1), c == 11 ? 24 : 10);
    core::SnidaListatoflu(*sprFasteign);
    cmdTilBaka = named(new VbButton(QStringLiteral("Til baka"), this), QStringLiteral("cmdTilBaka"));
    cmdTilBaka->setCancel(true);
    Move(sprFasteign, 120, 120, 13800, 4800);
    Move(cmdTilBaka, 12900, 5040, 1020, 345);
    setWidth(this, 14160);
    setHeight(this, 5900);
    connect(cmdTilBaka, &VbButton::Click, this, &frmFasteignSaga::cmdTilBaka_Click);
}

void frmFasteignSaga::Form_Load() {
    // Taken before any resize has moved the controls. With the constructor's measures the grid's
    // margins come to about 360 across and 1100 down.
    m_breiddGrids = Width(this) - Width(sprFasteign);
    m_haedGrids = Height(this) - Height(sprFasteign);
    m_vinstriHnapps = Width(this) - Left(cmdTilBaka);
    m_efstHnapps = Height(this) - Top(cmdTilBaka);
    vb::Steps steps(sagaVilla);
    steps.run([&] {
        core::HreinsaToflu(sprFasteign);
        if (core::SendaBeidni(536, core::RequestText{core::raw(sagaFasteignr)}, 0) != 0) return;
        QString r;
        int n = 0;
        // Ends at the "&&&&" record or at the first read that fails.
        while (core::getRec(r, 1024) == 0 && core::SaekjaSvid(r, 1) != u"&&&&") {
            ++n;
            sprFasteign->setMaxRows(n);
            const QString stada = core::SaekjaSvid(r, 1);
            // Records in state "S" or "V" are set apart by a background colour across the whole
            // row.
            if (stada == u"S" || stada == u"V") {
                sprFasteign->setRow(n);
                sprFasteign->setCol(-1);
                sprFasteign->setBackColor(vbcolor::InfoBackground);
            }
            for (int c = 1; c <= sprFasteign->MaxCols(); ++c) sprFasteign->SetText(c, n, core::SaekjaSvid(r, c));
        }
    });
}

void frmFasteignSaga::Form_Resize() {
    // Zero is taken to mean that Form_Load has not measured yet. Placing the controls from
    // unmeasured margins would lose their designed positions.
    if (m_breiddGrids == 0) return;
    // A window narrower than the margin would give a negative width: 300 with a margin of 360 is
    // held at 0.
    setWidth(sprFasteign, std::max(0, Width(this) - m_breiddGrids));
    setHeight(sprFasteign, std::max(0, Height(this) - m_haedGrids));
    setLeft(cmdTilBaka, Width(this) - m_vinstriHnapps);
    setTop(cmdTilBaka, Height(this) - m_efstHnapps);
}

void frmFasteignSaga::cmdTilBaka_Click() { Unload(); }

void opnaSogu(const QString& lykill, const QString& birtNumer) {
    // Must come before Load, since Form_Load sends this key in its request.
    frmFasteignSaga::sagaFasteignr = lykill;
    // the window that asks for the history: a modal card, else the active work window
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener)
        if (adapters::MdiFrame* frame = adapters::MdiFrame::instance())
            if (adapters::VbForm* active = frame->ActiveForm()) opener = active->outerWindow();
    frmFasteignSaga* f = frmFasteignSaga::instance();
    f->setCaption(f->Caption() + u' ' + birtNumer);
    // Loaded ahead of Show so that the window has its size when the position is worked out.
    f->Load();
    if (opener && f->isLoaded()) {
        const QRect over(opener->mapToGlobal(QPoint(0, 0)), opener->size());
        QRect at(QPoint(0, 0), f->frameGeometry().size());
        at.moveCenter(over.center());
        if (const QScreen* s = opener->screen()) {
            const QRect room = s->availableGeometry();
            // Keeps the window within the usable screen area. The inner max holds the upper bound
            // at or above the lower one, as std::clamp requires, so a window wider than the screen
            // starts at the left edge. With an area from 0 to 1919 and a width of 800, the left
            // edge stays between 0 and 1119.
            at.moveLeft(std::clamp(at.left(), room.left(), std::max(room.left(), room.right() - at.width())));
            at.moveTop(std::clamp(at.top(), room.top(), std::max(room.top(), room.bottom() - at.height())));
        }
        f->move(at.topLeft());
    }
    f->Show(1);
}

}  // namespace properties
