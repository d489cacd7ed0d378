#pragma once
// The division of a parcel's land among its structures: the settlement of the whole parcel or of one
// structure, computed by the server by the method chosen, and the division figure typed into the list.
namespace structurelist {

class frmVMhl;

void butEtengi_Click(frmVMhl& f);
void butMUppgj_Click(frmVMhl& f);
// The grid's change event records the changed column; leaving the row sends the division figure.
void sprVMhl_Change(int Col, int Row);
void sprVMhl_LeaveCell(frmVMhl& f, int Col, int Row, int NewCol, int NewRow);

}  // namespace structurelist
