#pragma once
// The sandbox register's script: which ports to listen on, how to answer the hello and the key
// agreement, and rules that answer requests any number of times. The format is described in
// sandbox/README.md.
#include "scriptedpeer.h"

#include <istream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace sandbox {

struct Rule {
    int line = 0;                        // where the rule starts, for the log
    int nr = 0;
    std::string textPattern;             // Windows-1252; empty with hasText false: any text
    bool hasText = false;
    std::shared_ptr<std::regex> text;
    int flag = -1;                       // -1: any flag
    std::string service;                 // "": either service
    talvpeer::Header header;
    bool headerGiven = false;
    bool fjoldiGiven = false;
    std::vector<std::string> records;    // UTF-8, placeholders not yet replaced
    bool end = false;
};

struct Script {
    uint16_t portServerPort = 0;         // 0: any free port
    uint16_t mainPort = 0;
    bool agreement = true;
    std::string hello = "105";
    std::string portHello = "000";
    long defaultCode = 100;
    std::vector<Rule> rules;
};

// Throws std::runtime_error("<name>:<line>: <reason>") on a line it cannot read.
Script parseScript(std::istream& in, const std::string& name);
Script loadScript(const std::string& path);

// Fills the answer to a request from the first matching rule and returns its line; without a
// match fills the default answer (header only, the default code) and returns 0.
int answer(const Script& script, const talvpeer::Frame& request, uint16_t mainPort, uint16_t portServerPort,
           talvpeer::Step& out);

}  // namespace sandbox
