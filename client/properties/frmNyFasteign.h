#pragma once
// The property dialog: saves the header of one property (address name, designation, ÍST 120 class, state)
// with request 541 in a server transaction; in change mode the property shown, in create mode a new
// property on the parcel with its origins (sent ahead, then request 842).
#include "vbform.h"
#include "requesttext.h"

#include <QStringList>

#include <optional>

namespace adapters {
class VbButton;
class VbCombo;
class VbFrame;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace properties {

class frmNyFasteign : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmNyFasteign(QWidget* parent = nullptr);
    static frmNyFasteign* instance();    // loaded on first use, and anew after an unload
    static frmNyFasteign* ifLoaded();

    // Read when the window loads: set them before instance().
    inline static bool FasteignBreyta = false;
    inline static QString Fasteignist120;

    QString FasteignLandnr;
    qint32 FasteignStada = 0;
    std::optional<QStringList> coUppruni;      // nothing in change mode
    QString FasteignHeinum() const { return m_heinum; }
    void setFasteignHeinum(const QString& heinum);

    void Form_Load() override;
    void Form_Activate() override;

    void OKButton_Click();
    void CancelButton_Click();
    void cmdheiti_Click();
    void txtist120_KeyPress(int& KeyAscii);
    void txtist120_DblClick();
    void txtist120_Validate(bool& Cancel);
    void lbluppruni_Click();
    void lbluppruni_MouseMove();
    void Form_MouseMove();

    core::RequestText faersla(const QString& fastnum) const;   // request 541's record
    bool typed() const { return m_typed; }

    adapters::VbLabel* txtuppruni = nullptr;
    adapters::VbLabel* lbluppruni = nullptr;
    adapters::VbLabel* lblheiti = nullptr;
    adapters::VbLabel* lblheinum = nullptr;
    adapters::VbButton* cmdheiti = nullptr;
    adapters::VbTextBox* txtmerking = nullptr;
    adapters::VbLabel* Label6 = nullptr;
    adapters::VbTextBox* txtist120 = nullptr;
    adapters::VbLabel* Label3 = nullptr;
    adapters::VbTextBox* txtflokkun = nullptr;
    adapters::VbLabel* lblstada = nullptr;
    adapters::VbCombo* cobstada = nullptr;
    adapters::VbLabel* lblsveit = nullptr;
    adapters::VbLabel* lblskilabod = nullptr;
    adapters::VbFrame* Frame1 = nullptr;
    adapters::VbButton* OKButton = nullptr;
    adapters::VbButton* CancelButton = nullptr;

private:
    void build();
    bool athugaFlokkun();
    void vista();

    QString m_heinum;
    bool m_typed = false;
    bool m_firstActivation = true;
};

// The code part of a class text: before the first ":", trimmed.
QString ist120Kodi(const QString& text);

}  // namespace properties
