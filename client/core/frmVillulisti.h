#pragma once
// A plain window that lists what its opener put into `lstVillur`; "Til baka" (or Esc) closes it.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbList;
}  // namespace adapters

namespace core {

class frmVillulisti : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmVillulisti(QWidget* parent = nullptr);
    void Form_Load() override;
    void cmdTilBaka_Click();

    adapters::VbList* lstVillur = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;
};

}  // namespace core
