#pragma once
// A parcel's structures and assessment units as a tree with check boxes. In construction-stage mode
// (Teg 1) the ticked nodes get a new construction stage, written straight to the register; in
// assessment-stage mode (Teg 2) they are filed as a request for a new assessment stage.
#include "vbform.h"

#include <QString>

#include <functional>
#include <optional>

namespace adapters {
class KeyedTreeView;
class TreeNode;
class VbButton;
class VbLabel;
class VbMenu;
class VbTextBox;
}  // namespace adapters

namespace structurelist {

class FrmMhlEiningarVQ : public adapters::VbForm {
    Q_OBJECT
public:
    explicit FrmMhlEiningarVQ(QWidget* parent = nullptr);
    ~FrmMhlEiningarVQ() override;
    static FrmMhlEiningarVQ* instance();   // loaded on first use, and anew after an unload
    static FrmMhlEiningarVQ* ifLoaded();

    // The window is loaded before its opener can set these, so setting them does what loading would.
    QString MLandnr;
    QString mHeiti() const { return m_heiti; }
    void setMHeiti(const QString& heiti);
    int Teg() const { return m_teg; }
    void setTeg(int teg);

    // Request 423 into the tree; false after a refused request (the opener then unloads the window).
    bool SaekjMhlogEiningar();

    void cmdTilBaka_Click();
    void trvListi_MouseUp(int Button, int Shift, int X, int Y);
    void mnuVeljaAlltImhl_Click();
    void mnuTakaHakidAf_Click();
    void cmdBeidni_Click();
    void mnuBeidni_Click();
    void cmdBstig_Click();
    void mnuBreytaBstig_Click();

    void HakaVidMatshluta(bool flag);

    adapters::VbLabel* Label1 = nullptr;
    adapters::KeyedTreeView* trvListi = nullptr;
    adapters::VbLabel* lblSkyring = nullptr;
    adapters::VbButton* cmdBstig = nullptr;
    adapters::VbButton* cmdBeidni = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;
    adapters::VbTextBox* txtGeymsla = nullptr;
    adapters::VbMenu* mnuval = nullptr;
    adapters::VbMenu* mnuBreytaBstig = nullptr;
    adapters::VbMenu* mnuVeljaAlltImhl = nullptr;
    adapters::VbMenu* mnuTakaHakidAf = nullptr;
    adapters::VbMenu* mnuBeidni = nullptr;

private:
    void showLabel();
    // The stage picker on txtGeymsla, filled from the code table (villa when it could not be read).
    void veljaStig(const QString& tafla, const QString& villa, const QString& caption = {});
    QString m_heiti;
    QString m_skyring;
    int m_teg = 1;
};

bool ErHnuturTil(const QString& key, const adapters::KeyedTreeView* tree);
adapters::TreeNode* FaRotarhnut(const adapters::KeyedTreeView* tree);

// Request 424 for one node, with status message 106 or 105.
void SkraByggingarstig(const QString& landnr, const QString& mhl, const QString& stig, int endurmat,
                       const QString& svid6);

// The first pass of a construction-stage change over the tree, for the chosen stage S: it ticks
// structures (bold when all their units are ticked) as the stage rule needs, and says whether the run
// changes anything, whether it asks for re-assessment, and the unit stage that refuses it. A code that
// must be read as a number and is not raises run-time error 13.
struct StigUmferd {
    int endurmat = 0;                 // R
    bool breyting = false;            // C
    std::optional<QString> synjun;    // the unit stage s of the refusal message
};
// umreikna: the construction stage of an assessment stage (request 621 through FaByggingarstig).
StigUmferd fyrstaUmferd(adapters::KeyedTreeView& tree, const QString& S,
                        const std::function<QString(const QString& matsstig)>& umreikna);

// The main window's stage commands: the window for the parcel in the mode, centred, loaded from the
// register; unloaded again when the load is refused.
void OpnaMhlEiningar(const QString& landnr, const QString& heiti, int teg);

}  // namespace structurelist
