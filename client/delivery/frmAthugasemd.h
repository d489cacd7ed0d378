#pragma once
// The running remarks users leave on a parcel while its registration is worked on: a list of remarks
// (done ones hidden unless asked for), the whole text of the selected one, a new remark and marking an
// open one as done. Loading the remarks brings the parcel list's open-remarks flag (column 17) up to date.
#include "controlarray.h"
#include "vbform.h"

#include <QMap>
#include <QString>

namespace adapters {
class SpreadGrid;
class VbButton;
class VbCheck;
class VbLabel;
class VbOption;
class VbTextBox;
}  // namespace adapters

namespace delivery {

// One remark as request 656 gives it.
class clsAthugasemd {
public:
    QString dags;
    QString notandi;
    QString text;
    long stada = 0;   // 0 open, anything else done
    long vaegi = 0;   // 0 normal, 1 or more high
};

class frmAthugasemd : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmAthugasemd(QWidget* parent = nullptr);
    static frmAthugasemd* instance();   // loaded on first use, and anew after an unload
    static frmAthugasemd* ifLoaded();

    // Loads the remarks of the parcel (its number as the parcel list keeps it, letter and all).
    void SaekjaAthugasemdir(QString cLandnr);

    void sprListi_LeaveCell(int Col, int Row, int NewCol, int NewRow, bool& Cancel);
    void cmdskra_Click();
    void Checklokid_Click();
    void SSCsjaeldri_Click();
    void Command1_Click();

    const QMap<QString, clsAthugasemd>& athugasemdir() const { return m_athugasemdir; }

    adapters::SpreadGrid* sprListi = nullptr;
    adapters::VbTextBox* txtAth = nullptr;
    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* lbvaegi = nullptr;
    adapters::ControlArray<adapters::VbOption> vaegi;
    adapters::VbCheck* Checklokid = nullptr;
    adapters::VbCheck* SSCsjaeldri = nullptr;
    adapters::VbButton* cmdskra = nullptr;
    adapters::VbButton* Command1 = nullptr;

private:
    bool entering() const;
    void leaveEntering();
    void synaAthugasemd(int row);
    void setjaVaegi(long v);
    void setjaVaegiVirkt(bool on);

    QString m_landnr;
    QMap<QString, clsAthugasemd> m_athugasemdir;
};

// The main window's remarks command: the remarks of the current parcel row, shown modally.
void mnuAth_Click();

}  // namespace delivery
