#pragma once
// Every menu of the main window: the five menus of the bar and the seven top-level menus that stay off
// the bar and pop up over other windows' grids. Items are found by their given names; one table in
// matmenus.cpp says which command each item runs, so wiring an item of another part of the program is
// one line there.
#include "vbmenu.h"

#include <QObject>
#include <QString>
#include <functional>

namespace adapters {
class CommonDialog;
class MdiFrame;
}  // namespace adapters

namespace shell {

class MatMenus : public QObject {
    Q_OBJECT
public:
    // Builds the menus into the frame; the frame owns them.
    static MatMenus* install(adapters::MdiFrame& frame);
    static MatMenus* of(const adapters::MdiFrame& frame);   // nullptr before install

    adapters::MdiFrame& frame() const { return m_frame; }
    adapters::VbMenu* item(const QString& name) const;      // any item or top-level menu by name, else null
    QStringList itemNames() const;                          // in design order; report elements once
    bool isWired(const QString& name) const;                // false for a named "not wired yet" command

    // ---- the shell's own commands
    void mnuOpna_Click();
    void mnuLoka_Click();
    void mnuPrinter_Click();
    void mnuPrint_Click();
    void mnustillingar_Click();
    void mnuHae_Click();
    void mnuLina_Click();
    void mnuBackColor_Click();
    void mnuShadowColor_Click();
    void mnuCascade_Click();
    void mnuArrange_Click();
    void mnuSyslumTilkynning_Click();
    void mnuUm_Click();
    void mnuuppruni_Click();
    void mnuFaurtekid_Click();
    void mnuReport_Click(int index);
    void mnuSamtala_Click();
    void mnuthus_Click();
    void mnuBreytaFnum_Click();

    // ---- commands of the parcel list's popup and its filter submenu (parcelmenu.cpp)
    void mnuAthVinnugrunn_Click();
    void mnuFravisa_Click();
    void mnuBaetaIBidskra_Click();
    void mnuLoftmynd_Click();
    void mnuSaekjaTeikn_Click();
    void mnuSkodaVidhengi_Click();
    void mnuSetjaInnVidhengi_Click();
    void mnuSkraTeiknESK_Click();
    void mnuskodaskonnud_Click();
    void mnuSiaflokka_Click();
    void mnuSiaSvfn_Click();
    void mnuSiaLod_Click();
    void mnuTegSiur_Click();
    void mnuSiaEmnr_Click();

    // The printer dialog of the report part; unset: the printer name stays as it is.
    static std::function<void()>& showPrinterDialog();

    // ---- the tree, by given name
    adapters::VbMenu* mnugs = nullptr;
    adapters::VbMenu* mnuOpna = nullptr;
    adapters::VbMenu* mnuLoka = nullptr;
    adapters::VbMenu* mnuPrinter = nullptr;
    adapters::VbMenu* mnuPrint = nullptr;
    adapters::VbMenu* mnuAfhend = nullptr;
    adapters::VbMenu* mnuBreyttBstig = nullptr;
    adapters::VbMenu* mnuStadaBstigs = nullptr;
    adapters::VbMenu* mnustillingar = nullptr;
    adapters::MenuArray mnuReport;
    adapters::VbMenu* lina2 = nullptr;
    adapters::VbMenu* mnuHae = nullptr;
    adapters::VbMenu* mnuAnnad = nullptr;
    adapters::VbMenu* mnuLina = nullptr;
    adapters::VbMenu* mnuBackColor = nullptr;
    adapters::VbMenu* mnuShadowColor = nullptr;
    adapters::VbMenu* mnuGluggar = nullptr;
    adapters::VbMenu* mnuCascade = nullptr;
    adapters::VbMenu* mnuArrange = nullptr;
    adapters::VbMenu* mnuSyslumTilkynning = nullptr;
    adapters::VbMenu* mnuHjalp = nullptr;
    adapters::VbMenu* mnuEfni = nullptr;
    adapters::VbMenu* mnuLeitaAd = nullptr;
    adapters::VbMenu* mnuHelpOnHelp = nullptr;
    adapters::VbMenu* mnuBil = nullptr;
    adapters::VbMenu* mnuUm = nullptr;
    adapters::VbMenu* mnuTalvorn = nullptr;
    adapters::VbMenu* mnuBsaga = nullptr;
    adapters::VbMenu* mnuAfhendingar = nullptr;
    adapters::VbMenu* mnuNyLod = nullptr;
    adapters::VbMenu* mnuBreytaLod = nullptr;
    adapters::VbMenu* mnuAfhendingarlisti = nullptr;
    adapters::VbMenu* mnuFravisa = nullptr;
    adapters::VbMenu* mnuAthVinnugrunn = nullptr;
    adapters::VbMenu* mnuSiur = nullptr;
    adapters::VbMenu* mnuSiaflokka = nullptr;
    adapters::VbMenu* mnuSiaSvfn = nullptr;
    adapters::VbMenu* mnuSiaLod = nullptr;
    adapters::VbMenu* mnusamþykkt = nullptr;
    adapters::VbMenu* mnuRaunbreyting = nullptr;
    adapters::VbMenu* mnuVidhengi = nullptr;
    adapters::VbMenu* mnuSkodaVidhengi = nullptr;
    adapters::VbMenu* mnuSetjaInnVidhengi = nullptr;
    adapters::VbMenu* mnuskraesk = nullptr;
    adapters::VbMenu* mnuSkraTeiknESK = nullptr;
    adapters::VbMenu* mnuLoftmynd = nullptr;
    adapters::VbMenu* mnuSaekjaTeikn = nullptr;
    adapters::VbMenu* mnuBstig = nullptr;
    adapters::VbMenu* mnuMstig = nullptr;
    adapters::VbMenu* mnuAth = nullptr;
    adapters::VbMenu* mnuBaetaIBidskra = nullptr;
    adapters::VbMenu* mnuFaurtekid = nullptr;
    adapters::VbMenu* mnuuppruni = nullptr;
    adapters::VbMenu* mnuskodaskonnud = nullptr;
    adapters::VbMenu* mnutekklisti = nullptr;
    adapters::VbMenu* mnuBrFnum = nullptr;
    adapters::VbMenu* mnuBreytaFnum = nullptr;
    adapters::VbMenu* mnuTilkynningSiur = nullptr;
    adapters::VbMenu* mnuTegSiur = nullptr;
    adapters::VbMenu* mnuSiaEmnr = nullptr;
    adapters::VbMenu* mnusnið = nullptr;
    adapters::VbMenu* mnuSamtala = nullptr;
    adapters::VbMenu* mnuthus = nullptr;
    adapters::VbMenu* mnubreytastafang = nullptr;
    adapters::VbMenu* mnubreytastadfangi = nullptr;
    adapters::VbMenu* mnuEydamatseiningum = nullptr;

private:
    explicit MatMenus(adapters::MdiFrame& frame);
    void build();
    void wire();
    void run(const QString& name, int index);
    adapters::VbMenu*& slot(const QString& name);

    adapters::MdiFrame& m_frame;
    adapters::CommonDialog* m_dialog = nullptr;
};

// Paints the toolbar colour on the controls start-up paints, and the column-header colour on the grids
// of every window there is, hidden ones included.
void litaHnappalinu(adapters::MdiFrame& frame, long litur);
void litaDalkaskyringar(long litur);

}  // namespace shell
