#pragma once
// Code lists: list and combo boxes whose entries read as the code, ": " and its text, filled from the
// server's named code tables (request 315), from the user's municipalities (request 686) or from three
// short lists of the client's own. Readers take the code back as the text before the first ":".
#include <QString>

namespace adapters {
class VbCombo;
class VbList;
}  // namespace adapters

namespace core {

// Fills the control from the code table: each entry is field 1, and ": " and field n when n > 0; its
// item data the code when it reads as a number, else its own position. With blankFirst, an entry of one
// blank comes first. True when at least one entry came from the table.
bool FyllaKodalista(adapters::VbCombo& control, const QString& tafla, int n, bool blankFirst);
bool FyllaKodalista(adapters::VbList& control, const QString& tafla, int n, bool blankFirst);

// Appends the municipalities of the user's region that the combo does not list yet, then selects its
// first entry. Entries the caller added stay in front.
void FyllaSveitarlista(adapters::VbCombo& combo);

// The assessment stages ("TBSTIG") and an empty entry after them.
void FyllaMatsstigalista(adapters::VbCombo& control);
void FyllaMatsstigalista(adapters::VbList& control);

// The fixed lists put in front of what the combo holds; the last entry whose first character is the
// value becomes the selected one, and nothing is selected when none is.
void FyllaAstandslista(adapters::VbCombo& combo, const QString& value);
void FyllaGaedalista(adapters::VbCombo& combo, const QString& value);
void FyllaMatsadferdalista(adapters::VbCombo& combo, const QString& value);

// The code of an entry: its text before the first ":", trimmed.
QString kodiFaerslu(const QString& entry);

}  // namespace core
