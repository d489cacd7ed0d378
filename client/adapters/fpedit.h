#pragma once
// The text box and the six masked and numeric edit fields. They share one base: a Tag, read-only
// switching, selection, and the events Change (raised whenever Text changes, by code or by the user),
// KeyDown/KeyPress/KeyUp, GotFocus/LostFocus and Validate (a handler that sets Cancel keeps the focus in
// the field). The fields' InvalidData(option) is raised on refused input; an option left non-zero beeps.
#include "fpmask.h"
#include "vbcontrol.h"
#include "vbkeys.h"

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QKeyEvent;
class QValidator;

namespace adapters {

// The decimal and grouping characters that numeric fields show and accept; start-up sets them from
// the user's settings.
struct EditNumberFormat {
    QChar decimal = QLatin1Char(',');
    QChar group = QLatin1Char('.');
};
EditNumberFormat& editNumberFormat();

class EditBase : public QWidget, public KeyEventSource<EditBase>, public EditInProgress, public LeaveStep {
    Q_OBJECT
public:
    ~EditBase() override;

    virtual QString Text() const;
    virtual void setText(const QString& text);

    QString Tag() const { return tagOf(this); }
    void setTag(const QString& tag) { setTagOf(this, tag); }

    int MaxLength() const { return m_maxLength; }      // 0 = no limit
    void setMaxLength(int length);

    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    void setSelStart(int start);
    void setSelLength(int length);
    void selectAll();
    void SetFocus();

    // 0 left, 1 right, 2 centre
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);

    bool isMultiLine() const { return m_plain != nullptr; }
    void copyDesignFrom(const EditBase& other);         // for a control array's loaded element
    QWidget* editor() const;                            // the inner widget that has the focus
    // Esc while the field has the focus: a text changed since it took the focus (or since the program
    // last wrote it) goes back to what it was.
    bool giveUpEdit() override;
    // Changed since it took the focus (or the program last wrote it), and its window takes its value as it
    // is left (handles LostFocus): a way out leaves it first, as the focus going there would.
    QString leaveWaiting() const override;
    bool leaveFor(const QWidget* to) override;

signals:
    void Change();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();
    void Validate(bool& Cancel);
    void Click();
    void DblClick();

protected:
    EditBase(ControlKind kind, bool multiLine, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Kind-specific input: true when the key was handled here and must not reach the editor.
    virtual bool editKey(QKeyEvent* event) { return false; }
    // Runs when the focus leaves, before Validate: a field formats or checks what was typed.
    virtual void leaving() {}
    virtual void entering() {}
    // Runs once the window's LostFocus is done.
    virtual void left() {}
    // Runs after the user changed the editor's text and before Change is raised.
    virtual void typed() {}
    virtual QString shownText() const;                   // what the editor shows when set from code

    void setEditorText(const QString& shown);           // writes the editor without raising anything
    QString editorText() const;
    void setEditorReadOnly(bool readOnly);
    void noteChange();                                  // raises Change when Text differs from the last one
    // What Esc puts back: taken when the field takes the focus and when the program writes it.
    virtual void keepHeld();
    virtual bool differsFromHeld() const;
    virtual void putBackHeld();

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    QHBoxLayout* m_layout = nullptr;
    bool m_writing = false;

private:
    void buildEditor(bool multiLine);
    void onEdited();
    bool check();   // Validate; false when it refused and the field takes the focus back

    QString m_lastText;
    int m_maxLength = 0;
    int m_alignment = 0;
    bool m_refocusing = false;
    bool m_inValidate = false;
    bool m_leavingInPlace = false;   // a way out runs the leave with the focus kept here
    bool m_sentBack = false;         // and the window's LostFocus sent the focus back here
    bool m_hasFocus = false;   // the editor got the focus and has not lost it since
    bool m_userEdit = false;   // the user's key or edit is being taken
    QString m_heldText;
};

// A plain text box: Locked keeps it focusable but unchangeable; PasswordChar hides the text.
class VbTextBox : public EditBase {
    Q_OBJECT
public:
    explicit VbTextBox(QWidget* parent = nullptr, bool multiLine = false);

    bool Locked() const { return m_locked; }
    void setLocked(bool locked);
    QString PasswordChar() const { return m_password; }
    void setPasswordChar(const QString& c);

private:
    bool m_locked = false;
    QString m_password;
};

// Common to the six fp kinds.
class FpEdit : public EditBase {
    Q_OBJECT
public:
    int ControlType() const { return m_controlType; }   // 0 normal, 1 read-only
    void setControlType(int type);

signals:
    void InvalidData(int& InvalidOption);

protected:
    FpEdit(ControlKind kind, bool multiLine, QWidget* parent);
    void refuse();                                      // raises InvalidData and beeps unless told not to

private:
    int m_controlType = 0;
};

class FpText : public FpEdit {
    Q_OBJECT
public:
    explicit FpText(QWidget* parent = nullptr, bool multiLine = false);
};

class FpMask : public FpEdit {
    Q_OBJECT
public:
    explicit FpMask(QWidget* parent = nullptr, const QString& mask = QString());

    QString Mask() const { return m_format.mask(); }
    void setMask(const QString& mask);
    QChar PromptChar() const { return m_prompt; }
    void setPromptChar(QChar prompt);

    QString Text() const override { return m_format.text(); }   // with literals
    void setText(const QString& text) override;
    QString Value() const { return m_format.value(); }          // without literals
    void setValue(const QString& value);
    QString UnFmtText() const { return Value(); }
    bool isFull() const { return m_format.isFull(); }
    void copyDesignFrom(const FpMask& other);
    QSize sizeHint() const override;   // where a layout sizes it: room for the whole mask

protected:
    FpMask(ControlKind kind, QWidget* parent, const QString& mask);
    bool editKey(QKeyEvent* event) override;
    void entering() override;
    void leaving() override;
    void typed() override;
    QString shownText() const override;
    // Whether the typed characters (without literals), so far or complete, may stand: a key that would
    // make them what the field cannot hold is refused.
    virtual bool acceptsValue(const QString& value) const { return true; }
    // Whether a key refused over typed characters ends the value there (and is tried again at its end),
    // so that the keys after it never make a whole value out of what was there before.
    virtual bool endsAtRefusedKey() const { return false; }
    virtual void written() {}   // the program set the value
    void keepHeld() override;
    bool differsFromHeld() const override;
    void putBackHeld() override;

    void render(int caret);
    MaskFormat m_format;
    MaskFormat m_heldFormat;
    QChar m_prompt = QLatin1Char('_');
};

class FpDateTime : public FpMask {
    Q_OBJECT
public:
    explicit FpDateTime(QWidget* parent = nullptr);

    // 5 = user defined; the format names day, month and year ("dd.mm.yyyy", "DD/MM/YYYY", "dd.MM.yyyy"),
    // every other character is a literal.
    int DateTimeFormat() const { return m_dateTimeFormat; }
    void setDateTimeFormat(int format) { m_dateTimeFormat = format; }
    QString UserDefinedFormat() const { return m_userFormat; }
    void setUserDefinedFormat(const QString& format);

    int ButtonStyle() const { return m_buttonStyle; }   // 0 none, 2 drop-down calendar
    void setButtonStyle(int style);
    QString ShortDayName(int day) const;                // 1 = Sunday .. 7 = Saturday
    void setShortDayName(int day, const QString& name);
    QString LongMonthName(int month) const;             // 1..12
    void setLongMonthName(int month, const QString& name);

    void copyDesignFrom(const FpDateTime& other);
    QDate DateValue() const;                            // invalid when empty or not a date
    void setDateValue(const QDate& date);
    void setToday();
    void showCalendar();                                // the drop-down calendar

protected:
    void entering() override;   // a date left partial or impossible gives way to the one held here
    void leaving() override;
    void left() override;
    bool acceptsValue(const QString& value) const override;
    bool endsAtRefusedKey() const override { return true; }
    void written() override { m_lastDate = m_format.value(); }

private:
    QDate dateOf(const QString& value) const;           // the typed digits of a full field
    QString m_lastDate;                                 // the value held when the user came in or the program set last
    bool m_putBackOnLeft = false;                       // entered: a bad date left gives way to m_lastDate
    int m_dateTimeFormat = 5;
    QString m_userFormat;
    int m_dayPos = 0, m_monthPos = 0, m_yearPos = 0, m_yearLen = 4;
    int m_buttonStyle = 0;
    QToolButton* m_dropButton = nullptr;
    QStringList m_dayNames;
    QStringList m_monthNames;
};

class FpLongInteger : public FpEdit {
    Q_OBJECT
public:
    explicit FpLongInteger(QWidget* parent = nullptr);

    // 0 when empty; HasValue tells the two apart.
    qint64 Value() const { return m_value.value_or(0); }
    bool HasValue() const { return m_value.has_value(); }
    void setValue(qint64 value);
    void clearValue();
    void setText(const QString& text) override;

    qint64 MinValue() const { return m_min; }
    qint64 MaxValue() const { return m_max; }
    void setMinValue(qint64 v);
    void setMaxValue(qint64 v);
    int ButtonStyle() const { return m_buttonStyle; }   // 0 none, 1 spin buttons
    void setButtonStyle(int style);
    void step(int delta);                               // PgUp/PgDn and the spin buttons
    void copyDesignFrom(const FpLongInteger& other);

protected:
    bool editKey(QKeyEvent* event) override;
    void leaving() override;
    void typed() override;

private:
    void present(std::optional<qint64> v);
    std::optional<qint64> m_value;
    std::optional<qint64> m_lastGood;
    qint64 m_min = -2147483647LL - 1;
    qint64 m_max = 2147483647LL;
    int m_buttonStyle = 0;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QValidator* m_validator = nullptr;
};

class FpDoubleSingle : public FpEdit {
    Q_OBJECT
public:
    explicit FpDoubleSingle(QWidget* parent = nullptr);

    double Value() const { return m_value.value_or(0.0); }
    bool HasValue() const { return m_value.has_value(); }
    QString ValueText() const;                          // "." as the decimal mark, no grouping; "" when empty
    void setValue(double value);
    void clearValue();
    void setText(const QString& text) override;         // "1.234,5" and "12,5" as typed

    double MinValue() const { return m_min; }
    double MaxValue() const { return m_max; }
    void setMinValue(double v) { m_min = v; }
    void setMaxValue(double v) { m_max = v; }
    // Digits after the decimal mark: the format's count of 0s and #s after its last ',' or '.';
    // '#' places are dropped when zero, a '0' before the mark keeps a leading zero.
    QString DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);
    bool Separator() const { return m_grouping; }       // thousands grouping
    void setSeparator(bool grouping);

    QString format(double value) const;
    void copyDesignFrom(const FpDoubleSingle& other);

protected:
    FpDoubleSingle(ControlKind kind, QWidget* parent);
    bool editKey(QKeyEvent* event) override;
    void entering() override;
    void leaving() override;
    void typed() override;

private:
    static std::optional<double> parse(const QString& text);
    void present(std::optional<double> v);
    std::optional<double> m_value;
    std::optional<double> m_lastGood;
    double m_min = -1e300;
    double m_max = 1e300;
    QString m_displayFormat;
    int m_fixedDecimals = -1;   // -1: as many as the value needs
    int m_optionalDecimals = 0;
    bool m_leadZero = true;
    bool m_grouping = false;
};

// An amount shown with grouping and two decimals.
class FpCurrency : public FpDoubleSingle {
    Q_OBJECT
public:
    explicit FpCurrency(QWidget* parent = nullptr);
};

}  // namespace adapters
