#pragma once
// The main window `Mat`: the frame that holds every work window, with the toolbar, the status panels, the
// municipality combo, the idle timer and heartbeat. Loading it is the start-up (startup.cpp); unloading
// it, however that comes about, is the shutdown: the municipality position is stored, the server hears
// request 999 and the program ends.
#include "mdiframe.h"
#include "messageservice.h"
#include "shellhooks.h"
#include "statusline.h"
#include "tegundir.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace adapters {
class CommonDialog;
class QtHttpTransfer;
class MenuArray;
class VbButton;
class VbCombo;
class VbFrame;
class VbImage;
class VbLabel;
class VbPanel;
class VbTimer;
}  // namespace adapters

namespace shell {

class frmSplash;
class frmAdg;

// Windows and routines of other parts of the program that the main window opens or runs; each part sets
// its hook when it exists. Unset hooks do nothing.
struct MatHooks {
    std::function<void()> showSearchWindow;     // the parcel search window frmLeit, not modal
    std::function<void()> showNoticeList;       // the notice list frmTilkynning, not modal
    // The decimal separator of the user's locale; tests put their own in place.
    std::function<QString()> localeDecimalSeparator;
};
MatHooks& matHooks();

class Mat : public adapters::MdiFrame {
    Q_OBJECT
public:
    explicit Mat(QWidget* parent = nullptr);
    ~Mat() override;

    static Mat* instance();   // the main window, or nullptr

    // ---- life cycle
    void Form_Load() override;          // the start-up
    void Form_Unload(int& Cancel) override;   // the shutdown; ends the program
    void Form_Resize() override;
    // Unloads the main window: the shutdown. Where the program end is only recorded (tests), it is thrown
    // on from here, so that nothing after it runs.
    void unloadMainWindow();
    bool programEnded() const { return m_ended.has_value(); }

    // ---- public members
    void TeljaVerkefni();
    void OpnaIVafra(const QString& address);
    QString FaTugastaf() const;
    void SmidaSkyrsluvalmynd();
    bool gbStopTimer = false;

    // The menu array that carries the report items (element 0 "Ekkert"), given by the menu bar.
    void setReportMenu(adapters::MenuArray* mnuReport) { m_mnuReport = mnuReport; }
    const core::colTegundir& colSkyrslur() const { return m_colSkyrslur; }

    // The layout rules of a resize, for a main window W twips wide.
    void layoutToolbar(int W);
    void layoutStatusPanels(int W);

    // ---- handlers
    void adgerdarleysi_Timer();
    void StopTimer_Timer();
    void Command3D1_Click(int index);
    void lbleidbeiningar_Click();
    void cmbSveit_KeyDown(int& KeyCode, int Shift);
    void cmbSveit_LostFocus();
    void picVerkefni_Click();
    void picVerkefni_KeyDown(int& KeyCode, int Shift);
    void PicVidhengi_Click();
    void panNot_MouseUp(int Button, int Shift, int X, int Y);
    void guideHover(bool overLink);

    // ---- controls
    adapters::VbPanel* PicToolBar = nullptr;
    std::array<adapters::VbButton*, 4> Command3D1{};
    adapters::VbFrame* Frame1 = nullptr;
    adapters::VbImage* PicVidhengi = nullptr;
    adapters::VbFrame* frVinnufj = nullptr;
    adapters::VbLabel* lblVinnLiFj = nullptr;
    adapters::VbImage* picVerkefni = nullptr;
    adapters::VbLabel* labSveit = nullptr;
    adapters::VbCombo* cmbSveit = nullptr;
    adapters::VbLabel* lbleidbeiningar = nullptr;
    adapters::CommonDialog* CMDialog1 = nullptr;
    adapters::VbPanel* Panel3D1 = nullptr;
    adapters::VbPanel* panBod = nullptr;
    adapters::VbPanel* panBas = nullptr;
    adapters::VbPanel* panVer = nullptr;
    adapters::VbPanel* panNot = nullptr;
    adapters::VbImage* picLock = nullptr;
    adapters::VbTimer* adgerdarleysi = nullptr;
    adapters::VbTimer* StopTimer = nullptr;
    adapters::QtHttpTransfer* Inet1 = nullptr;

    // Design widths of the hidden server label and combo, which the toolbar rule still counts.
    static constexpr int kLabMidlariWidth = 630;
    static constexpr int kCmbMidlariWidth = 1935;
    static constexpr int kPanBodDesignWidth = 6525;
    static inline const QString kDesignCaption = QStringLiteral("Talvorn - Falkrast");

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class StartUp;
    class PanelLine;
    class IdleTimerOfMat;

    void buildToolbar();
    void buildStatusPanels();
    void startUp();
    template <class F>
    void keepingEnd(F&& body);

    std::unique_ptr<PanelLine> m_panels;
    std::unique_ptr<IdleTimerOfMat> m_idleTimer;
    adapters::MenuArray* m_mnuReport = nullptr;
    core::colTegundir m_colSkyrslur;
    std::optional<adapters::ProgramEnded> m_ended;
    bool m_linkClosed = false;   // closed after a log-in that the user left: no request 999 then
};

}  // namespace shell
