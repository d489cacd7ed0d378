// The road of a rejection: log in, find L123456, open its structure list and take it in, "Frávísa"
// clicked there, the clerk's own work rejected all the same, "&Frávísa" in the delivery window; the
// structure list refills the parcel list and closes back to the register, and the status line then
// says the parcel was rejected.
#include "roads.h"

namespace session {

// where the structure list's "Frávísa" stands in the main window, the list centred in it
constexpr int kRejectX = 917, kRejectY = 699;

void rejectRoad(Session& s, QString& at) {
    const QString main = QRegularExpression::escape(kMain);
    const QString parcel = QStringLiteral("123456");
    const QString fravisa = QStringLiteral("^Frávísa til upprunaaðila$");
    const QString rejected = QStringLiteral("L123456 frávísað");

    std::vector<Step> road = {
        logIn(s),
        searchReykjavik(s),
        openStructureList(s, parcel),
        takeIn(s, parcel),
        // the button has no key of its own: clicked, below the structure grid; the parcel's holder is the
        // clerk, who is asked first
        {"reject from the structure list", [&] { s.click(main, kRejectX, kRejectY); },
         reqFor(parcel, {"520|%1;", "291|7;sandur;"}), {kBox}},
        {"reject the own work all the same", [&] { s.keys(kBox, {QStringLiteral("alt+j")}); },
         reqFor(parcel, {"200|0000;00;S;", "256|%1;7;", "762|%1;", "311|%1;", "752", "311|%1;7;"}), {fravisa}, {kBox}},
        // rejected in its transaction and switched back; the structure list refills the parcel list and
        // closes back to the register, and the list, active again, asks its row: the status line still
        // says what the rejection came to
        {"reject", [&] { s.keys(fravisa, {QStringLiteral("alt+f")}); },
         req({"803", "311|123456;", "897|123456;7;0;21;0;1;Breytt skráning bílskúrs;", "804", "109|0",
              "645|123456;123456;"}) +
             reqFor(parcel, {"114|7;TALVORN;BREYTA_STOFNHLUTA;L;%1;", "114|7;TALVORN;NYLODTAKKI;L;0;", "109|0"}) +
             rowRequests(parcel),
         {}, {fravisa}, {}, 0, [&] { return s.statusLine() == rejected; }},
    };
    walkToTheEnd(s, road, at);
}

}  // namespace session
