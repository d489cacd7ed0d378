/*
 * Shows the server's checklist as a tree of headings, items and sub-items, and records the ticked
 * ones. The opener first calls SaekjaTekklistann, which sends request 898 and fills the tree, then
 * shows the form modally, reads TekkHaettavid and unloads it. Confirming sends request 899 once
 * for each ticked node. The buttons hide the form instead of unloading it, so that TekkHaettavid
 * is still there for the opener to read.
 */
#include "FrmTekklisti.h"

#include "beidni.h"
#include "bodbox.h"
#include "keyedtreeview.h"
#include "requesttext.h"
#include "session.h"
#include "skilabod.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vberror.h"
#include "vbcontrols.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace delivery {

using namespace adapters;

FrmTekklisti* FrmTekklisti::instance() { return globalForm<FrmTekklisti>().get(); }
FrmTekklisti* FrmTekklisti::ifLoaded() { return globalForm<FrmTekklisti>().ifLoaded(); }

FrmTekklisti::FrmTekklisti(QWidget* parent) : VbForm(QStringLiteral("FrmTekklisti"), parent) {
    setCaption(QStringLiteral("Tékklisti"));
    Label1 = named(new VbLabel(QStringLiteral("Athugið! málinu verður frávísað ef gögn og afhending eru ekki fullnægjandi"),
                               this),
                   QStringLiteral("Label1"));
    Tekklisti = named(new KeyedTreeView(this), QStringLiteral("Tekklisti"));
    Tekklisti->setCheckboxes(true);
    // Mouse moves must arrive without a pressed button, or the tooltip would not follow the
    // pointer.
    Tekklisti->setMouseTracking(true);
    cmdStadfesta = named(new VbButton(QStringLiteral("Staðfesta"), this), QStringLiteral("cmdStadfesta"));
    Command1 = named(new VbButton(QStringLiteral("Hætta við"), this), QStringLiteral("Command1"));
    Command1->setCancel(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdStadfesta);
    buttons->addWidget(Command1);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Label1);
    top->addWidget(Tekklisti, 1);
    top->addLayout(buttons);
    resize(560, 480);
    connect(Command1, &VbButton::Click, this, [this] { vb::handler([this] { Command1_Click(); }); });
    connect(cmdStadfesta, &VbButton::Click, this, [this] { vb::handler([this] { cmdStadfesta_Click(); }); });
    connect(Tekklisti, &KeyedTreeView::MouseMove, this,
            [this](int b, int s, int x, int y) { vb::handler([&] { Tekklisti_MouseMove(b, s, x, y); }); });
}

// The form counts as backed out until a confirmation finds a ticked node, so closing it in another
// way is not taken as consent.
void FrmTekklisti::Form_Load() { TekkHaettavid = true; }

bool FrmTekklisti::SaekjaTekklistann(const QString& lykill, int hamur) {
    m_lykill = lykill;
    if (core::SendaBeidni(898, core::RequestText{core::raw(lykill)}, core::session().gBeidniFlagg) != 0) {
        core::BirtaBodBox(QStringLiteral("Ekki tókst að sækja tékklistann"));
        return false;
    }
    TreeNodes& nodes = Tekklisti->nodes();
    nodes.Clear();
    TreeNode* fyrirsogn = nullptr;
    TreeNode* atridi = nullptr;
    QString faersla;
    while (core::getRec(faersla, 500) == 0) {
        const QString stig = core::SaekjaSvid(faersla, 1);
        // The "K" before the server's number in field 3 makes the node key; cmdStadfesta_Click
        // cuts it off again before sending.
        const QString key = QStringLiteral("K") + core::SaekjaSvid(faersla, 3);
        const QString texti = core::SaekjaSvid(faersla, 2);
        TreeNode* node = nullptr;
        // An item without the heading (or a sub-item without the item) it belongs under has no place.
        if (stig == u"F") {
            node = fyrirsogn = nodes.Add(key, texti);
            // A new heading ends the previous item. After F, S, F a record S1 is dropped rather
            // than put under the item of the first heading.
            atridi = nullptr;
            node->setBold(true);
            node->setExpanded(true);
        } else if (stig == u"S" && fyrirsogn) {
            node = atridi = nodes.Add(fyrirsogn, tvwChild, key, texti);
            node->setExpanded(true);
        } else if (stig == u"S1" && atridi) {
            node = nodes.Add(atridi, tvwChild, key, texti);
        }
        if (!node) continue;
        // Field 6 is kept in the tag for the tooltip; headings get none.
        if (stig != u"F") node->setTag(core::SaekjaSvid(faersla, 6));
        node->setChecked(core::SaekjaSvid(faersla, 5) == u"1");
        if (fyrirsogn) fyrirsogn->setExpanded(true);
    }
    // Reading only is set on the form itself and not undone here, so the form has to be unloaded
    // before it is used for ticking.
    if (hamur == 1) {
        cmdStadfesta->setVisible(false);
        Command1->setCaption(QStringLiteral("Til baka"));
        Tekklisti->setEnabled(false);
    }
    return true;
}

void FrmTekklisti::Command1_Click() {
    TekkHaettavid = true;
    Hide();
}

void FrmTekklisti::cmdStadfesta_Click() {
    const std::vector<TreeNode*>& order = Tekklisti->nodes().inOrderAdded();
    // First pass: a ticked leaf under an unticked parent ticks the parent and the grandparent, so
    // a lone sub-item brings its item and heading along. The sending waits for a second pass
    // because parents were added before their children and would otherwise be passed by before
    // they were ticked.
    for (TreeNode* n : order) {
        if (!n->Checked()) continue;
        if (n->Children() == 0 && n->Parent() && !n->Parent()->Checked()) {
            n->Parent()->setChecked(true);
            if (n->Parent()->Parent()) n->Parent()->Parent()->setChecked(true);
        }
        TekkHaettavid = false;
    }
    bool fyrsta = true;
    const QString notandi = QString::number(core::session().gNotandaNr);
    for (TreeNode* n : order) {
        if (!n->Checked()) continue;
        // the checklist's nodes are the server's; the first-item mark ends without a ';'
        const core::RequestText texti = core::RequestText{core::raw(m_lykill), core::raw(notandi), core::raw(n->Key().mid(1))}.add(
            core::RequestText::bare({core::number(fyrsta ? 0 : 1)}));
        fyrsta = false;
        if (core::SendaBeidni(899, texti, 0) != 0) {
            core::SynaSkilabod(105);
            return;
        }
    }
    if (TekkHaettavid)
        core::BirtaBodBox(QStringLiteral("Haka þarf í reitina til að hægt sé að afhenda nýja eða breytta skráningu"), 48,
                          QStringLiteral("ATH"));
    Hide();
}

void FrmTekklisti::Tekklisti_MouseMove(int, int, int X, int Y) {
    TreeNode* n = Tekklisti->HitTest(X, Y);
    Tekklisti->setToolTip(n ? n->Tag() : QString());
}

void SynaTekklista(const QString& lykill) {
    if (vb::Trim(lykill).isEmpty()) return;
    FrmTekklisti* f = FrmTekklisti::instance();
    f->SaekjaTekklistann(core::FjarlaegjaForstaf(vb::Trim(lykill)), 1);
    f->Show(1);
    // The form may already have been unloaded by its close box; instance() here would load it
    // again just to unload it.
    if (FrmTekklisti* open = FrmTekklisti::ifLoaded()) open->Unload();
}

}  // namespace delivery
