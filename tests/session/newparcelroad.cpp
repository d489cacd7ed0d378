// A new parcel made and stored: log in, a parcel list, its new-parcel button, the land fields and the
// fee decision, the land number, the street and house number, the store that gives the parcel its
// name number; then the stored parcel in the work-database list, opened for change; quit.
#include "roads.h"

namespace session {

void newParcelRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const QString stofnun = QStringLiteral("^Stofnun landeigna$");
    const QString nylandeign = QStringLiteral("^Ný landeign$");
    const QString nylod = QStringLiteral("^Ný lóð/jörð L300001$");   // the editor once the number is assigned
    const QString breyta = QStringLiteral("^Breyta landeign L300001$");
    const QString box = QStringLiteral("^Talvorn$");

    // The editor is centred on the main window: its controls, inside it, by the window's top left.
    const int svfnbX = 160, svfnbY = 82;       // the municipality field
    const int sveitX = 383, sveitY = 83;       // the municipality's name beside it
    const int notkunX = 370, notkunY = 167;    // the use's text beside its code
    const int flmalX = 160, flmalY = 250;      // the size
    const int jaX = 709, jaY = 132;            // "Já" of the fee decision
    const int skyringX = 812, skyringY = 171;  // the fee's explanation
    const int uthlutaX = 505, uthlutaY = 618;  // the assign button, Úthluta(0) and then Úthluta(1) in its place
    const int heinumX = 207, heinumY = 138;    // the name number, the field before the street list
    const int hnumX = 207, hnumY = 166;        // the house number

    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        {"ask for a new parcel", [&] { s.keys(main, {QStringLiteral("alt+l")}); }, req({}), {stofnun}},
        // the editor loads afresh: the user registers it, the kinds of parcel come with it
        // the window manager gives the activation back to the parcel list as the question closes, before
        // the editor shows: the list reads its row again
        {"go on", [&] { s.keys(stofnun, {QStringLiteral("alt+j")}); },
         req({"291|7;sandur;", "315|GERDLODAR;"}) + rowRequests(QStringLiteral("123456")), {nylandeign}, {stofnun}},
        // the full field looks up the municipality's name, its district and its streets
        {"type the municipality",
         [&] {
             s.click(nylandeign, svfnbX, svfnbY);
             s.type(nylandeign, QStringLiteral("100001"));
         },
         req({"200|1000;01;S;", "851|100001;", "852|1000;01;"})},
        // Enter moves on from the municipality to the plot, the use and its text; leaving the use
        // looks its code up
        {"type the plot and the use",
         [&] {
             s.keys(nylandeign, {QStringLiteral("Return")});
             s.type(nylandeign, QStringLiteral("12"));
             s.keys(nylandeign, {QStringLiteral("Return")});
             s.type(nylandeign, QStringLiteral("10"));
             s.keys(nylandeign, {QStringLiteral("Return")});
         },
         req({"171|10;1;"})},
        {"take the use's text", [&] { s.click(nylandeign, notkunX, notkunY); }, req({})},
        {"type the size",
         [&] {
             s.click(nylandeign, flmalX, flmalY);
             s.type(nylandeign, QStringLiteral("850"));
         },
         req({})},
        // the explanation's ";" must not reach the fee's request as a separator (plain letters: xdotool
        // types the others by remapping a key, which a loaded X server may lose)
        {"decide the fee",
         [&] {
             s.click(nylandeign, jaX, jaY);
             s.click(nylandeign, skyringX, skyringY);
             s.type(nylandeign, QStringLiteral("Leiga; til 2027"));
         },
         req({})},
        // the name tab's municipality is the one this click gives it
        {"take the municipality's name to the name tab", [&] { s.click(nylandeign, sveitX, sveitY); }, req({})},
        // the field check looks the use up once more; the editor stays open under its new caption
        {"assign the land number", [&] { s.click(nylandeign, uthlutaX, uthlutaY); },
         req({"109|1", "171|10;1;", "637|1000;01;12;7;0;0;0;"}), {nylod}, {nylandeign}},
        {"go to the name tab", [&] { s.keys(nylod, {QStringLiteral("alt+h")}); }, req({})},
        // the street list follows the name number in the tab order
        {"choose the street",
         [&] {
             s.click(nylod, heinumX, heinumY);
             s.keys(nylod, {QStringLiteral("Tab"), QStringLiteral("Down")});
         },
         req({})},
        {"type the house number",
         [&] {
             s.click(nylod, hnumX, hnumY);
             s.type(nylod, QStringLiteral("5"));
         },
         req({})},
        // the field check with the name check, the parcel record that gives the name number, the fee
        // and the location code; then the editor closes, and the parcel list, active again, asks its row
        {"store the parcel", [&] { s.click(nylod, uthlutaX, uthlutaY); },
         req({"109|1", "171|10;1;", "293|300001;0;100001;Aðalgata;5;;;55;;",
              "638|300001;1000;01;12;10;Íbúðarhúsalóð;L;0;850;m²;;7;Aðalgata;5;;1;;0;3;1;2;1;;55;;Aðalgata;;",
              "389|300001;00;J;7;Leiga  til 2027;", "836|;;8001;300001;55;5;;;;;;"}) +
             rowRequests(QStringLiteral("123456")),
         {}, {nylod}},
        // the search window stands behind the parcel list
        {"bring back the search window", [&] { s.keys(main, {QStringLiteral("ctrl+Tab")}); }, req({})},
        {"list the work database", [&] { s.keys(main, {QStringLiteral("alt+v")}); },
         req({"193|7;7;", "114|7;TALVORN;BREYTA_STOFNHLUTA;L;102030;", "114|7;TALVORN;TEIKN;L;0;"}) +
             rowRequests(QStringLiteral("102030"))},
        // "Ný landeign" took the focus with its key, as a click on it does: a click on the first row, the
        // current one, gives it back to the list
        {"move to the stored parcel",
         [&] {
             s.click(main, 445, 326 + titleShift(s) - 34);
             s.keys(main, {QStringLiteral("Down"), QStringLiteral("Down")});
         },
         rowRequests(QStringLiteral("102031")) + rowRequests(QStringLiteral("300001"))},
        {"open the parcel menu", [&] { s.click(main, 445, 326 + titleShift(s), 1, 3); },
         req({"114|7;TALVORN;SKJOL;L;0;", "114|7;TALVORN;TEIKN;L;0;"})},
        // "Breyta landeign", the menu's first item: the holder, the editor loaded afresh, the parcel
        // and its name record, their lookups, the addresses, the district, the registry check, the
        // coordinates and, as the editor shows, its streets
        {"open the stored parcel", [&] { s.keysToFocus({QStringLiteral("Down"), QStringLiteral("Return")}); },
         req({"520|300001;", "291|7;sandur;", "291|7;sandur;", "315|GERDLODAR;", "285|300001;1;", "200|1000;01;S;",
              "171|10;1;", "291|7;sandur;", "834|8001", "648|300001;1;", "851|100001;", "712|300001;", "414|8001;",
              "852|1000;01;"}),
         {breyta}},
        // the address's point, four decimals in each coordinate, whole in its columns (the step's picture)
        {"show the points", [&] { s.keys(breyta, {QStringLiteral("alt+h")}); }, req({})},
        // filling the house number counts as an address change: the back button asks
        {"close the parcel", [&] { s.keys(breyta, {QStringLiteral("alt+b")}); }, req({}), {box}},
        // the parcel list, active again as the editor closes, takes its current row once more
        {"leave it as it is", [&] { s.keys(box, {QStringLiteral("alt+j")}); }, rowRequests(QStringLiteral("300001")), {},
         {box, breyta}},
    };
    walkToTheEnd(s, road, at);
}

}  // namespace session
