#pragma once
// Creating several parcels from one: the origin parcel in row 1, parcels created from it earlier below
// it, and from byrjairod on the new parcels being entered now. The confirm run allocates their numbers
// on the server row by row; the summary prints what was created; "Til baka" stores the new addresses'
// coordinates and writes one notice that lists the new parcels. The parcel form fills the public
// variables and the first rows, then shows the window modally.
#include "vbform.h"

namespace adapters {
class SpreadGrid;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace parcels {

class FrmStofnaLodir2 : public adapters::VbForm {
    Q_OBJECT
public:
    explicit FrmStofnaLodir2(QWidget* parent = nullptr);

    // written by the parcel form before the window is shown
    QString HeitiLodar;        // the origin's street: default name of a new row's address
    QString Husnumer;          // the origin's house number
    QString Upprunaland;       // the origin's land number
    QString BirtUpprunaland;   // the origin's land number as shown
    QString gStaerdLodar;      // the origin's size, in its unit
    QString gLodarEining;      // "ha" or "m²"
    int byrjairod = 0;         // first new row; the rows above it are read-only

    bool Athugalod(long row);
    bool AthugaHeiti(long row, bool full);

    // True when everything entered is stored; the grid's name and coordinate handlers clear it.
    bool Vistad = true;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void cmdStadfesta_Click();
    void cmdPrenta_Click();
    void cmdTilBaka_Click();
    // The grid
    void sprLodir_Advance(bool AdvanceNext);
    void sprLodir_ButtonClicked(int col, int row, int buttonDown);
    void sprLodir_Change(int col, int row);
    void sprLodir_KeyDown(int& KeyCode, int Shift);
    void sprLodir_KeyPress(int& KeyAscii);
    void sprLodir_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);

    QString radnumer() const { return m_radnumer; }   // the batch serial number, "" until fetched

    adapters::SpreadGrid* sprLodir = nullptr;
    adapters::VbButton* cmdStadfesta = nullptr;
    adapters::VbButton* cmdPrenta = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;
    adapters::VbLabel* Label4 = nullptr;
    adapters::VbLabel* lblMalsnumer = nullptr;
    adapters::VbLabel* Label3 = nullptr;
    adapters::VbLabel* lblStaerd = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbLabel* lbSveitarfelag = nullptr;
    adapters::VbLabel* lblSveitarfelagHeiti = nullptr;
    adapters::VbLabel* lblnotkun = nullptr;
    adapters::VbLabel* Label5 = nullptr;

private:
    bool AthugaNyttLandnumer(int row, const QString& svfn, QString& lodnr, QString& landnr);
    bool SkraHnitNyrrarLodar(int row, const QString& birt, const QString& lykill);
    void PrentaStofnadarLandeignir();
    void heitiLinu(int row);     // the name button of a row
    void hnitLinu(int row);      // the coordinate button of a row
    void rangtSvaedi(int row);   // the area code's refusal, with its cell made active
    double nyjarStaerdir() const;   // the new rows' sizes in square metres
    void synaEftirstaerd(bool vara);   // lblStaerd: the origin less the new sizes
    void lokaskref();   // the close step before the window unloads
    QString texti(int col, int row) const;
    double staerd(int row) const;   // column 7 in square metres; 0 when it is no number
    QString staerdSemSlegin(int row) const;

    QString m_radnumer;        // the batch serial number, fetched once per window
    double m_heildStaerd = 0;  // total of the new sizes of the last run
};

FrmStofnaLodir2& stofnaLodir();   // the program's one batch window

}  // namespace parcels
