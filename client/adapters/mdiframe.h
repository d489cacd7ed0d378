#pragma once
// The main window that holds the other windows inside it: a menu bar, a strip for the toolbar at the
// top, the area of the child windows and a strip for the status panels at the bottom. ActiveForm is
// the active child window, or null when the frame itself is the active one. Closing the frame asks
// the frame and then every child (UnloadMode 4) before any of them unloads.
#include "vbform.h"

class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QVBoxLayout;

namespace adapters {

class VbMenuBar;

class MdiFrame : public VbForm {
    Q_OBJECT
public:
    explicit MdiFrame(const QString& name, QWidget* parent = nullptr);
    ~MdiFrame() override;

    static MdiFrame* instance();            // the loaded frame, or null

    QMenuBar* menuBar() const { return m_bar; }
    VbMenuBar* menus() const { return m_menus; }
    QMdiArea* mdiArea() const { return m_area; }
    QWidget* toolbarArea() const { return m_top; }
    QWidget* statusArea() const { return m_bottom; }

    VbForm* ActiveForm() const;
    QList<VbForm*> childForms() const;      // in the frame's window order
    void Arrange(int arrangement);          // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 line up icons
    long BackColor() const { return m_backColor; }
    void setBackColor(long vbColor);
    void addChild(VbForm* form);            // puts the form into a sub-window of the frame
    void activateChild(VbForm* form);
    // A child closing hands the activation to the child active before it, as the frame's windows do.
    void childClosing(VbForm* form);

private:
    bool unloadSequence(int mode) override;

    QMenuBar* m_bar = nullptr;
    VbMenuBar* m_menus = nullptr;
    QMdiArea* m_area = nullptr;
    QWidget* m_top = nullptr;
    QWidget* m_bottom = nullptr;
    long m_backColor = 0x8000000CL;
};

}  // namespace adapters
