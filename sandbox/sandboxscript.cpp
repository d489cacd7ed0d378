#include "sandboxscript.h"

#include "cp1252.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sandbox {
namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

[[noreturn]] void fail(const std::string& name, int line, const std::string& why) {
    throw std::runtime_error(name + ":" + std::to_string(line) + ": " + why);
}

long toNumber(const std::string& text, const std::string& name, int line, long lo, long hi) {
    size_t used = 0;
    long v = 0;
    try {
        v = std::stol(text, &used);
    } catch (const std::exception&) {
        fail(name, line, "not a number: \"" + text + "\"");
    }
    if (used != text.size() || v < lo || v > hi)
        fail(name, line, "number out of range " + std::to_string(lo) + ".." + std::to_string(hi) + ": \"" + text + "\"");
    return v;
}

std::string replacePorts(std::string body, uint16_t mainPort, uint16_t portServerPort) {
    const std::pair<std::string, std::string> marks[] = {
        {std::string("{") + talvpeer::kMainService + "}", std::to_string(mainPort)},
        {std::string("{") + talvpeer::kPortService + "}", std::to_string(portServerPort)},
    };
    for (const auto& [mark, value] : marks)
        for (size_t at; (at = body.find(mark)) != std::string::npos;)
            body.replace(at, mark.size(), value);
    return body;
}

}  // namespace

Script parseScript(std::istream& in, const std::string& name) {
    Script script;
    Rule* rule = nullptr;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::string text = trim(raw);
        if (text.empty() || text[0] == '#')
            continue;
        size_t space = text.find_first_of(" \t");
        std::string word = text.substr(0, space);
        // A record keeps its body verbatim after the one blank that follows the word.
        std::string rest = space == std::string::npos ? std::string() : trim(text.substr(space));
        std::string verbatim;
        if (size_t at = raw.find(word); at != std::string::npos && at + word.size() < raw.size())
            verbatim = raw.substr(at + word.size() + 1);

        if (word == "request") {
            script.rules.emplace_back();
            rule = &script.rules.back();
            rule->line = line;
            rule->nr = static_cast<int>(toNumber(rest, name, line, 0, 999));
            continue;
        }
        if (!rule) {
            std::istringstream args(rest);
            if (word == "listen") {
                std::string service, port;
                args >> service >> port;
                auto p = static_cast<uint16_t>(toNumber(port, name, line, 0, 65535));
                if (service == talvpeer::kMainService)
                    script.mainPort = p;
                else if (service == talvpeer::kPortService)
                    script.portServerPort = p;
                else
                    fail(name, line, "unknown service \"" + service + "\"");
            } else if (word == "agreement") {
                if (rest != "on" && rest != "off")
                    fail(name, line, "agreement is on or off");
                script.agreement = rest == "on";
            } else if (word == "hello") {
                script.hello = cp1252::fromUtf8(rest);
            } else if (word == "porthello") {
                script.portHello = cp1252::fromUtf8(rest);
            } else if (word == "default") {
                script.defaultCode = toNumber(rest, name, line, -9999999, 99999999);
            } else {
                fail(name, line, "unknown setting \"" + word + "\" (rules start with \"request\")");
            }
            continue;
        }
        if (word == "text") {
            rule->hasText = true;
            rule->textPattern = cp1252::fromUtf8(verbatim);
            try {
                rule->text = std::make_shared<std::regex>(rule->textPattern, std::regex::ECMAScript);
            } catch (const std::regex_error& e) {
                fail(name, line, std::string("bad pattern: ") + e.what());
            }
        } else if (word == "flag") {
            rule->flag = static_cast<int>(toNumber(rest, name, line, 0, 999));
        } else if (word == "on") {
            if (rest != talvpeer::kMainService && rest != talvpeer::kPortService)
                fail(name, line, "unknown service \"" + rest + "\"");
            rule->service = rest;
        } else if (word == "header") {
            std::istringstream args(rest);
            std::vector<std::string> fields;
            for (std::string f; args >> f;)
                fields.push_back(f);
            if (fields.size() < 2 || fields.size() > 4 || fields[0].size() > 2)
                fail(name, line, "header is: Stada Skilakodi [Fjoldi [Aukasvid]]");
            rule->header.stada = fields[0];
            rule->header.skilakodi = toNumber(fields[1], name, line, -9999999, 99999999);
            if (fields.size() > 2) {
                rule->header.fjoldi = toNumber(fields[2], name, line, -9999999, 99999999);
                rule->fjoldiGiven = true;
            }
            if (fields.size() > 3)
                rule->header.aukasvid = toNumber(fields[3], name, line, -9999999, 99999999);
            rule->headerGiven = true;
        } else if (word == "record") {
            if (cp1252::fromUtf8(verbatim).size() > 999)
                fail(name, line, "a record holds at most 999 bytes");
            if (verbatim.find('\0') != std::string::npos)
                fail(name, line, "a record cannot hold a zero byte");
            rule->records.push_back(verbatim);
        } else if (word == "end") {
            rule->end = true;
        } else {
            fail(name, line, "unknown rule line \"" + word + "\"");
        }
    }
    return script;
}

Script loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return parseScript(in, path);
}

int answer(const Script& script, const talvpeer::Frame& request, uint16_t mainPort, uint16_t portServerPort,
           talvpeer::Step& out) {
    for (const Rule& r : script.rules) {
        if (r.nr != request.nr || (r.flag >= 0 && r.flag != request.flag) ||
            (!r.service.empty() && r.service != request.service))
            continue;
        if (r.hasText && !std::regex_match(request.text, *r.text))
            continue;
        talvpeer::Header h = r.header;
        if (!r.fjoldiGiven)
            h.fjoldi = static_cast<long>(r.records.size());
        out.reply(h);
        for (const auto& body : r.records)
            out.record(replacePorts(body, mainPort, portServerPort));
        if (r.end)
            out.end();
        return r.line;
    }
    out.replyCode(script.defaultCode);
    return 0;
}

}  // namespace sandbox
