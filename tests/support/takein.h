#pragma once
// The requests of the structure list's take-in ("&Vinnugrunnur") on the scripted peer, for the tests
// that need the user's own work database: its editable list is reached only through the take-in.
#include "scriptedpeer.h"

#include <string>
#include <vector>

namespace takein {

// The copy of parcel `landnr` into the work database (request text `texti`), the own parcel's extra
// steps, then the window's parcel `listed` listed from the work database with `rows` and its
// land-register check.
inline void expectCopy(talvpeer::ScriptedPeer& peer, const std::string& landnr, const std::string& texti, bool own,
                       bool landupplysingar, const std::string& listed, const std::vector<std::string>& rows) {
    peer.expect(107, texti, 0).replyOk();
    if (own) {
        peer.expect(723, landnr + ";*;305;", 0).replyOk();
        if (!landupplysingar) peer.expect(723, landnr + ";*;306;", 0).replyOk();
        peer.expect(722, landnr + ";*;304;", 0).replyOk();
    }
    peer.expect(660, "1;" + listed + ";", 40).list(rows);
    peer.expect(118, listed + ";", 1).replyOk();
}

// A parcel nobody holds, taken in by user `notandi` who may not view others' work copies: the rights
// check, the holder ("not found"), the parcel's state, its open cases, then the copy of the parcel alone.
inline void expectFreeParcel(talvpeer::ScriptedPeer& peer, int notandi, const std::string& landnr,
                             const std::vector<std::string>& rows, bool landupplysingar = false) {
    peer.expect(114, std::to_string(notandi) + ";TALVORN;SKODA_VINNUGRUNN;L;" + landnr + ";", 0).replyOk();
    peer.expect(520, landnr + ";", 1).replyCode(100);
    peer.expect(311, landnr + ";", 1).replyOk().record("V;;;;;0;12;");
    peer.expect(740, landnr + ";", 0).list({"0;0;0;;0;;"});
    expectCopy(peer, landnr, std::to_string(notandi) + ";" + landnr + ";", true, landupplysingar, landnr, rows);
}

}  // namespace takein
