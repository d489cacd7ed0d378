#pragma once
// The usage, municipality and code-table picker. Its Tag tells the mode: "Byggdir" (municipalities and
// settlements, filled by FaByggdalista), "Notkun" (usage codes, filled by FaNotkunarlista) or its design
// tag "vg", a work window (a code table the caller filled). A choice writes the code into gMarkreitur and sets gValinnKodi or, in
// the municipality mode, gValinnKodiTexti, with the entry's text in gValinnTexti.
#include "vbform.h"

#include <QString>

namespace adapters {
class VbButton;
class VbFrame;
class VbList;
}  // namespace adapters

namespace core {

class frmNotk : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmNotk(QWidget* parent = nullptr);
    static frmNotk* instance();    // loaded on first use, and anew after an unload
    static frmNotk* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;

    adapters::VbFrame* Frame1 = nullptr;
    adapters::VbList* lstNotk = nullptr;
    adapters::VbButton* butMeira = nullptr;
    adapters::VbButton* Command1 = nullptr;

    void lstNotk_DblClick();
    void lstNotk_KeyPress(int& KeyAscii);
    void butMeira_Click();
    void Command1_Click();

private:
    void choose(bool activeCellFirst);
};

// Fills the list (frmNotk's lstNotk) with the municipalities and settlements of the filter's
// municipality ("mmmm-bb", or "" for all), selects the one the filter names and shows frmNotk modally;
// an open window only gets the new list.
void FaByggdalista(adapters::VbList& list, const QString& filter);

// Inserts the usage codes first..last into the list (frmNotk's lstNotk) from position firstPosition on
// and shows frmNotk modally.
void FaNotkunarlista(adapters::VbList& list, int first, int last, int firstPosition);

}  // namespace core
