#pragma once
// The owner dialog: a new owner of a property or main unit (mode 2) or one owner record changed (mode
// 4), opened modally from the owner grid. It sends nothing of its own on confirmation: it builds the
// owner record and hands it to the owner register operations, which send it and update the grid.
#include "vbform.h"
#include "requesttext.h"

namespace adapters {
class FpDateTime;
class FpDoubleSingle;
class FpMask;
class VbButton;
class VbFrame;
}  // namespace adapters

namespace owners {

class InsEig : public adapters::VbForm {
    Q_OBJECT
public:
    explicit InsEig(QWidget* parent = nullptr);
    static InsEig* instance();
    static InsEig* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;

    void PICeignr_Validate(bool& Cancel);
    void PICeignr_KeyDown(int& KeyCode, int Shift);
    void PICkt_KeyDown(int& KeyCode, int Shift);
    void PICkt_Validate(bool& Cancel);
    void PICnafn_GotFocus();
    void PICepros_KeyDown(int& KeyCode, int Shift);
    void Command1_Click();
    void HaettaCMD_Click();

    core::RequestText eigandafaersla() const;     // the twelve fields of the owner record, each followed by ";"

    adapters::VbFrame* Frame1 = nullptr;   // holds every edit field and its label
    adapters::FpMask *PICeignr = nullptr, *PICkt = nullptr, *PICnafn = nullptr;
    adapters::FpDoubleSingle* PICepros = nullptr;
    adapters::FpMask* PICeheim = nullptr;
    adapters::FpDoubleSingle* PICgpros = nullptr;
    adapters::FpMask *PICgheim = nullptr, *PICtilv = nullptr;
    adapters::FpDateTime *PICkaupd = nullptr, *PICfluttd = nullptr;
    adapters::VbButton *Command1 = nullptr, *HaettaCMD = nullptr;

private:
    void athugaEigandanumer(bool& cancel);
    QString kennitala() const;          // the ten digits of PICkt
};

}  // namespace owners
