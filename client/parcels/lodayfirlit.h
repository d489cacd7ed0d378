#pragma once
// The printed overviews of the parcel work (parcels made from one, parcels merged into one): one frame
// on the report preview, one heading row style, and one page band with the page, date and time.
#include <QString>

namespace adapters {
class ReportDocument;
}
namespace core {
class ReportWindow;
}

namespace parcels {

// The preview's new-page frame and the document started in Arial Narrow 10 under its name.
adapters::ReportDocument& byrjaYfirlit(core::ReportWindow& w, const QString& heiti);
// A table's heading row at 8 points with a rule under it; the body size 10 after it.
void yfirlitsFyrirsogn(adapters::ReportDocument& d, const QString& snid, const QString& haus);
// The print date and time from the clock, the document ended, the band of every page and the
// preview shown modally.
void ljukaYfirliti(core::ReportWindow& w, const QString& heiti);
// A number for the reader: the session's decimal sign, no rounding.
QString talaSemTexti(double v);

}  // namespace parcels
