/*
 * Fetches the construction history of the structure named by the session's key fields and shows it
 * in frmBSaga. The key must be set before the call; a non-zero answer to request 251 gives a
 * status text and leaves the window untouched.
 */
#include "byggingarsaga.h"

#include "beidni.h"
#include "requesttext.h"
#include "formroutines.h"
#include "frmBSaga.h"
#include "session.h"
#include "vbcombo.h"
#include "vbcompat.h"
#include "vbcontrols.h"

namespace structures {

namespace {

// A floor or unit part of blanks asks for every floor or unit.
QString partOrAll(const QString& part) { return vb::Trim(part).isEmpty() ? QStringLiteral("%") : part; }

}  // namespace

void FaByggingarsogu() {
    const core::Session& s = core::session();
    // the structure list's row
    const core::RequestText texti{core::raw(s.gMhlLandnr), core::raw(s.gMhlNumer), core::raw(partOrAll(s.gMhlHaed)),
                                  core::raw(partOrAll(s.gMhlEining))};
    const int svar = core::SendaBeidni(251, texti, s.gBeidniFlagg);
    if (svar != 0) {
        core::SetjaStodu(QStringLiteral("Engin byggingasaga fannst ") + QString::number(svar));
        core::FelaStundaglas();
        return;
    }
    core::frmBSaga* f = core::frmBSaga::instance();
    f->labLandnr->setCaption(s.gMhlLandnr);
    f->labMhl->setCaption(s.gMhlNumer + QLatin1Char(' ') + s.gMhlHaed + QLatin1Char('-') + s.gMhlEining);
    f->lstBSaga->Clear();
    // Reading stops at a non-zero code or at a record beginning with "&&", which is not added to
    // the list.
    QString lina;
    while (core::getRec(lina, 80) == 0 && !lina.startsWith(QStringLiteral("&&"))) f->lstBSaga->AddItem(lina);
    // An empty reply leaves no first entry to select, but the window is shown all the same.
    if (f->lstBSaga->ListCount() > 0) f->lstBSaga->setListIndex(0);
    f->Show();
    core::FelaStundaglas();
}

}  // namespace structures
