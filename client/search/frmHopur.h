#pragma once
// The history of a parcel group: one row per operation done in the group (moves, merges, unit links,
// linked and new parcels), and the undo of a selected move or link. Filled and shown modally by FaHop
// and SynaFlutningaHops (modHopvinnsla); the opener reads their result after it closes.
#include "vbform.h"

namespace adapters {
class KeyedListView;
class ListItem;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace search {

// Columns of lstvHopur, 1-based as the list counts them.
enum HopurDalkur {
    kLnrFra = 1, kMhlFra, kNotkun, kLnrTil, kMhlTil, kNotandi, kAdgerd, kRadnrFra, kRadnrTil, kMatseining,
    kFastnumFra, kFastnumTil, kHeitinrFra, kHeitinrTil,
};

class frmHopur : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmHopur(QWidget* parent = nullptr);

    // Who opened it: 1 the structure-move window, 2 the unit-linking window, 3 the structure list's
    // cancel (moves of the parcel), 0 its second step (the whole group, cancel flag).
    int Hamur() const { return m_hamur; }
    void setHamur(int hamur) { m_hamur = hamur; }
    bool hopurEydaUrVinnugrunni = false;   // opened as part of cancelling a parcel's changes

    void Form_Activate() override;
    void Form_Resize() override;
    void cmdTakaAftur_Click();
    void cmdTilBaka_Click();
    void lstvHopur_Click();
    void lstvHopur_DblClick();
    void lstvHopur_KeyDown(int& KeyCode, int Shift);
    void lstvHopur_KeyUp(int& KeyCode, int Shift);

    // One row from a group record, with the row text and columns the filler chose; a row whose key is
    // already listed is passed over (false).
    bool baetaVidLinu(const QStringList& dalkar, const QString& lykill, const QString& tag);
    // Enables cmdTakaAftur when the selected row moved between two parcels (the filler's rule).
    void virkjaEftirVali();

    adapters::KeyedListView* lstvHopur = nullptr;
    adapters::VbButton* cmdTakaAftur = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;
    adapters::VbLabel* Label1 = nullptr;

private:
    void takaAfturFlutning(adapters::ListItem& lina);
    void takaAfturTengingu(adapters::ListItem& lina);
    bool spyrjaUmOstadfest(bool tengingar);   // false when the user declines; Breytt is then False again
    void endurnyja();
    void veljaRegla();

    int m_hamur = 0;
};

// The program's one history window.
frmHopur& hopGluggi();
frmHopur* hopGluggiEfOpinn();

// Kind text of a group record's field 12.
QString tegundAdgerdar(const QString& tegund);
// A row's key: "K" and fields 1, 3, 2, 4, 13, 15; its tag fields 1, 3, 14, 15 joined by ";".
QString linulykill(const QStringList& f);
QString linutag(const QStringList& f);

}  // namespace search
