#include "frmNyRein.h"

#include "beidni.h"
#include "clock.h"
#include "eignarhlutar.h"
#include "einingar.h"
#include "recordwindows.h"
#include "samanburdur.h"
#include "settingsfiles.h"
#include "twips.h"
#include "uppflettingar.h"
#include "bodbox.h"
#include "fpedit.h"
#include "frmNyRein2.h"
#include "kodalistar.h"
#include "session.h"
#include "skilabod.h"
#include "formroutines.h"
#include "spreadgrid.h"
#include "textroutines.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "vinnsla.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>

namespace registration {

using namespace adapters;

frmNyRein* frmNyRein::instance() { return globalForm<frmNyRein>().get(); }
frmNyRein* frmNyRein::ifLoaded() { return globalForm<frmNyRein>().ifLoaded(); }

frmNyRein::frmNyRein(QWidget* parent) : RegistrationTableForm(QStringLiteral("frmNyRein"), Variant::Work, parent) {
    auto button = [this](const char* name, const char* caption, QWidget* on, const char* tip = "") {
        auto* b = named(new VbButton(QString::fromUtf8(caption), on), QString::fromUtf8(name));
        if (*tip) b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    cmdAnddyri = button("cmdAnddyri", "Senda í mannvirkjaskrá", this);
    skraningIVQ = button("skraningIVQ", "Skoða í Vistrel", this);
    Command3 = button("Command3", "&Reikna", this, "Reikna summur, mynda samantekt og eignir");
    Command1.add(button("Command1", "&Opna Excel", this, "Opna skráningartöflu í Excel"), 0);
    Command1.add(button("Command1", "E&xcel gögn", this, "Sækja skráningartölfu í Excel"), 1);
    auto* row = new QHBoxLayout;
    for (QWidget* b : std::initializer_list<QWidget*>{cmdAnddyri, Command3, Command1(0), Command1(1), skraningIVQ})
        row->addWidget(b);
    row->addStretch(1);
    static_cast<QBoxLayout*>(layout())->insertLayout(2, row);

    QWidget* units = tabLysing->page(5);
    buttVott = button("buttVott", "Fasteignir", units, "Stofna /skoða fasteignanúmer");
    butUppgj = button("butUppgj", "&Uppgjör", units, "Matshlutauppgjör");
    butMatsnr = button("butMatsnr", "&Nýtt matsnr.", units, "Úthluta mateiningarnúmerum");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (VbButton* b : {buttVott, butSkoda, butUppgj, butMatsnr}) {
        buttons->addWidget(b);
        adapters::setVisible(b, false);
        if (b != buttVott) adapters::setEnabled(b, false);
    }
    static_cast<QGridLayout*>(units->layout())->addLayout(buttons, 1, 0);
    butMannv = button("butMannv", "Stað&festa", tabBygg->page(1), "Staðfesta breytingar");
    static_cast<QGridLayout*>(tabBygg->page(1)->layout())->addWidget(butMannv, 10, 3, Qt::AlignRight);
    adapters::setVisible(cmdSkrifaExcel, false);

    connect(tabBygg, &VbTab::LostFocus, this, &frmNyRein::tabBygg_LostFocus);
    connect(datSkranDags, &EditBase::Validate, this, &frmNyRein::datSkranDags_Validate);
    connect(datSkranDags, &EditBase::Change, this, &frmNyRein::descriptionChanged);
    connect(skraningIVQ, &VbButton::Click, this, &frmNyRein::skraningIVQ_Click);
    wireGrids();
    tengjaEignarhluta(*this);
}

void frmNyRein::wireGrids() {
    auto change = [this](int c, int) { gridChange(c); };
    for (SpreadGrid* g : {sprHaed, sprMannv, sprEiningar(0), sprSumir}) {
        g->onChange = change;
        g->onAdvance = [this, g](bool next) { gridAdvance(g, next); };
    }
    sprHaed->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprHaed_LeaveCell(c, r, nc, nr, x); };
    sprMannv->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprMannv_LeaveCell(c, r, nc, nr, x); };
    sprEiningar(0)->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) {
        sprEiningar_LeaveCell(0, c, r, nc, nr, x);
    };
    sprSumir->onLeaveCell = [this](int c, int r, int nc, int nr, bool& x) { sprSumir_LeaveCell(c, r, nc, nr, x); };
}

void frmNyRein::gridChange(int Col) const { core::session().gFaerslaBreytt = Col; }

namespace {

void markRed(SpreadGrid* g, int col, int row) {
    if (core::session().gFaerslaBreytt != col) return;
    g->setBlockMode(false);
    g->setRow(row);
    g->setCol(col);
    g->setForeColor(kRed);
}

void lockKey(SpreadGrid* g, int col, int row) {
    g->setBlockMode(false);
    g->setRow(row);
    g->setCol(col);
    g->setLock(true);
}

bool blank(SpreadGrid* g, int col, int row) { return vb::Trim(g->GetText(col, row)).isEmpty(); }

}  // namespace

QString frmNyRein::rowRecord(SpreadGrid* grid, int row, int from, const QList<int>& texts) const {
    // the cells as the grid gives them, each free text made safe for the record's separator
    QString clip;
    for (int c = from; c <= grid->MaxCols(); ++c) {
        const QString cell = grid->GetText(c, row);
        clip += (texts.contains(c) ? core::HreinsaAdskilnad(cell) : cell) + (c < grid->MaxCols() ? u'\t' : u'\r');
    }
    clip += u'\n';
    return core::BreytaClipIFaerslu(clip, grid->MaxCols() - from + 1);
}

void frmNyRein::sprHaed_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    (void)NewCol;
    core::Session& s = core::session();
    if (s.gFaerslaBreytt == 0) return;
    SpreadGrid* g = sprHaed;
    auto floorRule = [g](int row) -> QString {
        if (row == 1 && !blank(g, 1, 1)) return QStringLiteral("Matshluti í fyrstu línu");
        if (row != 1 && blank(g, 1, row)) return QStringLiteral("Vantar hæðarnúmer");
        return {};
    };
    markRed(g, Col, Row);
    if (Col == 1) {
        const QString refused = floorRule(Row);
        if (!refused.isEmpty()) {
            core::SetjaStodu(refused);
            s.gFaerslaBreytt = 0;
            Cancel = true;
            return;
        }
    }
    if (NewRow == Row) return;
    const QString refused = floorRule(Row);
    if (!refused.isEmpty()) {
        core::SetjaStodu(refused);
        return;
    }
    const int result = skraHaed(rowRecord(g, Row, 1, {2}), landnr(), mhlnr());
    if (result != 0) core::SetjaStodu(QStringLiteral("Villa: (") + QString::number(result) + QStringLiteral(") skrá færslu"));
    else paintRow(g, Row, kBlack);
    lockKey(g, 1, Row);
    s.gFaerslaBreytt = 0;
}

void frmNyRein::sprMannv_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    (void)NewCol;
    core::Session& s = core::session();
    if (s.gFaerslaBreytt == 0) return;
    SpreadGrid* g = sprMannv;
    markRed(g, Col, Row);
    if (Col == 1 && Row != 1 && blank(g, 1, Row)) {
        s.gFaerslaBreytt = 0;
        Cancel = true;
        return;
    }
    if (NewRow == Row || (Row != 1 && blank(g, 1, Row))) return;
    if (Row == 1 && blank(g, 1, 1)) g->SetText(1, 1, QStringLiteral("Matshluti"));
    const QString record = rowRecord(g, Row, 1, {1}) + datSkranDags->Text() + u';';
    if (skraEiningar(618, record, landnr(), mhlnr()) == 0) paintRow(g, Row, kBlack);
    s.gFaerslaBreytt = 0;
}

void frmNyRein::sprEiningar_LeaveCell(int Index, int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    (void)NewCol;
    core::Session& s = core::session();
    if (Index != 0 || s.gFaerslaBreytt == 0) return;
    SpreadGrid* g = sprEiningar(0);
    markRed(g, Col, Row);
    const QString refused = Col == 1 && blank(g, 1, Row)   ? QStringLiteral("Vantar lokun")
                            : Col == 4 && blank(g, 4, Row) ? QStringLiteral("Vantar höfuðflokk")
                                                           : QString();
    if (!refused.isEmpty()) {
        core::SetjaStodu(refused);
        s.gFaerslaBreytt = 0;
        Cancel = true;
        return;
    }
    if (NewRow == Row) return;
    s.gFaerslaBreytt = 0;
    if (blank(g, 2, Row)) {
        core::SetjaStodu(QStringLiteral("Vantar hæðarnúmer"));
        Cancel = true;
        return;
    }
    g->SetText(5, Row, g->GetText(5, Row).remove(u' '));
    if (skraEiningar(614, rowRecord(g, Row, 1, {3}), landnr(), mhlnr()) == 0) paintRow(g, Row, kBlack);
}

void frmNyRein::sprSumir_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel) {
    (void)NewCol;
    core::Session& s = core::session();
    if (s.gFaerslaBreytt == 0) return;
    SpreadGrid* g = sprSumir;
    markRed(g, Col, Row);
    if (NewRow == Row || Cancel) return;
    const QString refused = blank(g, 2, Row)   ? QStringLiteral("Vantar hæð og einingu")
                            : blank(g, 4, Row) ? QStringLiteral("Eignarhald vantar")
                                               : QString();
    s.gFaerslaBreytt = 0;
    if (!refused.isEmpty()) {
        core::SetjaStodu(refused);
        Cancel = true;
        return;
    }
    const int result = skraTengi(mhlnr() + u';' + rowRecord(g, Row, 2, {3, 5}), landnr(), mhlnr());
    if (result == 0 || result == 99) {
        paintRow(g, Row, result == 0 ? kBlack : kRed);
        lockKey(g, 2, Row);
    } else {
        core::SynaSkilabod(105);
        Cancel = true;
    }
}

void frmNyRein::gridAdvance(SpreadGrid* grid, bool AdvanceNext) {
    if (!AdvanceNext || grid->ActiveRow() != grid->MaxRows() || core::session().gFaerslaBreytt == 0) return;
    bool cancel = false;
    const int col = grid->ActiveCol(), row = grid->ActiveRow();
    if (grid == sprHaed) sprHaed_LeaveCell(col, row, 1, row + 1, cancel);
    else if (grid == sprMannv) sprMannv_LeaveCell(col, row, 1, row + 1, cancel);
    else if (grid == sprSumir) sprSumir_LeaveCell(col, row, 1, row + 1, cancel);
    else sprEiningar_LeaveCell(0, col, row, 1, row + 1, cancel);
    if (grid == sprMannv) return;   // a fixed set of rows
    grid->setMaxRows(grid->MaxRows() + 1);
    grid->setActiveCell(1, grid->MaxRows());
    if (grid == sprEiningar(0)) grid->setLeftCol(1);
}

void frmNyRein::Form_Load() {
    resize(twipsToPixels(11535, this), twipsToPixels(7110, this));
    core::SynaForm(this);
    styleGrids();
    // the entered sizes of row 1 are typed; the estimated values and the volumes come from the server
    const int last = sprMannv->MaxCols();
    sprMannv->setBlockMode(true);
    sprMannv->setRow(1);
    sprMannv->setRow2(1);
    sprMannv->setCol(2);
    sprMannv->setCol2(last);
    sprMannv->setLock(false);
    sprMannv->setBlockMode(false);
    for (int col : {8, 10, 12, 14, 16, 17}) {
        sprMannv->setRow(1);
        sprMannv->setCol(col);
        sprMannv->setLock(true);
    }
    fillFixedLists();
    if (!core::FyllaKodalista(*cmbEfnu, QStringLiteral("BYGGEFNI"), 2, true))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að setja inn byggingarefni"), 48);
    if (!core::FyllaKodalista(*cmbEfnb, QStringLiteral("BYGGEFNI"), 2, true))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að setja inn byggingarefni(2)"), 48);
    core::SkrifaLogg(QStringLiteral("sækja matsstig"));
    core::FyllaMatsstigalista(*cmbmBstig);
    core::SkrifaLogg(QStringLiteral("sækja byggstig"));
    if (!core::FyllaKodalista(*cmbBstig, QStringLiteral("BSTIG2"), 2, true)) {
        core::BirtaBodBox(QStringLiteral("Tókst ekki að setja inn byggingarstig, hætti í kerfi"), 48);
        core::endProgram();
    }
    const bool right = core::session().gRettSkrSkraningartoflu;
    adapters::setVisible(cmdSkrifaExcel, right);
    if (!right) datSkranDags->setControlType(1);
}

void frmNyRein::Form_Activate() {
    core::session().gFaerslaBreytt = 0;
    core::SkiptaUmGrunn(1);
    adapters::setVisible(cmdAnddyri, true);
}

void frmNyRein::mainPageChosen(int page) {
    // the ownership page's buttons show on it alone; its numbering waits for a calculation
    for (VbButton* b : {butSkoda, butUppgj, butMatsnr}) adapters::setVisible(b, page == 5);
    if (page == 2) adapters::setVisible(buttVott, false);
    if (page == 5) {
        adapters::setVisible(buttVott, true);
        adapters::setEnabled(butMatsnr, false);
    }
}

void frmNyRein::tabBygg_LostFocus() {
    core::Session& s = core::session();
    if (s.gBreytingarhamur == 0 || s.gFaerslaBreytt != -1) return;
    tabBygg->setTab(1);
    if (core::BirtaBodBox(QStringLiteral("Færslu breytt, geyma breytingar ?"), 4) == 6) butMannv->click();
    s.gFaerslaBreytt = 0;
}

void frmNyRein::datSkranDags_Validate(bool& Cancel) {
    const QDate d = datSkranDags->DateValue();
    if (!d.isValid() || d > adapters::today()) {
        core::BirtaBodBox(QStringLiteral("Villa í dagsetningu"));
        Cancel = true;
    }
}

namespace {
QString key(const QString& lnr, const QString& mnr) { return lnr + u';' + mnr + u';'; }
QString user() { return QString::number(core::session().gNotandaNr) + u';'; }
}  // namespace

int frmNyRein::skraAth(const QString& athBuff, const QString& lnr, const QString& mnr) {
    if (core::SendaBeidni(617, key(lnr, mnr) + athBuff + u';' + user(), 0) != 0) {
        core::SynaSkilabod(105);
        return -1;
    }
    core::SynaSkilabod(106);
    return 0;
}

int frmNyRein::skraEiningar(int adg, const QString& einBuff, const QString& lnr, const QString& mnr) {
    const int result = core::SendaBeidni(adg, key(lnr, mnr) + einBuff + user(), 0);
    if (result == 0) {
        core::SynaSkilabod(106);
        return 0;
    }
    if (adg == 616 && result == 1) {
        core::BirtaBodBox(QStringLiteral("Ekki leyfilegt að breyta heiti á undireignum!"), 48);
        return 1;
    }
    core::SynaSkilabod(105);
    return result;
}

int frmNyRein::skraHaed(const QString& haedBuf, const QString& lnr, const QString& mnr) {
    if (core::SendaBeidni(613, key(lnr, mnr) + haedBuf + user(), 0) != 0) return -1;
    core::SynaSkilabod(106);
    return 0;
}

int frmNyRein::skraRlys(const QString& rlBuff, const QString& lnr, const QString& mnr) {
    const QString room = core::SaekjaSvid(rlBuff, 1);
    const QString floor = room.left(2), unit = room.mid(2);
    if (vb::Trim(floor).isEmpty() || vb::Trim(unit).isEmpty()) {
        core::SetjaStodu(QStringLiteral("Vantar rými ekki rétt"));
        return -1;
    }
    if (core::SendaBeidni(419, key(lnr, mnr) + floor + u';' + unit + u';' + rlBuff + user(), 0) != 0) return -1;
    core::SynaSkilabod(106);
    return 0;
}

int frmNyRein::skraTengi(const QString& tenBuf, const QString& lnr, const QString& mnr) {
    const int result = core::SendaBeidni(615, key(lnr, mnr) + tenBuf + QString::number(core::session().gNotandaNr) +
                                                  QStringLiteral(";1;"),
                                         0);
    if (result != 0 && result != 99) return -1;
    core::SynaSkilabod(106);
    return result;
}

double frmNyRein::talaP(const QString& t) {
    bool ok = false;
    QString s = vb::Trim(t);
    // numbers are typed with the session's decimal sign, never the machine's locale
    s.replace(core::session().gTugamerki.left(1), QStringLiteral("."));
    const double v = s.toDouble(&ok);
    return ok ? v : 0;
}

void frmNyRein::storeRemark(int row) {
    QString line = vb::Trim(sprAth->GetText(2, row));
    if (line.isEmpty()) line = QString::number(row);
    // a ';' typed into the remark cannot shift the request's fields
    const QString record = line + u';' + core::HreinsaAdskilnad(sprAth->GetText(1, row)) + u';';
    if (skraAth(record, landnr(), mhlnr()) != 0) return;
    sprAth->setBlockMode(false);
    sprAth->setRow(row);
    sprAth->setCol(1);
    sprAth->setForeColor(kBlack);
}

void frmNyRein::skraningIVQ_Click() {
    core::SkiptaUmGrunn(0);
    frmNyRein2* vq = frmNyRein2::instance();
    vq->labHeiti->setCaption(labHeiti->Caption());
    vq->labMhlnr->setCaption(labMhlnr->Caption());
    vq->labsveit->setCaption(labsveit->Caption());
    vq->labLandnr->setCaption(labLandnr->Caption());
    vq->labHeinum->setCaption(labHeinum->Caption());
    vq->labLandnr->setTag(labLandnr->Tag());
    vq->datSkranDags->setText(datSkranDags->Text());
    vq->Show();
    vq->tabLysing->setTab(0);
    vq->tabLysing->setTab(2);
    vq->tabEin->setTab(1);
    vq->tabEin->setTab(0);
}

}  // namespace registration
