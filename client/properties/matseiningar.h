#pragma once
// The requests that number, fetch, create, change, link and unlink assessment units. The create, link
// and unlink go straight through the connector and show its status text themselves on a transport failure.
#include "requesttext.h"

#include <QString>

namespace properties {

// A new assessment-unit number (request 166 with the trimmed first text followed directly by the second):
// the first 7 characters of the reply; "" after status message 105.
QString FaNyttMatsnumer(const QString& heinum, const core::RequestText& annad);

// Fetches a unit (request 661) and shows it in FastMynd for its opener, for viewing only when `skoda` is
// not 0; "Villa: (<code>) lesa faste" on the status line when refused.
void SaekjaMatseiningu(const QString& landnr, const QString& mhl, const QString& hluti3, const QString& hluti4,
                       int skoda, bool fasteign, const QString& numer, const QString& opnari);
core::RequestText matseiningartexti(const QString& landnr, const QString& mhl, const QString& hluti3,
                                    const QString& hluti4, bool fasteign, const QString& numer);   // request 661's text

// Request 570 with the trimmed record: true after status message 120.
bool StofnaMatseiningu(const core::RequestText& faersla);
// Request 576: "Færslu breytt", or the refusal of a sub-unit's name, or status message 105.
void BreytaMatseiningu(const core::RequestText& faersla);
// Request 574: the five trimmed values back to back, the sign "+" or "-" last.
void TengjaEiningu(const QString& landnr, const QString& mhl, const QString& haed, const QString& eining,
                   const QString& formerki);
// Request 575, each trimmed value followed by ";"; on success unlinks (574 "-"), deletes the active row of
// FastMynd's EinSpread and shows status message 111.
void FjarlaegjaTengieiningu(const QString& landnr, const QString& mhl, const QString& haed,
                            const QString& eining, const QString& numer);

}  // namespace properties
