#pragma once
// The ÍST 120 classes: loaded once at start-up into gIst120 (keyed "K" + code, in the server's order),
// read by the property forms, and offered as a two-level tree by the picker frmist120.
#include "vbform.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace adapters {
class KeyedTreeView;
class TreeNode;
class VbButton;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace core {

struct clsist120 {
    QString ist120;     // the class code
    QString Heiti;      // the name
    QString lysing;     // the description
    QString birtheiti;  // the display name; the name when the server gives none
    long leyfd = 0;     // 1 the class may be chosen; 0 for a main group that may not
};

// An ordered, keyed collection of classes. A key given twice raises 457; Item with a key it does not
// hold raises 5, with a position out of range 9.
class Ist120Safn {
public:
    using Record = std::shared_ptr<clsist120>;

    void Add(const Record& record, const QString& key);
    Record Item(const QString& key) const;
    Record Item(int position) const;                // from 1
    bool contains(const QString& key) const { return m_byKey.contains(key); }
    Record find(const QString& key) const { return m_byKey.value(key); }
    int Count() const { return static_cast<int>(m_order.size()); }
    const std::vector<Record>& records() const { return m_order; }

private:
    std::vector<Record> m_order;
    QHash<QString, Record> m_byKey;
};

struct Ist120State {
    Ist120Safn gIst120;
};
Ist120State& ist120State();     // tests begin with ist120State() = {};

// Request 472 into a new gIst120; a failed request leaves it empty. A record that cannot be taken (a
// repeated code, an allowed flag that is not a number) raises to the caller.
void SaekjaIst120();

// The caller sets validIst120, names the target in gMarkreitur and shows the window modally.
class frmist120 : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmist120(QWidget* parent = nullptr);
    static frmist120* instance();    // loaded on first use, and anew after an unload
    static frmist120* ifLoaded();

    // The caller's current class code. The window is loaded before its caller can set this, so
    // setting it preselects the class as loading would.
    QString validIst120() const { return m_valid; }
    void setValidIst120(const QString& code);

    void Form_Load() override;
    void Form_Activate() override;

    adapters::KeyedTreeView* viewIst120 = nullptr;
    adapters::VbTextBox* txtbirt = nullptr;
    adapters::VbTextBox* txtLysing = nullptr;
    adapters::VbLabel* lblbirt = nullptr;
    adapters::VbLabel* lblLysing = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;

    void viewIst120_NodeClick(adapters::TreeNode* Node);
    void viewIst120_Expand(adapters::TreeNode* Node);
    void viewIst120_DblClick();
    void cmdTilBaka_Click();

private:
    void FyllaIst120tre();
    void preselect();
    void showDetails();
    static bool ErHnuturTil(const QString& key, adapters::KeyedTreeView* tree);

    QString m_valid;
    bool m_preselected = false;
};

}  // namespace core
