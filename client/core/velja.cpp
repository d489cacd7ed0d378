/*
 * Writes a user's choice from a small modal window back to the caller. For frmVelja the path runs
 * through shared state: the caller puts a control into gMarkreitur, the window writes the chosen
 * row through Markreitur, and its caption decides what else is written. Markreitur hides which
 * kind of control the target is and tracks it without owning it. frmMStilla uses no target; it
 * keeps the confirmed text in MStillaVal and only hides, so the caller must read the value before
 * unloading the window.
 */
#include "velja.h"

#include "bodbox.h"
#include "fpedit.h"
#include "keyedlistview.h"
#include "vbform.h"
#include "spreadgrid.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vberror.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace core {
namespace {

// These captions are also switches: cmdVelja_Click compares the window's caption with them in
// full. A caller that sets a caption differing by one letter gets only the plain writing of the
// row's text.
const QString kSameinaCaption = QStringLiteral("Veldu þá fasteign sem á að standa eftir");
const QString kMatseiningCaption = QStringLiteral("Veldu matseiningu");
const QString kAfhendingCaption = QStringLiteral("Veldu afhendingarstöðu");

}  // namespace

// ---- Markreitur

bool Markreitur::isGrid() const { return qobject_cast<adapters::SpreadGrid*>(m_control.data()) != nullptr; }

// Every read or write passes here, so a target never set or already destroyed raises ObjectNotSet
// instead of being used.
QWidget* Markreitur::require() const {
    if (m_control.isNull()) vb::raise(vb::ObjectNotSet);
    return m_control.data();
}

// The control's type picks the property that counts as its text. A new kind of target needs a line
// here and the matching one in setText; other types raise NotSupported.
QString Markreitur::Text() const {
    QWidget* c = require();
    if (auto* grid = qobject_cast<adapters::SpreadGrid*>(c)) return grid->Text();
    if (auto* edit = qobject_cast<adapters::EditBase*>(c)) return edit->Text();
    if (auto* combo = qobject_cast<adapters::VbCombo*>(c)) return combo->Text();
    if (auto* line = qobject_cast<QLineEdit*>(c)) return line->text();
    if (auto* label = qobject_cast<adapters::VbLabel*>(c)) return label->Caption();
    vb::raise(vb::NotSupported);
}

void Markreitur::setText(const QString& text) {
    QWidget* c = require();
    if (auto* grid = qobject_cast<adapters::SpreadGrid*>(c)) return grid->setText(text);
    if (auto* edit = qobject_cast<adapters::EditBase*>(c)) return edit->setText(text);
    if (auto* combo = qobject_cast<adapters::VbCombo*>(c)) return combo->setText(text);
    if (auto* line = qobject_cast<QLineEdit*>(c)) return line->setText(text);
    if (auto* label = qobject_cast<adapters::VbLabel*>(c)) return label->setCaption(text);
    vb::raise(vb::NotSupported);
}

QString Markreitur::Tag() const { return adapters::tagOf(require()); }

void Markreitur::setTag(const QString& tag) { adapters::setTagOf(require(), tag); }

// A grid's Text works on the cell set by Col and Row, which can differ from the active cell where
// the user stands. Moving them there makes the next write land in the user's cell.
void Markreitur::makeActiveCellCurrent() {
    if (auto* grid = qobject_cast<adapters::SpreadGrid*>(require())) {
        grid->setCol(grid->ActiveCol());
        grid->setRow(grid->ActiveRow());
    }
}

// The cell must be made current before the text is set, or a grid would take it in whichever cell
// was addressed last.
void Markreitur::writeChoice(const QString& text) {
    makeActiveCellCurrent();
    setText(text);
}

PickerState& pickers() {
    static PickerState state;
    return state;
}

PickerHooks& pickerHooks() {
    static PickerHooks hooks;
    return hooks;
}

// ---- frmVelja

frmVelja* frmVelja::instance() { return adapters::globalForm<frmVelja>().get(); }
frmVelja* frmVelja::ifLoaded() { return adapters::globalForm<frmVelja>().ifLoaded(); }
frmMStilla* frmMStilla::instance() { return adapters::globalForm<frmMStilla>().get(); }
frmMStilla* frmMStilla::ifLoaded() { return adapters::globalForm<frmMStilla>().ifLoaded(); }

frmVelja::frmVelja(QWidget* parent) : adapters::VbForm(QStringLiteral("frmVelja"), parent) {
    setCaption(QStringLiteral("Veldu mhl"));
    lstListi = adapters::named(new adapters::KeyedListView(this), QStringLiteral("lstListi"));
    cmdVelja = adapters::named(new adapters::VbButton(QStringLiteral("&Velja"), this), QStringLiteral("cmdVelja"));
    cmdhaetta =
        adapters::named(new adapters::VbButton(QStringLiteral("&Hætta við"), this), QStringLiteral("cmdhaetta"));
    adapters::markWayOut(cmdhaetta);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdVelja);
    buttons->addWidget(cmdhaetta);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(lstListi);
    rows->addLayout(buttons);
    resize(480, 300);

    connect(cmdVelja, &adapters::VbButton::Click, this, &frmVelja::cmdVelja_Click);
    cmdhaetta->setCancel(true);   // Esc and the close box cancel: nothing is written
    connect(cmdhaetta, &adapters::VbButton::Click, this, &frmVelja::cmdhaetta_Click);
    connect(lstListi, &adapters::KeyedListView::DblClick, this, &frmVelja::lstListi_DblClick);
}

void frmVelja::lstListi_DblClick() { cmdVelja_Click(); }

void frmVelja::cmdhaetta_Click() { Unload(); }

// Without a selected row nothing happens and the window stays open. Otherwise the row's text is
// written first for every caption; the merge and delivery captions then replace it with their own
// value, and the window unloads.
void frmVelja::cmdVelja_Click() {
    adapters::ListItem* row = lstListi->SelectedItem();
    if (!row) return;
    Markreitur target = pickers().gMarkreitur;
    target.writeChoice(row->Text());

    const QString caption = Caption();
    if (caption == kSameinaCaption) {
        // A refused merge keeps the window open so that the user can change the selection.
        if (!chooseMerge(target)) return;
    } else if (caption == kMatseiningCaption) {
        // The unit goes to another form through its hook, besides the text already written; with
        // no hook set this part is skipped.
        if (pickerHooks().setjaMatseiningu) pickerHooks().setjaMatseiningu(row->SubItems(2));
    } else if (caption == kAfhendingCaption) {
        // The key without its first character is the code: a key "K3" writes "3".
        target.setText(row->Key().mid(1));
    }
    Unload();
}

// Collects all selected rows and writes their tags into the target's Tag and their texts into its
// text, in row order, so the two lists match place by place. Neither is written here until the
// whole loop has passed.
bool frmVelja::chooseMerge(Markreitur target) {
    QStringList tags;
    QStringList texts;
    adapters::ListItems& items = lstListi->listItems();
    const int rowCount = items.Count();
    // List items count from 1, as in Visual Basic.
    for (int i = 1; i <= rowCount; ++i) {
        adapters::ListItem* item = items.Item(i);
        if (!item->Selected()) continue;
        tags << item->Tag();
        texts << item->Text();
        // Equal only when every row is selected, which is refused; a list with a single row is
        // therefore refused as well.
        if (tags.size() == rowCount) {
            BirtaBodBox(QStringLiteral("Veldu hvaða fasteignir eiga standa eftir, ekki hægt að velja allar."), 64);
            return false;
        }
    }
    // Each entry is closed by ';', the last one too: rows A and B give "A;B;".
    target.setTag(tags.join(u';') + u';');
    target.setText(texts.join(u';') + u';');
    return true;
}

// ---- frmMStilla

frmMStilla::frmMStilla(QWidget* parent) : adapters::VbForm(QStringLiteral("frmMStilla"), parent) {
    setCaption(QStringLiteral("Stilla byggingarstig fyrir allar línur"));
    lblfyrirsogn = adapters::named(new adapters::VbLabel(QStringLiteral("Byggingarstig"), this),
                                   QStringLiteral("lblfyrirsogn"));
    lstListi = adapters::named(new adapters::VbList(this), QStringLiteral("lstListi"));
    cmdStadfesta =
        adapters::named(new adapters::VbButton(QStringLiteral("&Staðfesta"), this), QStringLiteral("cmdStadfesta"));
    adapters::setToolTipText(cmdStadfesta, QStringLiteral("Setur allar línur á sama stig"));
    cmdHaettavid =
        adapters::named(new adapters::VbButton(QStringLiteral("Hætta við"), this), QStringLiteral("cmdHaettavid"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStadfesta);
    buttons->addWidget(cmdHaettavid);
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(lblfyrirsogn);
    rows->addWidget(lstListi);
    rows->addLayout(buttons);
    resize(360, 300);

    connect(cmdStadfesta, &adapters::VbButton::Click, this, &frmMStilla::cmdStadfesta_Click);
    connect(cmdHaettavid, &adapters::VbButton::Click, this, &frmMStilla::cmdHaettavid_Click);
}

// Loading comes before the caller can set the kind, so this shows the heading for 0, "Annað",
// until setMStillaGerd replaces it.
void frmMStilla::Form_Load() { showHeading(); }

void frmMStilla::showHeading() {
    lblfyrirsogn->setCaption(m_gerd == 1   ? QStringLiteral("Byggingarstig")
                             : m_gerd == 2 ? QStringLiteral("Eitthvað")
                                           : QStringLiteral("Annað"));
}

void frmMStilla::setMStillaGerd(long gerd) {
    m_gerd = gerd;
    showHeading();
}

void frmMStilla::cmdStadfesta_Click() {
    const QString text = lstListi->Text();
    // An empty text would look like a cancelled choice to the caller, so it is not accepted and
    // the window stays.
    if (text.isEmpty()) {
        BirtaBodBox(QStringLiteral("Ekkert valið"), 0);
        return;
    }
    MStillaVal = text;
    Hide();   // still loaded: the caller reads MStillaVal and unloads the window
}

void frmMStilla::cmdHaettavid_Click() {
    // An empty MStillaVal tells the caller that nothing was chosen; it is cleared while the window
    // is still loaded.
    MStillaVal.clear();
    Unload();
}

}  // namespace core
