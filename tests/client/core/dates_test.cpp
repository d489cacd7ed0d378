/*
 * Checks how dates kept as text are completed, mended and given a separator. Completing and
 * mending work on eight characters in the order month, day, year, and two tables run them through
 * ordinary and impossible dates. The fixture empties the session and holds today at 14 December
 * 2026, so the parts nobody typed have known values. The session's separator matters to
 * LagaDagsetningu but must not show in a completed date.
 */
#include "dates.h"
#include "fixedclock.h"
#include "qtprint.h"
#include "session.h"

#include <gtest/gtest.h>

namespace {

// The session is emptied before each test because the separator set in one would otherwise reach
// the next. The clock is a member, so it is in force for the whole test body.
struct DateTest : ::testing::Test {
    void SetUp() override { core::session() = {}; }
    FixedClock clock{QDate(2026, 12, 14)};
};

struct BuildCase { const char* name; QString day, month, year, expected; };
// An empty part comes from today: day 5 alone gives 12052026. A zero day or month counts as 1, and
// a day past the month's end falls back to its last one, so 31 February gives 29 in 2024 and 28 in
// 2023. A part of the wrong length is passed over: year 24 leaves 2026 and day 123 leaves 14.
const BuildCase kBuildCases[] = {
    {"day only", QStringLiteral("5"), {}, {}, QStringLiteral("12052026")},
    {"day 0 is the first", QStringLiteral("0"), {}, {}, QStringLiteral("12012026")},
    {"month 0 is January", QStringLiteral("3"), QStringLiteral("0"), {}, QStringLiteral("01032026")},
    {"31 February of a leap year", QStringLiteral("31"), QStringLiteral("2"), QStringLiteral("2024"), QStringLiteral("02292024")},
    {"31 February of another year", QStringLiteral("31"), QStringLiteral("2"), QStringLiteral("2023"), QStringLiteral("02282023")},
    {"31 November", QStringLiteral("31"), QStringLiteral("11"), {}, QStringLiteral("11302026")},
    {"31 December stays", QStringLiteral("31"), QStringLiteral("12"), {}, QStringLiteral("12312026")},
    {"two-digit year keeps today's", QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("24"), QStringLiteral("03012026")},
    {"nothing typed is today", {}, {}, {}, QStringLiteral("12142026")},
    {"blanks around a part", QStringLiteral(" 5 "), QStringLiteral(" 3"), QStringLiteral(" 2025 "), QStringLiteral("03052025")},
    {"three digits keep today's day", QStringLiteral("123"), {}, {}, QStringLiteral("12142026")},
};

TEST_F(DateTest, SmidaDagsetninguCompletesFromToday) {
    for (const auto& c : kBuildCases) {
        // Names the row in a failure message; EXPECT lets the loop go on to the rows after it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::SmidaDagsetningu(c.day, c.month, c.year), c.expected);
    }
}

TEST_F(DateTest, SmidaDagsetninguIsNotChangedByTheSeparator) {
    core::session().gDagsSkil = QStringLiteral("-");
    EXPECT_EQ(core::SmidaDagsetningu(QStringLiteral("5"), {}, {}), QStringLiteral("12052026"));
}

struct MendCase { const char* name; QString date, expected; };
// The year decides February: 2100 divides by 100 but not by 400, so day 30 becomes 28. Days 0 and
// 32 and month 13 are no such overrun and come back as they were. Only the two day characters are
// rewritten, which is why the blank in " 2311999" survives, and a missing year counts as 0, a leap
// year, giving 0229.
const MendCase kMendCases[] = {
    {"30 February 2100 is no leap day", QStringLiteral("02302100"), QStringLiteral("02282100")},
    {"29 February 2000 is one", QStringLiteral("02292000"), QStringLiteral("02292000")},
    {"29 February 1900 is not", QStringLiteral("02291900"), QStringLiteral("02281900")},
    {"31 April", QStringLiteral("04312026"), QStringLiteral("04302026")},
    {"31 June", QStringLiteral("06312026"), QStringLiteral("06302026")},
    {"30 April stays", QStringLiteral("04302026"), QStringLiteral("04302026")},
    {"day 32 is left", QStringLiteral("01322026"), QStringLiteral("01322026")},
    {"day 0 is left", QStringLiteral("02002026"), QStringLiteral("02002026")},
    {"month 13 is left", QStringLiteral("13312026"), QStringLiteral("13312026")},
    {"parts read leniently", QStringLiteral(" 2311999"), QStringLiteral(" 2281999")},
    {"no year reads as year 0", QStringLiteral("0231"), QStringLiteral("0229")},
    {"empty", QString(), QString()},
};

TEST_F(DateTest, LagaDagafjoldaPullsAnImpossibleDayBack) {
    for (const auto& c : kMendCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::LagaDagafjolda(c.date), c.expected);
    }
}

// Here the text is already written with slashes and nothing but the slashes changes; the order of
// the parts is kept.
TEST_F(DateTest, LagaDagsetninguPutsTheSeparatorInPlaceOfSlashes) {
    core::session().gDagsSkil = QStringLiteral(".");
    EXPECT_EQ(core::LagaDagsetningu(QStringLiteral("14/12/2026")), QStringLiteral("14.12.2026"));
    core::session().gDagsSkil = QStringLiteral("-x");  // the first character only
    EXPECT_EQ(core::LagaDagsetningu(QStringLiteral("14/12/2026")), QStringLiteral("14-12-2026"));
    core::session().gDagsSkil = QStringLiteral("/");
    EXPECT_EQ(core::LagaDagsetningu(QStringLiteral("14/12/2026")), QStringLiteral("14/12/2026"));
}

// Needs neither session nor clock, so it stands outside the fixture. 2100 and 2000 part the two
// century rules: a century is a leap year when 400 divides it.
TEST(LeapYears, GregorianRule) {
    EXPECT_TRUE(core::isLeapYear(2024));
    EXPECT_FALSE(core::isLeapYear(2023));
    EXPECT_FALSE(core::isLeapYear(2100));
    EXPECT_TRUE(core::isLeapYear(2000));
}

}  // namespace
