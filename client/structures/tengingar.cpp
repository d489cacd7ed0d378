/*
 * Fills the shared hook tables with the structure and land record loaders, so callers can reach
 * them without linking directly; the search hook drops its third argument.
 */
#include "tengingar.h"

#include "frmStofn2.h"
#include "hladarar.h"
#include "recordwindows.h"
#include "searchhooks.h"

namespace structures {

void installHooks() {
    StructureHooks& h = structureHooks();
    h.FaByggingarmatshluta = FaByggingarmatshluta;
    h.FaFlot = FaFlot;
    h.FaHlunnindi = FaHlunnindi;
    h.FaLandrettindi = FaLandrettindi;
    h.FaMatshluta = FaMatshluta;
    h.BreytaLandeign = &parcels::BreytaLandeign;
    search::searchHooks().FaLod = [](const QString& landnr, int kall, int) { FaLod(landnr, kall); };
}

}  // namespace structures
