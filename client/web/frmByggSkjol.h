#pragma once
// The register of a parcel's building documents: the list of its entries, and for a user with the
// drawings right the entry of a new one, changes and deletion.
#include "vbform.h"
#include "requesttext.h"

namespace adapters {
class FpDateTime;
class KeyedListView;
class VbButton;
class VbCombo;
class VbTab;
class VbTextBox;
}  // namespace adapters

namespace web {

class frmByggSkjol : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmByggSkjol(QWidget* parent = nullptr);
    static frmByggSkjol* instance();
    static frmByggSkjol* ifLoaded();

    // The one set-up of its openers: the parcel into txtLandnr (shown text and tag), the caption's
    // addition, the list loaded, the editing taken away without the drawings right; then shown modally.
    static void opna(const QString& birtLandnr, const QString& landnr, const QString& fyrirsogn, bool rettTeikn);

    adapters::VbTab* tabSkraning = nullptr;
    adapters::KeyedListView* LstListi = nullptr;
    adapters::VbTextBox* txtSerial = nullptr;
    adapters::FpDateTime* DatDag = nullptr;
    adapters::VbTextBox* txtLandnr = nullptr;
    adapters::VbCombo* lstTegund = nullptr;
    adapters::VbTextBox* txtSkraningarAdili = nullptr;
    adapters::VbTextBox* txtSkyring = nullptr;
    adapters::VbButton* cmdTabbi = nullptr;
    adapters::VbButton* cmdStadfesta = nullptr;
    adapters::VbButton* cmdHreinsa = nullptr;
    adapters::VbButton* cmdEyda = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void tabSkraning_Click(int PreviousTab);
    void cmdTabbi_Click();
    void LstListi_Click();
    void LstListi_DblClick();
    void cmdHreinsa_Click();
    void txtSerial_Change();
    void cmdStadfesta_Click();
    void cmdEyda_Click();
    void cmdTilBaka_Click();

    QString valinnLykill() const { return m_lykill; }

private:
    void fyllaLista(const core::RequestText& texti);
    bool raðnumerYfirNulli() const;
    QString m_lykill;   // the entry to select again after the list is reloaded
};

}  // namespace web
