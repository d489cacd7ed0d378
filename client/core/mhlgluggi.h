#pragma once
// What other windows use of the structure list window frmVMhl, which lies above them: its parcel
// header, the window itself as an hourglass target, and its close. The structure list sets these when
// the program connects its parts; unset, a text reads "" and the window is null.
#include <QString>

#include <functional>

class QWidget;

namespace core {

struct StructureListWindow {
    std::function<QWidget*()> window;          // frmVMhl, loaded when needed
    std::function<QString()> txtPLodNafn;      // caption of the parcel-name label
    std::function<QString()> txtPStadgr;       // text of the location code, "&&&&-&& &&&&&&&&"
    std::function<void()> butTilbaka_Click;    // closes the list (and the work database with it)
    std::function<void(bool)> setStadfest;     // the delivery window records a confirmation
};
StructureListWindow& structureListWindow();

// Each reads its member, or logs "ekki tengt: <name>" and gives the empty answer.
QWidget* mhlGluggi();
QString mhlLodNafn();
QString mhlStadgreinir();
void mhlTilbaka();
void mhlStadfest(bool stadfest);

}  // namespace core
