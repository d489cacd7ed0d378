#pragma once
// Group records as request 720 sends them, and a fixture with a fresh group module state.
#include "modHopvinnsla.h"
#include "session.h"
#include "testlink.h"

#include <initializer_list>
#include <map>
#include <string>

// A group record of 21 fields; the fields not given are empty.
inline std::string hopfaersla(std::initializer_list<std::pair<const int, std::string>> fields) {
    std::map<int, std::string> f(fields);
    std::string r;
    for (int n = 1; n <= 21; ++n) r += (f.count(n) ? f[n] : std::string()) + ";";
    return r;
}

// A move of a structure from one parcel to another: from, structure from, to, structure to, kind.
inline std::string flutningur(const std::string& fra, const std::string& mhlFra, const std::string& til,
                              const std::string& mhlTil, const std::string& tegund = "1",
                              const std::string& hopnr = "12") {
    return hopfaersla({{1, fra}, {2, mhlFra}, {3, til}, {4, mhlTil}, {5, "7"}, {6, hopnr}, {7, "Íbúð"}, {8, "1"},
                       {9, "1"}, {10, "1"}, {11, "ath"}, {12, tegund}, {13, "0101"}, {14, "5001"}, {15, "5002"},
                       {16, "900"}, {17, "901"}, {18, "L" + fra}, {19, "L" + til}, {20, "F200"}, {21, "F201"}});
}

struct HopTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        search::hopState() = {};
        core::session().gNotandaNr = 7;
        core::session().gMalsnumer = 55;
    }
};
