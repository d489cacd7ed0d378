// Two roads through the structures' own windows. The first: log in, search, take L123456 in, the
// valuation record of structure 02 and its floors-and-units editor page by page, with the unit-size
// check and its comparison of the parcel's properties; a property card whose class is changed; back to
// the parcel list, filled again with the parcel's row; quit.
#include "roads.h"

namespace session {

void unitsRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const QString sbygg = QStringLiteral("^Byggingarmatshluti 02, Bílskúr");
    const QString brein = QStringLiteral("^Notaeiningar 02,Bílskúr");
    const QString villur = QStringLiteral("^Villulisti$");
    const QString samanburdur = QStringLiteral("^123456 - Samanburður á eignum í VQ og vinnugrunni$");
    const QString yfirlit = QStringLiteral("^Yfirlit - ");
    const QString fasteign = QStringLiteral("^Fasteign");
    const QString breyta = QStringLiteral("^Breyta fasteign$");

    // Inside their windows, by the window's top left.
    const int samanbX = 332, samanbY = 355;   // "Samanb.stofnhl.." of the error list

    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        {"open the structure list", [&] { s.keys(main, {QStringLiteral("alt+m")}); },
         req({"311|123456;", "114|7;TALVORN;BREYTA_MANNVIRKI;L;123456;", "660|0;123456;"})},
        {"take the parcel into the work database", [&] { s.keys(main, {QStringLiteral("alt+v")}); },
         req({"114|7;TALVORN;SKODA_VINNUGRUNN;L;123456;", "520|123456;", "291|7;sandur;", "311|123456;",
              "740|123456;", "107|7;123456;", "723|123456;*;305;", "723|123456;*;306;", "722|123456;*;304;",
              "660|1;123456;", "118|123456;"})},
        {"open the valuation record of structure 02", [&] { s.click(main, 300, 303, 2); },
         req({"290|123456;02;", "315|BYGGEFNI;", "315|BYGGEFNI;", "315|BSTIG2;", "315|TBSTIG;", "594|123456;02;"}),
         {sbygg}},
        {"open the floors-and-units editor", [&] { s.keys(sbygg, {QStringLiteral("alt+n")}); }, req({"342|12345602"}),
         {brein}},
        {"show the valuation page", [&] { s.keys(brein, {QStringLiteral("alt+l")}); }, req({"342|12345602"})},
        {"show the inspection page", [&] { s.keys(brein, {QStringLiteral("alt+k")}); }, req({"343|12345602"})},
        // the units are larger than the garage's gross values: the check lists them
        {"check the unit sizes",
         [&] { s.keys(brein, {QStringLiteral("alt+a"), QStringLiteral("alt+i")}); }, req({}), {villur}},
        {"compare the parcel's properties", [&] { s.click(villur, samanbX, samanbY); }, req({"641|123456;"}),
         {samanburdur}},
        {"close the comparison", [&] { s.keys(samanburdur, {QStringLiteral("alt+b")}); }, req({}), {}, {samanburdur}},
        {"close the error list", [&] { s.keys(villur, {QStringLiteral("Escape")}); }, req({}), {}, {villur}},
        {"close the floors-and-units editor", [&] { s.keys(brein, {QStringLiteral("alt+a"), QStringLiteral("alt+b")}); },
         req({"584|123456;02;", "290|123456;02;", "594|123456;02;"}), {}, {brein}},
        {"close the valuation record", [&] { s.keys(sbygg, {QStringLiteral("alt+b")}); }, req({"660|1;123456;"}), {},
         {sbygg}},
        {"open the parcel overview", [&] { s.keys(main, {QStringLiteral("alt+k")}); },
         req({"516|123456;", "519|2001234;123456;01;", "114|7;TALVORN;STADFESTA_MANNVIRKI;L;123456;"}), {yfirlit}},
        {"show the properties and owners", [&] { s.keys(yfirlit, {QStringLiteral("alt+e")}); },
         req({"539|1001", "684|2001234;"})},
        {"open the property card of the first property", [&] { s.click(yfirlit, 138, 111, 2); }, req({"535|2001234;"}),
         {fasteign}},
        {"change the property", [&] { s.keys(fasteign, {QStringLiteral("alt+f")}); }, req({"802|2001234;"}), {breyta}},
        // the class typed is checked when the field is left
        {"type the garage's class",
         [&] {
             // the dialog opens on its name button; the class field follows the marking
             s.keys(breyta, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("End"), QStringLiteral("shift+Home")});
             s.type(breyta, QStringLiteral("1300"));
             s.keys(breyta, {QStringLiteral("Tab")});
         },
         req({})},
        // "Staðfesta" has no key of its own: it follows the class text and the state
        {"store the property",
         [&] { s.keys(breyta, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")}); },
         req({"803", "541|2001234;123456;77;2001234;010101;1300;Bílskúr;1; ;", "804", "535|2001234;"}), {}, {breyta}},
        {"close the property card", [&] { s.keys(fasteign, {QStringLiteral("Escape")}); },
         req({"539|1001", "684|2001234;"}), {}, {fasteign}},
        {"close the parcel overview", [&] { s.keys(yfirlit, {QStringLiteral("Escape")}); }, req({}), {}, {yfirlit}},
        // back in the register database, the parcel list filled again with the parcel's row
        {"close the structure list", [&] { s.keys(main, {QStringLiteral("alt+b")}); },
         req({"109|0", "645|123456;123456;", "114|7;TALVORN;BREYTA_STOFNHLUTA;L;123456;", "114|7;TALVORN;NYLODTAKKI;L;0;",
              // the parcel list, active again, asks its row
              "114|7;TALVORN;BREYTA_STOFNHLUTA;L;123456;", "311|123456;", "346|0;123456;%;2;", "114|7;TALVORN;TEIKN;L;0;",
              "751|123456;"})},
    };
    walkToTheEnd(s, road, at);
}

// L100100 taken in, the valuation record of its structure 01 and its floors-and-units editor, and back
// to its structure list, which stays filled; quit.
void secondParcelRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const QString sbygg01 = QStringLiteral("^Byggingarmatshluti 01, Íbúðarhús");
    const QString brein01 = QStringLiteral("^Notaeiningar 01,Íbúðarhús");
    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        {"move to L100100", [&] { s.keys(main, {QStringLiteral("Down")}); },
         req({"114|7;TALVORN;BREYTA_STOFNHLUTA;L;100100;", "311|100100;", "346|0;100100;%;2;",
              "114|7;TALVORN;TEIKN;L;0;", "751|100100;"})},
        {"open the structure list", [&] { s.keys(main, {QStringLiteral("alt+m")}); },
         req({"311|100100;", "114|7;TALVORN;BREYTA_MANNVIRKI;L;100100;", "660|0;100100;"})},
        {"take the parcel into the work database", [&] { s.keys(main, {QStringLiteral("alt+v")}); },
         req({"114|7;TALVORN;SKODA_VINNUGRUNN;L;100100;", "520|100100;", "291|7;sandur;", "311|100100;",
              "740|100100;", "107|7;100100;", "723|100100;*;305;", "723|100100;*;306;", "722|100100;*;304;",
              "660|1;100100;", "118|100100;"})},
        {"open the valuation record of structure 01", [&] { s.click(main, 300, 286, 2); },
         req({"290|100100;01;", "315|BYGGEFNI;", "315|BYGGEFNI;", "315|BSTIG2;", "315|TBSTIG;", "594|100100;01;"}),
         {sbygg01}},
        {"open its floors-and-units editor", [&] { s.keys(sbygg01, {QStringLiteral("alt+n")}); }, req({"342|10010001"}),
         {brein01}},
        // the valuation record is read again under the parcel's key as the list holds it
        {"close the floors-and-units editor",
         [&] { s.keys(brein01, {QStringLiteral("alt+a"), QStringLiteral("alt+b")}); },
         req({"584|100100;01;", "290|100100;01;", "594|100100;01;"}), {}, {brein01}},
        // and so is the structure list
        {"close the valuation record", [&] { s.keys(sbygg01, {QStringLiteral("alt+b")}); },
         req({"660|1;100100;"}), {}, {sbygg01}},
        // back in the register database, the parcel list filled again with the parcel's row
        {"close the structure list", [&] { s.keys(main, {QStringLiteral("alt+b")}); },
         req({"109|0", "645|100100;100100;", "114|7;TALVORN;BREYTA_STOFNHLUTA;L;100100;", "114|7;TALVORN;NYLODTAKKI;L;0;",
              // the parcel list, active again, asks its row
              "114|7;TALVORN;BREYTA_STOFNHLUTA;L;100100;", "311|100100;", "346|0;100100;%;2;", "114|7;TALVORN;TEIKN;L;0;",
              "751|100100;"})},
    };
    walkToTheEnd(s, road, at);
}

}  // namespace session
