#pragma once
// The server's checklist of a parcel as a tree with check boxes. Before a delivery the user ticks what
// is fulfilled and confirms, and the ticked items are recorded one by one; from the main menu it is
// shown for reading only. The opener shows it modally after SaekjaTekklistann and unloads it after.
#include "vbform.h"

namespace adapters {
class KeyedTreeView;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace delivery {

class FrmTekklisti : public adapters::VbForm {
    Q_OBJECT
public:
    explicit FrmTekklisti(QWidget* parent = nullptr);
    static FrmTekklisti* instance();
    static FrmTekklisti* ifLoaded();

    // ---- public members
    bool TekkHaettavid = true;   // the user backed out (or ticked nothing)
    // Fills the tree for the parcel; mode 0 ticking and confirming, 1 reading only. False when refused.
    bool SaekjaTekklistann(const QString& lykill, int hamur);

    void Form_Load() override;
    void Command1_Click();
    void cmdStadfesta_Click();
    void Tekklisti_MouseMove(int Button, int Shift, int X, int Y);

    adapters::KeyedTreeView* Tekklisti = nullptr;
    adapters::VbButton* cmdStadfesta = nullptr;
    adapters::VbButton* Command1 = nullptr;
    adapters::VbLabel* Label1 = nullptr;

private:
    QString m_lykill;   // the parcel whose items are recorded
};

// The main menu's checklist of a parcel (its key as the parcel list holds it), for reading only; an
// empty key shows nothing.
void SynaTekklista(const QString& lykill);

}  // namespace delivery
