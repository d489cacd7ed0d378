/*
 * Reads a script of rules and answers requests from it. parseScript turns the lines into settings,
 * a starting state and rules; addDelay and addRefusal then add to the script, and shapeFaults
 * tries the rules' replies against the expected shapes before serving starts. For a request,
 * answer takes the first rule that matches, applies its changes to the state and then builds the
 * records from that state, so what one request sets, later ones can read. Patterns are matched on
 * Windows-1252 bytes, while state, groups and record bodies are held as UTF-8.
 */
#include "sandboxscript.h"

#include "cp1252.h"
#include "replyshapes.h"

#include <algorithm>
#include <cctype>
#include <cstring>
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

// Ends parsing by throwing file, line and reason in one message; parseScript has no other way to
// report a bad line.
[[noreturn]] void fail(const std::string& name, int line, const std::string& why) {
    throw std::runtime_error(name + ":" + std::to_string(line) + ": " + why);
}

// Accepts a whole number within lo..hi. An empty text makes stol throw, so a word missing from a
// line is reported here as well.
long toNumber(const std::string& text, const std::string& name, int line, long lo, long hi) {
    size_t used = 0;
    long v = 0;
    try {
        v = std::stol(text, &used);
    } catch (const std::exception&) {
        fail(name, line, "not a number: \"" + text + "\"");
    }
    // stol stops at the first character it cannot use, so 12a would pass as 12 without the
    // comparison of lengths.
    if (used != text.size() || v < lo || v > hi)
        fail(name, line, "number out of range " + std::to_string(lo) + ".." + std::to_string(hi) + ": \"" + text + "\"");
    return v;
}

// Applied to a body after its expansion, so a port mark that came out of the state or the
// request's text is replaced too.
std::string replacePorts(std::string body, uint16_t mainPort, uint16_t portServerPort) {
    const std::pair<std::string, std::string> marks[] = {
        {std::string("{") + talvpeer::kMainService + "}", std::to_string(mainPort)},
        {std::string("{") + talvpeer::kPortService + "}", std::to_string(portServerPort)},
    };
    // The search starts over after each replacement and still ends, because the inserted digits
    // cannot form a new mark.
    for (const auto& [mark, value] : marks)
        for (size_t at; (at = body.find(mark)) != std::string::npos;)
            body.replace(at, mark.size(), value);
    return body;
}

// "$n" and "${n}" (n up to 99) become group n of the request's text; group 0 is the whole text.
std::string withGroups(const std::string& in, const std::vector<std::string>& groups) {
    // Text put in for a group is not scanned again, so a dollar sign inside a request's text stays
    // as it is.
    std::string out;
    for (size_t k = 0; k < in.size(); ++k) {
        size_t at = k + 1, digits = 0;
        const bool braced = at < in.size() && in[at] == '{';
        if (braced) ++at;
        // Two digits at most: $123 is group 12 followed by the character 3, and ${1}2 is group 1
        // followed by 2.
        while (at + digits < in.size() && digits < 2 && std::isdigit(static_cast<unsigned char>(in[at + digits])))
            ++digits;
        // A dollar sign without digits, or with a brace that is not closed right after them, is
        // copied as an ordinary character.
        if (in[k] != '$' || digits == 0 || (braced && (at + digits >= in.size() || in[at + digits] != '}'))) {
            out += in[k];
            continue;
        }
        const size_t n = std::stoul(in.substr(at, digits));
        // A number beyond the groups of the pattern yields nothing.
        if (n < groups.size()) out += groups[n];
        // Stops one short because the loop adds one: for ${1} at position 0, at is 2 and digits is
        // 1, so k becomes 3 and the next round starts at 4.
        k = at + digits + (braced ? 1 : 0) - 1;
    }
    return out;
}

// A record's body: "{@name}" and "{@name|default}" become the state's value (the default, or
// nothing, when the name is not set), "{$n}" group n of the text; both after the groups of the name.
std::string expand(const std::string& body, const std::vector<std::string>& groups, const State& state) {
    // One pass from left to right; inserted values are not expanded again, so a state value that
    // contains {@ comes out literally.
    std::string out;
    for (size_t k = 0; k < body.size();) {
        // The first closing brace ends the mark, so a group inside a name or default is written
        // $1, without braces of its own.
        const size_t close = body.find('}', k);
        if (body.compare(k, 2, "{@") == 0 && close != std::string::npos) {
            const std::string inner = body.substr(k + 2, close - k - 2);
            const size_t bar = inner.find('|');
            // Groups go in before the lookup, so one record line can read a different state entry
            // for each request. Without a bar, bar is npos and substr takes the whole mark.
            const std::string name = withGroups(inner.substr(0, bar), groups);
            auto it = state.find(name);
            out += it != state.end() ? it->second
                                     : bar == std::string::npos ? std::string() : withGroups(inner.substr(bar + 1), groups);
            k = close + 1;
        } else if (body.compare(k, 2, "{$") == 0 && close != std::string::npos) {
            // Passes on what stands between the braces: {$1} is handed over as $1.
            out += withGroups(body.substr(k + 1, close - k - 1), groups);
            k = close + 1;
        } else {
            out += body[k++];
        }
    }
    return out;
}

// Names with a common prefix lie side by side in the ordered state, so the loops below start at
// lower_bound and stop at the first name this test refuses. An empty prefix matches every name.
bool under(const std::string& name, const std::string& prefix) { return name.compare(0, prefix.size(), prefix) == 0; }

// The record bodies (UTF-8) a rule sends with this state and these groups, its "each" lines expanded.
std::vector<std::string> bodies(const Rule& r, const std::vector<std::string>& groups, const State& state) {
    std::vector<std::string> out;
    for (const Record& rec : r.records) {
        if (!rec.each) {
            out.push_back(expand(rec.body, groups, state));
            continue;
        }
        // Sends the values, not the names, in the order of the names, which is that of strings:
        // a10 comes before a2. With no match the line adds no record.
        const std::string prefix = withGroups(rec.body, groups);
        for (auto it = state.lower_bound(prefix); it != state.end() && under(it->first, prefix); ++it)
            out.push_back(it->second);
    }
    return out;
}

// Carries out the set and unset lines in script order, so a later line wins over an earlier one
// for the same name. Values are built from the groups alone and do not read the state.
void apply(const Rule& r, const std::vector<std::string>& groups, State& state) {
    for (const Change& c : r.changes) {
        const std::string name = withGroups(c.name, groups);
        if (!c.erase) {
            state[name] = withGroups(c.value, groups);
        } else if (!name.empty() && name.back() == '*') {
            // The star is dropped and the rest is a prefix; a star alone empties the state.
            const std::string prefix = name.substr(0, name.size() - 1);
            // No step in the loop head: erase returns the next entry, and the erased iterator must
            // not be advanced.
            for (auto it = state.lower_bound(prefix); it != state.end() && under(it->first, prefix);)
                it = state.erase(it);
        } else {
            state.erase(name);
        }
    }
}

// "name value": the first word and everything after the one blank that follows it.
std::pair<std::string, std::string> nameAndValue(const std::string& verbatim, const std::string& file, int line,
                                                 const std::string& word) {
    const size_t a = verbatim.find_first_not_of(" \t");
    if (a == std::string::npos)
        fail(file, line, word + " needs a name");
    // Just one blank is taken off behind the name, so further blanks belong to the value. A name
    // with nothing after it gets an empty value.
    const size_t b = verbatim.find_first_of(" \t", a);
    std::string name = verbatim.substr(a, b == std::string::npos ? std::string::npos : b - a);
    std::string value = b == std::string::npos ? std::string() : verbatim.substr(b + 1);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return {name, value};
}

}  // namespace

// Two phases, told apart by rule: until the first request line it is null and lines are settings,
// afterwards they belong to the latest rule. The first bad line throws, so a script is returned
// whole or not at all.
Script parseScript(std::istream& in, const std::string& name) {
    Script script;
    script.name = name;
    Rule* rule = nullptr;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        // getline leaves the carriage return of a CRLF line end, which would otherwise become part
        // of a record's body.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // A hash starts a comment only as the first character that is not blank; further on it is
        // ordinary content.
        std::string text = trim(raw);
        if (text.empty() || text[0] == '#')
            continue;
        size_t space = text.find_first_of(" \t");
        std::string word = text.substr(0, space);
        // A record keeps its body verbatim after the one blank that follows the word.
        std::string rest = space == std::string::npos ? std::string() : trim(text.substr(space));
        std::string verbatim;
        // Only blanks precede the word in raw, so the first hit is the word itself. Taking the
        // rest from raw instead of text keeps leading and trailing blanks, which count in
        // patterns, records and values.
        if (size_t at = raw.find(word); at != std::string::npos && at + word.size() < raw.size())
            verbatim = raw.substr(at + word.size() + 1);

        // The state at start may be given anywhere, beside the rules that read it.
        if (word == "state") {
            auto [key, value] = nameAndValue(verbatim, name, line, word);
            script.state[key] = value;
            continue;
        }
        if (word == "request") {
            script.rules.emplace_back();
            // Taken anew for each rule, because adding to the list may move the earlier ones and
            // leave an old pointer dangling.
            rule = &script.rules.back();
            rule->line = line;
            // "request 638 805": one rule for requests that carry the same text
            std::istringstream numbers(rest);
            for (std::string nr; numbers >> nr;)
                rule->nrs.push_back(static_cast<int>(toNumber(nr, name, line, 0, 999)));
            if (rule->nrs.empty())
                fail(name, line, "request is: request <nr> [<nr>...]");
            // The first number stands for the rule in the message about each lines; matching goes
            // by the whole list.
            rule->nr = rule->nrs.front();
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
            } else if (word == "delay") {
                std::string nr, ms;
                args >> nr >> ms;
                script.delays[static_cast<int>(toNumber(nr, name, line, 0, 999))] =
                    static_cast<int>(toNumber(ms, name, line, 0, 600000));
            } else if (word == "default") {
                // Both limits print in eight characters, -9999999 with its sign and 99999999
                // without; the header's numbers keep to the same range.
                script.defaultCode = toNumber(rest, name, line, -9999999, 99999999);
            } else {
                fail(name, line, "unknown setting \"" + word + "\" (rules start with \"request\")");
            }
            continue;
        }
        if (word == "text") {
            // Recorded separately from the pattern, since an empty pattern is a condition too: it
            // matches only an empty text.
            rule->hasText = true;
            rule->textPattern = cp1252::fromUtf8(verbatim);
            try {
                // Compiled once while the line number is known, so a bad pattern stops the load
                // and not a later request.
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
                // Tells answer to send this count as written; without it the count is that of the
                // records sent.
                rule->fjoldiGiven = true;
            }
            if (fields.size() > 3)
                rule->header.aukasvid = toNumber(fields[3], name, line, -9999999, 99999999);
            rule->headerGiven = true;
        } else if (word == "record") {
            // Measured after conversion, as a letter of two bytes in UTF-8 is one byte in
            // Windows-1252. The marks still stand in the body here, so the limit applies to the
            // line as written, not to its expansion.
            if (cp1252::fromUtf8(verbatim).size() > 999)
                fail(name, line, "a record holds at most 999 bytes");
            if (verbatim.find('\0') != std::string::npos)
                fail(name, line, "a record cannot hold a zero byte");
            rule->records.push_back({verbatim});
        } else if (word == "each") {
            if (rest.empty() || rest.find_first_of(" \t") != std::string::npos)
                fail(name, line, "each is: each <prefix>");
            // Kept in the same list as the plain records, so both kinds are sent in the order of
            // the script.
            rule->records.push_back({rest, true});
        } else if (word == "set") {
            auto [key, value] = nameAndValue(verbatim, name, line, word);
            rule->changes.push_back({key, value});
        } else if (word == "unset") {
            if (rest.empty() || rest.find_first_of(" \t") != std::string::npos)
                fail(name, line, "unset is: unset <name>, or <prefix>*");
            rule->changes.push_back({rest, {}, true});
        } else if (word == "end") {
            rule->end = true;
        } else {
            fail(name, line, "unknown rule line \"" + word + "\"");
        }
    }
    return script;
}

Script loadScript(const std::string& path) {
    // Binary, so that the bytes reach the parser unchanged; it deals with carriage returns itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return parseScript(in, path);
}

// A dry run: builds each rule's reply from the starting state with no groups, so $n expands to
// nothing and the rule's own changes are not applied. Returns one message per fault, and an empty
// list when none is found.
std::vector<std::string> shapeFaults(const Script& script) {
    std::vector<std::string> out;
    for (const Rule& r : script.rules) {
        const std::string at = script.name + ":" + std::to_string(r.line) + ": ";
        const bool each = std::any_of(r.records.begin(), r.records.end(), [](const Record& rec) { return rec.each; });
        if (each && !r.end) {
            out.push_back(at + "request " + std::to_string(r.nr) + ": an \"each\" line sends any number of "
                          "records, which only a list with its end record carries");
            // Without an end record the number of records depends on the state, so there is no
            // fixed reply to check.
            continue;
        }
        replyshapes::Reply reply;
        reply.stada = r.header.stada;
        reply.skilakodi = r.header.skilakodi;
        for (const std::string& body : bodies(r, {}, script.state)) reply.records.push_back(cp1252::fromUtf8(body));
        if (r.end) reply.records.emplace_back(talvpeer::kEndRecord + 3);
        // One rule may serve several request numbers, and its reply is checked against each of
        // them.
        for (int nr : r.nrs)
            if (const std::string bad = replyshapes::check(nr, reply); !bad.empty())
                out.push_back(at + bad);
    }
    return out;
}

// Returns false, leaving the script as it was, when the pair is malformed. A delay that the script
// gave for the same number is replaced.
bool addDelay(Script& script, const std::string& pair) {
    const size_t eq = pair.find('=');
    if (eq == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        const int nr = std::stoi(pair.substr(0, eq), &a);
        const int ms = std::stoi(pair.substr(eq + 1), &b);
        // Both numbers must use up their side: for 638=200, a is 3, the position of the equals
        // sign, and b is 3, the length of the rest.
        if (a != eq || b != pair.size() - eq - 1 || nr < 0 || nr > 999 || ms < 0) return false;
        script.delays[nr] = ms;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Splits at the first colon and the last equals sign, so the text may hold both characters:
// 638:a=b=12 refuses text a=b of request 638 with code 12. Code 0 is turned down, since it marks
// success.
bool addRefusal(Script& script, const std::string& triple) {
    const size_t colon = triple.find(':');
    const size_t eq = triple.rfind('=');
    if (colon == std::string::npos || eq == std::string::npos || eq < colon) return false;
    try {
        size_t a = 0, b = 0;
        const int nr = std::stoi(triple.substr(0, colon), &a);
        const long code = std::stol(triple.substr(eq + 1), &b);
        if (a != colon || b != triple.size() - eq - 1 || nr < 0 || nr > 999 || code == 0 || code < -9999999 ||
            code > 99999999)
            return false;
        Rule r;
        // answer returns this value, and a negative one lets its caller tell a refusal from a
        // script rule.
        r.line = -1;   // no line of the script's
        r.nr = nr;
        r.nrs = {nr};
        r.textPattern = cp1252::fromUtf8(triple.substr(colon + 1, eq - colon - 1));
        r.hasText = true;
        // the text as it stands, every character its own
        std::string pattern;
        // Characters with a meaning in patterns get a backslash, so a.b becomes a\.b and does not
        // match axb.
        for (char c : r.textPattern) {
            if (std::strchr(".^$|()[]{}*+?\\/", c)) pattern += '\\';
            pattern += c;
        }
        r.text = std::make_shared<std::regex>(pattern);
        r.header.skilakodi = code;
        r.headerGiven = true;
        // In front, because answer takes the first match: a refusal goes before the script's
        // rules, and one added later goes before those added earlier.
        script.rules.insert(script.rules.begin(), std::move(r));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Queues the reply in out and returns the line of the rule used, -1 for a refusal, or 0 when no
// rule matched. The script is not const because its state changes from request to request.
int answer(Script& script, const talvpeer::Frame& request, uint16_t mainPort, uint16_t portServerPort,
           talvpeer::Step& out) {
    // Set before the rules are searched, so the delay also holds for a request that no rule
    // matches.
    if (auto slow = script.delays.find(request.nr); slow != script.delays.end() && slow->second > 0)
        out.delayMs(slow->second);
    for (const Rule& r : script.rules) {
        // A negative flag or an empty service in the rule sets no condition.
        if (std::find(r.nrs.begin(), r.nrs.end(), request.nr) == r.nrs.end() || (r.flag >= 0 && r.flag != request.flag) ||
            (!r.service.empty() && r.service != request.service))
            continue;
        std::smatch match;
        // The pattern must cover the whole text; part of it is not enough. A rule that fails here
        // has not touched the state.
        if (r.hasText && !std::regex_match(request.text, match, *r.text))
            continue;
        // Group 0 is there even without a pattern; match is then empty and the loop adds nothing.
        std::vector<std::string> groups{cp1252::toUtf8(request.text)};
        for (size_t k = 1; k < match.size(); ++k) groups.push_back(cp1252::toUtf8(match.str(k)));
        // Must come before the records are built, so that the reply shows the values this request
        // has just set.
        apply(r, groups, script.state);
        const std::vector<std::string> records = bodies(r, groups, script.state);
        // A copy, so that the count worked out for this reply does not stay in the rule.
        talvpeer::Header h = r.header;
        if (!r.fjoldiGiven)
            h.fjoldi = static_cast<long>(records.size());
        // The header goes first and the end record last, the order in which a client reads them;
        // the end record is not part of the automatic count.
        out.reply(h);
        for (const auto& body : records)
            out.record(replacePorts(body, mainPort, portServerPort));
        if (r.end)
            out.end();
        return r.line;
    }
    // No rule matched: a header with the default code and no records, and the state stays as it
    // was.
    out.replyCode(script.defaultCode);
    return 0;
}

}  // namespace sandbox
