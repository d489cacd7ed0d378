#pragma once
// The construction-stage history of the current structure key (gMhlLandnr, gMhlNumer, gMhlHaed,
// gMhlEining) in frmBSaga.
namespace structures {

void FaByggingarsogu();

}  // namespace structures
