#pragma once
// Services of the server session: long texts sent ahead in pieces, transactions, and the switch between
// the valuation database (0) and the user's work database (1).
#include "requesttext.h"

#include <QString>

namespace core {

// Sends a text of any length ahead of the request that names it "LANGUR" (request 787, pieces of 250
// Windows-1252 bytes, lengths in bytes). False when the server refused a piece; a piece that could not be
// exchanged ends the program.
bool skrifalangan(const RequestText& texti);

// Transactions: kind 1 uses requests 803/804, any other kind 501/502; roll-back is 503 for both.
// A begin inside an open transaction sends nothing; gIVinnslu after the call. A begin refused by its status
// is told as a refused commit is (status message 128); a refusing code the request layer has told. A caller
// that gets false stops: nothing it sends next may count on the transaction.
bool ByrjaVinnslu(int kind);
// True when the commit returned 0. A refused commit (a code, or a status other than 0) is rolled back (503),
// unless the server says no transaction is open, and status message 128 then names the commit's code or
// status; given kodiSynjunar, the code goes there instead and the caller tells it, once the steps after the
// commit are done.
bool LjukaVinnslu(int kind, QString* kodiSynjunar = nullptr);
bool AfturkallaVinnslu();       // true when the roll-back returned 0; the transaction is closed either way

// Switches the session's database; a refused switch closes the main window, which ends the program.
void SkiptaUmGrunn(int grunnur);

inline constexpr int kLongTextPiece = 250;

}  // namespace core
