#pragma once
// The web map window: the register's map viewer centred on a parcel. The user clicks a point on the
// map, the page puts it in its title ("X=...;Y=...;T=..."), and "&Færa hnit í Talvorn" takes it back,
// into the coordinate form (mode 3) or into the active row of the parcel editor's coordinate grid
// (mode 5). Both openers go through opnaKortaglugga.
#include "vbform.h"

#include <memory>

namespace adapters {
class IMapView;
class SpreadGrid;
class VbButton;
class VbTimer;
}  // namespace adapters

namespace parcels {

// The last point read from the map page; kept from one map window to the next.
struct Kortastada {
    QString gKortX;         // easting, "" when the page's value was no number
    QString gKortY;         // northing
    QString gKortTegund;    // kind code, unchecked
};
Kortastada& kortastada();   // tests begin with kortastada() = {};

// The parcel editor's side of mode 5: its coordinate grid and the flag that makes it store the grid.
// The editor (frmStofn2) implements it; the map finds it by name.
class Hnitaform {
public:
    virtual ~Hnitaform() = default;
    virtual adapters::SpreadGrid* hnitaritill() = 0;    // column 2 easting, 3 northing, 4 kind (list cell)
    virtual void setBreytthnit(bool breytt) = 0;
};

// The point of a page title: the second '='-separated field of each of the first three ';'-parts.
Kortastada lesaKortatitil(const QString& titill);

// The map address: the viewer's base, then sfNum, bNum, the coordinate part as given, tNum, lNum, hNum;
// nothing encoded.
QString kortaslod(const QString& sveit, const QString& hnitahluti, const QString& tegund, const QString& landnumer,
                  const QString& heitinr);
// "&Xhnit=<x>&Yhnit=<y>" with decimal points, "" for an empty easting.
QString hnitahluti(const QString& x, const QString& y);

class frmBrowser : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmBrowser(QWidget* parent = nullptr);
    ~frmBrowser() override;
    static frmBrowser* instance();      // loaded on first use, anew after it was unloaded
    static frmBrowser* ifLoaded();

    QString StartingAddress;
    QString Heiti;
    long gerd = 0;                      // 3 the coordinate form, 5 the parcel editor's coordinate grid

    void SetStartAddr(const QString& strAddress, const QString& strHeiti);
    void NavigateAddr(int size);

    void Form_Load() override;
    void Form_Resize() override;
    void timTimer_Timer();
    void brwWebBrowser_TitleChange(const QString& Text);
    void brwWebBrowser_DocumentComplete();
    void brwWebBrowser_NavigateError();
    void cmdHnit_Click();
    void cmdTilBaka_Click();

    adapters::IMapView* brwWebBrowser = nullptr;
    adapters::VbButton* cmdHnit = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;
    adapters::VbTimer* timTimer = nullptr;

private:
    void takaPunktIRitil();             // mode 5
    std::unique_ptr<adapters::IMapView> m_view;
    bool m_villa = false;               // a navigation failed in this window's life
};

// The opening sequence of both openers: mode, address, SetStartAddr, navigate, modal show.
void opnaKortaglugga(long gerd, const QString& slod, const QString& heiti);

}  // namespace parcels
