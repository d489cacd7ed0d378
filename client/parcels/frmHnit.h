#pragma once
// The coordinate form ("Skráning staðfanga "): easting, northing, kind and remark of one new parcel's
// address point, edited in place in its gHnit record. The opener makes sure the record exists, sets
// gSjalfgefidHnit from it, makes the form (new frmHnit), sets the five public variables, may extend the
// caption and show the remark, and shows it modally; Show loads it with those values.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbLabel;
class VbList;
class VbTextBox;
}  // namespace adapters

namespace parcels {

class clsHnit;
struct Kortastada;

class frmHnit : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmHnit(QWidget* parent = nullptr);
    static frmHnit* ifLoaded();     // the form being shown, or null

    int radnumerHnita = 0;          // grid row: the record "K" & row of gHnit
    QString landnumer;
    QString heitinr;
    QString Heiti;                  // the title of the map window
    QString sveit;                  // municipality (first four) and locality (last two)

    void Form_Load() override;
    void CmdKortasja_Click();
    void cmdStadfesta_Click();
    void cmdHaettavid_Click();
    // The map window's point, mode 3.
    void takaKortapunkt(const Kortastada& punktur);

    adapters::VbLabel* lblHnit = nullptr;
    adapters::VbLabel* lblXhnit = nullptr;
    adapters::VbLabel* lblYhnit = nullptr;
    adapters::VbLabel* lblteg = nullptr;
    adapters::VbLabel* lblAth = nullptr;
    adapters::VbTextBox* txtXhnit = nullptr;
    adapters::VbTextBox* txtYhnit = nullptr;
    adapters::VbTextBox* txtGerd = nullptr;
    adapters::VbTextBox* txtAth = nullptr;
    adapters::VbList* lstteg = nullptr;
    adapters::VbButton* CmdKortasja = nullptr;
    adapters::VbButton* cmdStadfesta = nullptr;
    adapters::VbButton* cmdHaettavid = nullptr;

private:
    void veljaTegund(int tegund);
    std::shared_ptr<clsHnit> m_hnit;
};

// Coordinates compared as the register keeps them: a text without a comma stands for "<text>,0".
bool samaHnit(const QString& a, const QString& b);

}  // namespace parcels
