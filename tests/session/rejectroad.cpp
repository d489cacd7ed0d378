// The road of a rejection: log in, find L123456, open its structure list and take it in, "Frávísa"
// clicked there, the clerk's own work rejected all the same, "&Frávísa" in the delivery window; the
// structure list refills the parcel list and closes back to the register, and the status line then
// says the parcel was rejected. The register has no description line for L123456, as the real one has
// none for many parcels: the list's row read that follows of itself is refused.
#include "roads.h"

#include <QElapsedTimer>

namespace session {

const QStringList kRejectSandboxOptions = {QStringLiteral("--refuse"), QStringLiteral("751:123456;=100")};

// where the structure list's "Frávísa" stands in the main window, the list centred in it (below the
// window manager's title bar, as structureRowY says)
constexpr int kRejectX = 917, kRejectY = 689;
// the status line is read this long after the list's row reads
constexpr int kReadAfterMs = 5000;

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
        {"reject from the structure list", [&] { s.click(main, kRejectX, kRejectY + titleShift(s)); },
         reqFor(parcel, {"520|%1;", "291|7;sandur;"}), {kBox}},
        {"reject the own work all the same", [&] { s.keys(kBox, {QStringLiteral("alt+j")}); },
         reqFor(parcel, {"200|0000;00;S;", "256|%1;7;", "762|%1;", "311|%1;", "752", "311|%1;7;"}), {fravisa}, {kBox}},
        // rejected in its transaction and switched back; the structure list refills the parcel list and
        // closes back to the register, and the list, active again, asks its row, its description refused
        {"reject", [&] { s.keys(fravisa, {QStringLiteral("alt+f")}); },
         req({"803", "311|123456;", "897|123456;7;0;21;0;1;Breytt skráning bílskúrs;", "804", "109|0",
              "645|123456;123456;"}) +
             reqFor(parcel, {"114|7;TALVORN;BREYTA_STOFNHLUTA;L;%1;", "114|7;TALVORN;NYLODTAKKI;L;0;", "109|0"}) +
             rowRequests(parcel),
         {}, {fravisa}},
        // what the rejection came to still stands, nothing asked meanwhile; read once, the line's last
        // change long done
        {"the status line a while later",
         [&] {
             QElapsedTimer t;
             t.start();
             while (t.elapsed() < kReadAfterMs) s.pump(int(kReadAfterMs - t.elapsed()));
             if (const QString line = s.statusLine(); line != rejected)
                 fail(QStringLiteral("the status line says \"%1\", not \"%2\"").arg(line, rejected));
         },
         {}},
    };
    walkToTheEnd(s, road, at);
}

}  // namespace session
