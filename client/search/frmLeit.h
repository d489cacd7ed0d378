#pragma once
// The parcel search "Leit": by street name, by number or by place identifier, in that precedence, and
// the user's work-database and delivered lists. frmLeit2 is the same window as the picker of the work
// forms: shown modally, it hands its results to the picker twins and closes after every job.
#include "controlarray.h"
#include "requesttext.h"
#include "vbform.h"

namespace adapters {
class FpMask;
class FpText;
class SpreadGrid;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace search {

class frmLeit : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmLeit(QWidget* parent = nullptr);
    static frmLeit* instance();     // loaded on first use
    static frmLeit* ifLoaded();

    bool isPicker() const { return m_picker; }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void butLeita_Click();
    void butHreinsa_Click();
    void butVinnug_Click(int index);
    void butHaetta_Click();
    void butTilbaka_Click();

    adapters::FpMask* txtPLandnr = nullptr;
    adapters::FpMask* txtPStadgr = nullptr;
    adapters::FpText* txtHeiti = nullptr;
    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbLabel* Label3 = nullptr;
    adapters::VbLabel* Label4 = nullptr;
    adapters::VbLabel* Label5 = nullptr;
    adapters::VbButton* butLeita = nullptr;
    adapters::VbButton* butHreinsa = nullptr;
    adapters::ControlArray<adapters::VbButton> butVinnug;   // frmLeit2 has element 0 only
    adapters::VbButton* butHaetta = nullptr;                // frmLeit only
    adapters::VbButton* butTilbaka = nullptr;               // frmLeit2 only

protected:
    frmLeit(const QString& name, bool picker, QWidget* parent);

private:
    void build();
    void leita();
    bool anyFieldFilled() const;
    void fillParcels(const core::Field& texti, int beidni);
    bool m_picker = false;
};

class frmLeit2 : public frmLeit {
    Q_OBJECT
public:
    explicit frmLeit2(QWidget* parent = nullptr);
    static frmLeit2* instance();
};

// F5 in the search windows: the focus goes to the main window's municipality list cmbSveit.
void fokusASveitarlista();

}  // namespace search
