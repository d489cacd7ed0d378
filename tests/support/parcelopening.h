#pragma once
// The register's answers to the parcel editor opened for change on parcel 100001 (street 321, "Aðalgata 5"),
// as user 7 "anna": the caller gives the parcel's record of 285.
#include "scriptedpeer.h"

#include <string>

namespace parcelopening {

inline void expectOpenedForChange(talvpeer::ScriptedPeer& peer, const std::string& parcelRecord) {
    peer.expect(520, "100001;", 1).replyOk().record("7;0;B;7;0;");
    peer.expect(291, "7;anna;", 1).replyOk().record("Anna");
    peer.expect(315, "GERDLODAR;", 40).list({"J;Jörð;", "L;Lóð;"});
    peer.expect(285, "100001;1;", 40).list({parcelRecord, "321;1000-01;;;Aðalgata;5;;1;;;;;55;"});
    peer.expect(200, "1000;01;S;", 1).replyOk().record("Bær");
    peer.expect(171, "10;1;", 1).replyOk().record("Íbúðarhús");
    peer.expect(291, "7;anna;", 1).replyOk().record("Anna");
    peer.expect(834, "321", 40).replyOk().record("55;;;;;;;;;12;");
    peer.expect(648, "100001;1;", 40).list({"Aðalgata 5;321;"});
    peer.expect(851, "100001;", 1).replyOk().record("12;");
    peer.expect(712, "100001;", 0).replyCode(0, "96");
    peer.expect(414, "321;", 1).list({});
}

}  // namespace parcelopening
