#pragma once
// The session: the shared state of the core services that every subsystem reads. One instance;
// tests begin with `core::session() = {};`. The request layer owns most of it and adds its fields here.
#include "svarhaus.h"

#include <QString>

#include <array>

namespace core {

struct Session {
    bool gKembiham = false;     // debug switch "/debug": the debug log is written
    int gNotandaNr = 0;         // user number
    QString gNotandi;           // user name

    // Separators of the per-user settings ("Intl"), read at start-up; numbers and dates use these, never the locale.
    QString gTugamerki = QStringLiteral(",");   // decimal sign
    QString gTugaskil = QStringLiteral(".");    // thousands separator
    QString gDagsSkil = QStringLiteral(".");    // date separator

    // The link: every exchange with the connector uses these.
    int gTengi = 0;             // connection handle from start-up; below 1 there is none; never closed
    Svarhaus gSvarhaus;         // header of the last exchange, whoever made it
    QString gBodTexti;          // the connector's last status text, fetched after a failed direct exchange
    QString gPrentari;              // the chosen printer
    QString gHlutfallsletur = QStringLiteral("Arial");       // proportional report font
    QString gJafnbreidLetur = QStringLiteral("Courier New"); // fixed-pitch report font
    int gBeidniFlagg = 0;       // flag of list requests, 40 from start-up
    int gAdgerdaleysi = 0;      // idle minutes; every request and record read sets it to 0

    // Transactions and the database in use.
    bool gIVinnslu = false;     // a server transaction is open
    int gGrunnur = 0;           // 0 the valuation database, 1 the work database
    int gBreytingarhamur = 0;   // 1 records may be changed, 0 view only

    // Log-in.
    QString gInnskrNafn;        // the name logged in with
    int gInnskrNr = 0;          // the logged-in user's number
    int gInnskrSvid3 = 0;
    QString gInnskrSvid4;
    QString gInnskrSvid5;       // printed in report page headers
    int gRettarSvar = 0;        // the last rights check, kept by the forms that ask
    bool gByggingarfulltrui = false;  // building-officials mode; once set, it stays
    bool gThrounarvel = false;  // the connection check found the development server

    // The user's rights, one flag each.
    bool gRettStadfestaStofnhluta = false;
    bool gRettTengingEigna = false;
    bool gRettStadfestaMannvirki = false;
    bool gRettBreytaMannvirki = false;
    bool gRettBreytaStofnhluta = false;
    bool gRettAfhendaQvr = false;
    bool gRettAfhendaSyslara = false;
    bool gRettSkraGjaldendur = false;
    bool gRettUthlMatsnr = false;
    bool gRettBreytaGjaldendum = false;
    bool gRettBreytaLod = false;
    bool gRettSkodaVinnugrunn = false;
    bool gRettSkrSkraningartoflu = false;
    bool gRettFlytjaMilliLoda = false;
    bool gRettGjaldtaka = false;
    bool gRettLandupplysingar = false;
    bool gRettTeikn = false;

    // The current parcel: the parcel list, the land record and the structure-level windows write these
    // and the requests of the other windows read them; the last writer wins.
    QString gLandnr;            // parcel key
    QString gBirtLandnr;        // parcel number as shown
    QString gSvaedisnr;         // first 6 characters of the location code (municipality and district)
    QString gStadarnumer;       // last 8 characters of the location code
    QString gLodarheiti;        // parcel name
    QString gLysingarlykill;    // key of the row or unit last opened, whose description a record window shows
    int gLodarkall = 0;         // how the land record was opened (the opener's request number, -1 the list)
    int gMalsnumer = 0;         // case number of the parcel's current work

    // The current structure: the windows that show a structure or a unit write its key, the
    // construction-stage history reads it. Floor and unit parts are two blanks for a whole structure.
    QString gMhlLandnr;
    QString gMhlNumer;
    QString gMhlHaed;
    QString gMhlEining;
    QString gMhlHeinum;         // name number of the structure row last opened from the structure list
    QString gHeinum;            // name number of the structure, unit or property being worked on
    QString gSveitarfelagLodar; // municipality name of the parcel whose unit is on show

    // Owner work on the parcel overview: the owner buttons set the mode and the key before each owner
    // operation, the owner dialog and the owner register operations read them.
    int gEigandahamur = 0;          // 2 register, 4 change, 6 delete owners; 0 before the first; never reset
    QString gEignarlykill;          // property, unit or owner group the current owner operation works on
    QString gLandeignarlykill;      // land key of the parcel in work: the owner-grid fill and unit deletion
    int gEigandaRod = 0;            // an owner-grid row: the rows a fill made, the register button's row
    bool gHlutfallFokus = false;    // the owner dialog has put the focus on the share in change mode
    QString gHeitiSveitarfelags;    // municipality name of the parcel in work
    // Owner-kind letter by the first digit of an owner number.
    std::array<QString, 10> gEigandaTegundir = {QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("U"),
                                                QStringLiteral("G"), QStringLiteral(" "), QStringLiteral("R"),
                                                QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                                                QString()};
    // The settlement row whose link percentages are changed: structure, floor and unit.
    QString gMatshlutanr, gHaedarnr, gEiningarnr;

    // Unsaved edits: the record windows, the parcel editor's owners grid and the assessment-unit window
    // share one flag; edits set it, loads, saves and deletes clear it.
    int gFaerslaBreytt = 0;
    int gBreytt = 0;            // the grid editors' row being edited has changes not yet stored
    int gLodBreytt = 0;         // parcel-changed mark of the parcel editor

    // List state shared between the parcel and structure grids and the main window's popup.
    QString gSveitarfelagsheiti;    // municipality name the parcel-grid fills carry into column 2
    bool gUppflettingVirk = false;  // the parcel form looks up the texts of its code fields as they change
    int gFjoldiMatshluta = 0;       // rows filled so far in the structure list; 0 starts a new list
    bool gIFyllingu = false;        // code is filling a grid: its event handlers that test this do nothing
    bool gAdferdNull = false;       // some structure of the last listing has the division method "0"
    bool gSkiptiadferdTil = false;  // some structure of the last listing has a division method other than "0"
    QString gValidLandnr;           // the current parcel number the unit-deletion window reads
    bool gFravisad = false;         // the delivery window carried out a rejection
    int gValmyndarkall = 0;        // which list opened the main window's popup: 1 parcels, 2 structures

    long gSkuggalitur = 8421440;    // column-header shadow of the grids

    QString gKortasjaSlod;          // base address of the map viewer (server setting "Kortasja")
};

Session& session();

}  // namespace core
