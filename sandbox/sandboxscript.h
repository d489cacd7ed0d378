#pragma once
// The sandbox register's script: which ports to listen on, how to answer the hello and the key
// agreement, rules that answer requests any number of times, and a small state that rules set and
// their records read, so that what a session stores shows on its next read. The format is described
// in sandbox/README.md.
#include "scriptedpeer.h"

#include <istream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace sandbox {

// Named values (UTF-8) that rules set and records read.
using State = std::map<std::string, std::string>;

// A record line, or an "each" line that stands for the values of every state entry under a prefix.
struct Record {
    std::string body;                    // UTF-8, placeholders not yet replaced
    bool each = false;                   // body is the prefix
};

// A change the rule makes to the state when it answers; name and value may use the text's groups.
struct Change {
    std::string name;
    std::string value;
    bool erase = false;                  // unset: a name ending in "*" erases every name under it
};

struct Rule {
    int line = 0;                        // where the rule starts, for the log; -1 for one added by addRefusal
    int nr = 0;                          // the first of nrs
    std::vector<int> nrs;                // the requests the rule answers
    std::string textPattern;             // Windows-1252; empty with hasText false: any text
    bool hasText = false;
    std::shared_ptr<std::regex> text;
    int flag = -1;                       // -1: any flag
    std::string service;                 // "": either service
    talvpeer::Header header;
    bool headerGiven = false;
    bool fjoldiGiven = false;
    std::vector<Record> records;
    std::vector<Change> changes;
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
    std::map<int, int> delays;           // request number -> ms its reply is held back, to slow the register
    State state;                         // as the script sets it at start; answer() keeps it up to date
    std::string name;                    // the file, for messages
};

// Throws std::runtime_error("<name>:<line>: <reason>") on a line it cannot read.
Script parseScript(std::istream& in, const std::string& name);
Script loadScript(const std::string& path);

// One line per rule whose answer has another shape than its request's reader reads (the reply-shape
// table), "<name>:<line>: <what the table says>"; empty when every rule keeps to the table.
std::vector<std::string> shapeFaults(const Script& script);

// Reads "NR=MS" (a request number and the ms its reply is held back) into the script's delays; false when
// it is no such pair.
bool addDelay(Script& script, const std::string& pair);

// Reads "NR:TEXT=CODE" into a rule ahead of the script's own: request NR with exactly the text TEXT is
// answered with the code CODE alone, as the register refuses it (a parcel without a description line:
// 751:123456;=100). False when it is no such triple.
bool addRefusal(Script& script, const std::string& triple);

// Fills the answer to a request from the first matching rule, after making the rule's changes to the
// script's state, and returns its line; without a match fills the default answer (header only, the
// default code) and returns 0; a refusal added by addRefusal returns -1.
int answer(Script& script, const talvpeer::Frame& request, uint16_t mainPort, uint16_t portServerPort,
           talvpeer::Step& out);

}  // namespace sandbox
