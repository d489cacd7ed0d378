#pragma once
// Opening a structure's registration table: its heading and its rooms and sizes, and the opening of a
// structure-list row's record by its kind.
#include <QString>

class QWidget;

namespace registration {

// Fetches the table's heading (612) onto frmNyRein, fills its rooms and shows it on the rooms page.
void FaEiningar(const QString& landnr, const QString& mhlnr);

// Fills element 0 of the form's grid array "sprEiningar" with the table's rooms and sizes (622).
void FyllaEiningar(QWidget* form, const QString& landnr, const QString& mhlnr);

// Opens a structure-list row by its kind letter: "M" the valuation record (flag "0") or the
// registration table, "P" the area, "O" the benefits, "R" the land-rights record; vistun 0 takes the
// kind's own save request.
void FaFaerslu(const QString& tegund, const QString& landnr, const QString& mhlnr, int vistun,
               const QString& skraningartafla);

}  // namespace registration
