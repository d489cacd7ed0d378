#pragma once
// Windows of other parts of the program that the property and assessment-unit windows open, and the
// numbers of a parcel's property lists they read; each is set by its owner. An unset hook writes
// "ekki tengt: <name>" to the debug log.
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace core {

// How the property creation and deletion dialog (frmEydaFast) is opened.
struct EydaFastUppsetning {
    enum class Hamur {
        Obreytt,    // frames, caption and reasons as the dialog has them
        Eyda,       // fraEyda shown, fraStofna hidden, "Eyða fasteign", Option1(0) chosen and focused
        Stofna,     // fraStofna shown, fraEyda hidden, "Mynda fasteign", Option2(0) chosen
        EydaMorgum, // fraEyda and fraeydamatseiningum shown, Frame2 and fraStofna hidden; linur fill
                    // Eydaspredd (one empty row after them); the parcel is gLandeignarlykill
    };
    // A row of Eydaspredd: "Matseiningnr.", "Staðsetning", "Notkun".
    struct Lina {
        QString fnum, stadsetning, notkun;
    };
    Hamur hamur = Hamur::Obreytt;
    QList<Lina> linur;
    QString txtPFnum, txtPEpilog, txtPHeiti, txtMNotTexti, txtMSveitarf;
    QString txtMLandnr, txtMLandnrTag;  // the parcel number as shown; the parcel key
    bool modal = true;                  // modal: returns when the dialog closes
};
QString eydaFastCaption(EydaFastUppsetning::Hamur hamur);   // "" for Obreytt

struct PropertyHooks {
    std::function<void(const EydaFastUppsetning& u)> frmEydaFast;
    // The linked-unit dialog: Landnr caption and Tag, its structure field fpMmhlnr; shown modally.
    std::function<void(const QString& birtLandnr, const QString& landnr, const QString& mhl)> AddTengi;
    std::function<void(const QString& landnr)> fasteYfirlit;       // refills the overview's property grid
    // Lists the registered documents of a key ("F" a property, shown modally with the owner).
    std::function<void(const QString& lykill, const QString& tegund, QWidget* eigandi)> saekjaskjol;
    // Fills frmLHeiti with the parcel's address names and shows it modally; the choice goes to
    // gMarkreitur, gValinnKodi and gValinnTexti.
    std::function<void(const QString& landnr)> FyllaHeitiLandeignar;
    // The settlement window of a structure ("%" the whole parcel), shown modally.
    std::function<void(const QString& landnr, const QString& mhl, const QString& heiti, const QString& sveit)>
        SynaUppgjor;
    // The division-method dialog, a fresh one for each question: kind ("L" a parcel, "M" a structure), the
    // current method letter and the question; the number of the entry chosen, 0 when cancelled.
    std::function<int(const QString& gTeg, const QString& gAdferd, const QString& spurning)> frmAdferd;
    // Stores the division method of a parcel (request 322).
    std::function<void(const QString& landnr, const QString& adferd)> SkraSkiptiadferd;
    // The assigned property numbers; kind 2 reads lstvFasteignir of the window in gVinnugluggi.
    std::function<void(const QString& birtLandnr, const QString& mhl, int tegund, bool adeinsNyjar)> PrentaUthlutun;
    // The parcel overview's labLandnr: Tag the parcel key, caption the number as shown.
    std::function<QString()> yfirlitLandnr;
    std::function<QString()> yfirlitBirtLandnr;

    // Set by the property windows for the parcel overview: its cmdFasteign shows every property of
    // the parcel (frmAllarFasteignir) modally.
    std::function<void()> frmAllarFasteignir;
    // The property-number change's parcel (frmBrFnum.bLandnr), set by the registration table's right click.
    std::function<void(const QString& landnr)> setjaBrFnumLandnr;
    // Reloads the open registration table's ownership parts from the server (after a number change).
    std::function<void()> endurhladaEignarhluta;
    // The unit-linking window for the overview's parcel (its labLandnr), set by the property windows: the
    // key the user stood on ("0" none) and the name number; shown modally.
    std::function<void(const QString& matseining, const QString& heinum)> frmTengjaFasteign;
};
PropertyHooks& propertyHooks();     // tests begin with propertyHooks() = {};

}  // namespace core
