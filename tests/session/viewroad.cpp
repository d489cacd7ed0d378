// The registration table's registered view and back: log in, search, take L123456 in, the registration
// table of structure 01, "Skoða í Vistrel", "Til baka" on the view and on the table, each clicked with
// the mouse only, as a user does without moving the keyboard's focus first; quit. Closing the view gives
// the activation back to the table, which takes the work database again, so the structure list is filled
// from the work database, as the status panel says.
#include "roads.h"

namespace session {

void viewRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const QString nyrein = QStringLiteral("^(L123456-01 Rými|Byggingahluti$)");
    const QString vq = QStringLiteral("^VQ  L123456-01 ");
    // "Skoða í Vistrel" and "Til baka" by the window's bottom right corner
    const int vistrelX = 331, vistrelY = 49, backX = 52, backY = 22;
    const int viewBackY = 45;   // the view's resize keeps its "Til baka" 520 twips above the window's bottom
    const auto clickFromCorner = [&s](const QString& title, int fromRight, int fromBottom) {
        const QRect r = s.geometry(title);
        s.click(title, r.width() - 1 - fromRight, r.height() - 1 - fromBottom);
    };

    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        {"open the structure list", [&] { s.keys(main, {QStringLiteral("alt+m")}); },
         req({"311|123456;", "114|7;TALVORN;BREYTA_MANNVIRKI;L;123456;", "660|0;123456;"})},
        {"take the parcel into the work database", [&] { s.keys(main, {QStringLiteral("alt+v")}); },
         req({"114|7;TALVORN;SKODA_VINNUGRUNN;L;123456;", "520|123456;", "291|7;sandur;", "311|123456;",
              "740|123456;", "107|7;123456;", "723|123456;*;305;", "723|123456;*;306;", "722|123456;*;304;",
              "660|1;123456;", "118|123456;"})},
        {"open the registration table of structure 01", [&] { s.click(main, 300, structureRowY(s, 1), 2); },
         req({"612|123456;01;", "315|BYGGEFNI;", "315|BYGGEFNI;", "315|TBSTIG;", "315|BSTIG2;", "622|123456;01;",
              "684|1001;", "622|123456;01;", "109|1"}),
         {nyrein}},
        // the view switches to the register database, fetches its pages and switches again as it becomes active
        {"look at the table as registered", [&] { clickFromCorner(nyrein, vistrelX, vistrelY); },
         req({"109|0", "315|BYGGEFNI;", "315|BYGGEFNI;", "315|BSTIG2;", "315|TBSTIG;", "684|1001;", "250|123456;01;",
              "622|123456;01;", "109|0"}),
         {vq}},
        // closing the view refills the list from the database current then; the table, active again,
        // switches back to the work database
        {"leave the view", [&] { clickFromCorner(vq, backX, viewBackY); }, req({"114|7;TALVORN;BREYTA_MANNVIRKI;L;123456;", "660|0;123456;", "109|1"}), {}, {vq}},
        {"leave the table", [&] { clickFromCorner(nyrein, backX, backY); }, req({"660|1;123456;"}), {}, {nyrein}},
        // back in the register database, the parcel list filled again with the parcel's row
        {"close the structure list", [&] { s.keys(main, {QStringLiteral("alt+b")}); },
         req({"109|0", "645|123456;123456;", "114|7;TALVORN;BREYTA_STOFNHLUTA;L;123456;", "114|7;TALVORN;NYLODTAKKI;L;0;",
              "114|7;TALVORN;BREYTA_STOFNHLUTA;L;123456;", "311|123456;", "346|0;123456;%;2;", "114|7;TALVORN;TEIKN;L;0;",
              "751|123456;"})},
    };
    walkToTheEnd(s, road, at);
}

}  // namespace session
