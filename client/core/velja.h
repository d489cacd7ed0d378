#pragma once
// The picker protocol: a caller names the control a picker writes into (gMarkreitur), shows the picker
// modally and reads the control and the result variables afterwards. Also the two small choice
// dialogs frmVelja (pick rows of a table; what is written depends on the caption) and frmMStilla (one
// entry of a short list for a whole grid).
//
//     core::pickers().gMarkreitur = txtBstig;   // a text box, an edit field, a combo or a grid
//     core::pickers().gValinnKodi = 0;
//     ... fill and show the picker ...
//     if (core::pickers().gValinnKodi != 0) ...  // txtBstig holds the code
#include "vbform.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace adapters {
class KeyedListView;
class VbButton;
class VbLabel;
class VbList;
}  // namespace adapters

namespace core {

// The target control of a picker: any control with a text (text box, edit field, combo), a label (its
// caption) or a grid.
// A grid takes the text in its current cell; a picker first makes the active cell the current one.
// A target that has been destroyed reads as nothing; writing to nothing raises 91.
class Markreitur {
public:
    Markreitur() = default;
    Markreitur(QWidget* control) : m_control(control) {}   // NOLINT: set like an object reference
    Markreitur(std::nullptr_t) {}                           // NOLINT

    bool isNothing() const { return m_control.isNull(); }
    bool isGrid() const;
    QWidget* control() const { return m_control.data(); }

    QString Text() const;
    void setText(const QString& text);
    QString Tag() const;
    void setTag(const QString& tag);
    void makeActiveCellCurrent();                 // grids only; nothing for other targets
    void writeChoice(const QString& text);        // makeActiveCellCurrent, then setText

private:
    QWidget* require() const;
    QPointer<QWidget> m_control;
};

struct PickerState {
    Markreitur gMarkreitur;
    long gValinnKodi = 0;       // 1, or the chosen entry's numeric code, after a choice
    QString gValinnTexti;       // the text part of the chosen entry
    QString gValinnKodiTexti;   // the chosen municipality code as text
};
PickerState& pickers();         // tests begin with pickers() = {};

// Windows of other subsystems that the pickers write into; their owners set these.
struct PickerHooks {
    // The attachment form's unit box (txteining), which "Veldu matseiningu" fills.
    std::function<void(const QString& unit)> setjaMatseiningu;
};
PickerHooks& pickerHooks();

// One shared window; unloading it discards its columns and rows. Its caller sets the caption, the
// columns and the rows, shows it modally and sets gMarkreitur to nothing afterwards.
class frmVelja : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmVelja(QWidget* parent = nullptr);
    static frmVelja* instance();    // loaded on first use, and anew after an unload
    static frmVelja* ifLoaded();

    adapters::KeyedListView* lstListi = nullptr;
    adapters::VbButton* cmdVelja = nullptr;
    adapters::VbButton* cmdhaetta = nullptr;

    void cmdVelja_Click();
    void cmdhaetta_Click();
    void lstListi_DblClick();

private:
    bool chooseMerge(Markreitur target);   // false: every row was chosen, the window stays
};

// The caller sets MStillaGerd, fills lstListi, shows the window modally, reads MStillaVal and unloads it.
class frmMStilla : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmMStilla(QWidget* parent = nullptr);
    static frmMStilla* instance();
    static frmMStilla* ifLoaded();

    // The kind of list: 1 construction stages. The window is loaded before its caller can set this,
    // so setting it sets the heading that loading would.
    long MStillaGerd() const { return m_gerd; }
    void setMStillaGerd(long gerd);
    QString MStillaVal;     // the confirmed entry's whole text; "" when nothing was chosen

    adapters::VbList* lstListi = nullptr;
    adapters::VbLabel* lblfyrirsogn = nullptr;
    adapters::VbButton* cmdStadfesta = nullptr;
    adapters::VbButton* cmdHaettavid = nullptr;

    void Form_Load() override;
    void cmdStadfesta_Click();
    void cmdHaettavid_Click();

private:
    void showHeading();
    long m_gerd = 0;
};

}  // namespace core
