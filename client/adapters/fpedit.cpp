/*
 * Wraps a Qt line or plain-text editor in controls that fire Visual Basic style events and keep a
 * value beside the shown text: free text, masked text, dates, whole numbers and decimals. Key
 * presses and focus moves of the inner editor arrive in eventFilter, which offers keys to editKey
 * and, on a checked leave, runs leaving, Validate, LostFocus and left in that order. Text written
 * by code and text typed by the user both end in noteChange, which fires Change when the text is
 * new. The m_userEdit flag tells the two apart and so decides what Esc goes back to.
 */
#include "fpedit.h"

#include "vbevents.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QProxyStyle>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace adapters {

// One shared set of marks for all number fields: parsing, display and typing read it at each use.
// Fields already drawn keep their old marks until they are drawn again.
EditNumberFormat& editNumberFormat() {
    static EditNumberFormat format;
    return format;
}

namespace {

// Ctrl and Meta combinations are shortcuts, not typing. Enter, Tab and Backspace may carry text as
// well, but their control characters are not printable and so do not count.
bool typesCharacter(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    return !t.isEmpty() && t[0].isPrint();
}

// The first step brings existing pairs down to a single line feed, so that the second does not
// double the carriage return: without it a CR LF would become CR CR LF.
QString toVbLines(const QString& s) {
    QString out = s;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

// A carriage return on its own becomes a line break too, so the pairs have to be replaced first or
// each would give two breaks.
QString fromVbLines(const QString& s) {
    QString out = s;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

}  // namespace

// ---- EditBase

EditBase::EditBase(ControlKind kind, bool multiLine, QWidget* parent) : QWidget(parent) {
    registerControl(this, kind);
    ensureKeyRouter();
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    buildEditor(multiLine);
}

EditBase::~EditBase() = default;

void EditBase::buildEditor(bool multiLine) {
    QWidget* inner = nullptr;
    if (multiLine) {
        m_plain = new QPlainTextEdit(this);
        // Tab goes on to the next control, as in a one-line field, and is not written into the
        // text.
        m_plain->setTabChangesFocus(true);
        // textChanged also fires for text written by code, which m_writing filters out. The line
        // edit needs no such test, because textEdited fires for the user's edits only.
        connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_writing) onEdited();
        });
        inner = m_plain;
    } else {
        m_line = new QLineEdit(this);
        connect(m_line, &QLineEdit::textEdited, this, [this] { onEdited(); });
        inner = m_line;
    }
    // Keys and focus belong to the inner editor, so the control watches it through eventFilter.
    // The focus proxy sends a setFocus on the control to that same editor.
    inner->installEventFilter(this);
    m_layout->addWidget(inner);
    setFocusProxy(inner);
    setFocusPolicy(Qt::StrongFocus);
}

QWidget* EditBase::editor() const {
    if (m_line) return m_line;
    return m_plain;
}

QString EditBase::editorText() const {
    if (m_line) return m_line->text();
    return toVbLines(m_plain->toPlainText());
}

// An equal text is not written again, since a write would move the caret and drop the selection.
// Multi-line texts are compared with CR LF breaks on both sides, so a difference in line ends
// alone is no change.
void EditBase::setEditorText(const QString& shown) {
    CodeWrite guard(m_writing);
    if (m_line) {
        if (m_line->text() != shown) m_line->setText(shown);
    } else if (editorText() != toVbLines(shown)) {
        m_plain->setPlainText(fromVbLines(shown));
    }
}

QString EditBase::Text() const { return editorText(); }

QString EditBase::shownText() const { return Text(); }

void EditBase::setText(const QString& text) {
    // Compared before the write, because afterwards the two texts would be equal.
    const bool changed = editorText() != text;
    setEditorText(text);
    // as the desktop's edit control: a text the program sets shows from its start, caret before it
    if (changed && m_line) m_line->setCursorPosition(0);
    noteChange();
}

void EditBase::noteChange() {
    if (!m_userEdit) keepHeld();   // what the program writes is what Esc goes back to
    const QString now = Text();
    if (now == m_lastText) return;
    // Remembered before Change fires, so a handler that writes the same text again comes back
    // here, finds no difference and does not start a loop.
    m_lastText = now;
    fire([this] { emit Change(); });
}

void EditBase::keepHeld() { m_heldText = editorText(); }

bool EditBase::differsFromHeld() const { return editorText() != m_heldText; }

void EditBase::putBackHeld() {
    setEditorText(m_heldText);
    // Lets the subclass read its value again from the restored text; otherwise a number field
    // would show the old text with the new value.
    typed();
}

// Only a focused field whose content differs from what it held has anything to give up. The result
// tells the caller whether an edit was taken back.
bool EditBase::giveUpEdit() {
    if (!m_hasFocus || !differsFromHeld()) return false;
    putBackHeld();
    noteChange();
    return true;
}

// Names an edit that a LostFocus handler has not seen yet: empty when nothing differs or nobody is
// connected to LostFocus. The text is part of the answer, so two different edits give different
// answers.
QString EditBase::leaveWaiting() const {
    if (!differsFromHeld() || !isSignalConnected(QMetaMethod::fromSignal(&EditBase::LostFocus))) return {};
    return QStringLiteral("text:") + editorText();
}

// The steps of the focus leaving for `to`, the focus kept: a LostFocus that sends the focus back here
// refuses as a check does. Taken, the value counts as what the field holds, as if it was come back to.
bool EditBase::leaveFor(const QWidget* to) {
    QPointer<EditBase> self(this);
    leaving();
    if (to && skipsValidation(to)) {
        // The target takes the focus without the field's checks, so Validate is handed over to run
        // later. A field that is gone by then counts as passed.
        oweCheck(this, [field = QPointer<EditBase>(this)] { return !field || field->check(); });
    } else if (!check()) {
        return false;
    }
    if (!self) return true;
    // Cleared right before LostFocus, so that only a SetFocus made by its handlers counts as
    // sending the focus back; SetFocus raises it while m_leavingInPlace is on.
    m_sentBack = false;
    {
        CodeWrite inPlace(m_leavingInPlace);
        fire([this] { emit LostFocus(); });
    }
    if (!self) return true;
    left();
    if (std::exchange(m_sentBack, false)) return false;
    // The focus did not move, so Qt sends no FocusIn. The steps of coming in are done by hand,
    // without GotFocus.
    entering();
    keepHeld();
    return true;
}

void EditBase::onEdited() {
    // Marks the edit as the user's, so that noteChange leaves the held text alone and Esc can
    // still go back to it.
    CodeWrite typing(m_userEdit);
    if (m_maxLength > 0 && editorText().size() > m_maxLength) {
        // the limit holds for what the user types; code may write longer texts
        const int caret = m_line ? m_line->cursorPosition() : 0;
        // m_lastText is the text from before this edit. With a limit of 5 and abcde shown, an x
        // typed at caret 2 moves the caret to 3; the old text returns and the caret goes back to
        // 2.
        setEditorText(m_lastText);
        if (m_line) m_line->setCursorPosition(qMin(caret - 1, static_cast<int>(m_lastText.size())));
        controlBeep();
        return;
    }
    // The value is read before Change fires, so a handler finds the value that belongs to the new
    // text.
    typed();
    noteChange();
}

void EditBase::copyDesignFrom(const EditBase& other) {
    copyBaseDesign(this, &other);
    m_maxLength = other.m_maxLength;
    setAlignment(other.m_alignment);
}

// Zero means no limit, and a negative length is taken as zero.
void EditBase::setMaxLength(int length) { m_maxLength = qMax(0, length); }

int EditBase::SelStart() const {
    if (m_line) return m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
    return m_plain->textCursor().selectionStart();
}

int EditBase::SelLength() const {
    if (m_line) return m_line->hasSelectedText() ? static_cast<int>(m_line->selectedText().size()) : 0;
    const QTextCursor c = m_plain->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

QString EditBase::SelText() const {
    if (m_line) return m_line->selectedText();
    // Qt marks the line breaks of a selection with paragraph separators, which have to become line
    // feeds before the CR LF form can be made.
    return toVbLines(m_plain->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

// Placing the caret drops the selection, so a caller that wants a range sets SelStart first and
// SelLength after it.
void EditBase::setSelStart(int start) {
    if (m_line) {
        m_line->setCursorPosition(start);
    } else {
        QTextCursor c = m_plain->textCursor();
        c.setPosition(qBound(0, start, static_cast<int>(m_plain->toPlainText().size())));
        m_plain->setTextCursor(c);
    }
}

// Selects forward from the start of the present selection, or from the caret when there is none.
// In a multi-line text of 8 characters, start 3 and length 10 select from 3 to 8.
void EditBase::setSelLength(int length) {
    if (m_line) {
        const int start = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
        m_line->setSelection(start, length);
    } else {
        QTextCursor c = m_plain->textCursor();
        const int start = c.selectionStart();
        c.setPosition(start);
        c.setPosition(qMin(start + length, static_cast<int>(m_plain->toPlainText().size())), QTextCursor::KeepAnchor);
        m_plain->setTextCursor(c);
    }
}

void EditBase::selectAll() {
    if (m_line)
        m_line->selectAll();
    else
        m_plain->selectAll();
}

void EditBase::SetFocus() {
    // During leaveFor the focus is still here, so setting it again would go unnoticed. The flag
    // records that a LostFocus handler wanted the field back.
    if (m_leavingInPlace) m_sentBack = true;
    editor()->setFocus(Qt::OtherFocusReason);
}

// 1 is right, 2 is centred and other numbers are left. A multi-line box only remembers the number,
// for copyDesignFrom.
void EditBase::setAlignment(int alignment) {
    m_alignment = alignment;
    const Qt::Alignment a = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (m_line) m_line->setAlignment(a | Qt::AlignVCenter);
}

void EditBase::setEditorReadOnly(bool readOnly) {
    if (m_line)
        m_line->setReadOnly(readOnly);
    else
        m_plain->setReadOnly(readOnly);
}

bool EditBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Covers the edits that editKey makes itself. When it returns false, the editor takes the
        // key after this guard has ended, which is why onEdited raises the flag again.
        CodeWrite typing(m_userEdit);
        return editKey(static_cast<QKeyEvent*>(event));
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Noted even when the focus is only being taken back, because FocusOut ignores a field
        // that does not have it.
        m_hasFocus = true;
        // Coming back after a refused Validate is not a new visit: the held text stays the one
        // from the first arrival, and GotFocus does not fire again.
        if (m_refocusing) break;
        if (!countsAsFocusMove(reason)) break;
        // entering() may change how the value is shown, for instance without grouping marks. The
        // held text is taken after it, so that this change does not look like an edit.
        entering();
        keepHeld();
        fire([this] { emit GotFocus(); });
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The focus on its way here while the field left runs its Validate, which sends it elsewhere,
        // never reached this field: it leaves nothing and checks nothing.
        const bool had = std::exchange(m_hasFocus, false);
        if (!had || !countsAsFocusMove(reason) || m_inValidate) break;
        // Comes before Validate and LostFocus, so that their handlers find a number out of range
        // already replaced by the last good one.
        leaving();
        // Qt has moved the focus already: the control it went to may take it without the field's checks,
        // which are then owed
        if (const QWidget* to = QApplication::focusWidget(); to && skipsValidation(to)) {
            oweCheck(this, [field = QPointer<EditBase>(this)] { return !field || field->check(); });
            fire([this] { emit LostFocus(); });
            left();
            break;
        }
        // A refused leave stops here: LostFocus and left() wait for a later leave that passes.
        if (!check()) break;
        fire([this] { emit LostFocus(); });
        left();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) fire([this] { emit Click(); });
        break;
    case QEvent::MouseButtonDblClick:
        fire([this] { emit DblClick(); });
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool EditBase::check() {
    bool cancel = false;
    // A handler may move the focus, for instance by opening a message box. While the flag is on,
    // FocusOut ignores that move and does not start a second Validate inside this one.
    m_inValidate = true;
    holdFocus(this, FocusHold::Validating);
    fire([&] { emit Validate(cancel); });
    m_inValidate = false;
    if (!cancel) {
        holdFocus(nullptr, FocusHold::None);
        return true;
    }
    // Qt has no veto on a focus move: take the focus back as soon as the move is done
    m_refocusing = true;
    holdFocus(this, FocusHold::TakingBack);
    // Runs from the event loop, when the present focus move is finished. m_refocusing stays on
    // until the focus is back, so FocusIn does not treat it as a new arrival. The timer is tied to
    // the field and is dropped if the field is deleted first.
    QTimer::singleShot(0, this, [this] {
        editor()->setFocus(Qt::OtherFocusReason);
        m_refocusing = false;
        holdFocus(nullptr, FocusHold::None);
    });
    return false;
}

// ---- VbTextBox

VbTextBox::VbTextBox(QWidget* parent, bool multiLine) : EditBase(ControlKind::TextBox, multiLine, parent) {}

void VbTextBox::setLocked(bool locked) {
    m_locked = locked;
    setEditorReadOnly(locked);
}

namespace {

// Shows a password as the character the box names (the style's own is a bullet).
class PasswordCharStyle : public QProxyStyle {
public:
    explicit PasswordCharStyle(QChar c) : m_char(c) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return m_char.unicode();
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    QChar m_char;
};

}  // namespace

// Only the first character counts, and an empty string shows the text openly again. A multi-line
// box stores the character without hiding anything.
void VbTextBox::setPasswordChar(const QString& c) {
    m_password = c.left(1);
    if (!m_line) return;
    m_line->setEchoMode(m_password.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    if (m_password.isEmpty()) return;
    auto* style = new PasswordCharStyle(m_password.at(0));
    // setStyle does not take ownership, so the line edit is made the parent and deletes the style
    // with itself.
    style->setParent(m_line);
    m_line->setStyle(style);
}

// ---- FpEdit

FpEdit::FpEdit(ControlKind kind, bool multiLine, QWidget* parent) : EditBase(kind, multiLine, parent) {}

// Type 1 is for display only: no typing, no focus by Tab or click, and another background. Any
// other type restores the application's background and normal focus.
void FpEdit::setControlType(int type) {
    m_controlType = type;
    const bool readOnly = type == 1;
    setEditorReadOnly(readOnly);
    editor()->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    QPalette pal = editor()->palette();
    pal.setColor(QPalette::Base, readOnly ? paintColor(0x8000000FL, this) : QApplication::palette().color(QPalette::Base));
    editor()->setPalette(pal);
}

// The handler gets the option by reference and can set it to 0 to keep the field silent. Nothing
// is corrected here; the caller decides what happens to the value.
void FpEdit::refuse() {
    int option = 1;
    fire([&] { emit InvalidData(option); });
    if (option != 0) controlBeep();
}

// ---- FpText

FpText::FpText(QWidget* parent, bool multiLine) : FpEdit(ControlKind::FpText, multiLine, parent) {}

// ---- FpMask

FpMask::FpMask(QWidget* parent, const QString& mask) : FpMask(ControlKind::FpMask, parent, mask) {}

// m_format owns the value and the line edit only shows it. The context menu and dragging are shut
// off because they would change the shown text without asking the mask.
FpMask::FpMask(ControlKind kind, QWidget* parent, const QString& mask) : FpEdit(kind, false, parent), m_format(mask) {
    m_line->setContextMenuPolicy(Qt::NoContextMenu);   // paste goes through the mask only
    m_line->setDragEnabled(false);
    m_line->setAcceptDrops(false);
}

void FpMask::setMask(const QString& mask) {
    m_format.setMask(mask);
    render(-1);
    noteChange();
}

void FpMask::copyDesignFrom(const FpMask& other) {
    EditBase::copyDesignFrom(other);
    // Copied before the mask, because setMask draws the field and may need the prompt character.
    m_prompt = other.m_prompt;
    setMask(other.Mask());
}

void FpMask::setPromptChar(QChar prompt) {
    m_prompt = prompt;
    render(-1);
}

// With the focus, the empty places show as prompt characters; without it, only the text itself is
// shown.
QString FpMask::shownText() const {
    return m_line->hasFocus() ? m_format.display(m_prompt) : m_format.text();
}

// Draws the field again from m_format. A caret of -1 means after the last filled place, where
// typing goes on.
void FpMask::render(int caret) {
    setEditorText(shownText());
    if (m_line->hasFocus()) m_line->setCursorPosition(caret >= 0 ? caret : m_format.displayPosOfSlot(m_format.filled()));
    else m_line->setCursorPosition(0);   // shown from its start, as a text the program sets
}

QSize FpMask::sizeHint() const {
    QSize hint = FpEdit::sizeHint();
    if (!m_line || m_format.mask().isEmpty()) return hint;
    // the line edit's own hint holds 17 average letters; a mask knows how many places it shows
    const QFontMetrics fm = m_line->fontMetrics();
    // With 25 places of 7 pixels and an x of 6, the extra is 175 - 102 + 2 = 75 pixels. A mask
    // that needs less than the default width gives a negative number and leaves the hint alone.
    const int extra = fm.horizontalAdvance(m_format.display(QLatin1Char('0'))) - 17 * fm.horizontalAdvance(QLatin1Char('x')) + 2;
    if (extra > 0) hint.rwidth() += extra;
    return hint;
}

void FpMask::setText(const QString& text) {
    m_format.setText(text);
    written();
    render(-1);
    noteChange();
}

void FpMask::setValue(const QString& value) {
    m_format.setValue(value);
    written();
    render(-1);
    noteChange();
}

void FpMask::entering() { render(-1); }

// The format is kept along with the text, because the text shown during a visit contains prompt
// characters. differsFromHeld and putBackHeld therefore work on the format.
void FpMask::keepHeld() {
    EditBase::keepHeld();
    m_heldFormat = m_format;
}

bool FpMask::differsFromHeld() const { return m_format.text() != m_heldFormat.text(); }

void FpMask::putBackHeld() {
    m_format = m_heldFormat;
    render(-1);
}

// an edit that went round the mask (an editor shortcut) is undone by showing the mask's state again
void FpMask::typed() { render(qMin(m_line->cursorPosition(), static_cast<int>(m_format.mask().size()))); }
// Writes the plain text directly and not through render(): in leaveFor the line edit still has the
// focus, and render() would show the prompt characters to the handlers.
void FpMask::leaving() {
    setEditorText(m_format.text());
    m_line->setCursorPosition(0);
}

bool FpMask::editKey(QKeyEvent* e) {
    if (m_line->isReadOnly()) return false;
    const int caret = m_line->cursorPosition();
    // Returns the first slot of the removed selection, or -1 when the mask refuses the removal.
    // Display positions are turned into slots first, since the mask's fixed characters take up
    // room on screen but hold no value.
    auto removeSelection = [&]() -> int {
        const int from = m_format.slotAtDisplayPos(m_line->selectionStart());
        const int to = m_format.slotAtDisplayPos(m_line->selectionStart() + static_cast<int>(m_line->selectedText().size()));
        if (m_format.removeRange(from, to)) return from;
        return -1;
    };
    // Tries a character on the mask and returns the new caret, or -1 when it is refused. Typing
    // past the end goes to the first empty slot, so no gap arises: with 2 slots filled, a key at
    // slot 5 lands in slot 2. A refusal restores the old state, unless endsAtRefusedKey() allows a
    // second try with everything from that slot on cut away.
    auto typeOne = [&](QChar c, int slot) -> int {
        const int at = qMin(slot, m_format.filled());
        const MaskFormat before = m_format;
        if (m_format.typeAt(at, c) && acceptsValue(m_format.value())) return m_format.caretAfter(at);
        m_format = before;
        if (!endsAtRefusedKey() || at >= m_format.filled()) return -1;
        m_format.removeRange(at, m_format.filled());
        if (m_format.typeAt(at, c) && acceptsValue(m_format.value())) return m_format.caretAfter(at);
        return -1;   // refused all the same; the value now ends before it
    };

    if (e->matches(QKeySequence::Paste)) {
        // A selection that cannot be removed gives -1, and then nothing is pasted.
        int slot = m_line->hasSelectedText() ? removeSelection() : m_format.slotAtDisplayPos(caret);
        int pos = caret;
        for (QChar c : QGuiApplication::clipboard()->text()) {
            if (slot < 0) break;
            const int next = typeOne(c, slot);
            // A refused character is skipped without a beep and the next one is tried at the same
            // slot, so extra characters in the pasted text do not stop the rest.
            if (next < 0) continue;
            pos = next;
            slot = m_format.slotAtDisplayPos(pos);
        }
        render(pos);
        noteChange();
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        QGuiApplication::clipboard()->setText(m_line->selectedText());
        if (m_line->hasSelectedText()) {
            const int from = removeSelection();
            render(from < 0 ? caret : m_format.displayPosOfSlot(from));
            noteChange();
        }
        return true;
    }
    // Swallowed, because the editor's own history would bring back texts that m_format does not
    // hold.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) return true;

    switch (e->key()) {
    case Qt::Key_Backspace: {
        if (m_line->hasSelectedText()) {
            const int from = removeSelection();
            render(from < 0 ? caret : m_format.displayPosOfSlot(from));
        } else {
            // Backspace takes the slot before the caret. At the start, or beyond the filled slots,
            // nothing happens; a filled slot that the mask will not give up is reported through
            // refuse().
            const int slot = m_format.slotAtDisplayPos(caret) - 1;
            if (slot >= 0 && slot < m_format.filled() && m_format.removeAt(slot))
                render(m_format.displayPosOfSlot(slot));
            else if (slot >= 0 && slot < m_format.filled())
                refuse();
        }
        noteChange();
        return true;
    }
    case Qt::Key_Delete: {
        if (m_line->hasSelectedText()) {
            const int from = removeSelection();
            render(from < 0 ? caret : m_format.displayPosOfSlot(from));
        } else {
            // Delete takes the slot at the caret and leaves the caret there.
            const int slot = m_format.slotAtDisplayPos(caret);
            if (slot < m_format.filled() && m_format.removeAt(slot)) render(m_format.displayPosOfSlot(slot));
        }
        noteChange();
        return true;
    }
    default:
        break;
    }
    if (!typesCharacter(e)) return false;
    int slot = m_format.slotAtDisplayPos(caret);
    if (m_line->hasSelectedText()) {
        const int from = removeSelection();
        // If the selection could not be removed, the character is tried at the caret instead.
        if (from >= 0) slot = from;
    }
    const int next = typeOne(e->text()[0], slot);
    if (next < 0) {
        // Drawn again even after a refusal, because typeOne may have cut the value and a selection
        // may be gone.
        render(caret);
        refuse();
    } else {
        render(next);
    }
    noteChange();
    return true;
}

// ---- FpDateTime

namespace {

// The drop-down calendar with the field's own day and month names: the platform's names for the
// Icelandic locale differ between versions.
class CalendarPopup : public QFrame {
public:
    CalendarPopup(QWidget* owner, const QStringList& days, const QStringList& months, QDate start,
                  std::function<void(QDate)> chosen)
        : QFrame(owner, Qt::Popup), m_months(months), m_chosen(std::move(chosen)) {
        setFrameShape(QFrame::Box);
        // The popup is created anew at each opening and deletes itself when it closes.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(2, 2, 2, 2);
        auto* bar = new QHBoxLayout;
        auto* prev = new QToolButton(this);
        prev->setArrowType(Qt::LeftArrow);
        auto* next = new QToolButton(this);
        next->setArrowType(Qt::RightArrow);
        m_title = new QLabel(this);
        m_title->setAlignment(Qt::AlignCenter);
        bar->addWidget(prev);
        bar->addWidget(m_title, 1);
        bar->addWidget(next);
        column->addLayout(bar);
        auto* names = new QGridLayout;
        for (int i = 0; i < 7; ++i) {
            // value() gives an empty label when the list is too short.
            auto* l = new QLabel(days.value(i), this);
            l->setAlignment(Qt::AlignCenter);
            names->addWidget(l, 0, i);
        }
        column->addLayout(names);
        m_calendar = new QCalendarWidget(this);
        m_calendar->setNavigationBarVisible(false);
        m_calendar->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // Fixed to Sunday, so that the columns stand under the names above, whose first entry is
        // Sunday.
        m_calendar->setFirstDayOfWeek(Qt::Sunday);
        m_calendar->setSelectedDate(start.isValid() ? start : QDate::currentDate());
        column->addWidget(m_calendar);
        connect(prev, &QToolButton::clicked, m_calendar, &QCalendarWidget::showPreviousMonth);
        connect(next, &QToolButton::clicked, m_calendar, &QCalendarWidget::showNextMonth);
        connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this](int y, int m) { title(y, m); });
        connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate d) { choose(d); });
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate d) { choose(d); });
        title(m_calendar->yearShown(), m_calendar->monthShown());
    }

private:
    void title(int year, int month) { m_title->setText(m_months.value(month - 1) + QLatin1Char(' ') + QString::number(year)); }
    // The popup closes before the callback runs, so the callback can move the focus to the field
    // with no popup in the way. The callback is copied first, so it does not depend on the closing
    // popup.
    void choose(QDate d) {
        auto chosen = m_chosen;
        close();
        chosen(d);
    }
    QStringList m_months;
    std::function<void(QDate)> m_chosen;
    QCalendarWidget* m_calendar = nullptr;
    QLabel* m_title = nullptr;
};

}  // namespace

FpDateTime::FpDateTime(QWidget* parent) : FpMask(ControlKind::FpDateTime, parent, QString()) {
    m_dayNames = {QStringLiteral("Sun"), QStringLiteral("Mán"), QStringLiteral("Þri"), QStringLiteral("Mið"),
                  QStringLiteral("Fim"), QStringLiteral("Fös"), QStringLiteral("Lau")};
    m_monthNames = {QStringLiteral("Janúar"),  QStringLiteral("Febrúar"), QStringLiteral("Mars"),
                    QStringLiteral("Apríl"),   QStringLiteral("Maí"),     QStringLiteral("Júní"),
                    QStringLiteral("Júlí"),    QStringLiteral("Ágúst"),   QStringLiteral("September"),
                    QStringLiteral("Október"), QStringLiteral("Nóvember"), QStringLiteral("Desember")};
    setUserDefinedFormat(QStringLiteral("dd.mm.yyyy"));
}

// Turns the format into a mask and notes at which slot each part begins. Separators take no slot:
// dd.mm.yyyy gives the mask 99.99.9999 with the day at 0, the month at 2 and the year at 4. The
// test for yyyy comes before the one for yy, which would otherwise match twice. A part that is
// absent keeps -1, and then dateOf() finds no date.
void FpDateTime::setUserDefinedFormat(const QString& format) {
    m_userFormat = format;
    QString mask;
    int slot = 0;
    m_dayPos = m_monthPos = m_yearPos = -1;
    for (int i = 0; i < format.size();) {
        const QString rest = format.mid(i).toLower();
        if (rest.startsWith(QLatin1String("dd"))) {
            m_dayPos = slot;
            mask += QLatin1String("99");
            slot += 2;
            i += 2;
        } else if (rest.startsWith(QLatin1String("mm"))) {
            m_monthPos = slot;
            mask += QLatin1String("99");
            slot += 2;
            i += 2;
        } else if (rest.startsWith(QLatin1String("yyyy"))) {
            m_yearPos = slot;
            m_yearLen = 4;
            mask += QLatin1String("9999");
            slot += 4;
            i += 4;
        } else if (rest.startsWith(QLatin1String("yy"))) {
            m_yearPos = slot;
            m_yearLen = 2;
            mask += QLatin1String("99");
            slot += 2;
            i += 2;
        } else {
            // a placeholder letter in the format is shown as itself
            mask += MaskFormat::isPlaceholder(format[i]) ? QLatin1Char(' ') : format[i];
            ++i;
        }
    }
    setMask(mask);
}

void FpDateTime::copyDesignFrom(const FpDateTime& other) {
    EditBase::copyDesignFrom(other);
    m_dayNames = other.m_dayNames;
    m_monthNames = other.m_monthNames;
    m_dateTimeFormat = other.m_dateTimeFormat;
    // Rebuilds the mask and the slot positions together, so the mask is not copied separately.
    setUserDefinedFormat(other.m_userFormat);
    setButtonStyle(other.m_buttonStyle);
}

void FpDateTime::setButtonStyle(int style) {
    m_buttonStyle = style;
    // Made the first time it is needed; later changes of style only show or hide it.
    if (style == 2 && !m_dropButton) {
        m_dropButton = new QToolButton(this);
        m_dropButton->setArrowType(Qt::DownArrow);
        // A click must not take the focus, or opening the calendar would set off the checks for
        // leaving the field.
        m_dropButton->setFocusPolicy(Qt::NoFocus);
        m_layout->addWidget(m_dropButton);
        connect(m_dropButton, &QToolButton::clicked, this, &FpDateTime::showCalendar);
    }
    if (m_dropButton) m_dropButton->setVisible(style == 2);
}

QString FpDateTime::ShortDayName(int day) const { return m_dayNames.value(day - 1); }
void FpDateTime::setShortDayName(int day, const QString& name) {
    if (day >= 1 && day <= 7) m_dayNames[day - 1] = name;
}
QString FpDateTime::LongMonthName(int month) const { return m_monthNames.value(month - 1); }
void FpDateTime::setLongMonthName(int month, const QString& name) {
    if (month >= 1 && month <= 12) m_monthNames[month - 1] = name;
}

QDate FpDateTime::DateValue() const {
    // Half a date is no date: the result is invalid until each slot is filled.
    if (!m_format.isFull()) return QDate();
    return dateOf(m_format.value());
}

QDate FpDateTime::dateOf(const QString& v) const {
    if (m_dayPos < 0 || m_monthPos < 0 || m_yearPos < 0) return QDate();
    int year = v.mid(m_yearPos, m_yearLen).toInt();
    // 29 becomes 2029 and 30 becomes 1930.
    if (m_yearLen == 2) year += year < 30 ? 2000 : 1900;   // the two-digit window of the date routines
    return QDate(year, v.mid(m_monthPos, 2).toInt(), v.mid(m_dayPos, 2).toInt());
}

// Fills the slots by position: 5 March 2026 gives 05032026 in dd.mm.yyyy, and 050326 with a
// two-digit year, where only the last two digits are kept. An invalid date empties the field.
void FpDateTime::setDateValue(const QDate& date) {
    if (!date.isValid()) {
        setValue(QString());
        return;
    }
    QString v(m_format.slotCount(), QLatin1Char('0'));
    auto put = [&](int pos, int len, int number) {
        if (pos >= 0) v.replace(pos, len, QString::number(number).rightJustified(len, QLatin1Char('0')).right(len));
    };
    put(m_dayPos, 2, date.day());
    put(m_monthPos, 2, date.month());
    put(m_yearPos, m_yearLen, date.year());
    setValue(v);
}

void FpDateTime::setToday() { setDateValue(QDate::currentDate()); }

void FpDateTime::showCalendar() {
    if (ControlType() == 1 || !isEnabled()) return;
    auto* popup = new CalendarPopup(this, m_dayNames, m_monthNames, DateValue(), [this](QDate d) {
        setDateValue(d);
        SetFocus();
    });
    popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // Opens upwards when there is no room below. On a screen ending at 1080, a field from 1000
        // to 1025 with a popup 200 high would reach 1225, so the popup starts at 800.
        if (at.y() + popup->height() > area.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
        at.setX(qBound(area.left(), at.x(), area.right() - popup->width()));
    }
    popup->move(at);
    popup->show();
}

// Judges the value after each key, so an impossible date is stopped as early as it can be known.
// In dd.mm.yyyy a first 4 is refused, 3 is accepted, and 32 is refused.
bool FpDateTime::acceptsValue(const QString& value) const {
    // a day or month as far as it is typed: its first digit, then the whole number
    auto part = [&](int pos, int highestFirst, int highest) -> std::optional<int> {
        // 0 means not fully typed yet, or not in the format, and is accepted for now; nullopt
        // means refused.
        if (pos < 0 || value.size() <= pos) return 0;
        if (value.at(pos).digitValue() > highestFirst) return std::nullopt;
        if (value.size() < pos + 2) return 0;
        const int n = value.mid(pos, 2).toInt();
        if (n < 1 || n > highest) return std::nullopt;
        return n;
    };
    const std::optional<int> day = part(m_dayPos, 3, 31);
    const std::optional<int> month = part(m_monthPos, 1, 12);
    if (!day || !month) return false;
    // The year may still be open, so a leap year is assumed: 3102 is refused here, while 2902
    // passes until the whole date is known. 29022025 then fails at its last digit.
    if (*day > 0 && *month > 0 && *day > QDate(2000, *month, 1).daysInMonth()) return false;   // 2000 has 29 February
    if (value.size() < m_format.slotCount()) return true;
    return dateOf(value).isValid();
}

// As a number field puts back its last value, a date left partial or impossible gives way to the one the
// field held when the user came in, or the one the program set since (a window that loads another record
// while the field has the focus), so that no request carries half a date. Its window has the first word:
// a Validate that keeps the focus, or a LostFocus that completes the date, runs before this.
void FpDateTime::entering() {
    FpMask::entering();
    // The value to fall back on. left() uses it once, and m_putBackOnLeft arms it for this visit.
    m_lastDate = m_format.value();
    m_putBackOnLeft = true;
}

void FpDateTime::left() {
    // The flag is cleared as it is read, so a second call without a new visit puts nothing back.
    if (!std::exchange(m_putBackOnLeft, false)) return;
    if (m_format.isEmpty() || DateValue().isValid()) return;   // refused as it was left
    m_format.setValue(m_lastDate);
    render(-1);
    noteChange();
}

void FpDateTime::leaving() {
    FpMask::leaving();
    // Only reports the bad date. It stays in place through Validate and LostFocus, whose handlers
    // may complete it, and left() replaces it afterwards. An empty field is accepted.
    if (!m_format.isEmpty() && !DateValue().isValid()) refuse();
}

// ---- FpLongInteger

FpLongInteger::FpLongInteger(QWidget* parent) : FpEdit(ControlKind::FpLongInteger, false, parent) {
    // Nineteen digits are as many as the largest qint64 has. The pattern also lets an empty text
    // or a lone minus through, since both occur while typing.
    m_validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,19}")), this);
    m_line->setValidator(m_validator);
}

// A lone minus, an empty text or nineteen digits beyond the range of qint64 do not convert and
// leave the field without a value.
void FpLongInteger::typed() {
    bool ok = false;
    const qint64 v = m_line->text().toLongLong(&ok);
    if (ok) m_value = v;
    else m_value.reset();
}

void FpLongInteger::present(std::optional<qint64> v) {
    m_value = v;
    setEditorText(v ? QString::number(*v) : QString());
    noteChange();
}

// The limits are not applied to values set by code. m_lastGood follows the value, so a later
// refused entry comes back to it.
void FpLongInteger::setValue(qint64 value) {
    m_lastGood = value;
    present(value);
}

void FpLongInteger::clearValue() {
    m_lastGood.reset();
    present(std::nullopt);
}

// Text that is not a whole number empties the field instead of keeping the old value.
void FpLongInteger::setText(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (ok) setValue(v);
    else clearValue();
}

// The minimum decides only whether a minus can be typed. The limits themselves wait for leaving(),
// because a number on its way may lie below them: with a minimum of 1900, typing 2026 starts with
// 2.
void FpLongInteger::setMinValue(qint64 v) {
    m_min = v;
    m_validator->setParent(nullptr);
    delete m_validator;
    m_validator = new QRegularExpressionValidator(
        QRegularExpression(m_min < 0 ? QStringLiteral("-?\\d{0,19}") : QStringLiteral("\\d{0,19}")), this);
    m_line->setValidator(m_validator);
}

void FpLongInteger::setMaxValue(qint64 v) { m_max = v; }

void FpLongInteger::setButtonStyle(int style) {
    m_buttonStyle = style;
    if (style == 1 && !m_up) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->setContentsMargins(0, 0, 0, 0);
        m_up = new QToolButton(this);
        m_up->setArrowType(Qt::UpArrow);
        m_down = new QToolButton(this);
        m_down->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {m_up, m_down}) {
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoRepeat(true);
            b->setFixedWidth(9);
            // The vertical hint is ignored, so the two buttons share whatever height the field has
            // and do not make it taller.
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
            column->addWidget(b);
        }
        m_layout->addLayout(column);
        // a thin box, so that a field as narrow as the designs make it still shows a year whole
        if (m_line) m_line->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(dark); padding: 0px; }"));
        connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
        connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    }
    if (m_up) {
        m_up->setVisible(style == 1);
        m_down->setVisible(style == 1);
    }
}

void FpLongInteger::copyDesignFrom(const FpLongInteger& other) {
    EditBase::copyDesignFrom(other);
    setMinValue(other.m_min);
    setMaxValue(other.m_max);
    setButtonStyle(other.m_buttonStyle);
}

// The result is kept within the limits, so it can become the last good value at once. An empty
// field starts at the minimum or at 0, whichever is greater: with a minimum of 1900 the first step
// gives 1900 and the next one up gives 1901.
void FpLongInteger::step(int delta) {
    if (ControlType() == 1) return;
    qint64 v = m_value ? *m_value + delta : (delta > 0 ? qMax<qint64>(m_min, 0) : qMax<qint64>(m_min, 0));
    v = qBound(m_min, v, m_max);
    m_lastGood = v;
    present(v);
}

bool FpLongInteger::editKey(QKeyEvent* e) {
    if (m_line->isReadOnly()) return false;
    if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) {
        step(e->key() == Qt::Key_PageUp ? 1 : -1);
        return true;
    }
    if (typesCharacter(e)) {
        QString t = e->text();
        QString candidate = m_line->text();
        const int start = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
        const int len = m_line->hasSelectedText() ? static_cast<int>(m_line->selectedText().size()) : 0;
        candidate.replace(start, len, t);
        int pos = 0;
        // The editor's validator would drop such a key silently. Testing the text as it would
        // become lets the field fire InvalidData first. A key that passes goes on to the editor
        // and comes back through onEdited.
        if (m_validator->validate(candidate, pos) == QValidator::Invalid) {
            refuse();
            return true;
        }
    }
    return false;
}

// Reads the text once more and applies the limits. With a maximum of 12, a last good value of 7
// and 15 typed, InvalidData fires and the field shows 7 again. An empty field passes and becomes
// the last good state.
void FpLongInteger::leaving() {
    typed();
    if (m_value && (*m_value < m_min || *m_value > m_max)) {
        refuse();
        present(m_lastGood);
        return;
    }
    m_lastGood = m_value;
}

// ---- FpDoubleSingle

FpDoubleSingle::FpDoubleSingle(QWidget* parent) : FpDoubleSingle(ControlKind::FpDoubleSingle, parent) {}

FpDoubleSingle::FpDoubleSingle(ControlKind kind, QWidget* parent) : FpEdit(kind, false, parent) {
    setAlignment(1);
}

void FpDoubleSingle::typed() { m_value = parse(m_line->text()); }

// Grouping marks go first: where the group mark is a point, removing it later would also take the
// decimal point just put in. So 1.234,50 becomes 1234.50. An empty text, a lone minus or a lone
// mark is no value.
std::optional<double> FpDoubleSingle::parse(const QString& text) {
    const EditNumberFormat& f = editNumberFormat();
    QString t = text.trimmed();
    t.remove(f.group);
    t.replace(f.decimal, QLatin1Char('.'));
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".")) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The last comma or point in the format is its decimal mark, whichever of the two it is. In
// #,##0.00 the part before it asks for grouping and a leading zero, and the part after it for two
// fixed decimals; a # there would allow a decimal without forcing it.
void FpDoubleSingle::setDisplayFormat(const QString& format) {
    m_displayFormat = format;
    const qsizetype mark = qMax(format.lastIndexOf(QLatin1Char(',')), format.lastIndexOf(QLatin1Char('.')));
    const QString whole = mark < 0 ? format : format.left(mark);
    const QString frac = mark < 0 ? QString() : format.mid(mark + 1);
    m_fixedDecimals = static_cast<int>(frac.count(QLatin1Char('0')));
    m_optionalDecimals = static_cast<int>(frac.count(QLatin1Char('#')));
    m_leadZero = whole.contains(QLatin1Char('0'));
    m_grouping = whole.contains(QLatin1Char(',')) || whole.contains(QLatin1Char('.'));
    if (format.isEmpty()) {
        // -1 stands for a free format: up to ten decimals, with no zeros at the end.
        m_fixedDecimals = -1;
        m_leadZero = true;
    }
    present(m_value);
}

// setDisplayFormat works out the grouping again from its format, so a separate choice has to be
// made after it.
void FpDoubleSingle::setSeparator(bool grouping) {
    m_grouping = grouping;
    present(m_value);
}

// Works on the absolute value and adds the sign last. With two fixed decimals, grouping, a point
// as group mark and a comma as decimal mark, 1234.5 becomes 1234.50, is split into 1234 and 50,
// and ends as 1.234,50.
QString FpDoubleSingle::format(double value) const {
    const EditNumberFormat& f = editNumberFormat();
    const bool free = m_fixedDecimals < 0;
    const int decimals = free ? 10 : m_fixedDecimals + m_optionalDecimals;
    const double scale = std::pow(10.0, decimals);
    // rounding half away from zero, as the shown numbers of the former fields did
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    QString frac = digits.section(QLatin1Char('.'), 1);
    // Zeros at the end are cut down to the fixed decimals, so optional ones show only when they
    // carry something.
    const int keep = free ? 0 : m_fixedDecimals;
    while (frac.size() > keep && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // Without a 0 before the decimal mark, a whole part of zero is left out: 0.5 in the format
    // #.00 shows the mark and 50, and 0 in the format # shows nothing.
    if (whole == QLatin1String("0") && !m_leadZero && !frac.isEmpty()) whole.clear();
    if (whole == QLatin1String("0") && !m_leadZero && frac.isEmpty() && !free) whole.clear();
    // Goes from right to left, so the positions still to come do not shift: 1234567 gets a mark at
    // 4 and then at 1.
    if (m_grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, f.group);
    QString out = frac.isEmpty() ? whole : whole + f.decimal + frac;
    // The rounded number decides on the sign, so -0.001 with two decimals does not show as minus
    // zero.
    if (value < 0 && rounded != 0.0 && !out.isEmpty()) out.prepend(QLatin1Char('-'));
    return out;
}

void FpDoubleSingle::copyDesignFrom(const FpDoubleSingle& other) {
    EditBase::copyDesignFrom(other);
    m_min = other.m_min;
    m_max = other.m_max;
    m_grouping = other.m_grouping;
    setDisplayFormat(other.m_displayFormat);
    // Set after setDisplayFormat, which has just derived the grouping from the format and would
    // undo a choice made with setSeparator.
    m_grouping = other.m_grouping;
}

// The value in a fixed form for code to read: a point as decimal mark, no grouping and no zeros at
// the end, whatever marks the screen uses. An empty field gives an empty string.
QString FpDoubleSingle::ValueText() const {
    if (!m_value) return QString();
    const int decimals = m_fixedDecimals < 0 ? 10 : m_fixedDecimals + m_optionalDecimals;
    QString t = QString::number(*m_value, 'f', decimals);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    // A small negative value can round to zero and keep its sign: -0.001 with two decimals becomes
    // -0.00, then -0.
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

void FpDoubleSingle::present(std::optional<double> v) {
    m_value = v;
    setEditorText(v ? format(*v) : QString());
    noteChange();
}

// Not tested against the limits, which apply to what is in the field when it is left.
void FpDoubleSingle::setValue(double value) {
    m_lastGood = value;
    present(value);
}

void FpDoubleSingle::clearValue() {
    m_lastGood.reset();
    present(std::nullopt);
}

void FpDoubleSingle::setText(const QString& text) {
    const auto v = parse(text);
    m_lastGood = v;
    present(v);
}

void FpDoubleSingle::entering() {
    // typing starts from the plain number, without grouping marks
    if (m_value && m_grouping) {
        QString plain = format(*m_value);
        plain.remove(editNumberFormat().group);
        setEditorText(plain);
    }
}

void FpDoubleSingle::leaving() {
    // Read from the editor, since the text there may differ from the last value presented.
    m_value = parse(m_line->text());
    if (m_value && (*m_value < m_min || *m_value > m_max)) {
        refuse();
        present(m_lastGood);
        return;
    }
    m_lastGood = m_value;
    // Draws an accepted number in the display format again, which brings back the grouping marks
    // that entering() took out.
    present(m_value);
}

// Builds the text as it would become and takes it only if it is still the beginning of a number.
// Keys that type nothing, such as Backspace, go to the editor and come back through onEdited.
bool FpDoubleSingle::editKey(QKeyEvent* e) {
    if (m_line->isReadOnly() || !typesCharacter(e)) return false;
    const EditNumberFormat& f = editNumberFormat();
    QChar c = e->text()[0];
    if (c == QLatin1Char('.') || c == QLatin1Char(',')) c = f.decimal;   // either mark types the decimal one
    QString candidate = m_line->text();
    const int start = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
    const int len = m_line->hasSelectedText() ? static_cast<int>(m_line->selectedText().size()) : 0;
    candidate.replace(start, len, QString(c));
    // Grouping marks are ignored in the test, because the text may still contain them and the
    // pattern allows only digits and one decimal mark.
    const QString plain = QString(candidate).remove(f.group);
    static const QString pattern = QStringLiteral("-?\\d*(%1\\d*)?");
    const QRegularExpression re(QRegularExpression::anchoredPattern(
        pattern.arg(QRegularExpression::escape(QString(f.decimal)))));
    const bool negativeAllowed = m_min < 0;
    if (!re.match(plain).hasMatch() || (!negativeAllowed && plain.startsWith(QLatin1Char('-')))) {
        refuse();
        return true;
    }
    // setText does not fire textEdited, so the value and the Change event are seen to here and not
    // in onEdited.
    m_line->setText(candidate);
    m_line->setCursorPosition(start + 1);
    m_value = parse(candidate);
    noteChange();
    return true;
}

// ---- FpCurrency

FpCurrency::FpCurrency(QWidget* parent) : FpDoubleSingle(ControlKind::FpCurrency, parent) {
    // Two fixed decimals, grouping and a leading zero: 0.5 keeps its 0 and gets a second decimal.
    setDisplayFormat(QStringLiteral("#,##0.00"));
}

}  // namespace adapters
