#pragma once
// One-request register lookups (a caption, a name, a code's text, a setting, a serial number) and the
// routines that fill controls from the register: the municipality list, the start-up list, the name
// search of the name-lookup window and the address fields of the parcel editor.
#include "requesttext.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace adapters {
class VbCombo;
class VbList;
class EditBase;
}

namespace core {

struct LookupState {
    // The municipality scope of searches: a region number and "*    ", a 4-digit municipality number
    // and "*", or a 6-digit municipality-and-part code.
    QString gSveitarfelag;
    QStringList gUpphafslisti;  // records of request 204, then "&&&"
    int gLesStada = 0;          // status of the last record read by the list loaders that keep it
};
LookupState& lookupState();

// ---- one-value lookups; each gives its fixed default when nothing comes back
QString SaekjaLysingu(const QString& lykill);                  // caption of a parcel or property; "Fannst ekki"
QString SaekjaStodutakn(const QString& lykill1, const QString& lykill2);   // first character, else " "
QString FaHeitiSveitarfelags(const QString& kodi, const QString& tegund = QStringLiteral("S"));  // else ""
bool AthugaFasteignanumer(const QString& numer);               // answered 88
QString FaByggingarstig(const QString& lykill);                // current construction stage, "" on failure
QString FaTilvisunarnumer(const QString& lykill1, const QString& lykill2);  // else "000000"
QString FaNafnKennitolu(const QString& kennitala);             // else "" after telling the user
QString FaHeitiKoda(const QString& kodi, int tegund);          // else ""
QString FaHeitiMhlGerdar(qint16 kodi);                         // structure type text (MHLGERD), the last match; else ""
QString SaekjaStillingu(const QString& lykill);                // a server setting, else ""
bool FaRadnumer(QString& numer);                               // the next serial number; "0" without one

// ---- municipality scope
// The scope that choosing a municipality entry gives, from the entry's item data: below 10 a region,
// ending in "00" a whole municipality, otherwise the one part.
QString sveitarfelagFyrirFaerslu(long itemData);
// Sets gSveitarfelag from the combo's chosen entry; nothing changes while no entry is chosen.
void veljaSveitarfelag(const adapters::VbCombo& cmbSveit);

// The main window's municipality combo: the seven regions, then the municipalities and parts of request
// 664, and the entry at index chosen (gSveitarfelag follows it).
void FyllaSveitarfelog(adapters::VbCombo& cmbSveit, int index);

// The start-up list of request 204 into gUpphafslisti.
void SaekjaUpphafslista();

// ---- name search of the name-lookup window
// Request 164's text for a typed search text ("street house-number"), or for "&..." the next part of the
// previous result.
RequestText leitartextiHeitis(const Field& leitartexti);
QString faerslaHeitis(const QString& record);   // one list entry of a hit record
// Runs the search and adds one entry per hit to lstHeiti from index on.
void LeitaAdHeiti(adapters::VbList& lstHeiti, const Field& leitartexti, int index);

// ---- address fields of the parcel editor
// The controls of frmStofn2 that SaekjaHeitiLodar fills; the editor hands them over when it exists.
struct HeitiLodarReitir {
    adapters::EditBase* txtHeita = nullptr;
    adapters::EditBase* txtIHnum = nullptr;
    adapters::EditBase* txtPAukaHnum = nullptr;
    adapters::VbCombo* cmbNumok = nullptr;
    adapters::EditBase* txtGrnr = nullptr;
    adapters::EditBase* txtLysing = nullptr;
    adapters::EditBase* txtRomv = nullptr;
    adapters::VbCombo* cboGotur = nullptr;
};
// Windows of other parts of the program that these routines fill; each sets its hook when it exists.
struct LookupHooks {
    std::function<HeitiLodarReitir()> frmStofn2Heitisreitir;   // the parcel editor, loaded when needed
};
LookupHooks& lookupHooks();

// Fills the parcel editor's address fields from request 652.
void SaekjaHeitiLodar(const QString& lykill);

}  // namespace core
