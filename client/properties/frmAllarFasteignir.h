#pragma once
// Every property of the parcel the parcel overview shows, deleted ones included (request 537). From it
// the property card opens, or with "/f" the property's usage units; a deleted property opens its history.
#include "vbform.h"

namespace adapters {
class SpreadGrid;
class VbButton;
}  // namespace adapters

namespace properties {

class frmAllarFasteignir : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmAllarFasteignir(QWidget* parent = nullptr);
    static frmAllarFasteignir* instance();
    static frmAllarFasteignir* ifLoaded();

    // The grid's columns.
    enum Dalkur { kFasteignr = 1, kMerking, kHeiti, kFlokkun, kTexti, kStada, kEytt, kLykill };

    void Form_Load() override;
    void Form_Resize() override;
    void loadList();

    void Command1_Click();
    void cmdnota_Click();
    void cmdTilBaka_Click();
    void sprFasteignir_DblClick(int Col, int Row);

    adapters::SpreadGrid* sprFasteignir = nullptr;
    adapters::VbButton* Command1 = nullptr;
    adapters::VbButton* cmdnota = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;

    // The resize rule in twips: the window's new width and height for a window of the given size and state.
    struct Staerd {
        int breidd, haed;
        int hnappar;   // the buttons' top
        int grind;     // the grid's height
    };
    static Staerd staerdFyrir(int breidd, int haed, int gluggastada);
};

// Shows the window modally for the parcel on the overview.
void synaAllarFasteignir();

}  // namespace properties
