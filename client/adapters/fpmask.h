#pragma once
// The input-mask engine of the masked edit field: `9` and `#` a digit, `?` a letter, `&` and `X` any
// character, `U` a letter made upper case, every other character a literal. The field holds the typed
// characters in order, without gaps; Text gives them with the literals up to the last typed position
// (all of them when the mask is full), Value gives them alone.
#include <QList>
#include <QString>

namespace adapters {

class MaskFormat {
public:
    explicit MaskFormat(const QString& mask = QString());

    void setMask(const QString& mask);       // keeps what fits of the typed characters
    const QString& mask() const { return m_mask; }
    int slotCount() const { return static_cast<int>(m_slots.size()); }
    int filled() const { return static_cast<int>(m_chars.size()); }
    bool isFull() const { return filled() == slotCount(); }
    bool isEmpty() const { return m_chars.isEmpty(); }

    static bool isPlaceholder(QChar maskChar);
    // The character as a placeholder takes it (upper-cased for `U`), or a null QChar when refused.
    static QChar accept(QChar placeholder, QChar c);

    QString value() const { return m_chars; }
    QString text() const;
    QString display(QChar prompt) const;     // the whole mask, prompt in the places not yet typed

    void clear() { m_chars.clear(); }
    void setText(const QString& text);       // parsed as if typed: literals matched or skipped
    void setValue(const QString& value);     // characters into the places in order

    // Editing by place number (0-based). Each returns false and changes nothing when refused.
    bool typeAt(int slot, QChar c);          // replaces a typed place, or appends after the last one
    bool removeAt(int slot);                 // the characters after it move one place left
    bool removeRange(int from, int to);      // places from..to-1

    int displayPosOfSlot(int slot) const;    // slot == slotCount() gives the end
    int slotAtDisplayPos(int pos) const;     // the first place at or after pos
    int caretAfter(int slot) const;          // display position after the place, past literals that follow

private:
    bool fitsFrom(int slot, const QString& chars) const;

    QString m_mask;
    QList<int> m_slots;                      // mask position of each place
    QString m_chars;                         // typed characters, m_chars[i] in place i
};

}  // namespace adapters
