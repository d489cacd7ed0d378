/*
 * Keeps the ÍST 120 class list in one shared state and lets the user pick a class from it in a
 * tree window. The list must be fetched before the window loads, because loading builds the tree
 * from the shared records alone and sends no request. Each tree node carries the code and name in
 * its text and the description in its tag, and the display name is looked up again in the list. A
 * double click hands the code to the target in pickers() and closes the window.
 */
#include "ist120.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "fpedit.h"
#include "keyedtreeview.h"
#include "session.h"
#include "settingsfiles.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "wholenumber.h"
#include "velja.h"
#include "vinnugluggar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace core {
namespace {

constexpr int kIst120 = 472;
constexpr long kRed = 255;

// Node texts are built as code, ":" and name, so the part before the colon of "1100:name" gives
// "1100".
QString codeOfNode(const adapters::TreeNode* node) { return SaekjaSvid(node->Text(), 1, QStringLiteral(":")); }

}  // namespace

// ---- Ist120Safn

void Ist120Safn::Add(const Record& record, const QString& key) {
    // Checked before either container changes, so a refused record leaves the vector and the hash
    // holding the same classes.
    if (m_byKey.contains(key)) vb::raise(vb::DuplicateKey);
    m_order.push_back(record);
    m_byKey.insert(key, record);
}

Ist120Safn::Record Ist120Safn::Item(const QString& key) const {
    // For a missing key value() gives a null pointer, which the next line turns into the error;
    // callers never get a null record from here.
    Record r = m_byKey.value(key);
    if (!r) vb::raise(vb::InvalidProcedureCall);
    return r;
}

Ist120Safn::Record Ist120Safn::Item(int position) const {
    // Positions start at 1, so position 1 reads m_order[0]. In an empty collection every position
    // raises.
    if (position < 1 || position > Count()) vb::raise(vb::SubscriptOutOfRange);
    return m_order[position - 1];
}

Ist120State& ist120State() {
    static Ist120State state;
    return state;
}

void SaekjaIst120() {
    Ist120Safn& safn = ist120State().gIst120;
    // The reference empties the shared list in place and does so before the request. Records that
    // others still hold stay alive through their shared pointers.
    safn = {};
    if (SendaBeidni(kIst120, RequestText{}, 0) != 0) return;
    QString record;
    // The list ends at the first non-zero getRec or at a record whose first field is "&&&&"; that
    // record is not stored.
    while (getRec(record, 1200) == 0 && SaekjaSvid(record, 1) != QStringLiteral("&&&&")) {
        try {
            auto c = std::make_shared<clsist120>();
            c->ist120 = SaekjaSvid(record, 1);
            c->Heiti = SaekjaSvid(record, 2);
            c->lysing = SaekjaSvid(record, 3);
            c->birtheiti = SaekjaSvid(record, 4);
            if (c->birtheiti.isEmpty()) c->birtheiti = c->Heiti;
            c->leyfd = wholeNumber32(SaekjaSvid(record, 5));
            // Code "1100" is stored under "K1100". The tree uses the same form for the keys of its
            // child nodes, and showDetails puts the "K" back before it looks a class up.
            safn.Add(c, QStringLiteral("K") + c->ist120);
        } catch (...) {
            // the rest of the list must leave the link before the error goes up
            drainReply(1200);
            // Classes added before the failure stay in gIst120; only the rest of the reply is
            // thrown away.
            throw;
        }
    }
}

// ---- frmist120

frmist120* frmist120::instance() { return adapters::globalForm<frmist120>().get(); }

frmist120* frmist120::ifLoaded() { return adapters::globalForm<frmist120>().ifLoaded(); }

frmist120::frmist120(QWidget* parent) : adapters::VbForm(QStringLiteral("frmist120"), parent) {
    setCaption(QStringLiteral("Listi yfir Ist120 flokkun"));
    setTag(QString::fromLatin1(kWorkWindowTag));
    viewIst120 = adapters::named(new adapters::KeyedTreeView(this), QStringLiteral("viewIst120"));
    lblbirt = adapters::named(new adapters::VbLabel(QStringLiteral("Birt heiti"), this), QStringLiteral("lblbirt"));
    txtbirt = adapters::named(new adapters::VbTextBox(this), QStringLiteral("txtbirt"));
    lblLysing = adapters::named(new adapters::VbLabel(QStringLiteral("Lýsing"), this), QStringLiteral("lblLysing"));
    txtLysing = adapters::named(new adapters::VbTextBox(this, true), QStringLiteral("txtLysing"));
    cmdTilBaka = adapters::named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("cmdTilBaka"));
    adapters::setToolTipText(cmdTilBaka, QStringLiteral("Loka mynd"));

    auto* details = new QVBoxLayout;
    details->addWidget(lblbirt);
    details->addWidget(txtbirt);
    details->addWidget(lblLysing);
    details->addWidget(txtLysing, 1);
    details->addWidget(cmdTilBaka, 0, Qt::AlignRight);
    auto* columns = new QHBoxLayout(this);
    // The stretch factors share the width three to two between the tree and the details column.
    columns->addWidget(viewIst120, 3);
    columns->addLayout(details, 2);
    resize(760, 460);

    connect(viewIst120, &adapters::KeyedTreeView::NodeClick, this, &frmist120::viewIst120_NodeClick);
    connect(viewIst120, &adapters::KeyedTreeView::Expand, this, &frmist120::viewIst120_Expand);
    connect(viewIst120, &adapters::KeyedTreeView::DblClick, this, &frmist120::viewIst120_DblClick);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, &frmist120::cmdTilBaka_Click);
}

void frmist120::Form_Load() {
    m_preselected = false;
    MidjaForm(this);
    // The tree has to be filled before preselect, which can only find a class that already has a
    // node.
    FyllaIst120tre();
    preselect();
}

void frmist120::setValidIst120(const QString& code) {
    m_valid = code;
    preselect();
}

// Selects the node of the caller's class and scrolls it into view. A code without a node changes
// neither the selection nor m_preselected, so Form_Activate can still fall back to the first node.
void frmist120::preselect() {
    const QString key = QStringLiteral("K") + m_valid;
    if (!ErHnuturTil(key, viewIst120)) return;
    adapters::TreeNode* node = viewIst120->nodes().Item(key);
    viewIst120->setSelectedItem(node);
    node->EnsureVisible();
    m_preselected = true;
}

void frmist120::Form_Activate() {
    SynaForm(this);
    viewIst120->setFocus();
    // The count check keeps Item(1) from being asked of an empty tree, as after a failed fetch.
    if (m_preselected || viewIst120->nodes().Count() == 0) return;
    viewIst120->setSelectedItem(viewIst120->nodes().Item(1));
    showDetails();
}

void frmist120::FyllaIst120tre() {
    adapters::TreeNodes& nodes = viewIst120->nodes();
    nodes.Clear();
    // The server's order matters: a main group must come before its classes, since a child is
    // added under a parent key that has to exist already. Each class gets its own error handler,
    // so one that fails does not stop those after it.
    for (const Ist120Safn::Record& c : ist120State().gIst120.records()) {
        // A class whose main group is not in the tree has no place in it; it is left out and logged.
        vb::Steps steps([](const vb::Error& e) {
            SkrifaLogg(QStringLiteral("Ist120 flokkur ekki settur í tré: ") + e.description);
        });
        steps.run([&] {
            const long digit = wholeNumber32(vb::Left(c->ist120, 1));
            const QString text = c->ist120 + u':' + c->Heiti;
            adapters::TreeNode* node = nullptr;
            // A code that is exactly its first digit times 1000 is a main group. "1000" gives 1
            // and becomes the top node "K1"; "1100" gives 1.1, so it goes under "K1" as "K1100".
            if (vb::Val(c->ist120) / 1000 == digit) {
                node = nodes.Add(QStringLiteral("K") + QString::number(digit), text);
                // The colour is more than a display matter: viewIst120_DblClick reads it back to
                // refuse the group.
                if (c->leyfd == 0) node->setForeColor(kRed);
            } else if (c->leyfd == 1) {
                node = nodes.Add(QStringLiteral("K") + QString::number(digit), adapters::tvwChild,
                                 QStringLiteral("K") + c->ist120, text);
            }
            // A class below a main group that may not be chosen gets no node at all, hence the
            // null check.
            if (node) node->setTag(c->lysing);
        });
    }
}

bool frmist120::ErHnuturTil(const QString& key, adapters::KeyedTreeView* tree) {
    return tree && tree->nodes().contains(key);
}

void frmist120::showDetails() {
    adapters::TreeNode* node = viewIst120->SelectedItem();
    if (!node) return;
    txtLysing->setText(node->Tag());
    // The code comes from the node's text and not from its key, because a main group's node is
    // keyed "K1" while its record is stored under "K1000".
    txtbirt->setText(ist120State().gIst120.Item(QStringLiteral("K") + codeOfNode(node))->birtheiti);
}

void frmist120::viewIst120_NodeClick(adapters::TreeNode*) { showDetails(); }

void frmist120::viewIst120_Expand(adapters::TreeNode*) { showDetails(); }

void frmist120::viewIst120_DblClick() {
    adapters::TreeNode* node = viewIst120->SelectedItem();
    if (!node) return;
    txtLysing->setText(node->Tag());
    // A key of two characters is "K" and one digit, so a main group; "K1100" has five. The refusal
    // returns with the window open and the target still set, so the user can choose again.
    if (node->ForeColor() == kRed && node->Key().size() == 2) {
        BirtaBodBox(QStringLiteral("Ekki hægt að velja þennan yfirflokk"), 16, QStringLiteral("Ath"));
        return;
    }
    PickerState& p = pickers();
    const QString code = codeOfNode(node);
    // A grid takes the code through writeChoice. Any other target gets it as its text, and only
    // then is the class name left in gValinnTexti.
    if (p.gMarkreitur.isGrid()) {
        p.gMarkreitur.writeChoice(code);
    } else {
        p.gMarkreitur.setText(code);
        p.gValinnTexti = SaekjaSvid(node->Text(), 2, QStringLiteral(":"));
    }
    p.gValinnKodi = 1;
    // The target is let go once the choice is written, so pickers() does not keep pointing at a
    // control of the caller after this window has closed.
    p.gMarkreitur = nullptr;
    Unload();
}

void frmist120::cmdTilBaka_Click() { Unload(); }

}  // namespace core
