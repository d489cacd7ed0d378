/*
 * Assigns captureless lambdas to hook slots held by core and search, each forwarding its arguments
 * to a window class or function included here. A second call merely assigns the same lambdas
 * again.
 */
#include "webhooks.h"

#include "documenthooks.h"
#include "documents.h"
#include "frmByggSkjol.h"
#include "frmVidhengi.h"
#include "frmskjalalisti.h"
#include "fpedit.h"
#include "propertyhooks.h"
#include "searchhooks.h"
#include "velja.h"

namespace web {

void installHooks() {
    core::propertyHooks().saekjaskjol = [](const QString& lykill, const QString& tegund, QWidget* eigandi) {
        frmskjalalisti::saekjaskjol(lykill, tegund, eigandi);
    };
    core::documentHooks().OpenRegisteredDocument = [](QString& skjalnr, QString& tegund) {
        OpenRegisteredDocument(skjalnr, tegund);
    };
    core::pickerHooks().setjaMatseiningu = [](const QString& eining) {
        // Only a window that is already loaded receives the unit; with none, the call does
        // nothing.
        if (frmVidhengi* f = frmVidhengi::ifLoaded()) f->txteining->setText(eining);
    };
    search::searchHooks().frmByggSkjol = [](const search::ByggSkjolUppsetning& u) {
        frmByggSkjol::opna(u.birtLandnr, u.landnr, u.birtLandnr, u.rettTeikn);
    };
}

}  // namespace web
