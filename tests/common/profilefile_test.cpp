/*
 * Checks reading and writing of INI files by the rules of Windows profile files, each test on
 * files in a temporary folder of its own. Reading goes from file to section to key, ignoring case
 * at each step, and falls back to the caller's default. Writing is checked on the file's exact
 * text or by reading the value back, because what is written has to come out of the reader
 * unchanged and leave other lines alone.
 */
#include "profilefile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProfileFileTest : ::testing::Test {
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "profileXXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so it needs the string's own
        // writable data, and dir is set after it.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string put(const std::string& name, const std::string& text) const {
        const std::string path = (dir / name).string();
        // Binary mode keeps CR LF as given. The stream is a temporary and closes at the end of the
        // statement, so the file is complete when the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    fs::path dir;
};

// Mixes line ends, blanks around names and values, a commented-out key before the real one, and a
// second [Almennt] further down; the read cases below each lean on one of these.
const char* const kSample =
    "; connector settings\n"
    "[Almennt]\n"
    "TimeOut = 1500 \n"
    "\n"
    "[Socket Korvall]\r\n"
    "  Server=  127.0.0.1\r\n"
    ";PortServer=1\n"
    "PortServer=5000=x\n"
    "Quoted=\"  a b  \"\n"
    "HalfQuoted=\"abc\n"
    "Empty=\n"
    "Bare\n"
    "[ GRUNNUR ]\n"
    "LIVE=server.example\n"
    "[Almennt]\n"
    "Later=2\n";

struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    std::string expected;
    size_t maxLen = 254;
};

const ReadCase kReadCases[] = {
    {"value trimmed", "Almennt", "TimeOut", "1500"},
    {"names ignore case", "ALMENNT", "timeout", "1500"},
    {"blank inside a section name, CR LF lines", "socket korvall", "SERVER", "127.0.0.1"},
    {"value is everything after the first '='", "Socket Korvall", "PortServer", "5000=x"},
    {"enclosing double quotes removed", "Socket Korvall", "Quoted", "  a b  "},
    {"a lone quote stays", "Socket Korvall", "HalfQuoted", "\"abc"},
    {"empty value is found empty", "Socket Korvall", "Empty", ""},
    {"key without '=' reads empty", "Socket Korvall", "Bare", ""},
    {"blanks around the bracketed name", "Grunnur", "Live", "server.example"},
    {"a repeated section is searched too", "Almennt", "Later", "2"},
    {"cut at maxLen", "GRUNNUR", "LIVE", "serv", 4},
    {"missing key gives the default", "Almennt", "Nothing", "dflt"},
    {"comment line is no key", "Almennt", ";PortServer", "dflt"},
    {"key of another section is not seen", "Almennt", "Server", "dflt"},
    {"missing section gives the default", "Engin", "TimeOut", "dflt"},
};

TEST_F(ProfileFileTest, ReadsWithWindowsProfileRules) {
    const std::string path = put("Korvall.ini", kSample);
    for (const auto& c : kReadCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profile::readString(path, c.section, c.key, "dflt", c.maxLen), c.expected);
    }
    // A missing file acts like a missing key. The default is cut to the length limit too: "123456"
    // at 3 gives "123".
    EXPECT_EQ(profile::readString((dir / "none.ini").string(), "Almennt", "TimeOut", "60000", 254),
              "60000");
    EXPECT_EQ(profile::readString((dir / "none.ini").string(), "A", "B", "123456", 3), "123");
}

TEST_F(ProfileFileTest, ReadsIntegersLikeAtoi) {
    const std::string path = put("n.ini",
                                 "[S]\nplain=42\nsigned=  -17x\nword=abc\nempty=\nplus=+8\n"
                                 "quoted=\"12\"\n");
    struct IntCase { const char* key; long expected; };
    // Text that is no number reads as 0, but an empty value gives the default 99, just as a
    // missing key does. Reading stops at the first character that does not fit, so "-17x" is -17.
    const IntCase cases[] = {{"plain", 42}, {"signed", -17}, {"word", 0}, {"empty", 99},
                             {"missing", 99}, {"plus", 8}, {"quoted", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(profile::readInt(path, "s", c.key, 99), c.expected);
    }
    EXPECT_EQ(profile::toInt(" \t 60000ms"), 60000);
    EXPECT_EQ(profile::toInt("-"), 0);
    // A number too large stops at the limit instead of wrapping round.
    EXPECT_EQ(profile::toInt("99999999999999999999999"), LONG_MAX);
}

TEST_F(ProfileFileTest, FoldsIcelandicLettersInNames) {
    // Windows-1252: "SÍUR" / "síur" and "ÞÆTTIR" / "þættir"
    const std::string path = put("i.ini", "[S\xCD" "UR]\n\xDE\xC6TTIR=1\n");
    // The lower-case letters lie 0x20 above the capitals (CD and ED, DE and FE), so folding plain
    // ASCII alone would not find this section.
    EXPECT_EQ(profile::readString(path, "s\xEDur", "\xFE\xE6ttir", "", 254), "1");
}

TEST_F(ProfileFileTest, FindsTheFileWhateverTheCaseOfItsName) {
    put("korvall.ini", "[Socket Korvall]\nServer=lower\n");
    const std::string asked = (dir / "Korvall.ini").string();
    EXPECT_EQ(profile::findFile(asked), (dir / "korvall.ini").string());
    EXPECT_EQ(profile::readString(asked, "Socket Korvall", "Server", "", 63), "lower");
    // No file under any spelling gives an empty path.
    EXPECT_EQ(profile::findFile((dir / "Other.ini").string()), "");
    // With both spellings present, the exact one is preferred.
    put("Korvall.ini", "[Socket Korvall]\nServer=exact\n");
    EXPECT_EQ(profile::readString(asked, "Socket Korvall", "Server", "", 63), "exact");
}

TEST_F(ProfileFileTest, WriteReplacesTheValueAndKeepsEverythingElse) {
    const std::string path = put("w.ini",
                                 "; keep me\n[Socket Korvall]\nServer=a\nVQTALVORN = 1\n\n"
                                 "[GRUNNUR]\nLIVE=x\n");
    // The key keeps the spelling it has in the file, while the blanks around its "=" are dropped:
    // "VQTALVORN = 1" becomes "VQTALVORN=5001".
    ASSERT_TRUE(profile::writeString(path, "socket korvall", "VQtalvorn", "5001"));
    EXPECT_EQ(contents(path),
              "; keep me\n[Socket Korvall]\nServer=a\nVQTALVORN=5001\n\n[GRUNNUR]\nLIVE=x\n");
    // A new key goes after the section's last entry and before the blank line that parts it from
    // the next section.
    ASSERT_TRUE(profile::writeString(path, "Socket Korvall", "PortServer", "5000"));
    EXPECT_EQ(contents(path),
              "; keep me\n[Socket Korvall]\nServer=a\nVQTALVORN=5001\nPortServer=5000\n\n"
              "[GRUNNUR]\nLIVE=x\n");
    // A section that is missing is added. Its place is not fixed here, only that it reads back and
    // the others still do.
    ASSERT_TRUE(profile::writeString(path, "Almennt", "TimeOut", "1500"));
    EXPECT_EQ(profile::readString(path, "Almennt", "TimeOut", "", 254), "1500");
    EXPECT_EQ(profile::readString(path, "GRUNNUR", "LIVE", "", 254), "x");
}

TEST_F(ProfileFileTest, WriteCreatesFileAndFolderAndKeepsCrLf) {
    const std::string fresh = (dir / "sub" / "deeper" / "vardel.ini").string();
    // Folders that are missing on the way are made as well.
    ASSERT_TRUE(profile::writeString(fresh, "Prt", "Prentari", "PDF"));
    EXPECT_EQ(contents(fresh), "[Prt]\nPrentari=PDF\n");

    const std::string crlf = put("c.ini", "[A]\r\nk=1\r\n");
    // The new line takes the CR LF the file already uses; a file made from nothing gets plain LF.
    ASSERT_TRUE(profile::writeString(crlf, "A", "j", "2"));
    EXPECT_EQ(contents(crlf), "[A]\r\nk=1\r\nj=2\r\n");

    // the case-variant file is updated rather than a second file made beside it
    put("korvall.ini", "[Socket Korvall]\nServer=s\n");
    ASSERT_TRUE(profile::writeString((dir / "Korvall.ini").string(), "Socket Korvall", "PortServer", "7"));
    EXPECT_FALSE(fs::exists(dir / "Korvall.ini"));
    EXPECT_EQ(contents((dir / "korvall.ini").string()), "[Socket Korvall]\nServer=s\nPortServer=7\n");
}

TEST_F(ProfileFileTest, WriteRefusesLineBreaksThatWouldForgeLines) {
    const std::string path = put("x.ini", "[A]\nk=1\n");
    // Written as it stands, this value would read back as "1" followed by a section [B] of its
    // own.
    EXPECT_FALSE(profile::writeString(path, "A", "k", "1\n[B]\nevil=1"));
    EXPECT_FALSE(profile::writeString(path, "A\n[B", "k", "1"));
    // Reading splits at the first "=", so this would come back as key "k" with the value "j=1".
    EXPECT_FALSE(profile::writeString(path, "A", "k=j", "1"));
    EXPECT_EQ(contents(path), "[A]\nk=1\n");
}

TEST_F(ProfileFileTest, WriteRefusesNamesItCouldNotReadBack) {
    const std::string path = put("x.ini", "[A]\nk=1\n");
    // Reading trims names, takes ";" as the start of a comment and "[" as that of a section, so
    // none of these would be found again under the name given.
    for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
             {" A ", "k"}, {"A", " k"}, {"A", "k\t"}, {"A", ";k"}, {"A", "[k"}}) {
        EXPECT_FALSE(profile::writeString(path, section, key, "2")) << section << "/" << key;
    }
    EXPECT_EQ(contents(path), "[A]\nk=1\n");
}

TEST_F(ProfileFileTest, ValuesThatReadingWouldChangeAreQuotedAndReadBackAsWritten) {
    const std::string path = put("x.ini", "[A]\nk=1\n");
    // Reading trims blanks and takes off one pair of enclosing quotes, so a value such as "Laser
    // 3" with its own quotes needs a further pair around it.
    for (const std::string value : {"  a b  ", "\"Laser 3\"", "\"", "a\"", "", "\t"}) {
        ASSERT_TRUE(profile::writeString(path, "A", "k", value));
        // The default "-" tells a stored empty value from a key that was not found.
        EXPECT_EQ(profile::readString(path, "A", "k", "-", 255), value) << value;
    }
    // Plain values stay as they were written, without quotes.
    ASSERT_TRUE(profile::writeString(path, "A", "k", "5001"));
    EXPECT_EQ(contents(path), "[A]\nk=5001\n");
}

}  // namespace
