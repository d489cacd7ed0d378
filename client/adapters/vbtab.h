#pragma once
// The tab control. Tab is the current page; a change of page, by the user or by code, raises
// Click(PreviousTab) with the page that was left, at once. A handler may choose another page itself,
// which raises Click again from within; that nesting is bounded so two handlers cannot ping-pong
// for ever. Controls on a page other than the current one are not shown.
#include "vbcontrol.h"
#include "vbkeys.h"

#include <QHash>
#include <QTabWidget>

namespace adapters {

class VbTab : public QTabWidget, public KeyEventSource<VbTab> {
    Q_OBJECT
public:
    explicit VbTab(QWidget* parent = nullptr);

    QWidget* addPage(const QString& caption);   // the page's container for its controls
    QWidget* page(int index) const;             // 0-based, as Tab counts
    int pageOf(const QWidget* control) const;   // -1 when the control is on no page of this tab

    int Tab() const { return currentIndex(); }
    void setTab(int index);                     // 380 when there is no such page
    int Tabs() const { return count(); }
    QString TabCaption(int index) const { return tabText(index); }
    void setTabCaption(int index, const QString& caption) { setTabText(index, caption); }
    bool TabEnabled(int index) const { return isTabEnabled(index); }
    void setTabEnabled(int index, bool enabled) { QTabWidget::setTabEnabled(index, enabled); }
    bool TabVisible(int index) const { return isTabVisible(index); }
    void setTabVisible(int index, bool visible) { QTabWidget::setTabVisible(index, visible); }
    // Help context per page; HelpContextID follows the current page.
    void setTabHelpContextID(int index, int id) { m_help[index] = id; }
    int HelpContextID() const { return m_help.value(currentIndex(), 0); }
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }

signals:
    void Click(int PreviousTab);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageChanged(int index);

    int m_current = -1;
    int m_depth = 0;
    QHash<int, int> m_help;
};

}  // namespace adapters
