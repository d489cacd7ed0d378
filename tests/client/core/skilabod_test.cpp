/*
 * Checks how message numbers and database error numbers become the texts a user sees. SynaSkilabod
 * takes the last return code from the session's header and answers through the status panel, a
 * beep or a stop box, which the two recorders of the fixture catch. FaGagnagrunnsVillu only
 * returns a sentence. Both are run from tables, and since the session is global, the code or user
 * number must be set before the call.
 */
#include "skilabod.h"

#include "messagesinkrecorder.h"
#include "qtprint.h"
#include "recordingstatusline.h"
#include "session.h"

#include <gtest/gtest.h>

namespace {

// A header as the server would have left it, with the return code in its 8-character field.
void lastCode(const QString& skilakodi) { core::session().gSvarhaus = {QStringLiteral("00"), skilakodi, {}, {}}; }

struct StatusMessageTest : ::testing::Test {
    void SetUp() override { core::session() = {}; }
    MessageSinkRecorder boxes;
    RecordingStatusLine status;
};

struct MessageCase {
    const char* name;
    int nr;
    // The default applies only where a row leaves the member out. A {} in the table gives an empty
    // string instead.
    QString skilakodi = QStringLiteral("       0");
    QString panel = QStringLiteral("untouched");   // what the panel shows afterwards
    int beeps = 0;
    QString box = {};                               // a stop box with this text
};

// For 105 the code in the header picks the text, and its sign counts: 239 is a repeated key, -239
// falls through to the general text. Numbers 113 and 114 print the code as a number, so five
// blanks and 243 become 243, while 128 and the sqlvilla texts quote the field with its blanks.
const MessageCase kMessageCases[] = {
    {"0 clears the panel", 0, {}, "", 0},
    {"106 without a beep", 106, {}, "Færsla uppfærð", 0},
    {"111 beeps although it reports a success", 111, {}, "Færslu eytt", 1},
    {"117 keeps its trailing blank", 117, {}, "Tókst ekki að skrifa í tengi ", 1},
    {"127 leaves the panel alone", 127, {}, "untouched", 0},
    {"130 does nothing", 130, {}, "untouched", 0},
    {"a negative number does nothing", -3, {}, "untouched", 0},
    {"50 does nothing", 50, {}, "untouched", 0},
    {"114 appends the code as a number", 114, "     243", "Villa eyða úr vinnugrunni 243", 1},
    {"113 with a negative code", 113, "    -243", "Villa eyða úr log-skrá -243", 1},
    {"128 quotes the raw field", 128, "    -201", "Villa:     -201 . Gögn ekki send", 1},
    {"105 after not found", 105, "     100", "Fann ekki færslu", 1},
    {"105 after 239", 105, "     239", "Færsla til með sama lykil, sqlvilla:      239", 1},
    {"105 after -239 falls to the last row", 105, "    -239", "Tókst ekki að uppfæra færslu, sqlvilla:     -239", 1},
    {"105 after a field without a number", 105, "   abc  ", "Tókst ekki að uppfæra færslu, sqlvilla:    abc  ", 1},
    {"105 after 952 goes to the panel", 105, "     952", "Leyniorð ekki rétt", 1},
    {"105 after 272 is a stop box", 105, "     272", "untouched", 1, "Engin 'SELECT' réttindi á töflu"},
    {"105 after 674 is a stop box", 105, "     674", "untouched", 1, "Stefja finnst ekki eða ekki næganleg réttindi"},
};

TEST_F(StatusMessageTest, WritesTheNumberedTexts) {
    for (const auto& c : kMessageCases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all rows, so beeps and boxes of the row before must go first.
        boxes.clear();
        core::StatusLine& line = status;
        // A known text in the panel makes it possible to tell that a call wrote nothing from a
        // call that cleared it.
        line.setPanelText(core::StatusPanel::panBod, QStringLiteral("untouched"));
        lastCode(c.skilakodi);
        // The result is 0 for each row, also for unknown numbers and reported errors, so it says
        // nothing about the outcome.
        EXPECT_EQ(core::SynaSkilabod(c.nr), 0);
        EXPECT_EQ(status.message(), c.panel);
        EXPECT_EQ(boxes.beeps(), c.beeps);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.boxes().isEmpty());
        } else {
            // Ends the test when there is no box, before the lines below index into the list.
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
            EXPECT_EQ(boxes.boxes()[0].style, 16);
            EXPECT_FALSE(boxes.boxes()[0].plain);
        }
    }
}

struct ErrorTextCase {
    const char* name;
    QString number;
    QString expected;
};

// Unlike the table above, sign and leading blanks do not matter here. Reading stops at a blank, so
// 952 x counts as 952, but 243.5 is not cut to 243. A number without a sentence is put unchanged
// after the general text.
const ErrorTextCase kErrorTextCases[] = {
    {"minus sign", "-243", "Færsla þegar læst af öðrum"},
    {"no sign", "243", "Færsla þegar læst af öðrum"},
    {"leading blanks", "   -100", "Fann ekki færslu"},
    {"not listed keeps the caller's text", "-999", "Informix villa -999"},
    {"empty", "", "Informix villa "},
    {"a fraction matches no row", "243.5", "Informix villa 243.5"},
    {"a trailing word is not read", "952 x", "Leyniorð ekki rétt"},
    {"the read rights name the user", "-329", "Vantar lesréttindi í gagnagrunn fyrir notanda, 57"},
    {"674", "674", "Gagnagrunnsfall ekki til, eða notandi hefur ekki réttindi til að nota það"},
};

TEST(FaGagnagrunnsVillu, GivesTheSentenceOfTheNumber) {
    core::session() = {};
    // Must follow the reset above. The sentence for -329 ends with this number.
    core::session().gNotandaNr = 57;
    for (const auto& c : kErrorTextCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::FaGagnagrunnsVillu(c.number), c.expected);
    }
}

}  // namespace
