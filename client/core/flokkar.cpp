/*
 * Shows the server's class list as a two-level tree and stores the class the user picks for a
 * parcel. SaekjaFlokka fills the tree through FyllaFlokkatre from gstLandnr and allir, so a caller
 * sets both first. The button and a double click both end in choose(), which refuses a group and
 * otherwise hides the window. Filling, preselection and the check in choose() all rely on the
 * letter in front of the code in a node's key.
 */
#include "flokkar.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "keyedtreeview.h"
#include "session.h"
#include "sql611.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "wholenumber.h"

#include <QVBoxLayout>

namespace core {
namespace {

constexpr int kStadaLodar = 311;
constexpr int kFlokkar = 752;

QString groupKey(long code) { return QStringLiteral("K") + QString::number(code); }

void reportError(const vb::Error& e) { SynaVillu(e); }

// Empty when the request fails or gives no record; FyllaFlokkatre then preselects nothing.
QString currentClass(const QString& landnr) {
    if (SendaBeidni(kStadaLodar, RequestText{raw(landnr)}, session().gBeidniFlagg) != 0) return {};
    // The reply holds one record and no end record.
    QString record;
    return getRec(record, 256) == 0 ? SaekjaSvid(record, 2) : QString();
}

}  // namespace

QString flokkurKey(const QString& code) { return QStringLiteral("F") + code; }

bool FyllaFlokkatre(adapters::KeyedTreeView& tree, const QString& landnr, bool allir) {
    vb::Steps steps(reportError);
    steps.run([&] { tree.nodes().Clear(); });
    // getRec is not told which request to read from, so request 311 is sent and its record read
    // before request 752 goes out.
    QString current;
    steps.run([&] { current = currentClass(landnr); });
    // Stays -1 when sending raises an error, so the fill ends as it does after a refused request.
    int result = -1;
    steps.run([&] { result = SendaBeidni(kFlokkar, RequestText{}, session().gBeidniFlagg); });
    if (result != 0) return false;

    QString record;
    while (getRec(record, 256) == 0) {
        steps.run([&] {
            const QString code = SaekjaSvid(record, 1);
            const QString level = SaekjaSvid(record, 4);
            // The return leaves only this record's step; the loop goes on with the next record.
            if (!allir && (level == QStringLiteral("2") || code == QStringLiteral("10"))) return;
            if (vb::Val(level) == -1) {
                tree.nodes().Add(QStringLiteral("K") + code, SaekjaSvid(record, 2));
            } else if (level != QStringLiteral("0")) {
                // Group 47 becomes 47 - 7 = 40, so the class goes under "K40". That group's record
                // must have come earlier in the reply, and its code must have no leading zeros,
                // because the root key is built from the text as received.
                const long group = wholeNumber32(SaekjaSvid(record, 3));
                tree.nodes().Add(groupKey(group - group % 10), adapters::tvwChild, flokkurKey(code),
                                 code + u':' + SaekjaSvid(record, 2));
            }
        });
    }
    // A current class that allir held back is not in the tree; VeljaHnut then returns false and
    // selects nothing.
    if (tree.nodes().Count() > 0 && !current.isEmpty()) VeljaHnut(tree, flokkurKey(current));
    return true;
}

bool VeljaHnut(adapters::KeyedTreeView& tree, const QString& key) {
    try {
        adapters::TreeNode* node = tree.nodes().find(key);
        if (!node) return false;
        tree.setSelectedItem(node);
        node->EnsureVisible();
        return true;
    } catch (const vb::Error&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

frmFlokkar* frmFlokkar::instance() { return adapters::globalForm<frmFlokkar>().get(); }

frmFlokkar* frmFlokkar::ifLoaded() { return adapters::globalForm<frmFlokkar>().ifLoaded(); }

frmFlokkar::frmFlokkar(QWidget* parent) : adapters::VbForm(QStringLiteral("frmFlokkar"), parent) {
    setCaption(QStringLiteral("Flokkun vinnugrunns aðgerðar"));
    Flokkview = adapters::named(new adapters::KeyedTreeView(this), QStringLiteral("Flokkview"));
    OKButton = adapters::named(new adapters::VbButton(QStringLiteral("Á&fram"), this), QStringLiteral("OKButton"));

    auto* rows = new QVBoxLayout(this);
    rows->addWidget(Flokkview);
    rows->addWidget(OKButton, 0, Qt::AlignRight);
    resize(460, 420);

    // Esc and its close box leave without a class, as its callers take it: only "Áfram" stores one
    setCloseBoxUnloads(true);
    connect(OKButton, &adapters::VbButton::Click, this, &frmFlokkar::OKButton_Click);
    connect(Flokkview, &adapters::KeyedTreeView::DblClick, this, &frmFlokkar::Flokkview_DblClick);
}

void frmFlokkar::SaekjaFlokka() {
    // The result can be ignored: the tree is cleared before the request, so a failed fetch leaves
    // it empty too and unloads the window.
    FyllaFlokkatre(*Flokkview, gstLandnr, allir);
    if (Flokkview->nodes().Count() == 0) Unload();
}

void frmFlokkar::OKButton_Click() { choose(); }

void frmFlokkar::Flokkview_DblClick() { choose(); }

void frmFlokkar::choose() {
    adapters::TreeNode* node = Flokkview->SelectedItem();
    if (!node) return;
    // A group without classes has no code to store: it is refused like any other group.
    if (node->Children() > 0 || !node->Key().startsWith(flokkurKey(QString()))) {
        BirtaBodBox(QStringLiteral("Það verður að velja undirflokk"), 0);
        return;
    }
    Hide();   // still loaded: a caller with Hamur 1 reads the selected node
    if (Hamur == 1) return;
    // The node text is the code, a colon and the name: "23:abc" gives "23".
    const QString flokkur = SaekjaSvid(node->Text(), 1, QStringLiteral(":"));
    const int result = SendaSql(SqlShape("update mat:tlog set bflokkun = ? where landnr = ?"),
                                {SqlValue::text(flokkur), SqlValue::number(vb::Trim(gstLandnr))});
    // The window is already hidden here, so a failed update shows on the status line.
    if (result != 0) SetjaStodu(QStringLiteral("Tókst ekki að uppfæra færslu, sql-villa ") + QString::number(result));
}

}  // namespace core
