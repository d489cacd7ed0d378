#pragma once
// What the list windows share: the date fields' Icelandic calendar, and the list printing run that
// prints one table on the report preview under the lists' own page header.
#include <QString>

#include <functional>

class QWidget;

namespace adapters {
class FpDateTime;
class ReportDocument;
}  // namespace adapters

namespace core {
class ReportWindow;
}

namespace reports {

// A period field of the list windows: "DD/MM/YYYY" with its drop-down, holding the designed 07/12/2023.
adapters::FpDateTime* timabilsreitur(QWidget* parent, const char* name, const QString& tip = {});
// Day abbreviations (Sunday first) and month names of the drop-down calendar.
void islensktDagatal(adapters::FpDateTime& field);

struct Listaprentun {
    QString caption;    // C
    QString docName;    // D
    QString format;     // F
    QString header;     // H
    QString title;      // T
    std::function<QString()> x3;   // first cell of the third header row, read for each page
    QString x4;         // first cell of the fourth header row
};

// The run: the document started with the lists' frame, body(addRow) adding the rows, the document
// ended and every page given its header. The preview is shown when show is true.
void prentaLista(core::ReportWindow& w, const Listaprentun& v,
                 const std::function<void(adapters::ReportDocument&, const std::function<void(const QString&)>&)>& body,
                 bool show = true);

}  // namespace reports
