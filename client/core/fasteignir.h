#pragma once
// Small write operations that several forms share: new properties on a parcel, taking an assessment unit's
// link back, asking for a new assessment stage, and registering and showing fee decisions.
#include "requesttext.h"

#include <QString>

#include <optional>

class QWidget;

namespace core {

// A new property number for the parcel (request 877): the first 7 characters of the reply; "" after a
// failed request, with status message 105.
QString FaNyttFasteignanumer(const QString& landnr);

// Creates fjoldi properties on the parcel, each in its own transaction with its owners (request 541);
// mhl is the structure number, two blanks for none. True when at least one property was committed.
// A refused creation is rolled back and ends the run; the earlier ones stay.
bool StofnaFasteign(const QString& fyrsta, const QString& landnr, const QString& mhl, int fjoldi);
RequestText stofntextiFasteignar(const QString& fastnum, const QString& landnr, const QString& fyrsta,
                                 const QString& mhl);   // request 541's text

// Takes back the link of an assessment unit (request 883); shows nothing.
bool TakaAfMatseiningu(const QString& lykill);

// Asks for a new stage (request 425) and says so on the status line (106 done, 105 refused).
bool OskaEftirMatsstigi(const QString& lykill1, const QString& lykill2, const QString& tegund,
                        const std::optional<QString>& texti = std::nullopt);

// Registers a fee decision (request 389 with the caller's text).
bool SkraGjaldtoku(const RequestText& texti);

// Shows a registered fee decision (request 390 with the caller's text) on the form's frame frGjaldtaka,
// its options opGjald(0) fee / opGjald(1) no fee and its text box txtSkyring.
void SynaGjaldtoku(QWidget& form, const RequestText& texti);

}  // namespace core
