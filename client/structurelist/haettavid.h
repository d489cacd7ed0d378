#pragma once
// Cancelling the work on a parcel: its work data, and that of the parcels linked to it, deleted from
// the user's work database in one server transaction; a new parcel of a group can first be taken out
// of its group.
#include <QString>

namespace structurelist {

class frmVMhl;

void butHenda_Click(frmVMhl& f);

// Takes the parcel out of its group (request 874): texti receives field 1 of the reply, tokst is set
// false (after the message) when the server refused.
void FellaUrHop(const QString& landnr, QString& texti, bool& tokst);

}  // namespace structurelist
