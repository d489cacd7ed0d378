#pragma once
// The delivery history of a parcel: who delivered its work and when, with what explanation, and who
// confirmed it, side by side and read-only. FyllaAfhendingalista fills it with one request and shows it.
#include "vbform.h"

namespace adapters {
class SpreadGrid;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace delivery {

class frmAfhlst : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmAfhlst(QWidget* parent = nullptr);
    static frmAfhlst* instance();   // loaded on first use
    static frmAfhlst* ifLoaded();

    void Form_Load() override;
    void Form_Resize() override;
    void butTilbaka_Click();

    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::SpreadGrid* sprSaga = nullptr;
    adapters::SpreadGrid* sprStadf = nullptr;
    adapters::VbButton* butTilbaka = nullptr;
};

// Request 281 for the parcel; deliveries (field 1 "A") into sprSaga, the rest into sprStadf, the
// caption "<landnr>-<heiti>". A refused request shows nothing and leaves an open window as it was.
void FyllaAfhendingalista(const QString& landnr, const QString& heiti);

}  // namespace delivery
