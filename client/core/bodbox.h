#pragma once
// The program's own message box: a text, an icon and up to three buttons with Icelandic captions; the
// style value is coded like the system message box's (button set + 16 x icon + 256 x default button
// + 4096 modality, ignored). Answers: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
// No beep and no log line here; callers beep first when they want one.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace core {

struct BodBoxState {
    int gSvar = 0;                  // answer of the last dialog; written only when a button is pressed
    int gSjalfgefinnHnappur = 0;    // default button 0-2 of the current call
    int Hnappar = 0;                // button set of the current call (frmBodBox's public variable)
};
BodBoxState& bodBoxState();

// Shows the box and returns the answer; the caller's style variable is left holding the button set.
int BirtaBodBox(const QString& text, int& style, const QString& title = {}, const QString& caption1 = {},
                const QString& caption2 = {}, const QString& caption3 = {});
int BirtaBodBox(const QString& text, const int& style = 0, const QString& title = {},
                const QString& caption1 = {}, const QString& caption2 = {}, const QString& caption3 = {});

// The parts of a style value.
struct BodBoxStyle {
    int buttonSet = 0;      // 0-15
    int icon = 0;           // 0-4 named; 0 shows the information picture
    int defaultButton = 0;  // 0-2
};
BodBoxStyle splitStyle(int style);

int buttonCount(int buttonSet);
int FaSvar(int buttonSet, int button);             // answer of button 1-3 in the set
QString standardCaption(int buttonSet, int button); // "" for a button the set does not show
int cancelButton(int buttonSet);                    // the button Esc presses, 0 for none
int closeBoxButton(int buttonSet);                  // the button a close box presses where one is drawn

// Window geometry in twips. Heights and widths of the window are outer sizes; the frame allowance is the
// part of the outer size that the border and title bar take.
struct BodBoxLayoutInput {
    int labelWidth = 0;                 // the label sized to its text, unwrapped
    int labelHeight = 0;
    std::function<int(int)> wrappedLabelHeight;  // label height when wrapped at a width
    int screenWidth = 0;
    int buttonCount = 1;
    std::array<int, 3> buttonWidths{1000, 1000, 1000};
};
struct BodBoxLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    int labelWidth = 0;
    int labelHeight = 0;
    bool labelWraps = false;
    std::array<double, 3> buttonLeft{300, 1320, 2340};
    int buttonTop = 1080;
};
constexpr int kBodBoxDesignClientWidth = 3615;
constexpr int kBodBoxDesignClientHeight = 1665;
constexpr int kBodBoxFrameWidth = 90;     // two 3-pixel borders at 96 dpi
constexpr int kBodBoxFrameHeight = 405;   // borders and title bar
constexpr int kBodBoxLabelLeft = 960;
constexpr int kBodBoxLabelTop = 360;

BodBoxLayout layoutBodBox(const BodBoxLayoutInput& in);
int customButtonWidth(int captionWidth);  // width of a button whose caption measures captionWidth

class frmBodBox : public QDialog {
    Q_OBJECT
public:
    explicit frmBodBox(QWidget* parent = nullptr);

    // Fills the window for one call (steps of BirtaBodBox after the style is split).
    void prepare(const QString& text, const BodBoxStyle& style, const QString& title, const QString& caption1,
                 const QString& caption2, const QString& caption3);
    const BodBoxLayout& layout() const { return m_layout; }

    void cmd_Click(int index);  // cmd1..cmd3: index 1-3

protected:
    bool event(QEvent* e) override;
    void reject() override;                  // Esc
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;   // its own border and caption where no window manager frames it
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void Form_Activate();
    void applyLayout();
    QPoint insideOrigin() const;             // where the designed inside begins, under border and caption
    QRect captionBar() const;
    QPushButton* button(int index) const { return m_cmd[index - 1]; }

    QLabel* lblskilabod = nullptr;
    QLabel* imgBodMynd = nullptr;
    std::array<QPushButton*, 3> m_cmd{};
    BodBoxLayout m_layout;
    std::array<int, 3> m_buttonWidths{1000, 1000, 1000};
    bool m_answered = false;
    bool m_ownCaption = true;
    bool m_dragging = false;
    QPoint m_dragFrom;
};

}  // namespace core
