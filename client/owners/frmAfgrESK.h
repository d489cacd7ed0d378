#pragma once
// The ownership-division declarations of a parcel that are being worked on, listed before a delivery
// for the user to tick those this delivery settles; each ticked one is marked on the server. The list
// closes by itself when no declaration remains.
#include "vbform.h"

namespace adapters {
class KeyedListView;
class ListItem;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace owners {

class frmAfgrESK : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmAfgrESK(QWidget* parent = nullptr);
    static frmAfgrESK* instance();
    static frmAfgrESK* ifLoaded();

    // Lists the parcel's declarations (request 881); the first fill after the load shows the list modally.
    void SaekjaESK(const QString& landnr);

    void Form_Load() override;
    void Form_Resize() override;
    void cmdStadfesta_Click();
    void cmdTilBaka_Click();
    void LstEsk_ItemCheck(adapters::ListItem* Item);

    adapters::VbLabel* Label1 = nullptr;
    adapters::KeyedListView* LstEsk = nullptr;
    adapters::VbButton *cmdStadfesta = nullptr, *cmdTilBaka = nullptr;

private:
    QString m_landnr;
    bool m_stadfest = false;
};

}  // namespace owners
