/*
 * Holds name and coordinate records in one process-wide object, keyed by grid row. Adding creates
 * a set on demand, and lookups treat an absent set as empty. Deleting a row rekeys both sets
 * together, keeping them aligned with the grid.
 */
#include "heitihnit.h"

namespace parcels {

Nyskraning& nyskraning() {
    static Nyskraning n;
    return n;
}

QString rodarlykill(int row) { return QStringLiteral("K") + QString::number(row); }

bool ErHeitiSkrad(int row) {
    const HeitiSafn& s = nyskraning().gHeiti;
    return s && s->contains(rodarlykill(row));
}

bool ErHnitSkrad(int row) {
    const HnitSafn& s = nyskraning().gHnit;
    return s && s->contains(rodarlykill(row));
}

std::shared_ptr<clsHeiti> baetaVidHeiti(int row, std::shared_ptr<clsHeiti> heiti) {
    HeitiSafn& s = nyskraning().gHeiti;
    if (!s) s.emplace();
    // Add ignores a key already in use, so the row must be free for the returned record to be the
    // stored one.
    s->Add(heiti, rodarlykill(row));
    return heiti;
}

std::shared_ptr<clsHnit> baetaVidHnit(int row, std::shared_ptr<clsHnit> hnit) {
    HnitSafn& s = nyskraning().gHnit;
    if (!s) s.emplace();
    s->Add(hnit, rodarlykill(row));
    return hnit;
}

namespace {

template <class Safn>
void faeraNidur(Safn& s, int row, int sidastaRod) {
    if (!s) return;
    s->Remove(rodarlykill(row));
    // Ascending order frees each target key before Add needs it: deleting row 2 of 4 moves K3 to
    // K2, then K4 to K3.
    for (int i = row + 1; i <= sidastaRod; ++i) {
        auto item = s->Item(rodarlykill(i));
        if (!item) continue;
        s->Remove(rodarlykill(i));
        s->Add(item, rodarlykill(i - 1));
    }
}

}  // namespace

void eydaRodarskrum(int row, int sidastaRod) {
    Nyskraning& n = nyskraning();
    faeraNidur(n.gHeiti, row, sidastaRod);
    faeraNidur(n.gHnit, row, sidastaRod);
    if (n.gHeiti && n.gHeiti->count() == 0) n.gHeiti.reset();
}

}  // namespace parcels

namespace parcels {
QStringList tegundirHnita() {
    // Reordering these would relabel existing points.
    return {QStringLiteral("Óskilgreint"), QStringLiteral("Miðpunktur mannvirkis"), QStringLiteral("Inngangur mannvirkis"),
            QStringLiteral("Aðkoma landeignar"), QStringLiteral("Innan afmörkunar landeignar"),
            QStringLiteral("Innan áætlaðs byggingarreits")};
}
}  // namespace parcels
