#pragma once
// Who holds a land parcel and in which state it is (request 520), and the small parcel checks that forms
// make before they let the user change, move, reject, confirm or deliver a parcel's work.
//
// A check that could not be made (its request failed, or its record could not be read) answers
// std::nullopt: callers stop there rather than take the parcel as free or the answer as "no".
#include "requesttext.h"

#include <QString>

#include <functional>
#include <optional>

namespace core {

// The holder of a parcel: 0 nobody, above 0 the user who holds it, -1 the agency, the land registrar or a
// state that belongs to no user; 0 too when the register answers "not found" (100). Any other failed
// request gives no answer, which stops the caller. An empty parcel number gives 0 and sends nothing.
// synaBod shows the state text; with spyrja given the text asks "Halda áfram ?" (Yes/No, the answer is
// left in gSvar) and the result is the origin user where the state allows it.
std::optional<int> AthugaLodStodu(const QString& landnr, bool synaBod, std::optional<bool> spyrja = std::nullopt);

// As AthugaLodStodu but shows nothing; stada receives the state text, ";" and the state letter (";" after
// a failed check, untouched for an empty parcel number). medUppruna stands for the optional third argument.
std::optional<int> FaLodStodu(const QString& landnr, QString& stada, bool medUppruna = false);

// Request 520's record read into the state text and the result; names of users come from nafn.
// Rows 7 on of the state table mark their answer, which ask mode replaces by the origin user.
struct LodStodulysing {
    QString texti;
    int nidurstada = 0;
    bool uppruniLeyfdur = false;   // AthugaLodStodu in ask mode answers the origin user instead
};
LodStodulysing lysaLodStodu(const QString& record, bool uppruniFyrirHafa,
                            const std::function<QString(const QString& notandaNr)>& nafn);

// The parcel's property counts "count1|count2" (request 462).
std::optional<QString> FaFjoldaEigna(const QString& landnr);

// Land-registration check (request 118): 0 passed, 1 answered 9999, -1 any other answer.
int chkThinglyst(const QString& lykill);

// Division method letter and J/N flag, the first two characters of request 593's record; " " when the
// request failed or no record came.
QString FaSkiptiadferd(const RequestText& texti);

// True while confirmations are closed (request 841); a reply without a proper record counts as closed,
// a refused request as open.
bool AthugaLokun();

// The parcel kind code (request 879); a failed request also shows "Ekki tókst á fá gerð landeignar".
std::optional<QString> FaGerdLandeignar(const QString& landnr);

// The settlement check of a structure ("%" for all structures), request 658: true when answered 1, in
// Stada or as the return code.
std::optional<bool> AthugaUppgjor(const QString& landnr, const QString& mhl);

// True when the parcel exists only in the work database (request 712 answered 96, in Stada or as the
// return code); texti is the parcel number followed by ";".
std::optional<bool> AthugaAdeinsIVinnugrunni(const RequestText& texti);

}  // namespace core
