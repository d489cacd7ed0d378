#pragma once
// The work classification of a parcel's work: the server's two-level class list as a tree, the
// parcel's current class preselected. frmFlokkar stores the chosen class in the parcel's land record,
// or with Hamur 1 only leaves the choice in the tree for its caller.
//
//     frmFlokkar* f = frmFlokkar::instance();
//     f->gstLandnr = landnr; f->allir = true;
//     f->SaekjaFlokka();
//     if (f->isLoaded()) f->Show(1);   // an empty tree has unloaded the window
#include "vbform.h"

#include <QString>

namespace adapters {
class KeyedTreeView;
class VbButton;
}  // namespace adapters

namespace core {

// Fills the tree: groups at the root keyed "K" + code, classes under the group of their group code with
// its last digit set to 0. Restricted classes (level 2, and the class "10") only with allir. False when
// the class list could not be fetched.
bool FyllaFlokkatre(adapters::KeyedTreeView& tree, const QString& landnr, bool allir);

// Selects the node with that key and scrolls it into view; false when the tree has no such node.
bool VeljaHnut(adapters::KeyedTreeView& tree, const QString& key);

// The key of a class node. The tree takes no key that reads as a number, and class codes are numbers,
// so class nodes carry a mark of their own that group keys ("K" + code) never begin with.
QString flokkurKey(const QString& code);

class frmFlokkar : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmFlokkar(QWidget* parent = nullptr);
    static frmFlokkar* instance();    // loaded on first use, and anew after an unload
    static frmFlokkar* ifLoaded();

    long Hamur = 0;         // 1: choose only; otherwise the window stores the class itself
    QString gstLandnr;      // the parcel number
    bool allir = false;     // restricted classes too

    adapters::KeyedTreeView* Flokkview = nullptr;
    adapters::VbButton* OKButton = nullptr;

    void SaekjaFlokka();    // fills the tree; an empty tree closes (unloads) the window

    void OKButton_Click();
    void Flokkview_DblClick();

private:
    void choose();
};

}  // namespace core
