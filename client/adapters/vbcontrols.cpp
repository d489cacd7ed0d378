/*
 * Implements the Qt widgets that stand in for classic form controls and turns Qt's events into
 * their Click, mouse, focus and change signals. The control constructors register a kind first,
 * then attach what the control needs: the key router, a mouse relay, or a connection to Qt's own
 * change signal. Presses, clicks and choices go through runCommand or raiseAsCommand, while plain
 * notifications go through fire. A command button has one more stage, pressButton, which moves the
 * focus and settles owed checks before the click. The default and cancel flags and the colours are
 * dynamic properties, so they can be searched for and copied on a plain QWidget.
 */
#include "vbcontrols.h"

#include "vbevents.h"
#include "vbform.h"
#include "vbkeys.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QShortcutEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QStyleHints>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace adapters {
namespace {

using MouseSink = std::function<void(QEvent::Type, int button, int shift, int x, int y)>;

// Forwards a control's mouse events to its event signals.
class MouseRelay : public QObject {
public:
    // The relay is a child of the widget it watches, so it is destroyed with it and nobody else
    // has to delete it.
    MouseRelay(QWidget* w, MouseSink sink) : QObject(w), m_sink(std::move(sink)) {
        w->installEventFilter(this);
        // Without tracking, Qt delivers moves only while a mouse button is held down.
        w->setMouseTracking(true);
    }
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::MouseMove && overControlOn(static_cast<QWidget*>(obj), static_cast<QMouseEvent*>(e)))
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            // A move event names no single button, so the set of held ones is passed; a press or
            // release passes the one that changed.
            const int button = e->type() == QEvent::MouseMove ? vbMouseButton(m->buttons()) : vbMouseButton(m->button());
            const QPoint p = m->position().toPoint();
            const int shift = vbShiftState(m->modifiers());
            fire([&] { m_sink(e->type(), button, shift, p.x(), p.y()); });
            break;
        }
        default:
            break;
        }
        // The event always goes on to the widget, so its own press and focus handling is untouched
        // by the relay.
        return false;
    }

private:
    // A move over a control that lies on this one is that control's own; Qt hands it on to the
    // container when the control ignores it, and the container must not raise it as well.
    static bool overControlOn(QWidget* w, QMouseEvent* m) {
        QWidget* child = w->childAt(m->position().toPoint());
        for (; child && child != w; child = child->parentWidget())
            if (child->findChild<MouseRelay*>(QString(), Qt::FindDirectChildrenOnly)) return true;
        return false;
    }
    MouseSink m_sink;
};

// Connects a relay to whichever mouse signals W declares; the requires tests drop Click or
// DblClick for a type without them. A left double click gives MouseDown, MouseUp, Click, DblClick,
// MouseUp. A type without DblClick never sets doubled, so there it gives two Clicks. Pass
// raiseClicks false where Click comes from another source.
template <class W>
void relayMouse(W* w, bool raiseClicks = true) {
    // A click and a double click are commands of the window; the release that ends a double click raises
    // no second Click, the DblClick stands for it.
    new MouseRelay(w, [w, raiseClicks, doubled = false](QEvent::Type t, int b, int s, int x, int y) mutable {
        switch (t) {
        case QEvent::MouseButtonPress:
            doubled = false;
            emit w->MouseDown(b, s, x, y);
            break;
        case QEvent::MouseButtonRelease:
            emit w->MouseUp(b, s, x, y);
            // The release counts as a click only inside the widget: pressing, dragging off and
            // letting go gives MouseUp alone. The exchange also clears doubled, so the mark lasts
            // for one left release.
            if constexpr (requires { w->Click(); })
                if (raiseClicks && b == vbkey::LeftButton && !std::exchange(doubled, false) && w->rect().contains(x, y))
                    runCommand(w, [w] { emit w->Click(); });
            break;
        case QEvent::MouseButtonDblClick:
            if constexpr (requires { w->DblClick(); })
                if (raiseClicks) {
                    doubled = b == vbkey::LeftButton;
                    runCommand(w, [w] { emit w->DblClick(); });
                }
            break;
        case QEvent::MouseMove: emit w->MouseMove(b, s, x, y); break;
        default: break;
        }
    });
}

// The second click of a double click on a command button is no second press, whenever it arrives (the
// first one's command may be over by then): by the events' own times, within the desktop's interval,
// the press and its release reach nothing. Its access key presses it through pressButton.
class DoublePressFilter : public QObject {
public:
    // Qt runs the filter installed last first, so this one must be installed after a mouse relay
    // to hide a swallowed press from it.
    explicit DoublePressFilter(QWidget* button) : QObject(button) { button->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        const auto type = e->type();
        if (type == QEvent::Shortcut) {
            // the access key presses the button as the other roads do; one shared by two buttons moves
            // the focus between them, as Qt does
            if (static_cast<QShortcutEvent*>(e)->isAmbiguous()) return false;
            // Returning true afterwards keeps Qt's button from handling the same shortcut itself,
            // which would press it a second time.
            pressButton(static_cast<QAbstractButton*>(watched));
            return true;
        }
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            return false;
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) return false;
        // A release shares the fate of its press: a release let through after a swallowed press
        // would have no press to belong to.
        if (type == QEvent::MouseButtonRelease) return std::exchange(m_swallowRelease, false);
        const quint64 t = m->timestamp();
        const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        // With an interval of 400 ms and a counted press at 1000, a press at 1300 is swallowed and
        // one at 1500 counts. The test t >= m_lastPress comes before the subtraction because the
        // unsigned difference would wrap to a huge number. A swallowed press does not move
        // m_lastPress, so the interval runs from the press that counted.
        const bool second =
            type == QEvent::MouseButtonDblClick || (m_pressed && t >= m_lastPress && t - m_lastPress < interval);
        m_swallowRelease = second;
        if (second) return true;
        m_pressed = true;
        m_lastPress = t;
        return false;
    }

private:
    // Tells "no press yet" from a press at time 0; without it a very early first press would look
    // like the second of a pair.
    bool m_pressed = false;
    quint64 m_lastPress = 0;   // the time of the last press that counted
    bool m_swallowRelease = false;
};

// gives up the flag on every other button of the same window
void clearFlagInForm(QWidget* self, const char* flag) {
    // With no form found nothing is cleared, so a button should be inside its window before its
    // flag is set, or the window may end up with two.
    QWidget* form = formOf(self);
    if (!form) return;
    for (QWidget* w : controlsOf(form))
        if (w != self && w->property(flag).toBool()) {
            // QPushButton::setDefault is not virtual, so the call below does not reach
            // VbButton::setDefault, and the property has to be cleared here as well.
            w->setProperty(flag, false);
            if (auto* b = qobject_cast<QPushButton*>(w); b && qstrcmp(flag, "vbDefault") == 0) b->setDefault(false);
        }
}

// Colours are copied only when the source has one stored. BackColor would otherwise return its
// default, and storing that would turn "none set" into an explicit colour.
void copyCommon(QWidget* to, const QWidget* from) {
    copyBaseDesign(to, from);
    if (from->property("vbBackColor").isValid()) setBackColor(to, BackColor(from));
    if (from->property("vbForeColor").isValid()) setForeColor(to, ForeColor(from));
}

}  // namespace

// A single "&" is dropped and a doubled one becomes one: "&Save && E&xit" gives "Save & Exit". An
// "&" at the very end is dropped too.
QString captionShown(const QString& caption) {
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

bool pressButton(QAbstractButton* button) {
    // Moving the focus and settling a check can run handlers that destroy or disable the button,
    // so it is held by a guarded pointer and tested again after each such step.
    QPointer<QAbstractButton> b(button);
    if (!b || !b->isEnabled()) return false;
    if (b->isVisible() && b->focusPolicy() != Qt::NoFocus && !b->hasFocus()) {
        // Taken before the focus moves, because afterwards the field that was being left can no
        // longer be found this way.
        QPointer<QWidget> left = QApplication::focusWidget();
        const auto refused = [&] {
            // the way out refused so is left by Esc or the close box without that leave
            if (auto* form = qobject_cast<VbForm*>(formOf(b)); form && left && wayOutButton(form) == b)
                form->wayOutRefusedAt(left);
            return false;
        };
        b->setFocus(Qt::ShortcutFocusReason);
        if (!b) return false;
        // A hold still in force after the move counts as a refusal, even if the button itself has
        // the focus by now.
        if (focusHold() != FocusHold::None) return refused();
        // a leave step that kept the focus in its control (a grid's refused cell, a field it sent back to);
        // a grid whose row was taken and its window gave it the focus again refused nothing
        if (QWidget* now = QApplication::focusWidget(); now && now != b && formOf(now) == formOf(b)) {
            // Focus on another control of the same window means refusal, unless a leave step
            // around that control reports that it was given the focus back after a completed
            // leave. Focus in another window, or nowhere, is not a refusal.
            const LeaveStep* step = leaveStepAround(now);
            if (!step || !step->focusGivenBackAfterLeave()) return refused();
        }
    }
    // The check may itself disable or destroy the button, hence the second look before clicking.
    if (!settleOwedCheck(b) || !b || !b->isEnabled()) return false;
    // Emits clicked, which is where makeCommandButton has hooked in the command. The result is
    // true even if that command destroys the button.
    b->click();
    return true;
}

// Hooking clicked covers the mouse, Space and the click made by pressButton in one place. Call it
// once per button: a second call adds a second connection, and each click would then run both
// commands.
void makeCommandButton(QAbstractButton* button, std::function<void()> command) {
    button->setProperty("vbCommand", true);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, command = std::move(command)] { runCommand(button, command); });
    new DoublePressFilter(button);
}

// ---- VbButton

VbButton::VbButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    registerControl(this, ControlKind::CommandButton);
    ensureKeyRouter();
    // In a dialog Qt would otherwise let whichever button has the focus act as the default, in
    // competition with the vbDefault flag.
    setAutoDefault(false);
    // The relay raises no clicks here, because Click comes from clicked, which the keyboard
    // reaches as well; raising it in both places would double it.
    relayMouse(this, false);
    makeCommandButton(this, [this] { emit Click(); });   // after the relay: a second press raises no MouseDown
}

// The flag is kept twice, as a property for searches through the window and in Qt for Enter and
// the drawing, so both must change together. This hides Qt's non-virtual setDefault; a call
// through a QPushButton pointer would skip the property.
void VbButton::setDefault(bool isDefault) {
    if (isDefault) clearFlagInForm(this, "vbDefault");
    setProperty("vbDefault", isDefault);
    QPushButton::setDefault(isDefault);
}

// Qt has no cancel role for a push button, so the property is the whole state.
void VbButton::setCancel(bool isCancel) {
    if (isCancel) clearFlagInForm(this, "vbCancel");
    setProperty("vbCancel", isCancel);
}

void VbButton::setPicture(const QPixmap& picture) {
    setIcon(QIcon(picture));
    // Qt would scale a larger picture down to the style's icon size. An empty picture leaves the
    // last size in place.
    if (!picture.isNull()) setIconSize(picture.size());
}

void VbButton::copyDesignFrom(const VbButton& other) {
    copyCommon(this, &other);
    setText(other.text());
    setIcon(other.icon());
}

void VbButton::focusInEvent(QFocusEvent* e) {
    // Qt's own handling comes first, so a GotFocus handler finds the button already in its focused
    // state.
    QPushButton::focusInEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit GotFocus(); });
}

void VbButton::focusOutEvent(QFocusEvent* e) {
    QPushButton::focusOutEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit LostFocus(); });
}

// ---- VbLabel

VbLabel::VbLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
    registerControl(this, ControlKind::Label);
    // Keeps a caption that contains tags from being read as rich text.
    setTextFormat(Qt::PlainText);
    setCaption(caption);
    relayMouse(this);
}

// A label or panel shows its caption as written: none of them marks an access key, and the names and
// paths they show may hold an "&" ("FOK & SAF").
void VbLabel::setCaption(const QString& caption) {
    m_caption = caption;
    setText(caption);
    if (m_autoSize) adjustSize();
}

void VbLabel::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (autoSize) adjustSize();
}

void VbLabel::setWordWrap(bool on) {
    QLabel::setWordWrap(on);
    if (m_autoSize) adjustSize();
}

// The number is stored beside Qt's flags so that Alignment() returns what was set. A number other
// than 1 or 2 aligns left.
void VbLabel::setAlignment(int alignment) {
    m_alignment = alignment;
    const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    QLabel::setAlignment(h | Qt::AlignTop);
}

void VbLabel::setBackStyle(int style) {
    m_backStyle = style;
    // An opaque label with no stored colour is still not filled, so its parent shows through.
    setAutoFillBackground(style == 1 && property("vbBackColor").isValid());
}

void VbLabel::copyDesignFrom(const VbLabel& other) {
    copyCommon(this, &other);
    setAlignment(other.m_alignment);
    setWordWrap(other.wordWrap());
    m_autoSize = other.m_autoSize;
    // The caption goes last, so its adjustSize measures with the copied font, wrapping and auto
    // size.
    setCaption(other.m_caption);
}

// ---- VbPanel

VbPanel::VbPanel(const QString& caption, QWidget* parent) : QFrame(parent), m_caption(caption) {
    registerControl(this, ControlKind::Panel);
    setAutoFillBackground(true);   // a panel is opaque in its own colour
    // The member's default alone sets no Qt frame; this call applies it.
    setBevelOuter(2);
    relayMouse(this);
}

void VbPanel::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void VbPanel::setAlignment(int alignment) {
    m_alignment = alignment;
    update();
}

// 0 removes the frame, 1 sinks it, and other values raise it.
void VbPanel::setBevelOuter(int bevel) {
    m_bevelOuter = bevel;
    setFrameShape(bevel == 0 ? QFrame::NoFrame : QFrame::Panel);
    setFrameShadow(bevel == 1 ? QFrame::Sunken : QFrame::Raised);
    setLineWidth(1);
}

void VbPanel::ZOrder(int position) {
    if (position == 0) raise();
    else lower();
}

void VbPanel::copyDesignFrom(const VbPanel& other) {
    copyCommon(this, &other);
    // Set directly, since setCaption below schedules the repaint that shows it.
    m_alignment = other.m_alignment;
    setBevelOuter(other.m_bevelOuter);
    setCaption(other.m_caption);
}

void VbPanel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (m_caption.isEmpty()) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const Qt::Alignment h = m_alignment == 0 ? Qt::AlignLeft : m_alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter;
    // The text keeps 4 pixels from the frame on both sides: a panel 100 wide with its 1-pixel
    // frame leaves 90 for the caption. No mnemonic flag is passed, so an "&" is painted as it
    // stands.
    p.drawText(contentsRect().adjusted(4, 0, -4, 0), static_cast<int>(h | Qt::AlignVCenter | Qt::TextSingleLine),
               m_caption);
}

// ---- VbFrame

VbFrame::VbFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    registerControl(this, ControlKind::Frame);
    relayMouse(this);
}

void VbFrame::ZOrder(int position) {
    if (position == 0) raise();
    else lower();
}

int VbFrame::borderTop() const { return title().isEmpty() ? 0 : QFontMetrics(font()).height() / 2; }

// With a font 16 pixels high, borderTop is 8, so a captioned frame of 200 by 100 has an inside of
// 196 by 88 starting at (2, 10). Without a caption the inside starts at (2, 2).
QRect VbFrame::insideRect() const { return rect().adjusted(2, borderTop() + 2, -2, -2); }

void VbFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // an etched border, its top line through the caption's middle
    const QRect border = rect().adjusted(0, borderTop(), -1, -1);
    // Two outlines one pixel apart give the etched look. drawRect paints one pixel beyond the
    // given width, hence the deductions: in a frame 200 wide the darker line covers columns 0 to
    // 198 and the lighter one 1 to 199.
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(border.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(border.adjusted(1, 1, 0, 0));
    if (title().isEmpty()) return;
    const QFontMetrics fm(font());
    const QString shown = captionShown(title());
    const int gap = fm.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
    // Measured on the caption without its access key marks, because the "&" takes no room when
    // painted.
    const QRect text(fm.averageCharWidth() + gap, 0, fm.horizontalAdvance(shown), fm.height());
    // Paints the background over the border behind the caption, so this must come after the lines
    // and before the text.
    p.fillRect(text.adjusted(-gap, 0, gap, 0), palette().brush(backgroundRole()));
    style()->drawItemText(&p, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          title(), QPalette::WindowText);
}

// ---- VbOption

VbOption::VbOption(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    registerControl(this, ControlKind::OptionButton);
    ensureKeyRouter();
    // toggled also fires for the box that loses the choice, so only the one switched on raises
    // Click. Choosing a box that is already chosen raises nothing.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) raiseAsCommand(this, [this] { emit Click(); });
    });
}

void VbOption::setValue(bool value) {
    if (value) {
        setChecked(true);
        return;
    }
    if (!isChecked()) return;
    // Qt keeps one box of a group chosen; code may clear them all
    setAutoExclusive(false);
    setChecked(false);
    // Exclusivity must be back on, or the next choice would leave the other boxes as they were.
    // Clearing raises no Click.
    setAutoExclusive(true);
}

void VbOption::copyDesignFrom(const VbOption& other) {
    copyCommon(this, &other);
    setText(other.text());
}

void VbOption::focusInEvent(QFocusEvent* e) {
    QRadioButton::focusInEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit GotFocus(); });
}

void VbOption::focusOutEvent(QFocusEvent* e) {
    QRadioButton::focusOutEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit LostFocus(); });
}

void VbOption::mouseDoubleClickEvent(QMouseEvent* e) {
    QRadioButton::mouseDoubleClickEvent(e);
    fire([this] { emit DblClick(); });
}

// ---- VbCheck

VbCheck::VbCheck(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    registerControl(this, ControlKind::CheckBox);
    ensureKeyRouter();
    // Fires on a real change of state only, so setting the value a box already has raises no
    // Click.
    connect(this, &QCheckBox::stateChanged, this, [this](int) { raiseAsCommand(this, [this] { emit Click(); }); });
    // A bare relay for moves, since this class declares no MouseDown or MouseUp for relayMouse to
    // emit.
    new MouseRelay(this, [this](QEvent::Type t, int b, int s, int x, int y) {
        if (t == QEvent::MouseMove) emit MouseMove(b, s, x, y);
    });
}

int VbCheck::Value() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void VbCheck::setValue(int value) {
    if (value < 0 || value > 2) raiseControlError(380);
    if (value == 2) setTristate(true);
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// Once code has greyed the box, Qt's tristate mode stays on and its own cycle would offer the grey
// state to clicks. Here a greyed box goes to checked, then unchecked, then checked again.
void VbCheck::nextCheckState() {
    // a click ticks or unticks; only code greys a box
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void VbCheck::copyDesignFrom(const VbCheck& other) {
    copyCommon(this, &other);
    setText(other.text());
}

void VbCheck::focusInEvent(QFocusEvent* e) {
    QCheckBox::focusInEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit GotFocus(); });
}

void VbCheck::focusOutEvent(QFocusEvent* e) {
    QCheckBox::focusOutEvent(e);
    if (countsAsFocusMove(e)) fire([this] { emit LostFocus(); });
}

// ---- ImageList

void ImageList::Add(const QString& key, const QPixmap& picture) {
    // Tested before either container changes, so the key list, which gives order and count, and
    // the hash, which gives the lookup, stay in step. Keys are case-sensitive.
    if (m_pictures.contains(key)) raiseControlError(35602);
    m_keys.append(key);
    m_pictures.insert(key, picture);
}

QPixmap ImageList::picture(const QString& key) const {
    const auto it = m_pictures.constFind(key);
    // Relies on raiseControlError not returning, because the iterator is dereferenced next.
    if (it == m_pictures.cend()) raiseControlError(35601);
    return *it;
}

void ImageList::Clear() {
    m_keys.clear();
    m_pictures.clear();
}

// ---- VbImage

VbImage::VbImage(QWidget* parent, bool pictureBox) : QLabel(parent) {
    registerControl(this, pictureBox ? ControlKind::PictureBox : ControlKind::Image);
    if (pictureBox) {
        ensureKeyRouter();
        // A label takes no focus by default, and without the focus a picture box would get no
        // keys.
        setFocusPolicy(Qt::StrongFocus);
    }
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    relayMouse(this);
}

void VbImage::setPicture(const QPixmap& picture, const QString& key) {
    // The original is kept unscaled, so every later stretch starts from it and repeated resizing
    // does not blur the picture.
    m_picture = picture;
    m_pictureKey = key;
    paintPicture();
}

void VbImage::clearPicture() { setPicture(QPixmap(), QString()); }

void VbImage::setStretch(bool stretch) {
    m_stretch = stretch;
    paintPicture();
}

void VbImage::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (m_stretch) paintPicture();
}

void VbImage::paintPicture() {
    if (m_picture.isNull()) {
        clear();
        return;
    }
    // Stretching ignores the proportions: a 32 by 16 picture fills a 100 by 100 control. A control
    // with no area yet shows the original, since scaling to an empty size would give an empty
    // picture.
    setPixmap(m_stretch && !size().isEmpty() ? m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                             : m_picture);
}

// ---- VbProgressBar

VbProgressBar::VbProgressBar(QWidget* parent) : QProgressBar(parent) {
    registerControl(this, ControlKind::ProgressBar);
    setRange(0, 100);
    // Qt starts a progress bar below its minimum, so without this Value would read -1. The range
    // has to be set first, as setValue checks against it.
    setValue(0);
    setTextVisible(false);
}

// Qt ignores a value outside the range; here it raises an error. The method hides Qt's non-virtual
// one, so a call through a QProgressBar pointer is not checked.
void VbProgressBar::setValue(int v) {
    if (v < minimum() || v > maximum()) raiseControlError(380);
    QProgressBar::setValue(v);
}

// ---- VbHScroll

VbHScroll::VbHScroll(QWidget* parent, Qt::Orientation orientation) : QScrollBar(orientation, parent) {
    registerControl(this, ControlKind::ScrollBar);
    setRange(0, 32767);
    connect(this, &QScrollBar::valueChanged, this, [this](int) { fire([this] { emit Change(); }); });
    // With Qt's default tracking the value follows the thumb, so a drag raises Change as well as
    // Scroll.
    connect(this, &QScrollBar::sliderMoved, this, [this](int) { fire([this] { emit Scroll(); }); });
}

void VbHScroll::setValue(int v) {
    // Qt would quietly clamp the value to the nearest limit; with the initial range, 40000 raises
    // the error instead of becoming 32767.
    if (v < minimum() || v > maximum()) raiseControlError(380);
    QScrollBar::setValue(v);
}

}  // namespace adapters
