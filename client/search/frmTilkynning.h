#pragma once
// The diary-registered notices: ownership-division declarations, parcel deletions, changed construction
// stages, requests for a new assessment stage and changed parcel sizes. The window loads the list itself
// straight through the connector, leaves the hiding of rows to the notice filter, sorts by a clicked
// heading and opens a notice's parcel in the parcel list.
#include "vbform.h"

#include <QDate>
#include <optional>

namespace adapters {
class SpreadGrid;
class VbButton;
class VbImage;
class VbLabel;
}  // namespace adapters

namespace search {

class frmTilkynning : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmTilkynning(QWidget* parent = nullptr);
    static frmTilkynning* instance();   // loaded (and its list read) on first use
    static frmTilkynning* ifLoaded();

    void Form_Load() override;
    void Form_Resize() override;
    void cmd_SaekjaAftur_Click();
    void Command1_Click();
    void SprTilkynningar_Click(int Col, int Row);
    void SprTilkynningar_DblClick(int Col, int Row);
    void SprTilkynningar_MouseDown(int Button, int Shift, int X, int Y);

    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::VbImage* imSia = nullptr;
    adapters::SpreadGrid* SprTilkynningar = nullptr;
    adapters::VbButton* cmd_SaekjaAftur = nullptr;
    adapters::VbButton* Command1 = nullptr;
    adapters::VbButton* cmd_velja = nullptr;

private:
    void hlada();
    int m_sortCol = 0;
    int m_sortOrder = 0;
};

// A notice's date as the server writes it: d.m.yyyy, d/m/yyyy or yyyy-mm-dd; nothing for other text.
std::optional<QDate> dagsetningTilkynningar(const QString& text);

}  // namespace search
