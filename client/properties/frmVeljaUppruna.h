#pragma once
// The origin properties of one existing property, ticked by the user, and whether their owners are to be
// fetched. The opener sets Landnr and Fasteign, shows it (synaFyrir), reads Fasteign ("0": cancelled), the
// ticked rows' tags and chksaekjaeigendur, and unloads it.
#include "vbform.h"

namespace adapters {
class KeyedListView;
class VbButton;
class VbCheck;
class VbLabel;
}  // namespace adapters

namespace properties {

class frmVeljaUppruna : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmVeljaUppruna(QWidget* parent = nullptr);
    static frmVeljaUppruna* instance();
    static frmVeljaUppruna* ifLoaded();

    QString Landnr;
    QString Fasteign;

    // Loads the list (request 888), names the window and shows it modally.
    void synaFyrir();
    void loadList();
    QStringList merktar() const;   // the tags of the ticked rows, in list order

    void cmdAfram_Click();
    void cmdTilBaka_Click();

    adapters::VbLabel* Label1 = nullptr;
    adapters::KeyedListView* lstvFasteignir = nullptr;
    adapters::VbCheck* chksaekjaeigendur = nullptr;
    adapters::VbButton* cmdAfram = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;
};

}  // namespace properties
