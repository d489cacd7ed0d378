#pragma once
// What the start-up leaves for the rest of the run beside the core session: switches, colours, printer
// and fonts, the help file, the heartbeat period, server settings. One instance; tests begin with
// `shell::shellState() = {};`.
#include <QString>

#include <array>

namespace shell {

// The running program's version, sent with the version check and shown on the splash window.
struct ProgramVersion {
    int major = 1;
    int minor = 3;
    int revision = 52;
};
inline constexpr ProgramVersion kVersion{};

inline constexpr const char* kServiceKey = "VQtalvorn";   // the register service
inline constexpr const char* kSystemCode = "TALVORN";     // the system asked for in the version check
inline constexpr int kDefaultUserNumber = 105;            // a guest until the log-in
inline constexpr int kListFlag = 40;                      // gBeidniFlagg

struct ShellState {
    bool gRofiF = false;            // "/f": the property card FrmFasteign in place of FrmFasteigno
    bool gRofiS = true;             // always on
    bool rofiB = false;             // "/b" was on the command line
    QString gThjonustuheiti;        // the chosen server name, or "unknown"

    long gHnappalitur = 8421440;    // toolbar colour

    QString helpFile;               // the program's help file, folder and name

    int idef = 1;                   // position of the municipality to select at start-up
    int gPulsBil = 0;               // heartbeat period in idle minutes; 0 is off

    QString gLoftmyndaSlod;         // base address of the aerial photos
    // Letters shown for the numeric kind codes of owner records.
    std::array<QString, 10> gTegundaStafir{};
};

ShellState& shellState();

}  // namespace shell
