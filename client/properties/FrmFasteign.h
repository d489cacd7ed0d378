#pragma once
// The property card, as two forms of one implementation: FrmFasteign (usage units and assessment units,
// chosen with "/f") and FrmFasteigno (assessment units only). The opener writes fasteignnr, calls
// saekjaGognin (request 535) and shows the card modally on true, or unloads it on false.
#include "controlarray.h"
#include "fasteignarhaus.h"
#include "vbform.h"

namespace adapters {
class SpreadGrid;
class VbButton;
class VbFrame;
class VbLabel;
}  // namespace adapters

namespace properties {

// The points where the two cards differ; everything else is the same.
struct Spjaldgerd {
    const char* nafn;
    bool notkunareiningar;   // "N" rows in an 11-column unit grid, grids cleared, the number in the caption
    bool felurFlokkun;       // building-officials mode hides the class and the change button
    const char* einingarammi;
    const char* saga;        // the history button
    const char* landnumer;   // the parcel block's number label
};

class Fasteignarspjald : public adapters::VbForm, public Fasteignarhaus {
    Q_OBJECT
public:
    void Form_Load() override;

    bool saekjaGognin();
    QString fasteignnr;

    void cmdBreyta_Click();
    void cmdskonnud_Click();
    void cmduppruni_Click(int Index);
    void Command1_Click();
    void cmdTilBaka_Click();
    void vaSpread2_LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void synaRymi(const QString& matseining);    // the room filter

    bool medNotkunareiningum() const { return m_gerd.notkunareiningar; }

    adapters::VbLabel* Label6 = nullptr;
    adapters::VbFrame* fraLod = nullptr;
    adapters::VbLabel* lbllandnumer = nullptr;
    adapters::VbLabel* lbltegund = nullptr;
    adapters::VbLabel* lbllodarstaerd = nullptr;
    adapters::VbLabel* lblLandgerd = nullptr;
    adapters::SpreadGrid* vaEigandi = nullptr;
    adapters::SpreadGrid* vaLandeig = nullptr;
    adapters::SpreadGrid* vaSpread2 = nullptr;
    adapters::SpreadGrid* vaSpread3 = nullptr;
    adapters::VbFrame* fraEiningar = nullptr;
    adapters::VbButton* cmdBreyta = nullptr;
    adapters::VbButton* cmdskonnud = nullptr;
    adapters::ControlArray<adapters::VbButton> cmduppruni;
    adapters::VbButton* Command1 = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;

protected:
    Fasteignarspjald(const Spjaldgerd& gerd, QWidget* parent);

private:
    void build();
    void lesaFaersla(const QString& r, QString& fyrstaMatseining);

    const Spjaldgerd& m_gerd;
    bool m_captionSet = false;
    QString m_flokkur, m_flokkurTexti, m_heinum;
    qint16 m_stada = 0;
};

class FrmFasteign : public Fasteignarspjald {
    Q_OBJECT
public:
    explicit FrmFasteign(QWidget* parent = nullptr);
    static FrmFasteign* instance();
    static FrmFasteign* ifLoaded();
};

class FrmFasteigno : public Fasteignarspjald {
    Q_OBJECT
public:
    explicit FrmFasteigno(QWidget* parent = nullptr);
    static FrmFasteigno* instance();
    static FrmFasteigno* ifLoaded();
};

// "#,###,###": rounded, grouped with the session's separator; 0 gives "".
QString fasteignamatssnid(double value);
// The card the switch "/f" chooses, loaded, with fasteignnr written, saekjaGognin called and the card shown
// modally on true or unloaded on false. True when it was shown.
bool opnaFasteignarspjald(const QString& fasteignnr);

}  // namespace properties
