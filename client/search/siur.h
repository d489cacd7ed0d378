#pragma once
// The list filters: the six stored values of section "Síur" of the per-user settings, and the two row
// filters that hide rows of grids already filled. The filters read the live state from the filter
// dialogs' controls (loading a dialog that is not loaded), never from the store.
#include <QMap>
#include <QString>

#include <functional>

namespace adapters {
class SpreadGrid;
class VbCheck;
class VbLabel;
class VbForm;
}  // namespace adapters

namespace search {

// ---- the stored values
inline const QString kSiurSection = QStringLiteral("Síur");
inline const QString kFraSvfn = QStringLiteral("Frá svfn");        // "0000-00: Reykjavík"
inline const QString kTilSvfn = QStringLiteral("Til svfn");        // "8999-99: Tilraunasveit"
inline const QString kSiur = QStringLiteral("Síur");               // "|1|0|1": one flag per class box
inline const QString kLodir = QStringLiteral("Lóðir");             // "1|1|1|1"
inline const QString kEmbaetti = QStringLiteral("Embætti");        // "411|449"
inline const QString kTegundTilkynningar = QStringLiteral("Tegund tilkynningar");   // "1|1|1|1|1"

QString lesaSiu(const QString& key, const QString& deflt = {});
void vistaSiu(const QString& key, const QString& value);
// A stored flag as a box state: "0" unchecked, anything else that reads as a number other than 0 checked;
// a text that is no number leaves the box as it is (deflt).
int flaggGildi(const QString& flag, int deflt);

// ---- the parcel list as the filters see it, found by name
struct Landeignalisti {
    adapters::VbForm* form = nullptr;
    adapters::SpreadGrid* sprLand = nullptr;
    adapters::VbLabel* labSvfn = nullptr;
    adapters::VbLabel* lblFlokkar = nullptr;
    adapters::VbLabel* lblLodir = nullptr;
    QMap<int, adapters::VbCheck*> chkstodur;
};
// The open frmVLand, or an empty one (form null) when the parcel list is not loaded: a filter confirmed
// then has no list to mark or filter.
Landeignalisti finnaLandeignalista();
// Writes a heading of sprLand's row 0 and turns the grid's repainting on.
void setjaFyrirsogn(const Landeignalisti& listi, int col, const QString& text);

// ---- row tests shared by the list loader and SynaSiustodu
// The class filter: true when the first unchecked class box tagged with the row's class (or "ANN" for a
// row without class) hides it. `virk` is set when an unchecked box is passed.
bool flokkurFelur(const QString& flokkur, bool* virk = nullptr);
// The land-type filter of the parcel list: true when the box of the land-use number's group is
// unchecked. No box unchecked, or all four unchecked, hides nothing; neither does a text that is no number.
bool lodartegundFelur(const QString& notkun);
bool lodartegundVirk();   // some but not all of the four boxes unchecked
// The state filter on the state cell (column 3) of a row: true when an unchecked state box governs it.
bool stadaFelur(const Landeignalisti& listi, int row);

// The parcel list's rows by class, land type, municipality and state.
void SynaSiustodu();

// ---- the notice list frmTilkynning, found by name
struct SiurHooks {
    // Loads the notice list unseen when it is not loaded; its owner sets it.
    std::function<void()> hladaTilkynningum;
};
SiurHooks& siurHooks();

// The notice list's rows by land type, notice type, municipality and office; shows imSia when it hides one.
void SiaTilkynningar();

}  // namespace search
