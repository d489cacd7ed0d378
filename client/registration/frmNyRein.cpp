#include "frmNyRein.h"

#include "beidni.h"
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

#include <QLayout>

namespace registration {

using namespace adapters;

frmNyRein* frmNyRein::instance() { return globalForm<frmNyRein>().get(); }
frmNyRein* frmNyRein::ifLoaded() { return globalForm<frmNyRein>().ifLoaded(); }

frmNyRein::frmNyRein(QWidget* parent) : RegistrationTableForm(QStringLiteral("frmNyRein"), Variant::Work, parent) {
    auto* vq = named(new VbButton(QStringLiteral("Skráning í VQ"), this), QStringLiteral("skraningIVQ"));
    layout()->addWidget(vq);
    connect(vq, &VbButton::Click, this, &frmNyRein::skraningIVQ_Click);
}

void frmNyRein::Form_Load() {
    core::SynaForm(this);
    styleGrids();
    fillFixedLists();
    core::FyllaKodalista(*cmbEfnu, QStringLiteral("BYGGEFNI"), 2, true);
    core::FyllaKodalista(*cmbEfnb, QStringLiteral("BYGGEFNI"), 2, true);
    core::FyllaMatsstigalista(*cmbmBstig);
    core::FyllaKodalista(*cmbBstig, QStringLiteral("BSTIG2"), 2, true);
}

void frmNyRein::Form_Activate() { core::SkiptaUmGrunn(1); }

int frmNyRein::FaByggLys(const QString& lnr, const QString& mnr, bool beraSaman) {
    (void)beraSaman;
    return fetchDescription(lnr, mnr);
}

int frmNyRein::FaMannvirki(const QString& lnr, const QString& mnr, bool beraSaman) {
    (void)beraSaman;
    return fetchSizes(lnr, mnr);
}

int frmNyRein::Samantekt() { return fetchSummary(landnr() + u';' + mhlnr() + u';'); }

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
    skraAth(record, landnr(), mhlnr());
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
