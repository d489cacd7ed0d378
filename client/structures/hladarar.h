#pragma once
// The loaders of the structure and land records: each fetches its record into the shared records, sets
// the request its window saves with, and shows the record on that window; the display routines fill
// the windows from the shared records.
#include <QString>

namespace structures {

// Structure valuation record (290) on frmSBygg. Not found offers no new record: such a structure comes
// only from a registration table.
void FaByggingarmatshluta(const QString& landnr, const QString& mhlnr, int vistun);
void SynaByggingarmatshluta(const QString& fyrirsogn);

// Benefits (663), area (662) and land-rights (753) records on frmSHlun, frmSPlan and frmLandRett; a
// record not found may be started as a new one.
void FaHlunnindi(const QString& landnr, const QString& mhlnr, int vistun);
void FaFlot(const QString& landnr, const QString& mhlnr, int vistun);
void FaLandrettindi(const QString& landnr, const QString& mhlnr, int vistun);
void SynaHlunnindi();
void SynaFlot();
void SynaLandrettindi();

// Structure base record (160) on frmSMhl. With `syna` false it is only loaded into records().matshluti.
// Not found in the work database, for a user with the structure right, it may be started as a new one.
void FaMatshluta(const QString& landnr, const QString& mhlnr, bool syna);
void SynaMatshluta();

// The land record (287) on frmLand, read-only; opener -1 the parcel list, 565 the merge window, which
// opens a parcel the user holds in the parcel editor instead.
void FaLod(const QString& landnr, int kall);
void SynaLod();
void SynaEignarhald(const QString& gerd);
// The locks of frmLand: fields to the edit mode (0 editable, 1 read-only), the others by `virkt`.
void LaesaLandreitum(bool& virkt, int& hamur);
void LaesaMatsreitum(bool& virkt, int& hamur);
void LaesaEigendatoflu(bool& virkt, int& hamur);

}  // namespace structures
