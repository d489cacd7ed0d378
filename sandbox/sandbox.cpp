// talvorn-sandbox: a stand-in for the register's server, answering from a script of rules.
//   talvorn-sandbox [--ini PATH] [--timeout MS] [--quiet] [--unchecked] [--delay NR=MS]... [--refuse NR:TEXT=CODE]... SCRIPT
// Prints "PortServer=<port>" and "VQtalvorn=<port>" once it listens, then runs until killed.
#include "sandboxscript.h"
#include "scriptedpeer.h"

#include "cp1252.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: talvorn-sandbox [--ini PATH] [--timeout MS] [--quiet] [--unchecked] [--delay NR=MS]... [--refuse NR:TEXT=CODE]... SCRIPT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string ini, scriptPath;
    int timeoutMs = 60000;
    bool quiet = false;
    bool unchecked = false;   // serve replies of the wrong shape: for tests of the client's own guard
    std::vector<std::string> delays;   // "NR=MS": the register slowed for one request
    std::vector<std::string> refusals;   // "NR:TEXT=CODE": one request refused
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--ini" && k + 1 < argc)
            ini = argv[++k];
        else if (a == "--timeout" && k + 1 < argc)
            timeoutMs = std::atoi(argv[++k]);
        else if (a == "--quiet")
            quiet = true;
        else if (a == "--unchecked")
            unchecked = true;
        else if (a == "--delay" && k + 1 < argc)
            delays.push_back(argv[++k]);
        else if (a == "--refuse" && k + 1 < argc)
            refusals.push_back(argv[++k]);
        else if (!a.empty() && a[0] != '-' && scriptPath.empty())
            scriptPath = a;
        else
            return usage();
    }
    if (scriptPath.empty() || timeoutMs <= 0)
        return usage();

    sandbox::Script script;
    try {
        script = sandbox::loadScript(scriptPath);
    } catch (const std::exception& e) {
        std::cerr << "talvorn-sandbox: " << e.what() << "\n";
        return 1;
    }
    for (const std::string& d : delays)
        if (!sandbox::addDelay(script, d)) {
            std::cerr << "talvorn-sandbox: --delay is NR=MS, not \"" << d << "\"\n";
            return 2;
        }
    for (const std::string& r : refusals)
        if (!sandbox::addRefusal(script, r)) {
            std::cerr << "talvorn-sandbox: --refuse is NR:TEXT=CODE, not \"" << r << "\"\n";
            return 2;
        }
    // A reply of another shape than its reader reads throws the client's reading out of step with
    // every reply after it, so such a script is not served unless asked.
    if (const auto faults = sandbox::shapeFaults(script); !faults.empty()) {
        for (const std::string& f : faults) std::cerr << "talvorn-sandbox: " << f << "\n";
        if (!unchecked)
            return 1;
    }

    // Block the stop signals before the peer's thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::mutex logMutex;
    auto log = [&](const std::string& line) {
        if (quiet)
            return;
        std::lock_guard lock(logMutex);
        std::cerr << line << std::endl;
    };

    std::unique_ptr<talvpeer::ScriptedPeer> peer;
    talvpeer::ScriptedPeer::Options o;
    o.keyAgreement = script.agreement;
    o.helloAnswer = script.hello;
    o.portAnswer = script.portHello;
    o.processCipher = false;    // the clients are other processes
    o.guessFreshClient = true;  // each client run starts with a plain link
    o.keepTranscript = false;
    o.mainPort = script.mainPort;
    o.portServerPort = script.portServerPort;
    o.log = log;
    // The responder runs on the peer's thread, after the constructor has bound both ports.
    std::atomic<uint16_t> mainPort = 0, portPort = 0;
    o.responder = [&](const talvpeer::Frame& f, talvpeer::Step& s) {
        int line = sandbox::answer(script, f, mainPort, portPort, s);
        log(line > 0  ? "  answered by the rule of line " + std::to_string(line)
            : line < 0 ? std::string("  answered by --refuse")
                 : "  no rule: header only, code " + std::to_string(script.defaultCode));
        return true;
    };
    try {
        peer = std::make_unique<talvpeer::ScriptedPeer>(o);
    } catch (const std::exception& e) {
        std::cerr << "talvorn-sandbox: " << e.what() << "\n";
        return 1;
    }
    mainPort = peer->port();
    portPort = peer->portServerPort();
    if (!ini.empty()) {
        try {
            peer->writeSettings(ini, timeoutMs);
        } catch (const std::exception& e) {
            std::cerr << "talvorn-sandbox: " << e.what() << "\n";
            return 1;
        }
    }
    std::cout << talvpeer::kPortService << "=" << portPort << "\n"
              << talvpeer::kMainService << "=" << mainPort << std::endl;

    int sig = 0;
    sigwait(&stopSignals, &sig);
    log(std::string("stopping on ") + strsignal(sig));
    return 0;
}
