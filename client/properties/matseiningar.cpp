/*
 * Builds and sends the numbered requests for assessment units and turns each return code into a
 * window, a status line or a status message. Fetching, numbering and changing go through
 * core::SendaBeidni, while creating, linking and unlinking share sendaBeintOgSkyra. Unlinking is
 * the one chain: request 575 must succeed before the "-" form of 574 is sent and the grid row
 * deleted.
 */
#include "matseiningar.h"

#include "FastMynd.h"
#include "TNGISTEF.h"
#include "beidni.h"
#include "bodbox.h"
#include "formroutines.h"
#include "recordwindows.h"
#include "requesttext.h"
#include "session.h"
#include "skilabod.h"
#include "spreadgrid.h"
#include "vbcompat.h"

namespace properties {
namespace {

// A direct exchange of a record sent trimmed; a refusal is explained by status message 105. True on return
// code 0. A text that may not go is stopped whole, before its record is taken out of it to be trimmed.
bool sendaBeintOgSkyra(int nr, const core::RequestText& texti) {
    if (!core::mayGo(nr, texti)) return false;
    const int svar =
        structures::sendaBeint(nr, core::RequestText::bare({core::joined(vb::Trim(texti.text()))}), true, 64);
    // The connector has already shown its own text for a transport failure, so message 105 is kept
    // for refusals by the server.
    if (svar == structures::kTransportFailed) return false;
    if (svar != 0) {
        core::SynaSkilabod(105);
        return false;
    }
    return true;
}

// A blank part is sent as a star. The first part is trimmed again afterwards and goes as "*",
// while the next two are cut to two characters and go as "* ".
QString eda(const QString& t) { return vb::Trim(t).isEmpty() ? QStringLiteral("* ") : t; }

}  // namespace

QString FaNyttMatsnumer(const QString& heinum, const core::RequestText& annad) {
    if (core::SendaBeidni(166, core::RequestText::bare({core::raw(vb::Trim(heinum))}).add(annad), 1) != 0) {
        core::SynaSkilabod(105);
        return QString();
    }
    QString record;
    // The reply is read only after the request succeeded; a failed read gives an empty number
    // without a message.
    if (core::getRec(record, 10) != 0) return QString();
    return vb::Left(record, 7);
}

core::RequestText matseiningartexti(const QString& landnr, const QString& mhl, const QString& hluti3,
                                    const QString& hluti4, bool fasteign, const QString& numer) {
    // the openers pass the keys of server records and of their own labels
    return {core::raw(fasteign ? QStringLiteral("F") : QStringLiteral("L")), core::raw(vb::Trim(landnr)),
            core::raw(vb::Trim(eda(mhl))), core::raw(vb::Left(eda(hluti3), 2)), core::raw(vb::Left(eda(hluti4), 2)),
            core::raw(numer)};
}

void SaekjaMatseiningu(const QString& landnr, const QString& mhl, const QString& hluti3, const QString& hluti4,
                       int skoda, bool fasteign, const QString& numer, const QString& opnari) {
    const int svar = core::SendaBeidni(661, matseiningartexti(landnr, mhl, hluti3, hluti4, fasteign, numer), 1);
    // On a refusal FastMynd is not opened, so no window shows an old or empty unit.
    if (svar != 0) {
        core::SetjaStodu(QStringLiteral("Villa: (") + QString::number(svar) + QStringLiteral(") lesa faste"));
        return;
    }
    SynaMatseiningu(skoda, opnari);
}

bool StofnaMatseiningu(const core::RequestText& faersla) {
    if (!sendaBeintOgSkyra(570, faersla)) return false;
    core::SynaSkilabod(120);
    return true;
}

void BreytaMatseiningu(const core::RequestText& faersla) {
    // Code 1 has its own message, because it means the name of a sub unit may not be changed;
    // other failures share 105.
    const int svar = core::SendaBeidni(576, faersla, 0);
    if (svar == 0) core::SetjaStodu(QStringLiteral("Færslu breytt"));
    else if (svar == 1) core::BirtaBodBox(QStringLiteral("Ekki leyfilegt að breyta heiti undireignar!"), 48);
    else core::SynaSkilabod(105);
}

void TengjaEiningu(const QString& landnr, const QString& mhl, const QString& haed, const QString& eining,
                   const QString& formerki) {
    // The values run together without separators, so their order and widths alone tell them apart.
    sendaBeintOgSkyra(574, core::RequestText::bare({core::raw(vb::Trim(landnr)), core::raw(vb::Trim(mhl)), core::raw(vb::Trim(haed)),
                                                   core::raw(vb::Trim(eining)), core::raw(vb::Trim(formerki))}));
}

void FjarlaegjaTengieiningu(const QString& landnr, const QString& mhl, const QString& haed,
                            const QString& eining, const QString& numer) {
    core::RequestText texti;
    for (const QString& v : {landnr, mhl, haed, eining, numer}) texti << core::raw(vb::Trim(v));
    if (!sendaBeintOgSkyra(575, texti)) return;
    TengjaEiningu(landnr, mhl, haed, eining, QStringLiteral("-"));
    adapters::SpreadGrid* grid = FastMynd::instance()->EinSpread;
    // Action 5 works on the grid's current row, which is therefore set to the active row first.
    grid->setRow(grid->ActiveRow());
    grid->setAction(5);
    core::SynaSkilabod(111);
}

}  // namespace properties
