#pragma once
// The connector's settings file "Korvall.ini", looked up afresh at every open.
#include <string>

namespace korvall {

struct Stillingar {
    int timeoutMs = 0;
    int port = 0;                 // of the service key, host order
    std::string server;           // Windows-1252, at most 63 bytes
    int packetSize = 2048;        // never below 512
    bool trumpet = false;
};

// The Windows folder stand-in: $WINDIR, else $XDG_CONFIG_HOME/talvorn, else ~/.config/talvorn;
// "" when none can be determined.
std::string windowsFolder();

// The full path of the first file of that name on the search path (current folder, then the
// current folder, the Windows folder and each PATH entry); "" when none exists.
std::string finnaStillingaskra(const std::string& name);

// The settings file in use: the Windows folder's when it is readable there, else the search path's.
std::string settingsPath();

// Reads the file for one service; false (status text set) when a value the open needs is missing.
bool lesaStillingar(const std::string& path, const std::string& thjonusta, Stillingar& out);

}  // namespace korvall
