/*
 * Shows a modal message box with one to three buttons and returns the number of the answer.
 * BirtaBodBox splits the style number, stores the default button and hands the message service a
 * function that builds the window. There prepare fills in captions, picture and text, layoutBodBox
 * works out sizes in twips, and applyLayout turns them into pixels. Escape and the close box
 * become button clicks, so cmd_Click makes the window's answer. It reads the button set from
 * bodBoxState, where prepare must have put it first.
 */
#include "bodbox.h"
#include "statusline.h"

#include "messageservice.h"
#include "twips.h"
#include "vbscreen.h"
#include "windowkinds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <qdrawutil.h>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace core {
namespace {

// Halves to the even neighbour, as the layout rules round.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

int px(double twips, const QWidget* w) { return adapters::twipsToPixels(roundEven(twips), w); }

}  // namespace

BodBoxState& bodBoxState() {
    static BodBoxState state;
    return state;
}

// Peels the parts off from the highest down, each division relying on the larger part being gone:
// 292 gives default button 1, icon 2 and button set 4.
BodBoxStyle splitStyle(int style) {
    style -= 4096 * (style / 4096);
    BodBoxStyle s;
    s.defaultButton = style / 256;
    style -= 256 * s.defaultButton;
    s.icon = style / 16;
    style -= 16 * s.icon;
    s.buttonSet = style;
    return s;
}

int buttonCount(int buttonSet) {
    switch (buttonSet) {
    case 1: case 4: case 5: return 2;
    case 2: case 3: return 3;
    default: return 1;
    }
}

// The set picks the row and the button, counted from 1, the column: set 3, button 3 gives 2. A
// button outside 1 to 3 gives 0, whatever the set.
int FaSvar(int buttonSet, int button) {
    static const int answers[6][3] = {{1, 1, 1}, {1, 2, 2}, {3, 4, 5}, {6, 7, 2}, {6, 7, 7}, {4, 2, 2}};
    if (button < 1 || button > 3) return 0;
    if (buttonSet < 0 || buttonSet > 5) return 1;
    return answers[buttonSet][button - 1];
}

QString standardCaption(int buttonSet, int button) {
    static const char* const captions[6][3] = {
        {"Í &lagi", "", ""},
        {"Í &lagi", "Hætta við", ""},
        {"&Hætta", "&Aftur", "H&unsa"},
        {"&Já", "&Nei", "Hætta við"},
        {"&Já", "&Nei", ""},
        {"&Aftur", "Hætta við", ""},
    };
    if (button < 1 || button > 3) return {};
    if (buttonSet < 0 || buttonSet > 5) return button == 1 ? QStringLiteral("Í lagi") : QString();
    return QString::fromUtf8(captions[buttonSet][button - 1]);
}

// 0 means that the set has no way out by keyboard; reject tests for it before it indexes the
// buttons.
int cancelButton(int buttonSet) {
    switch (buttonSet) {
    case 1: case 5: return 2;
    case 3: return 3;
    case 2: case 4: return 0;   // a question that must be answered
    default: return 1;          // the one answer: a box the keyboard cannot close would hold the clerk
    }
}

// Unlike cancelButton this never gives 0, so closeEvent can subtract 1 and index the buttons
// without a test.
int closeBoxButton(int buttonSet) {
    switch (buttonSet) {
    case 1: case 5: return 2;   // "Hætta við"
    case 3: return 3;           // "Hætta við"
    case 2: return 1;           // "&Hætta": goes no further
    case 4: return 2;           // "&Nei"
    default: return 1;          // the one answer
    }
}

// In twips: a caption of 850 still gets 1000, one of 851 gets 1051.
int customButtonWidth(int captionWidth) { return captionWidth + 150 > 1000 ? captionWidth + 200 : 1000; }

BodBoxLayout layoutBodBox(const BodBoxLayoutInput& in) {
    BodBoxLayout out;
    const int n = std::clamp(in.buttonCount, 1, 3);
    const auto& w = in.buttonWidths;
    const int rowWidth = n == 1 ? w[0] : n == 2 ? w[0] + w[1] + 60 : w[0] + w[1] + w[2] + 60;

    out.labelWidth = in.labelWidth;
    out.labelHeight = in.labelHeight;
    const float wrapAt = 0.8f * float(in.screenWidth);
    // A label wider than four fifths of the screen is cut to that: at 15360 twips it wraps at
    // 12288. Without a wrappedLabelHeight function the unwrapped height is kept.
    if (float(in.labelWidth) > wrapAt) {
        out.labelWidth = roundEven(wrapAt);
        out.labelWraps = true;
        if (in.wrappedLabelHeight) out.labelHeight = in.wrappedLabelHeight(out.labelWidth);
    }

    out.windowHeight = kBodBoxDesignClientHeight + kBodBoxFrameHeight;
    // The 1280 belongs with the 1080 taken off for buttonTop: in a window grown for its text the
    // buttons start 200 twips under the label.
    if (kBodBoxLabelTop + out.labelHeight + 1280 > out.windowHeight)
        out.windowHeight = kBodBoxLabelTop + out.labelHeight + 1280;

    out.windowWidth = out.labelWidth + 1400;
    // A label of 500 gives a window of 1900, but three buttons of 1000 make a row of 3060, and the
    // width becomes 3160.
    if (out.windowWidth < rowWidth) out.windowWidth = rowWidth + 100;

    // Good for the single button only; with two or three the width may still grow to a minimum, so
    // they work out the centre afresh.
    const double half = out.windowWidth / 2.0;
    if (n == 1) {
        out.buttonLeft[0] = half - roundEven(w[0] / 2.0);
    } else if (n == 2) {
        if (out.windowWidth < 2600) out.windowWidth = 2600;
        out.buttonLeft[0] = out.windowWidth / 2.0 - roundEven(rowWidth / 2.0);
        out.buttonLeft[1] = out.buttonLeft[0] + w[0] + 30;
    } else {
        if (out.windowWidth < 3600) out.windowWidth = 3600;
        out.buttonLeft[0] = out.windowWidth / 2.0 - roundEven(rowWidth / 2.0);
        out.buttonLeft[1] = out.buttonLeft[0] + w[0] + 60;
        out.buttonLeft[2] = out.buttonLeft[1] + w[1] + 60;
    }
    out.buttonTop = out.windowHeight - 1080;
    return out;
}

frmBodBox::frmBodBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmBodBox"));
    setWindowRole(objectName());   // told apart from the standard box, which bears the same title
    // A dialog with a title bar and no button on it: the window manager frames it and is asked for no
    // close box (the Motif hints Qt writes for these flags). Only where none frames it does the box draw
    // its own caption and border.
    m_ownCaption = !adapters::windowManagerFrames();
    setModal(true);
    setFont(adapters::designFont());

    lblskilabod = new QLabel(this);
    lblskilabod->setObjectName(QStringLiteral("lblskilabod"));
    lblskilabod->setTextFormat(Qt::PlainText);  // a message is text, never markup
    QFont labelFont = adapters::designFont();
    labelFont.setPointSizeF(9.75);
    lblskilabod->setFont(labelFont);
    lblskilabod->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    imgBodMynd = new QLabel(this);
    imgBodMynd->setObjectName(QStringLiteral("imgBodMynd"));
    imgBodMynd->setGeometry(px(240, this), px(240, this), px(480, this), px(480, this));
    imgBodMynd->setAlignment(Qt::AlignCenter);

    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmd%1").arg(i + 1));
        b->setAutoDefault(true);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { cmd_Click(i + 1); });
        m_cmd[i] = b;
    }
    setTabOrder(m_cmd[0], m_cmd[1]);
    setTabOrder(m_cmd[1], m_cmd[2]);
}

void frmBodBox::prepare(const QString& text, const BodBoxStyle& style, const QString& title,
                        const QString& caption1, const QString& caption2, const QString& caption3) {
    const int set = style.buttonSet;
    const int n = buttonCount(set);
    std::array<int, 3> widths{1000, 1000, 1000};
    for (int i = 1; i <= 3; ++i) {
        button(i)->setText(standardCaption(set, i));
        button(i)->setVisible(i <= n);
    }
    const QString* captions[3] = {&caption1, &caption2, &caption3};
    const QFontMetrics metrics(font());
    for (int i = 0; i < 3; ++i) {
        // An empty caption keeps the standard text and the width of 1000. A caption for a button
        // beyond the set's count does not make it visible.
        if (captions[i]->isEmpty()) continue;
        m_cmd[i]->setText(*captions[i]);
        widths[i] = customButtonWidth(adapters::pixelsToTwips(metrics.horizontalAdvance(*captions[i]), this));
    }
    // Clicks, Escape and the close box look the set up here, so it must be in place before the
    // window is shown.
    bodBoxState().Hnappar = set;

    // Without an icon in the style the information picture is shown; a number above 4 shows none.
    const int icon = style.icon == 0 ? 4 : style.icon;
    static const QStyle::StandardPixmap pictures[4] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
                                                       QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation};
    if (icon >= 1 && icon <= 4)
        imgBodMynd->setPixmap(QApplication::style()->standardIcon(pictures[icon - 1]).pixmap(imgBodMynd->size()));
    else
        imgBodMynd->clear();

    QString shown = text;
    // CR LF goes first; the other way round each pair would become two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Wrapping must be off while the size hint is taken, since layoutBodBox compares the unbroken
    // width with the screen.
    lblskilabod->setWordWrap(false);
    lblskilabod->setText(shown);
    setWindowTitle(title.isEmpty() ? adapters::applicationTitle() : title);

    BodBoxLayoutInput in;
    const QSize natural = lblskilabod->sizeHint();
    in.labelWidth = adapters::pixelsToTwips(natural.width(), this);
    in.labelHeight = adapters::pixelsToTwips(natural.height(), this);
    // Called by layoutBodBox only when the label is too wide. It switches wrapping on as it
    // measures, and applyLayout then sets the same state from labelWraps.
    in.wrappedLabelHeight = [this](int width) {
        lblskilabod->setWordWrap(true);
        return adapters::pixelsToTwips(lblskilabod->heightForWidth(adapters::twipsToPixels(width, this)), this);
    };
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    in.screenWidth = screen ? adapters::pixelsToTwips(screen->geometry().width(), this) : 0;
    in.buttonCount = n;
    in.buttonWidths = widths;
    m_buttonWidths = widths;
    m_layout = layoutBodBox(in);
    applyLayout();
}

// Top left corner of the designed inside. A box that draws its own caption leaves room for border
// and bar; otherwise the window manager's frame lies outside and the offset is zero.
QPoint frmBodBox::insideOrigin() const {
    if (!m_ownCaption) return {};
    return {px(kBodBoxFrameWidth / 2, this), px(kBodBoxFrameHeight - kBodBoxFrameWidth / 2, this)};
}

// The bar starts one border in from the left, top and right, and ends one border above the inside.
QRect frmBodBox::captionBar() const {
    const QPoint inside = insideOrigin();
    return {inside.x(), inside.x(), width() - 2 * inside.x(), inside.y() - 2 * inside.x()};
}

void frmBodBox::applyLayout() {
    // the box's outer size holds its own border and caption, the designed inside under them
    const QPoint inside = insideOrigin();
    lblskilabod->setWordWrap(m_layout.labelWraps);
    lblskilabod->setGeometry(inside.x() + px(kBodBoxLabelLeft, this), inside.y() + px(kBodBoxLabelTop, this),
                             px(m_layout.labelWidth, this), px(m_layout.labelHeight, this));
    imgBodMynd->move(inside + QPoint(px(240, this), px(240, this)));
    for (int i = 0; i < 3; ++i)
        m_cmd[i]->setGeometry(inside.x() + px(m_layout.buttonLeft[i], this), inside.y() + px(m_layout.buttonTop, this),
                              px(m_buttonWidths[i], this), px(375, this));
    // the outer size is the designed one; the window manager's frame takes the allowance around the inside
    if (m_ownCaption) setFixedSize(px(m_layout.windowWidth, this), px(m_layout.windowHeight, this));
    else setFixedSize(px(m_layout.windowWidth - kBodBoxFrameWidth, this), px(m_layout.windowHeight - kBodBoxFrameHeight, this));
}

void frmBodBox::paintEvent(QPaintEvent* e) {
    if (!m_ownCaption) return QDialog::paintEvent(e);
    QPainter p(this);
    const QPalette& pal = palette();
    qDrawWinPanel(&p, rect(), pal, false);
    const QRect bar = captionBar();
    p.fillRect(bar, pal.color(QPalette::Active, QPalette::Highlight));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(pal.color(QPalette::Active, QPalette::HighlightedText));
    p.drawText(bar.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(bold).elidedText(windowTitle(), Qt::ElideRight, bar.width() - 8));
}

// the caption moves the box, as a title bar does
void frmBodBox::mousePressEvent(QMouseEvent* e) {
    if (m_ownCaption && e->button() == Qt::LeftButton && captionBar().contains(e->position().toPoint())) {
        // startSystemMove gives false where the platform cannot move the window itself; only then
        // does the box follow the mouse on its own.
        if (QWindow* w = windowHandle(); w && w->startSystemMove()) return;
        // The pointer's distance from the box's corner: grabbed at (300,200) with the box at
        // (250,190) it is (50,10), so a pointer at (310,205) puts the box at (260,195).
        m_dragFrom = e->globalPosition().toPoint() - pos();
        m_dragging = true;
    }
    QDialog::mousePressEvent(e);
}

void frmBodBox::mouseMoveEvent(QMouseEvent* e) {
    if (m_dragging) move(e->globalPosition().toPoint() - m_dragFrom);
    QDialog::mouseMoveEvent(e);
}

void frmBodBox::mouseReleaseEvent(QMouseEvent* e) {
    m_dragging = false;
    QDialog::mouseReleaseEvent(e);
}

// The answer is stored before done ends the modal loop, since BirtaBodBox reads gSvar right after
// it. In set 4 button 2 stores 7, while the dialog's result is 2.
void frmBodBox::cmd_Click(int index) {
    bodBoxState().gSvar = FaSvar(bodBoxState().Hnappar, index);
    m_answered = true;
    done(index);
}

void frmBodBox::Form_Activate() {
    const int d = bodBoxState().gSjalfgefinnHnappur;
    // The stored default counts from 0 and can reach 15, so a number without a shown button leaves
    // the focus alone.
    if (d < 0 || d > 2 || !m_cmd[d]->isVisibleTo(this)) return;
    m_cmd[d]->setDefault(true);
    m_cmd[d]->setFocus(Qt::ActiveWindowFocusReason);
}

bool frmBodBox::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    // Runs after the base class, and also when the user returns from another window, which puts
    // the focus back on the default button.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) Form_Activate();
    return handled;
}

// QDialog brings Escape here. Clicking the button sends it through cmd_Click; in sets 2 and 4
// nothing happens and the box stays open.
void frmBodBox::reject() {
    if (const int cancel = cancelButton(bodBoxState().Hnappar)) m_cmd[cancel - 1]->click();
}

void frmBodBox::closeEvent(QCloseEvent* e) {
    // Asked for none, but a window manager may draw a close box anyway: it answers as the way out, or
    // in a set without one as the answer that goes no further.
    if (!m_answered) m_cmd[closeBoxButton(bodBoxState().Hnappar) - 1]->click();
    // click runs cmd_Click before it returns, so a box unanswered until now has its answer and may
    // close.
    if (m_answered) e->accept();
    else e->ignore();
}

// style comes back changed, with only the button set left in it: 292 returns as 4.
int BirtaBodBox(const QString& text, int& style, const QString& title, const QString& caption1,
                const QString& caption2, const QString& caption3) {
    const adapters::BodBoxRequest request{text, style, title, caption1, caption2, caption3};
    const BodBoxStyle parts = splitStyle(style);
    bodBoxState().gSjalfgefinnHnappur = parts.defaultButton;
    style = parts.buttonSet;

    const auto showWindow = [&]() -> int {
        QWidget* owner = adapters::boxOwner();
        frmBodBox box(owner);
        box.prepare(text, parts, title, caption1, caption2, caption3);
        const int button = adapters::execModal(box);
        // Any other result means that no button ended the box; 0 is returned rather than the gSvar
        // of an earlier one.
        return button >= 1 && button <= 3 ? bodBoxState().gSvar : 0;
    };
    const int answer = adapters::messages().bodBox(request, showWindow);
    // An answer of 0 leaves the former gSvar standing.
    if (answer >= 1 && answer <= 7) bodBoxState().gSvar = answer;
    if (style != 0) boxAnswered();   // a question, not a message with its OK alone
    return answer;
}

// Takes constants and literals, the copy absorbing the change to style; a plain int variable picks
// the other overload and is changed.
int BirtaBodBox(const QString& text, const int& style, const QString& title, const QString& caption1,
                const QString& caption2, const QString& caption3) {
    int copy = style;
    return BirtaBodBox(text, copy, title, caption1, caption2, caption3);
}

}  // namespace core
