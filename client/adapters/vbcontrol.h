#pragma once
// What every control of a window carries whatever widget stands behind it: its kind (routines that walk
// a window treat buttons, labels, edit fields and grids differently), a free Tag text, its index in a
// control array, the order it was created in, and geometry in twips. All of it is kept as properties of
// the QObject, so a widget of any origin (a grid, a plain Qt widget) can carry it too.
#include <QColor>
#include <QList>
#include <QString>

class QAbstractButton;
class QObject;
class QWidget;

namespace adapters {

enum class ControlKind {
    Other,
    CommandButton,
    Label,
    Menu,
    Frame,
    Tab,
    Panel,
    TextBox,
    ComboBox,
    ListBox,
    CheckBox,
    OptionButton,
    Image,
    PictureBox,
    Grid,
    FpText,
    FpMask,
    FpDateTime,
    FpDoubleSingle,
    FpLongInteger,
    FpCurrency,
    ListView,
    TreeView,
    Timer,
    ProgressBar,
    ScrollBar,
};

bool isFpEdit(ControlKind kind);   // one of the six masked and numeric edit kinds

// Stamps the kind and the creation order; every adapter control calls it in its constructor.
void registerControl(QObject* control, ControlKind kind);
ControlKind controlKind(const QObject* control);        // Other when never registered
quint64 creationOrder(const QObject* control);         // 0 when never registered

// The controls of a window in the order they were created (nested containers included), as the
// former Controls collection walked them.
QList<QWidget*> controlsOf(const QWidget* window);
QList<QObject*> allControlsOf(const QObject* window);  // timers and other non-widgets as well

// The window's shown, enabled button with that flag set ("vbCancel", "vbDefault"), or null.
QAbstractButton* pressableButtonWith(const QWidget* window, const char* flag);

QString tagOf(const QObject* control);
void setTagOf(QObject* control, const QString& tag);

// Geometry, font, Enabled, tool tip, Tag and name: what a loaded control array element takes over from
// the element it copies, whatever its kind.
void copyBaseDesign(QWidget* to, const QWidget* from);

int indexOf(const QObject* control);                   // index in a control array, -1 for none
void setIndexOf(QObject* control, int index);

template <class T>
T* named(T* control, const QString& name) {
    control->setObjectName(name);
    return control;
}

// The control's own flags, not Qt's effective ones: a control of a window that is loaded but not shown
// still reads Visible, and a control inside a disabled frame still reads Enabled.
bool Visible(const QWidget* control);
void setVisible(QWidget* control, bool visible);
bool Enabled(const QWidget* control);
void setEnabled(QWidget* control, bool enabled);
bool TabStop(const QWidget* control);
void setTabStop(QWidget* control, bool tabStop);
int TabIndex(const QWidget* control);                  // -1 when none was given
void setTabIndex(QWidget* control, int tabIndex);

// Geometry in twips relative to the parent (a window's outer frame on the screen).
int Left(const QWidget* control);
int Top(const QWidget* control);
int Width(const QWidget* control);
int Height(const QWidget* control);
void setLeft(QWidget* control, int twips);
void setTop(QWidget* control, int twips);
void setWidth(QWidget* control, int twips);
void setHeight(QWidget* control, int twips);
void Move(QWidget* control, int left, int top = -1, int width = -1, int height = -1);   // -1 keeps that one

// Colours are held as the former colour longs (vbcolor.h) because code reads them back as data; this
// turns one into paint with the widget's palette for the system colours.
QColor paintColor(long vbColor, const QWidget* widget = nullptr);

// Stores and applies a background or text colour; reading gives back the long that was stored, or
// `deflt` when none was.
long BackColor(const QWidget* control, long deflt = 0x80000005L);
void setBackColor(QWidget* control, long vbColor);
long ForeColor(const QWidget* control, long deflt = 0x80000008L);
void setForeColor(QWidget* control, long vbColor);

QString ToolTipText(const QWidget* control);
void setToolTipText(QWidget* control, const QString& text);

}  // namespace adapters
