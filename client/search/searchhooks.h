#pragma once
// The windows and routines of other parts of the program that the parcel search and the parcel list
// open or run. Each part sets its hook when it exists; an unset hook writes "ekki tengt: <name>" to the
// debug log and does nothing (a check answers false, a window asked for is null).
#include <QList>
#include <QString>
#include <functional>

namespace adapters {
class VbForm;
}

namespace search {

// The live filters of the delivered list, as the filter dialogs hold them.
struct LandeignaSiur {
    struct Flokkur {
        QString tag;        // class code; empty for the template element, which no test reads
        bool checked = true;
    };
    QList<Flokkur> ChkFlokkur;      // the class boxes in index order
    bool ChkIbudir = true;          // "Íbúðarlóðir"
    bool ChkIdnadur = true;         // "Atvinnulóðir"
    bool chksumar = true;           // "Sumarhúsalóðir"
    bool chkjardir = true;          // "Jarðir"
};

// What the document window needs to open for one parcel.
struct ByggSkjolUppsetning {
    QString birtLandnr;         // into txtLandnr and appended to the caption
    QString landnr;             // the tag of txtLandnr
    // With the right to register drawings: tab 1, then tab 0, and cmdEyda disabled. Without it: tab 1,
    // then tab 0, tab 1 unavailable, and cmdEyda, cmdHreinsa, cmdStadfesta and cmdTabbi hidden.
    bool rettTeikn = false;
};

struct SearchHooks {
    // The structure list of a parcel (database 0 or 1); lock: its take-in button disabled.
    std::function<void(const QString& landnr, int grunnur, bool& laest)> FaMatshlutalista;
    // The land record of a parcel, opened by the given opener code.
    std::function<void(const QString& landnr, int kall, int)> FaLod;
    // The parcel form for a parcel without origin, unloaded and shown anew, set up for that use.
    std::function<void()> frmStofn2;
    // The document window of a parcel, shown modally.
    std::function<void(const ByggSkjolUppsetning&)> frmByggSkjol;
    // True when the parcel has registered documents (request 351).
    std::function<bool(const QString& landnr)> EruTeiknEsk;
    // The address-name lists and the parcel picker, loaded; the search fills them by their members'
    // names (sprHeiti and txtHeiti, sprLand and butMeira) and shows them.
    std::function<adapters::VbForm*()> frmVHeiti;
    std::function<adapters::VbForm*()> frmVHeiti2;
    std::function<adapters::VbForm*()> frmVLand2;
    // The quit dialog, not modal.
    std::function<void()> qvrHaetta;
    // The filter dialogs, modal: municipalities, classes, land types.
    std::function<void()> frmSiaSvfn;
    std::function<void()> frmSia;
    std::function<void()> frmSiaLod;
    // The state filter of the parcel list, run again over the filled grid.
    std::function<void()> synaSiustodu;
    // The live filters of the delivered list; unset: nothing is filtered.
    std::function<LandeignaSiur()> lesaSiur;
};

SearchHooks& searchHooks();

// Each runs its hook, or logs that it is not wired.
void kallaFaMatshlutalista(const QString& landnr, int grunnur, bool laest);
void kallaFaLod(const QString& landnr, int kall, int n);
void kallaFrmStofn2();
void kallaFrmByggSkjol(const ByggSkjolUppsetning& u);
bool kallaEruTeiknEsk(const QString& landnr);
adapters::VbForm* kallaFrmVHeiti(bool picker);
adapters::VbForm* kallaFrmVLand2();
void kallaQvrHaetta();
void kallaFrmSiaSvfn();
void kallaFrmSia();
void kallaFrmSiaLod();
void kallaSynaSiustodu();
LandeignaSiur kallaLesaSiur();

// Sets the hooks through which other parts reach the search windows: the address-name picker frmLHeiti.
void installHooks();

}  // namespace search
