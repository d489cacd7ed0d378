#pragma once
// One property of the work database with its usage units and, under each, its assessment units: usage
// units are created, changed and deleted here, folded in and out with a double click, merged and given
// other assessment units by dragging with the right mouse button. The opener writes fasteignnr, calls
// saekjaGognin (request 535) and shows the window modally on true, or unloads it on false.
#include "fasteignarhaus.h"
#include "vbform.h"

#include "clsNotkunareining.h"
#include "controlarray.h"

namespace adapters {
class SpreadGrid;
class VbButton;
class VbFrame;
class VbImage;
class VbLabel;
class VbMenu;
}  // namespace adapters

namespace properties {

class FrmFasteignNotaein : public adapters::VbForm, public Fasteignarhaus {
    Q_OBJECT
public:
    explicit FrmFasteignNotaein(QWidget* parent = nullptr);
    ~FrmFasteignNotaein() override;
    static FrmFasteignNotaein* instance();
    static FrmFasteignNotaein* ifLoaded();

    // The grid's columns.
    enum Dalkur { kMatseining = 1, kNotnum, kStadfang, kMerking, kNotkun, kLysing, kByggar, kBstig, kFlatarmal,
                  kEin, kMstig, kNoteinnr, kHeinum };

    QString fasteignnr;
    clsNotkunareining cNotkunarEining;

    void Form_Load() override;
    bool saekjaGognin();

    void cmdStofna_Click();
    void cmdTilBaka_Click();
    void Image1_Click();
    void mnubreytanotkunareiningu_Click();
    void mnueydanot_Click();
    void vaSpread2_DblClick(int Col, int Row);

    // The right button on the grid: press, release, the grid's own drag over it and dropped on it;
    // coordinates are the grid's pixels.
    void vaSpread2_MouseDown(int Button, int Shift, int X, int Y);
    void vaSpread2_MouseUp(int Button, int Shift, int X, int Y);
    void vaSpread2_DragOver(int X, int Y);
    void vaSpread2_DragDrop(int X, int Y);
    void SameinaEiningar(const QString& fra, const QString& til);
    bool SetjaMatseininguUndir(const QString& matseining, const QString& til);

    int DregnaLinan = 0;
    int Hreyfiteljari = 0;
    QString HeinumFasteignar;

    adapters::VbFrame* fraNotkunareiningar = nullptr;
    adapters::SpreadGrid* vaSpread2 = nullptr;
    adapters::VbButton* cmdStofna = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;
    adapters::VbImage* Image1 = nullptr;
    adapters::VbMenu* mnunotaval = nullptr;
    adapters::VbMenu* mnubreytanotkunareiningu = nullptr;
    adapters::VbMenu* mnueydanot = nullptr;

    // The area of a row as a number.
    double flatarmal(int row) const;

private:
    void build();
    void lesaFaersla(const QString& r);
    void opnaValmynd(int row);
    // Fills the usage list of the dialog; the program ends when the code table cannot be had.
    void fyllaNotkun();
    bool skaletrad(int row) const;
    void setjaSkaletrad(int row, bool on);
    void faeraMatseiningu(int fra, int til);
    bool m_captionSet = false;
};

// Opens the property's usage units: true when it was loaded and shown.
bool opnaNotkunareiningar(const QString& fasteignnr);

}  // namespace properties
