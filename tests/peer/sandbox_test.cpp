// The sandbox register's script and its answers, over the peer.
#include "rawclient.h"
#include "replyshapes.h"
#include "sandboxscript.h"
#include "scriptedpeer.h"

#include "cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using talvpeer::testkit::frame;
using talvpeer::testkit::RawClient;

namespace {

const std::string kOk = "00       0       0       0";

sandbox::Script parse(const std::string& text) {
    std::istringstream in(text);
    return sandbox::parseScript(in, "test.script");
}

// The answer of a register that starts from this script; the script's state is not kept.
std::string answerTo(sandbox::Script s, int nr, const std::string& text, int flag = 0,
                     const std::string& service = talvpeer::kMainService) {
    talvpeer::Frame f;
    f.nr = nr;
    f.text = text;
    f.flag = flag;
    f.service = service;
    talvpeer::Step step;
    sandbox::answer(s, f, 5001, 5000, step);
    return step.answer();
}

// The rules' shape faults, and one line per request whose reader reads a record after the default
// answer when no rule takes every text of it.
std::string allFaults(const sandbox::Script& s) {
    std::string out;
    for (const std::string& f : sandbox::shapeFaults(s)) out += f + "\n";
    for (int nr : replyshapes::requests()) {
        replyshapes::Reply fallback;
        fallback.skilakodi = s.defaultCode;
        const std::string bad = replyshapes::check(nr, fallback);
        const bool everyText = std::any_of(s.rules.begin(), s.rules.end(), [nr](const sandbox::Rule& r) {
            return r.nr == nr && !r.hasText && r.flag < 0 && r.service.empty();
        });
        if (!bad.empty() && !everyText) out += "the default answer: " + bad + "\n";
    }
    return out;
}

sandbox::Rule* firstRule(sandbox::Script& s, int nr, int flag = -1) {
    for (sandbox::Rule& r : s.rules)
        if (r.nr == nr && (flag < 0 || r.flag == flag)) return &r;
    return nullptr;
}

}  // namespace

TEST(SandboxScript, EveryAnswerHasTheShapeItsReaderReads) {
    EXPECT_EQ(allFaults(sandbox::loadScript(TALVORN_SANDBOX_SCRIPT)), "");
}

TEST(SandboxScript, TheShapeCheckFindsAWrongEnd) {
    {
        sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
        sandbox::Rule* takeIn = firstRule(s, 311, 1);
        ASSERT_TRUE(takeIn);
        takeIn->end = true;
        const std::string faults = allFaults(s);
        EXPECT_NE(faults.find(":" + std::to_string(takeIn->line) + ": request 311 is answered with a list"),
                  std::string::npos)
            << faults;
        EXPECT_NE(faults.find("its reader reads one record (no end record)"), std::string::npos) << faults;
    }
    {
        sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
        sandbox::Rule* usage = firstRule(s, 170);
        ASSERT_TRUE(usage);
        ASSERT_GT(usage->records.size(), 1u);
        usage->end = false;
        const std::string faults = allFaults(s);
        EXPECT_NE(faults.find(":" + std::to_string(usage->line) + ": request 170: " +
                              std::to_string(usage->records.size()) + " records without an end record"),
                  std::string::npos)
            << faults;
    }
}

TEST(SandboxScript, BundledScriptAnswersThePortLookupAndTheLogIn) {
    sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    EXPECT_TRUE(s.agreement);
    EXPECT_EQ(s.hello, "105");
    EXPECT_EQ(answerTo(s, 777, "VQtalvorn", 1, talvpeer::kPortService), "00       0       1       00045001");
    EXPECT_EQ(answerTo(s, 777, "VQtalvorn", 1, talvpeer::kMainService), "00     100       0       0")
        << "the lookup is a PortServer request";
    EXPECT_EQ(answerTo(s, 111, "sandur;sandkassi;", 1), "00       0       1       0024tengdur;7;0;0;Sandkassi;");
    EXPECT_EQ(answerTo(s, 111, "sandur;rangt;", 1), "00     952       1       0008password")
        << "a refused log-in carries its answer record";
    EXPECT_EQ(answerTo(s, 657, "TALVORN;1;3;52;Talvorn;kelmora;/opt;7;", 1), kOk) << "the version is current";
    EXPECT_EQ(answerTo(s, 999, ""), kOk);
    std::string codes = answerTo(s, 315, "MHLGERD;", 40);
    EXPECT_NE(codes.find("012" "01;\xCD" "b\xFA\xF0" "arh\xFAs"), std::string::npos) << "records are Windows-1252";
    EXPECT_EQ(codes.substr(codes.size() - 7), talvpeer::kEndRecord);
}

// The records (UTF-8 again) of the answer to one request, as its reader gets them; empty when no
// rule takes the request. The register keeps its state from one request to the next.
std::vector<std::string> recordsOf(sandbox::Script& s, int nr, const std::string& text, int flag = 0) {
    talvpeer::Frame f;
    f.nr = nr;
    f.text = cp1252::fromUtf8(text);
    f.flag = flag;
    f.service = talvpeer::kMainService;
    talvpeer::Step step;
    if (!sandbox::answer(s, f, 5001, 5000, step)) return {};
    replyshapes::Reply reply;
    EXPECT_TRUE(replyshapes::parse(step.answer(), reply)) << step.answer();
    std::vector<std::string> out;
    for (const std::string& r : reply.records)
        if (r.empty() || r[0] != '&') out.push_back(cp1252::toUtf8(r));
    return out;
}

// What the windows of the sandbox's roads ask, each answered with the parcel's one key form.
TEST(SandboxScript, BundledScriptAnswersTheWindowsOfItsRoads) {
    sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    struct Case { int nr; const char* text; const char* first; };
    const Case cases[] = {
        {343, "12345602", "0101;"},                  // the inspection page of L123456's structure 02
        {641, "123456;", "L;2001234;2001234;"},      // the comparison of its properties
        {645, "123456;123456;", "0000;00;01234560;123456;"},   // the parcel list refilled after its structures
        {645, "100100;100100;", "0000;00;01234567;100100;"},
        {290, "100100;01;", "100100;01;"},          // keyed as the structure list and the search key L100100
        {342, "10010001", "100100;01;"},
        {660, "1;100100;", "00;"},
        {444, "7;1;0000;2025;2026; ; ", "0000-01;"},
        {659, "2*    ;Aðalgata;Aðalgata;1;", "x;1001;123456;Aðalgata 1;"},   // a street finds its own parcel
        {659, "2*    ;Sandvík 1;Sandvík 1;1;", "x;1009;100100;Sandvík 1;"},
        {709, "7;01/12/2023;07/12/2023;", "123456;Aðalgata 1;"},   // the user's deliveries: the samples
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nr) + " \"" + c.text + "\"");
        const std::vector<std::string> records = recordsOf(s, c.nr, c.text);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.front().rfind(c.first, 0), 0u) << records.front();
    }
    // the stages the status window and the records offer: every code of a stage field is listed
    std::vector<std::string> stages, grades;
    for (const std::string& r : recordsOf(s, 315, "BSTIG2;")) stages.push_back(r.substr(0, r.find(';')));
    for (const std::string& r : recordsOf(s, 315, "TBSTIG;")) grades.push_back(r.substr(0, r.find(';')));
    EXPECT_GE(grades.size(), 12u) << "the owners query drops the stages at 11, 10, 9, 8 and 0";
    for (const std::string& r : recordsOf(s, 444, "7;1;0000;2025;2026; ; ")) {
        if (r.find('-') < r.find(';')) continue;   // a heading
        std::vector<std::string> f;
        std::stringstream in(r);
        for (std::string x; std::getline(in, x, ';');) f.push_back(x);
        ASSERT_GE(f.size(), 6u) << r;
        EXPECT_NE(std::find(stages.begin(), stages.end(), f[4]), stages.end()) << r;
        EXPECT_NE(std::find(grades.begin(), grades.end(), f[5]), grades.end()) << r;
    }
}

// Each sample parcel taken in can be rejected: the delivery window finds it in the user's work database
// (256 answers 0 with its rows), reads its note (762) and the register takes its rejection (897 answers
// 0), for the texts the window sends; another parcel is not in the work database.
TEST(SandboxScript, TheRejectionOfEverySampleParcelIsAnswered) {
    sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    const auto code = [&](int nr, const std::string& text) {
        replyshapes::Reply reply;
        EXPECT_TRUE(replyshapes::parse(answerTo(s, nr, cp1252::fromUtf8(text)), reply));
        return reply.skilakodi;
    };
    for (const std::string parcel : {"123456", "100100", "140140"}) {
        SCOPED_TRACE(parcel);
        EXPECT_EQ(code(256, parcel + ";7;"), 0);
        const std::vector<std::string> rows = recordsOf(s, 256, parcel + ";7;");
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().rfind(parcel + "\t", 0), 0u) << rows.front();
        EXPECT_EQ(recordsOf(s, 762, parcel + ";", 1).size(), 1u);
        // a category and an explanation, or neither (a single blank for the category)
        EXPECT_EQ(code(897, parcel + ";7;0;21;0;1;Breytt skráning bílskúrs;"), 0);
        EXPECT_EQ(code(897, parcel + ";7;0; ;0;1;;"), 0);
    }
    EXPECT_EQ(code(256, "102030;7;"), 100);
    EXPECT_EQ(code(897, "102030;7;0; ;0;1;;"), 100);
}

// The classes: four-digit codes, each after its main group (its digit and "000"), five fields, and
// every class the sample properties carry among those that may be chosen.
TEST(SandboxScript, BundledClassListHoldsTheSampleClasses) {
    sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    std::vector<std::string> groups, allowed;
    for (const std::string& r : recordsOf(s, 472, "")) {
        std::vector<std::string> f;
        std::stringstream in(r);
        for (std::string x; std::getline(in, x, ';');) f.push_back(x);
        ASSERT_EQ(f.size(), 5u) << r;
        const std::string& code = f[0];
        ASSERT_EQ(code.size(), 4u) << r;
        ASSERT_TRUE(std::all_of(code.begin(), code.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) << r;
        if (code.substr(1) == "000") groups.push_back(code.substr(0, 1));
        else EXPECT_NE(std::find(groups.begin(), groups.end(), code.substr(0, 1)), groups.end()) << r;
        if (f[4] == "1") allowed.push_back(code);
    }
    for (const char* c : {"1110", "1300"})
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), c), allowed.end()) << c;
}

TEST(SandboxScript, TheOwnersQueryFindsTheStagesItTakesOut) {
    sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    // "Eigendur lóða" has a stage field, whose list leaves out the stages at 11, 10, 9, 8 and 0: the
    // register's table has twelve, and a shorter one stops the window with a run-time error
    EXPECT_NE(answerTo(s, 449, "102;").find(";BSTIG;"), std::string::npos);
    const std::string stages = answerTo(s, 315, "TBSTIG;", 40);
    for (int position = 0; position <= 11; ++position)
        EXPECT_NE(stages.find(std::to_string(position) + ";"), std::string::npos) << position;
    EXPECT_NE(stages.find(cp1252::fromUtf8("11;Ónýtt")), std::string::npos);
}

TEST(SandboxScript, ANewStructureRecordOfASampleParcelKeepsTheParcelsName) {
    sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    // a new structure takes the parcel's name from field 2 of the address answer, and the structure list
    // shows that name after the record is saved
    struct Case {
        const char* key;
        const char* name;
    };
    for (const Case& c : {Case{"12345603;1;", "Aðalgata 1"}, Case{"10010002;1;", "Sandvík 1"},
                          Case{"14014002;1;", "Hlíðarvegur 3"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_NE(answerTo(s, 654, c.key, 1).find(";" + cp1252::fromUtf8(c.name) + ";"), std::string::npos);
    }
}

TEST(SandboxScript, RulesMatchInOrderAndRepeat) {
    sandbox::Script s = parse(
        "default 9999\n"
        "request 1\ntext a.*\nflag 0\nheader 01 0\nrecord  padded \n\n"
        "request 1\nrecord other\nend\n"
        "request 2\nheader -1 -201 7 3\n");
    EXPECT_EQ(s.defaultCode, 9999);
    EXPECT_EQ(answerTo(s, 1, "abc"), "01       0       1       0008 padded ");
    EXPECT_EQ(answerTo(s, 1, "abc"), "01       0       1       0008 padded ") << "a rule answers again";
    EXPECT_EQ(answerTo(s, 1, "abc", 40), "00       0       1       0005other004&&&&") << "flag differs";
    EXPECT_EQ(answerTo(s, 1, "xabc"), "00       0       1       0005other004&&&&") << "the pattern covers the whole text";
    EXPECT_EQ(answerTo(s, 2, "anything"), "-1    -201       7       3");
    EXPECT_EQ(answerTo(s, 3, ""), "00    9999       0       0") << "the default answer";
}

// A slowed request's reply is held back, the script's setting and the command line's pair alike; the
// others go at once. A pair that is no NR=MS is refused.
TEST(SandboxScript, ASlowedRequestHoldsItsReplyBack) {
    sandbox::Script s = parse("delay 645 800\nrequest 645\nend\n");
    ASSERT_TRUE(sandbox::addDelay(s, "108=300"));
    const auto delayOf = [&](int nr) {
        talvpeer::Frame f;
        f.nr = nr;
        f.service = talvpeer::kMainService;
        talvpeer::Step step;
        sandbox::answer(s, f, 5001, 5000, step);
        return step.delay();
    };
    EXPECT_EQ(delayOf(645), 800);
    EXPECT_EQ(delayOf(108), 300) << "no rule: the default answer, held back too";
    EXPECT_EQ(delayOf(109), 0);
    for (const char* bad : {"108", "108=", "=5", "x=5", "108=5ms", "1000=5", "5=-1"})
        EXPECT_FALSE(sandbox::addDelay(s, bad)) << bad;
}

// A refusal from the command line answers its request's text alone, before the script's rules, with its
// code and nothing else; other texts go to the script. A triple that is no NR:TEXT=CODE is refused.
TEST(SandboxScript, ARefusalFromTheCommandLineAnswersItsTextAlone) {
    sandbox::Script s = parse("request 751\nrecord Afhent;09.03.2004;Bíður staðfestingar\nend\n");
    ASSERT_TRUE(sandbox::addRefusal(s, "751:123456;=100"));
    EXPECT_EQ(answerTo(s, 751, "123456;"), "00     100       0       0");
    EXPECT_EQ(answerTo(s, 751, "123456;x"), answerTo(s, 751, "102030;")) << "the text as a whole, not a prefix";
    EXPECT_NE(answerTo(s, 751, "102030;"), answerTo(s, 751, "123456;"));
    ASSERT_TRUE(sandbox::addRefusal(s, "645:1.3*;=-201")) << "a pattern's characters are the text's own";
    EXPECT_EQ(answerTo(s, 645, "1.3*;"), "00    -201       0       0");
    EXPECT_EQ(answerTo(s, 645, "123*;"), "00     100       0       0") << "no rule: the script's default";
    for (const char* bad : {"751", "751:123456;", "751=100", "x:1=100", "751:1=0", "1000:1=100", "751:1=1x"})
        EXPECT_FALSE(sandbox::addRefusal(s, bad)) << bad;
}

// The state: a rule's changes are made before its records, with the text's groups; records read it
// with a default, and an "each" line lists a prefix's values in the names' order.
TEST(SandboxScript, RulesSetAndReadTheState) {
    sandbox::Script s = parse(
        "state row.b B0\n"
        "request 1\ntext (\\w+)=(\\w*);\nset row.$1 <$2>\nrecord {@row.$1|none}:{$2}\n"
        "request 2\ntext (\\w+)\\*\nunset row.$1*\n"
        "request 2\ntext (\\w+)\nunset row.$1\n"
        "state row.a A0\n"
        "request 3\nrecord first\neach row.\nrecord {@gone|x}{@gone}\nend\n");
    EXPECT_EQ(answerTo(s, 3, ""), "00       0       4       0005first002A0002B0001x004&&&&") << "the state at start";
    const auto send = [&s](int nr, const std::string& text) {
        talvpeer::Frame f;
        f.nr = nr;
        f.text = text;
        talvpeer::Step step;
        sandbox::answer(s, f, 5001, 5000, step);
        return step.answer();
    };
    EXPECT_EQ(send(1, "c=7;"), "00       0       1       0005<7>:7");
    EXPECT_EQ(send(1, "a=;"), "00       0       1       0003<>:");
    EXPECT_EQ(send(3, ""), "00       0       5       0005first002<>002B0003<7>001x004&&&&");
    send(2, "b");
    send(1, "ab=1;");
    EXPECT_EQ(send(3, ""), "00       0       5       0005first002<>003<1>003<7>001x004&&&&");
    send(2, "a*");
    EXPECT_EQ(send(3, ""), "00       0       3       0005first003<7>001x004&&&&") << "a and ab are gone";
    EXPECT_EQ(sandbox::shapeFaults(parse("request 1\neach x.\n")).size(), 1u) << "each needs a list";
}

TEST(SandboxScript, ErrorsNameTheLine) {
    struct Case { const char* name; const char* script; const char* error; };
    const Case cases[] = {
        {"unknown setting", "port 5\n", "test.script:1: unknown setting"},
        {"request number", "\nrequest 1000\n", "test.script:2: number out of range"},
        {"bad pattern", "request 1\ntext (a\n", "test.script:2: bad pattern"},
        {"short header", "request 1\nheader 00\n", "test.script:2: header is"},
        {"long stada", "request 1\nheader 000 0\n", "test.script:2: header is"},
        {"unknown service", "listen Other 5\n", "test.script:1: unknown service"},
        {"rule line", "request 1\nreply 00\n", "test.script:2: unknown rule line"},
        {"no request number", "request\n", "test.script:1: request is"},
        {"second request number", "request 1 1000\n", "test.script:1: number out of range"},
        {"each without prefix", "request 1\neach\nend\n", "test.script:2: each is"},
        {"unset of two names", "request 1\nunset a b\n", "test.script:2: unset is"},
        {"state without name", "state\n", "test.script:1: state needs a name"},
        {"long record", nullptr, "test.script:2: a record holds at most 999 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.script ? c.script : "request 1\nrecord " + std::string(1000, 'a') + "\n";
        try {
            parse(text);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

// Two client runs one after the other, each with a plain start and an encrypted main link, and a
// port lookup of the first run after its encrypted link opened.
TEST(SandboxPeer, EachClientRunStartsPlain) {
    sandbox::Script s = parse("request 777\nrecord {VQtalvorn}\nrequest 708\nrecord Sandkassi\n");
    talvpeer::ScriptedPeer::Options o;
    o.keyAgreement = true;
    o.processCipher = false;
    o.guessFreshClient = true;
    o.keepTranscript = false;
    o.responder = [&](const talvpeer::Frame& f, talvpeer::Step& step) {
        sandbox::answer(s, f, 5001, 5000, step);
        return true;
    };
    talvpeer::ScriptedPeer peer(o);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        {
            RawClient port(peer.portServerPort());
            port.send("06Gestir");
            EXPECT_EQ(port.readAvailable(3), "000");
            port.send(frame(777, "VQtalvorn", 1));
            EXPECT_EQ(port.read(33), "00       0       1       00045001");
        }
        RawClient main(peer.port());
        main.agree();
        EXPECT_EQ(main.confirmAnswer(), "TENGT");
        main.send("02ab");
        EXPECT_EQ(main.readAvailable(3), "105");
        main.send(frame(708, "", 40));
        EXPECT_EQ(main.read(38), "00       0       1       0009Sandkassi");
        main.send(frame(5, "", 0));
        EXPECT_EQ(main.read(26), "00     100       0       0");
        RawClient later(peer.portServerPort());
        later.shareCipher(main);
        later.send("06Gestir");
        EXPECT_EQ(later.readAvailable(3), "000");
    }
    EXPECT_EQ(peer.failures(), "");
}

// Usage codes in three digits and a text of at most 22 characters; a page holds no code below the one
// asked (up to 999), and the query's paging from code 1 ends at 670 with every code once.
TEST(SandboxScript, UsageCodePagesBeginAtTheCodeAsked) {
    sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    const auto code = [](const std::string& r) { return std::stoi(r.substr(0, 3)); };
    for (const char* text : {"0;99;", "1;999;", "100;999;", "200;999;", "250;999;", "310;999;", "320;999;", "500;999;"}) {
        SCOPED_TRACE(text);
        const std::vector<std::string> page = recordsOf(s, 170, text);
        ASSERT_FALSE(page.empty());
        const int from = std::stoi(text), to = std::stoi(std::string(text).substr(std::string(text).find(';') + 1));
        for (const std::string& r : page) {
            ASSERT_GT(r.size(), 3u) << r;
            EXPECT_TRUE(std::all_of(r.begin(), r.begin() + 3, [](char c) { return c >= '0' && c <= '9'; })) << r;
            EXPECT_LE(cp1252::fromUtf8(r).size() - 3, 22u) << r;
            EXPECT_GE(code(r), from) << r;
            EXPECT_LE(code(r), to) << r;
        }
    }
    std::vector<int> all;
    for (int first = 1; all.empty() || all.back() != 670;) {
        const std::vector<std::string> page = recordsOf(s, 170, std::to_string(first) + ";999;");
        ASSERT_FALSE(page.empty()) << first;
        for (const std::string& r : page)
            if (all.empty() || code(r) > all.back()) all.push_back(code(r));
        ASSERT_NE(all.back(), first) << "a page that brings no new code";
        first = all.back();
    }
    EXPECT_GT(all.size(), 3u);
}

namespace {

std::vector<std::string> fieldsOf(const std::string& record) {
    std::vector<std::string> f;
    std::stringstream in(record);
    for (std::string x; std::getline(in, x, ';');) f.push_back(x);
    return f;
}

// The first record of the answer, or "" when none comes (the lookups' "Fannst ekki").
std::string lookUp(sandbox::Script& s, int nr, const std::string& text) {
    const std::vector<std::string> records = recordsOf(s, nr, text, 1);
    return records.empty() ? std::string() : records.front();
}

}  // namespace

// Every choice a picker of the register offers is known to the lookup that reads it back.
TEST(SandboxScript, EveryChoiceOfAPickerIsKnownToItsLookup) {
    sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    // usage codes: the parcels' list and every page from code 1; the picker writes the code in decimal
    std::vector<std::string> pages = {"0;99;"};
    for (int from = 1; from <= 670; ++from) pages.push_back(std::to_string(from) + ";999;");
    std::vector<int> codes;
    for (const std::string& page : pages)
        for (const std::string& r : recordsOf(s, 170, page))
            if (std::find(codes.begin(), codes.end(), std::stoi(r.substr(0, 3))) == codes.end())
                codes.push_back(std::stoi(r.substr(0, 3)));
    EXPECT_GE(codes.size(), 10u);
    for (int code : codes)
        for (int kind : {1, 3}) {
            if (code < 100 && code >= 10 && kind == 3) continue;   // the parcels' codes are of kind 1
            EXPECT_NE(lookUp(s, 171, std::to_string(code) + ";" + std::to_string(kind) + ";"), "")
                << "usage code " << code << " of kind " << kind;
        }
    // address names: the name lists of the parcels and the street search give name numbers
    std::vector<std::string> names;
    for (const char* parcel : {"123456;1;", "300001;1;"})
        for (const std::string& r : recordsOf(s, 648, parcel, 1)) names.push_back(fieldsOf(r).at(1));
    for (const char* street : {"Aðalgata", "Sandvík 1", "Hlíðarvegur 3"})
        for (const std::string& r : recordsOf(s, 659, std::string("2*    ;") + street + ";" + street + ";1;"))
            names.push_back(fieldsOf(r).at(1));
    EXPECT_NE(std::find(names.begin(), names.end(), "1003"), names.end());
    for (const std::string& n : names) {
        EXPECT_NE(lookUp(s, 684, n + ";"), "") << "name " << n;
        const std::string address = lookUp(s, 652, n + ";1;");
        ASSERT_GE(fieldsOf(address).size(), 13u) << "name " << n;
        EXPECT_EQ(fieldsOf(address)[0], n);
    }
    // municipalities and settlements: each has its name
    const std::vector<std::string> settlements = recordsOf(s, 167, "");
    EXPECT_FALSE(settlements.empty());
    for (const std::string& r : settlements) {
        const auto f = fieldsOf(r);
        EXPECT_EQ(lookUp(s, 200, f.at(0) + ";" + f.at(1) + ";S;"), f.at(2)) << r;
    }
    // construction stages: those the stage tree and the stage lookup give are in the stage list
    std::vector<std::string> stages;
    for (const std::string& r : recordsOf(s, 315, "BSTIG2;")) stages.push_back(fieldsOf(r).at(0));
    std::vector<std::string> given = {fieldsOf(lookUp(s, 621, "12345601;")).at(0)};
    for (const std::string& r : recordsOf(s, 423, "123456;"))
        for (size_t k : {3u, 4u}) given.push_back(fieldsOf(r).at(k));
    for (const std::string& g : given) EXPECT_NE(std::find(stages.begin(), stages.end(), g), stages.end()) << g;
}

// "Breyta fasteign": every class that may be chosen is stored, and the card and the parcel overview
// read it again; a fresh register starts from the sample's class.
TEST(SandboxScript, AChangedPropertyShowsWhenItIsReadAgain) {
    sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    const auto cardClass = [&s] {
        for (const std::string& r : recordsOf(s, 535, "2001234;", 40))
            if (r.rfind("F;", 0) == 0) return fieldsOf(r).at(9) + " " + fieldsOf(r).at(10);
        return std::string("no property record");
    };
    const auto overviewClass = [&s] {
        for (const std::string& r : recordsOf(s, 539, "1001", 40))
            if (r.rfind("F0;2001234;", 0) == 0) return fieldsOf(r).at(8) + " " + fieldsOf(r).at(3);
        return std::string("no property row");
    };
    EXPECT_EQ(cardClass(), "1110 Einbýlishús");
    std::vector<std::string> allowed;
    for (const std::string& r : recordsOf(s, 472, ""))
        if (fieldsOf(r).at(4) == "1") allowed.push_back(fieldsOf(r).at(0) + " " + fieldsOf(r).at(1));
    ASSERT_FALSE(allowed.empty());
    for (const std::string& c : allowed) {
        const std::string code = c.substr(0, 4), text = c.substr(5);
        const std::vector<std::string> none = recordsOf(s, 541, "2001234;123456;1001;2001234;010101;" + code + ";" +
                                                                    text + ";1; ;");
        EXPECT_TRUE(none.empty());
        EXPECT_EQ(cardClass(), c);
        EXPECT_EQ(overviewClass(), c);
    }
    EXPECT_EQ(answerTo(sandbox::loadScript(TALVORN_SANDBOX_SCRIPT), 535, "2001234;", 40).find(";1300;"),
              std::string::npos);
}

// The owners of a property as the overview reads them after registering, changing and deleting them.
TEST(SandboxScript, TheOwnersKeepTheirChanges) {
    sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
    const auto owners = [&s] {
        std::string out;
        for (const std::string& r : recordsOf(s, 539, "1001", 40))
            if (r.rfind("E;", 0) == 0) out += fieldsOf(r).at(1) + " " + fieldsOf(r).at(3) + " " + fieldsOf(r).at(12) + ";";
        return out;
    };
    EXPECT_EQ(owners(), "001 Jón Jónsson 2001234;002 Anna Jónsdóttir 2001234;205 Húsfélagið Aðalgötu 1 2001234;");
    struct Step { int nr; const char* text; const char* after; };
    const Step steps[] = {
        {552, "2001235;003;0404302989;Sigga Sig;100,0000;21;0,0000;21;;  ;01.12.2026;01.12.2026;7;",
         "001 Jón Jónsson 2001234;002 Anna Jónsdóttir 2001234;205 Húsfélagið Aðalgötu 1 2001234;003 Sigga Sig 2001235;"},
        {553, "2001234;002;0202302989;Anna Jóns;37,5000;21;0,0000;21;;  ;15.03.2020;15.03.2020;7;",
         "001 Jón Jónsson 2001234;002 Anna Jóns 2001234;205 Húsfélagið Aðalgötu 1 2001234;003 Sigga Sig 2001235;"},
        {551, "20012340101302989001       7", "002 Anna Jóns 2001234;205 Húsfélagið Aðalgötu 1 2001234;003 Sigga Sig 2001235;"},
        {551, "2001234*         *  7", "003 Sigga Sig 2001235;"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        talvpeer::Frame f;
        f.nr = step.nr;
        f.text = cp1252::fromUtf8(step.text);
        talvpeer::Step answer;
        sandbox::answer(s, f, 5001, 5000, answer);
        EXPECT_EQ(answer.answer().substr(0, 10), "00       0");
        EXPECT_EQ(owners(), step.after);
    }
}

// The new parcel opened for change shows what its store sent, in or outside a transaction.
TEST(SandboxScript, TheStoredNewParcelOpensAsItWasStored) {
    for (int store : {638, 805}) {
        SCOPED_TRACE(store);
        sandbox::Script s = sandbox::loadScript(TALVORN_SANDBOX_SCRIPT);
        const std::string record = "300001;1000;01;34;20;Atvinnulóð;L;0;1200;m²;5;7;Aðalgata;7;B;1;;0;3;1;2;1;0.5;55;"
                                   "Við ána;Aðalgata;IV;";
        EXPECT_EQ(lookUp(s, store, record), "8001;");
        const std::vector<std::string> opened = recordsOf(s, 285, "300001;1;", 40);
        ASSERT_EQ(opened.size(), 2u);
        const auto parcel = fieldsOf(opened[0]), name = fieldsOf(opened[1]);
        EXPECT_EQ(parcel.at(0) + parcel.at(1) + " " + parcel.at(2) + " " + parcel.at(6) + " " + parcel.at(5) + " " +
                      parcel.at(15) + " " + parcel.at(23) + " " + parcel.at(24),
                  "100001 34 20 Atvinnulóð 1200 0.5 L300001");
        EXPECT_EQ(name.at(4) + " " + name.at(5) + name.at(6) + " " + name.at(10) + " " + name.at(11) + " " + name.at(12),
                  "Aðalgata 7B Við ána IV 55");
        EXPECT_EQ(lookUp(s, 684, "8001;"), "Aðalgata 7");
        EXPECT_EQ(fieldsOf(lookUp(s, 652, "8001;1;")).at(3), "7");
    }
}

namespace {

// A run of talvorn-sandbox on a script: what it printed and how it ended; once it has printed its
// ports it listens, and it is stopped (SIGTERM).
struct SandboxRun {
    std::string out, err;
    int status = -1;
};

SandboxRun runSandbox(const std::string& script) {
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::string program = TALVORN_SANDBOX_PROGRAM;
    std::string quiet = "--quiet";
    char* argv[] = {program.data(), quiet.data(), const_cast<char*>(script.c_str()), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    SandboxRun run;
    const auto drain = [](int fd, std::string& into, bool untilPorts) {
        char buf[512];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) {
            into.append(buf, static_cast<size_t>(n));
            if (untilPorts && into.find(std::string(talvpeer::kMainService) + "=") != std::string::npos &&
                into.back() == '\n')
                return;
        }
    };
    drain(out[0], run.out, true);
    if (!run.out.empty()) kill(pid, SIGTERM);
    drain(err[0], run.err, false);
    close(out[0]);
    close(err[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

}  // namespace

// The program checks its script before it listens: a rule in another shape than its reader reads
// stops it, naming the rule's line and what its reader reads; the bundled script starts.
TEST(SandboxProgram, ARuleInAnotherShapeStopsItBeforeItListens) {
    const std::string path = ::testing::TempDir() + "wrongshape.script";
    {
        std::ofstream script(path);
        script << "# a hand-written register\nrequest 777\nrecord {VQtalvorn}\n\nrequest 311\nflag 1\n"
                  "record 21;7;\nend\n";
    }
    const SandboxRun bad = runSandbox(path);
    EXPECT_TRUE(WIFEXITED(bad.status) && WEXITSTATUS(bad.status) != 0) << bad.status;
    EXPECT_EQ(bad.out, "") << "it never listened";
    EXPECT_NE(bad.err.find(path + ":5: request 311 is answered with a list"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("its reader reads one record (no end record)"), std::string::npos) << bad.err;

    const SandboxRun bundled = runSandbox(TALVORN_SANDBOX_SCRIPT);
    EXPECT_NE(bundled.out.find(std::string(talvpeer::kPortService) + "="), std::string::npos) << bundled.err;
    EXPECT_TRUE(WIFEXITED(bundled.status) && WEXITSTATUS(bundled.status) == 0) << bundled.err;
}
