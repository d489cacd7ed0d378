// The sandbox register's script and its answers, over the peer.
#include "rawclient.h"
#include "replyshapes.h"
#include "sandboxscript.h"
#include "scriptedpeer.h"

#include "cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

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
