#pragma once
// The construction-stage history of one structure; its filler sets the list and the two labels.
#include "vbform.h"


namespace adapters {
class VbButton;
class VbLabel;
class VbList;
}  // namespace adapters

namespace core {

class frmBSaga : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmBSaga(QWidget* parent = nullptr);
    static frmBSaga* instance();    // loaded on first use, and anew after an unload
    static frmBSaga* ifLoaded();

    void Form_Load() override;

    adapters::VbList* lstBSaga = nullptr;
    adapters::VbLabel* labLandnr = nullptr;
    adapters::VbLabel* labMhl = nullptr;
    adapters::VbButton* butTilbaka = nullptr;

    void butTilbaka_Click();
};

}  // namespace core
