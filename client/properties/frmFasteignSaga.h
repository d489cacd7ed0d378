#pragma once
// The history of one property (request 536), thirteen columns a record; rows of the states "S" and "V"
// set off in the tool-tip colour. The opener writes sagaFasteignr before the first touch loads the window.
#include "vbform.h"

namespace adapters {
class SpreadGrid;
class VbButton;
}  // namespace adapters

namespace properties {

class frmFasteignSaga : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmFasteignSaga(QWidget* parent = nullptr);
    static frmFasteignSaga* instance();    // loaded on first use, and anew after an unload
    static frmFasteignSaga* ifLoaded();

    inline static QString sagaFasteignr;   // read when the window loads

    void Form_Load() override;
    void Form_Resize() override;
    void cmdTilBaka_Click();

    adapters::SpreadGrid* sprFasteign = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;

private:
    int m_breiddGrids = 0, m_haedGrids = 0, m_vinstriHnapps = 0, m_efstHnapps = 0;
};

// sagaFasteignr, then a blank and the number as shown after the caption, then the window modally.
void opnaSogu(const QString& lykill, const QString& birtNumer);

}  // namespace properties
