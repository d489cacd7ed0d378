#pragma once
// Combo and list boxes. ListIndex is -1 for none; setting it, by code or by the user, raises Click
// when it changes, and so does a user's pick; Clear, AddItem and RemoveItem raise nothing and never
// choose an entry by themselves. Each entry carries a 32-bit ItemData. Entries with TAB characters
// are drawn at tab stops ("code<TAB>text").
#include "vbcontrol.h"
#include "vbkeys.h"

#include <QComboBox>
#include <QListWidget>

namespace adapters {

class VbCombo : public QComboBox, public KeyEventSource<VbCombo> {
    Q_OBJECT
public:
    // style: 0 drop-down combo (typing allowed), 1 simple combo, 2 drop-down list
    explicit VbCombo(QWidget* parent = nullptr, int style = 0);

    int Style() const { return m_style; }
    void Clear();
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    int NewIndex() const { return m_newIndex; }
    long ItemData(int index) const;
    void setItemData(int index, long value);
    QString List(int index) const;
    void setList(int index, const QString& text);
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);              // 380 outside -1..ListCount-1
    QString Text() const;
    void setText(const QString& text);         // a drop-down list takes only the text of an entry (else 383)
    bool Locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted) { m_sorted = sorted; }
    bool DropDownOnFocus() const { return m_dropOnFocus; }
    void setDropDownOnFocus(bool on) { m_dropOnFocus = on; }
    // The first entry from `from` whose text begins with prefix; the choice stays as it is.
    int findPrefix(const QString& prefix, int from = 0, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    int SelStart() const;
    int SelLength() const;
    void setSelStart(int start);
    void setSelLength(int length);
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }
    void setTabStopWidth(int pixels);
    void copyDesignFrom(const VbCombo& other);

    void showPopup() override;

signals:
    void Click();
    void DblClick();
    void Change();
    void DropDown();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void keepChoice(int index, const QString& text);   // undoes Qt's own choosing during fills
    void checkIndex(int index) const;

    int m_style = 0;
    int m_newIndex = -1;
    bool m_writing = false;
    bool m_locked = false;
    bool m_sorted = false;
    bool m_dropOnFocus = false;
    int m_tabStop = 0;
};

class VbList : public QListWidget, public KeyEventSource<VbList> {
    Q_OBJECT
public:
    explicit VbList(QWidget* parent = nullptr);

    void Clear();
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    int NewIndex() const { return m_newIndex; }
    long ItemData(int index) const;
    void setItemData(int index, long value);
    QString List(int index) const;
    void setList(int index, const QString& text);
    int ListCount() const { return count(); }
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);              // 380 outside -1..ListCount-1
    QString Text() const;                      // the text of the entry at ListIndex
    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    int SelCount() const;
    int MultiSelect() const { return m_multi; }   // 0 none, 1 simple, 2 extended
    void setMultiSelect(int mode);
    int Style() const { return m_style; }         // 0 standard, 1 check boxes
    void setStyle(int style);
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted) { m_sorted = sorted; }
    int TopIndex() const;
    void setTopIndex(int index);
    int findPrefix(const QString& prefix, int from = 0, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }
    void setTabStopWidth(int pixels);

signals:
    void Click();
    void DblClick();
    void ItemCheck(int Item);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void checkIndex(int index) const;
    int m_newIndex = -1;
    int m_multi = 0;
    int m_style = 0;
    bool m_sorted = false;
    bool m_writing = false;
};

}  // namespace adapters
