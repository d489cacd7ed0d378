#pragma once
// Panels, frames, option and check boxes, command buttons, labels, images and picture boxes, the image
// list, the progress bar and the scroll bar. Click of an option box is raised when it becomes the chosen
// one and Click of a check box whenever its Value changes, by the user or by code; a button's Click only
// when it is pressed (by the user, by Enter or Esc). Mouse events carry the
// button (1 left, 2 right, 4 middle), the shift mask and the position in pixels within the control.
#include "vbcontrol.h"
#include "vbkeys.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <functional>

namespace adapters {

// The Caption as code reads and writes it keeps its "&"; what is painted has the access key marked.
QString captionShown(const QString& caption);

// The user presses a command button, by whatever road (its access key, Enter, Esc, Space, a click): the
// focus goes to it first, so that the field it leaves gives up its value and runs its checks, and a check
// a field owes is settled; a refused check keeps the focus where it was and the button unpressed. A
// button the focus cannot reach (one that takes none, one on a page not shown) settles the owed check
// alone. False when the button was not pressed.
bool pressButton(QAbstractButton* button);

// A button that is no VbButton (a tool bar's) made a command of its window as a VbButton is: its click
// runs `command` through runCommand, and the second click of a double click is no second press.
void makeCommandButton(QAbstractButton* button, std::function<void()> command);

class VbButton : public QPushButton, public KeyEventSource<VbButton> {
    Q_OBJECT
public:
    explicit VbButton(const QString& caption = QString(), QWidget* parent = nullptr);
    explicit VbButton(QWidget* parent) : VbButton(QString(), parent) {}

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    bool Default() const { return property("vbDefault").toBool(); }
    void setDefault(bool isDefault);   // one default button per window: the others lose it
    bool Cancel() const { return property("vbCancel").toBool(); }
    void setCancel(bool isCancel);     // one cancel button per window
    // False: the focus moving here runs no Validate of the field it leaves (a way out needs no checks).
    bool CausesValidation() const { return !property("vbSkipsValidation").toBool(); }
    void setCausesValidation(bool causes) { setProperty("vbSkipsValidation", !causes); }
    void setPicture(const QPixmap& picture);
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }
    void copyDesignFrom(const VbButton& other);

signals:
    void Click();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class VbLabel : public QLabel {
    Q_OBJECT
public:
    explicit VbLabel(const QString& caption = QString(), QWidget* parent = nullptr);
    explicit VbLabel(QWidget* parent) : VbLabel(QString(), parent) {}

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap(); }
    void setWordWrap(bool on);
    int Alignment() const { return m_alignment; }   // 0 left, 1 right, 2 centre
    void setAlignment(int alignment);
    int BackStyle() const { return m_backStyle; }   // 0 transparent, 1 opaque
    void setBackStyle(int style);
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }
    void copyDesignFrom(const VbLabel& other);

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);

private:
    QString m_caption;
    bool m_autoSize = false;
    int m_alignment = 0;
    int m_backStyle = 1;
};

// The raised 3D panel: status panels, the toolbar strip and containers; its Caption is painted inside.
class VbPanel : public QFrame {
    Q_OBJECT
public:
    explicit VbPanel(const QString& caption = QString(), QWidget* parent = nullptr);
    explicit VbPanel(QWidget* parent) : VbPanel(QString(), parent) {}

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int Alignment() const { return m_alignment; }   // 0 left, 1 right, 2 centre (the default)
    void setAlignment(int alignment);
    int BevelOuter() const { return m_bevelOuter; } // 0 none, 1 inset, 2 raised
    void setBevelOuter(int bevel);
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }
    void ZOrder(int position = 0);                  // 0 to the front, 1 to the back
    void copyDesignFrom(const VbPanel& other);

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_caption;
    int m_alignment = 2;
    int m_bevelOuter = 2;
};

class VbFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit VbFrame(const QString& caption = QString(), QWidget* parent = nullptr);
    explicit VbFrame(QWidget* parent) : VbFrame(QString(), parent) {}

    QString Caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }
    void ZOrder(int position = 0);
    // The border's top line runs through the middle of the caption; the inside starts below it.
    // Children are placed from the frame's outer top edge.
    int borderTop() const;
    QRect insideRect() const;

signals:
    void Click();
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent* e) override;
};

class VbOption : public QRadioButton, public KeyEventSource<VbOption> {
    Q_OBJECT
public:
    explicit VbOption(const QString& caption = QString(), QWidget* parent = nullptr);
    explicit VbOption(QWidget* parent) : VbOption(QString(), parent) {}

    bool Value() const { return isChecked(); }
    void setValue(bool value);         // True chooses it (the others of its container are let go); False clears it
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }
    void copyDesignFrom(const VbOption& other);

signals:
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class VbCheck : public QCheckBox, public KeyEventSource<VbCheck> {
    Q_OBJECT
public:
    explicit VbCheck(const QString& caption = QString(), QWidget* parent = nullptr);
    explicit VbCheck(QWidget* parent) : VbCheck(QString(), parent) {}

    int Value() const;                 // 0 unchecked, 1 checked, 2 greyed
    void setValue(int value);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }
    void copyDesignFrom(const VbCheck& other);

signals:
    void Click();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();
    void MouseMove(int Button, int Shift, int X, int Y);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void nextCheckState() override;
};

// Pictures by key; code compares the keys, never the pictures.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr) : QObject(parent) {}
    void Add(const QString& key, const QPixmap& picture);
    bool contains(const QString& key) const { return m_pictures.contains(key); }
    QPixmap picture(const QString& key) const;   // raises 35601 for a key it lacks
    int Count() const { return static_cast<int>(m_keys.size()); }
    QString keyAt(int index) const { return m_keys.value(index - 1); }   // 1-based
    void Clear();

private:
    QStringList m_keys;
    QHash<QString, QPixmap> m_pictures;
};

// An image, or with pictureBox a picture box that takes the focus and raises key events. It can also
// be the target of a drag that a grid runs itself: the grid calls raiseDragOver/raiseDragDrop.
class VbImage : public QLabel, public KeyEventSource<VbImage> {
    Q_OBJECT
public:
    explicit VbImage(QWidget* parent = nullptr, bool pictureBox = false);

    QPixmap Picture() const { return m_picture; }
    QString PictureKey() const { return m_pictureKey; }
    void setPicture(const QPixmap& picture, const QString& key = QString());
    void clearPicture();
    bool Stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    QPixmap DragIcon() const { return m_dragIcon; }
    void setDragIcon(const QPixmap& icon) { m_dragIcon = icon; }
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }

    void raiseDragOver(QObject* source, int x, int y, int state) { emit DragOver(source, x, y, state); }
    void raiseDragDrop(QObject* source, int x, int y) { emit DragDrop(source, x, y); }

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void DragOver(QObject* Source, int X, int Y, int State);
    void DragDrop(QObject* Source, int X, int Y);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void paintPicture();
    QPixmap m_picture;
    QString m_pictureKey;
    QPixmap m_dragIcon;
    bool m_stretch = false;
};

class VbProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit VbProgressBar(QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Value() const { return value(); }
    void setMin(int v) { setMinimum(v); }
    void setMax(int v) { setMaximum(v); }
    void setValue(int v);              // outside Min..Max raises 380
};

class VbHScroll : public QScrollBar {
    Q_OBJECT
public:
    explicit VbHScroll(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Value() const { return value(); }
    int SmallChange() const { return singleStep(); }
    int LargeChange() const { return pageStep(); }
    void setMin(int v) { setMinimum(v); }
    void setMax(int v) { setMaximum(v); }
    void setValue(int v);              // outside Min..Max raises 380; raises Change when it moves
    void setSmallChange(int v) { setSingleStep(v); }
    void setLargeChange(int v) { setPageStep(v); }

signals:
    void Change();                     // the value moved, by the user or by code
    void Scroll();                     // the user drags the thumb
};

}  // namespace adapters
