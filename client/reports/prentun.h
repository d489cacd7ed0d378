#pragma once
// The reports printed straight to the printer, and the assigned property numbers, which also go to
// the text report window.
#include <QString>

namespace core {
class Afhendingargluggi;
}

namespace reports {

// The printer of the direct printouts: asks for one when none is chosen ("" or a name beginning
// "un"), then takes the installed printer of that exact name, else keeps the current one. False (with
// "Listi ekki prentaður") when still none is chosen.
bool veljaPrentara();

// The assigned numbers of the work window in gVinnugluggi: mode 1 the printer, 2 the text window.
void PrentaUthlutun(const QString& birtLandnr, const QString& mhl, int hamur, bool baraNy);
void SkrifaUthlutunarskyrslu(int hamur);
// The origin block of one property; in printer mode y is where its row began and comes back as the
// position after the block.
void SkrifaUppruna(long& y, const QString& key, int hamur);

// The receipt list of a delivery (642 to the district commissioner, else a receipt for assessment).
int PrentaMottokulista(core::Afhendingargluggi& gluggi, int beidni);
void PrentaMottokulistaSidu(int beidni);
// size in points; x 1000 centres and 2000 right-aligns 800 from the right edge, written back to x.
void PrentaTexta(const QString& text, int size, int& x, int& y);
void PrentaLangtTexta(const QString& text, int size, int x, int y);

}  // namespace reports
