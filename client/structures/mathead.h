#pragma once
// The shared records of the structure and land windows: one instance each for the whole run. The
// loaders fill them and choose the request that saves them; the windows show and edit them in place.
#include <QString>

namespace structures {

// The structure valuation record: fields 1-56 and 60-62 of the reply of request 290.
struct Mhlmatsfaersla {
    QString landnr, mhlnr, sidastbreytt, svid4, bdags, bstig, bsaga, byggar, afst, flk1, flk2, efnu, efnb;
    int fjhaed = 0, fjkjal = 0;
    QString brm2, kjalm2, svalm2, serm2, samm2, samflm, skflm;
    int fjser = 0, fjib = 0;
    QString brm3, serm3, ummal, mhaed, utvm2, einkun, dags;
    int sheimd = 0;
    QString tskod, utv_f, utv_g, utv_a, upph_v, upph_k, thak_g, thak_a;
    int lyfta = 0, arinn = 0;
    QString flokk, uhus_g, uhus_a, eirett;
    int fjgrip = 0;
    QString mdags, tegmat, afskr, afskar, model;
    int mmadur = 0;
    QString leidr, est, aest;
    QString mbstig, mbdags;     // fields 61 and 60
    QString birtlandnr;         // field 62: the parcel number as users see it
};

// The land record: the 28 fields of the reply of request 287. Only read; never saved.
struct Lodarfaersla {
    QString svfn, byggd, stadnr, sidastbreytt, landnr, heinum, texti;
    int notk = 0, flk1 = 0, flk2 = 0;
    QString svid11, gerd, lmork, flmeining, flmal, eigul, eiguj;
    int svid18 = 0;
    QString sdags;
    int heimild = 0;
    long skjal = 0;
    QString mdags, tegmat;
    int mheim = 0, mmadur = 0;
    QString lmat, lproc, birtlandnr;
};

// The area record of request 662.
struct Flatarfaersla {
    QString landnr, mhlnr, eining, flm, sdags, tegmat, afsk;
    int heimild = 0, mmadur = 0;
    QString est, aest, grunnmat, fnum;
};

// The benefits record of request 663.
struct Hlunnindafaersla {
    QString landnr, mhlnr, dags, tegmat, nettot, akrafa;
    int heimd = 0, mmadur = 0;
    QString grunmat, fnum;
};

// The land-rights record of request 753; matseining is the last assessment unit listed, "0" for none.
struct Landrettindafaersla {
    QString landnr, mhlnr, sdags, heimild, sidastbreytt, mmadur, flm, eining, einingaverd, matseining;
};

// The structure base record of request 160; the base record editor saves from its own fields.
struct Matshlutafaersla {
    QString landnr, mhlnr, sidastbreytt, heinum;
    int efjold = 0;
    QString typa, upphaf, mhltegund;    // "1" no usage rooms, "2" usage rooms; origin; kind M, O, P or R
    int gerd = 0, notk = 0;
    QString texti, adferd;              // adferd "1": a registration table
    int heim = 0, skjal = 0;
    QString dags, mannvhl;
    QString svid18, svid19;             // kept, never shown or saved
    QString mhlheiti;
};

struct Records {
    Mhlmatsfaersla mhlmat;
    Lodarfaersla lod;
    Flatarfaersla flotur;
    Hlunnindafaersla hlunnindi;
    Landrettindafaersla landrettindi;
    Matshlutafaersla matshluti;

    // The request each editor saves with; the loaders write them.
    int gVistunByggingar = 0;   // 422
    int gVistunFlatar = 0;      // 582 new, 583 found
    int gVistunHlunninda = 0;   // 567 new, else the caller's number (568); -1 view only
    int gVistunLandrettinda = 0;  // 755 new, 756 found
    int gVistunMatshluta = 0;   // 558 new, 559 found

    // What the base record editor's type or usage field held when it got the focus.
    QString gFyrraGildi;
};
Records& records();             // tests begin with records() = {};

// Parses one reply record of request 290 into records().mhlmat. The record is emptied first, so a field
// that is missing or does not convert reads "" or 0, never a value of the structure shown before.
void LesaByggingarmatshluta(const QString& faersla);

// The 57-position text of request 422 from records().mhlmat.
QString byggingarfaersla();

// Parses one reply record of request 287 into records().lod and makes that parcel the current one
// (gLandnr, gSvaedisnr, gStadarnumer). Emptied first as above.
void LesaLod(const QString& faersla);

// Parses one reply record of request 160 into records().matshluti; svid18 and svid19 are replaced too.
void LesaMatshluta(const QString& faersla);

// Conversions of reply fields. The leading number of a text, rounded half to even into 16 bits; 0
// when there is none or it falls outside.
int leadingNumber16(const QString& field);
long leadingNumber32(const QString& field);
// A whole field that is a number, rounded into 16 bits; 0 otherwise.
int wholeField16(const QString& field);

}  // namespace structures
