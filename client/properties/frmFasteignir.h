#pragma once
// The properties of one parcel with their state, for one structure or the whole parcel; new properties
// are made here out of the chosen origins (request 886), one or several at a time, and the assigned
// numbers are printed. Each opener creates it anew in gVinnugluggi, sets Landnr, BirtLandnr, cmhl and
// the caption of Label_FraSvfn, and shows it modally (opnaFasteignir).
#include "vbform.h"
#include "requesttext.h"
#include "vinnugluggar.h"

namespace vb {
struct Error;
}

#include <QStringList>

namespace adapters {
class KeyedListView;
class ListItem;
class VbButton;
class VbCheck;
class VbLabel;
}  // namespace adapters

namespace properties {

class frmFasteignir : public adapters::VbForm, public core::Uthlutunargluggi {
    Q_OBJECT
public:
    explicit frmFasteignir(QWidget* parent = nullptr);

    QString Landnr;       // the parcel key: of the list request and of the new properties
    QString BirtLandnr;   // the parcel number as shown, for the printout
    QString cmhl;         // the structure: filters the list, designation of the new properties

    void Form_Load() override;

    // Request 537 for the parcel into lstvFasteignir.
    void loadList();
    void chksjaadramhl_Click();
    void cmdNyFasteign_Click();
    void CmdanUppruna_Click();
    void cmdvottord_Click();
    void cmdTilBaka_Click();

    // Deselects every chosen row that is not confirmed yet; true when there was one.
    bool AthugaUppruna();
    // Sends the origins, then request 886 for fjoldi new properties; true when the server made them.
    bool StofnaUrUppruna(const QStringList& uppruni, const QString& heinum, const QString& ist120,
                         const QString& flokkun, int fjoldi);

    adapters::KeyedListView* lstvFasteignir = nullptr;
    adapters::VbCheck* chksjaadramhl = nullptr;
    adapters::VbButton* cmdNyFasteign = nullptr;
    adapters::VbButton* cmdvottord = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;
    adapters::VbButton* CmdanUppruna = nullptr;
    adapters::VbLabel* Label_FraSvfn = nullptr;

    // what the printout of assigned numbers reads
    QString parcelKey() const override { return Landnr; }
    QString parcelShown() const override { return BirtLandnr; }
    QString municipality() const override;
    std::optional<QString> structure() const override { return cmhl; }
    adapters::KeyedListView* propertyList() override { return lstvFasteignir; }

private:
    bool m_hlednur = false;   // the list is being filled: the box's Click does nothing
};

// A run-time error while a property list loads: "Villa við að sækja lista yfir fasteignir " and its text.
void villaILestri(const vb::Error& e);

// Deselects every chosen row of a property list (the rows of request 537) that is not confirmed yet;
// true when there was one.
bool ErOstadfestValin(adapters::KeyedListView* listi);

// The origins ahead of the request that uses them, each key followed by "#"; false when the server
// refused them.
bool skrifaUppruna(const QStringList& uppruni);
// The origin field of a new property: the key of its one origin, "0" for none or several.
QString einnUppruni(const QStringList& uppruni);

// The text of request 886.
core::RequestText stofntextiUrUppruna(const QString& landnr, const QString& heinum, const QString& eina,
                                      const QString& cmhl, const QString& ist120, const QString& flokkun, int fjoldi);
// The text of request 842 that records a new property's origins: its number and "NYF".
core::RequestText nyfTexti(const QString& fasteign);

// Creates the window in gVinnugluggi with the opener's values, centres it, shows it modally and empties
// gVinnugluggi when it closes.
void opnaFasteignir(const QString& landnr, const QString& birtLandnr, const QString& cmhl, const QString& sveitarfelag);

}  // namespace properties
