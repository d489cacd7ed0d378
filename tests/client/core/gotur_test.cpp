/*
 * Checks the street collection, the request that fills the shared copy of it, and the combo fill
 * that goes with that request. The first test works on a bare collection; the fixture's tests
 * queue a scripted reply with expectStreets(), call SaekjaGotur or FyllaGotulista, and then look
 * at gotuState().gGotur and at the combo. The reply has to be queued before the call that asks for
 * it. The collection in gotuState() is global, so the fixture empties it before each test.
 */
#include "gotur.h"

#include "qtprint.h"
#include "testlink.h"
#include "vbcombo.h"
#include "vberror.h"
#include "vbevents.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(StreetCollection, KeysPositionsAndErrors) {
    core::colGotur c;
    c.Add(QStringLiteral("11"), 1, QString(), QStringLiteral("K11"));
    c.Add(QStringLiteral("22"), 2, QStringLiteral("II"), QStringLiteral("K22"));
    c.Add(QStringLiteral("33"), 3, QString());   // no key
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.Item(2).romversk, "II");
    EXPECT_EQ(c.Item(QStringLiteral("K11")).tegund, 1);
    EXPECT_EQ(c.Item(3).audkenni, "33");

    // A refused Add must leave the collection as it was, which is why the count is read again
    // afterwards.
    EXPECT_EQ(adapters::errorNumberOf([&] { c.Add(QStringLiteral("11"), 0, QString(), QStringLiteral("K11")); }), vb::DuplicateKey);
    EXPECT_EQ(c.count(), 3);
    // An unknown key and a bad position raise different errors. Positions run from 1 to count(),
    // so with three streets both 0 and 4 are out of range.
    EXPECT_EQ(adapters::errorNumberOf([&] { c.Item(QStringLiteral("K99")); }), vb::InvalidProcedureCall);
    EXPECT_EQ(adapters::errorNumberOf([&] { c.Item(4); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(adapters::errorNumberOf([&] { c.Item(0); }), vb::SubscriptOutOfRange);

    // Removing K11 moves "22" from position 2 to 1. Remove(1) then takes "22" away together with
    // its key, and "33" ends up at position 1.
    c.Remove(QStringLiteral("K11"));
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(c.Item(QStringLiteral("K22")).audkenni, "22");   // keys follow the move
    c.Remove(1);
    EXPECT_FALSE(c.contains(QStringLiteral("K22")));
    EXPECT_EQ(c.Item(1).audkenni, "33");
}

// FyllaGotulista is handed just a window and has to find the combo in it, so the object name
// "cboGotur" matters here. The clicks counter tells whether a fill raised Click.
struct StreetsTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        core::gotuState() = {};
        cboGotur = adapters::named(new adapters::VbCombo(&window, 2), QStringLiteral("cboGotur"));
        QObject::connect(cboGotur, &adapters::VbCombo::Click, [this] { ++clicks; });
    }
    // The request text matches the pair "1000" and "01" that the tests pass as RequestText;
    // changing one means changing the other.
    talvpeer::Step& expectStreets() { return peer().expect(852, "1000;01;", 40); }

    QWidget window;
    adapters::VbCombo* cboGotur = nullptr;
    int clicks = 0;
};

// The second field is the identifier, the third the kind, the fourth the name, the fifth the
// numeral and the sixth a further part of the name. The fourth record is therefore shown as "Vík
// IV eystri" and carries 90 as item data.
const std::vector<std::string> kStreets = {
    "x;1234;1;Laugavegur;;;",
    "x;1235;1;Laugavegur;II;;",
    "x;88;2;Hóll;;ytri;",
    "x;90;3;Vík;IV;eystri;",
};

TEST_F(StreetsTest, SaekjaGoturKeepsEveryStreetByKey) {
    core::gotuState().gGotur.Add(QStringLiteral("1"), 0, QString(), QStringLiteral("K1"));
    expectStreets().list(kStreets);
    core::SaekjaGotur(core::RequestText{core::raw(QStringLiteral("1000")), core::raw(QStringLiteral("01"))});
    const core::colGotur& g = core::gotuState().gGotur;
    ASSERT_EQ(g.count(), 4);
    EXPECT_FALSE(g.contains(QStringLiteral("K1")));   // replaced, not added to
    EXPECT_EQ(g.Item(QStringLiteral("K1235")).romversk, "II");
    EXPECT_EQ(g.Item(QStringLiteral("K88")).tegund, 2);

    // A failed request must also drop the four streets of the fetch before it, so that no stale
    // list stays behind.
    expectStreets().replyCode(-201);
    core::SaekjaGotur(core::RequestText{core::raw(QStringLiteral("1000")), core::raw(QStringLiteral("01"))});
    EXPECT_EQ(core::gotuState().gGotur.count(), 0);
}

TEST_F(StreetsTest, FyllaGotulistaMatchesTheCollection) {
    expectStreets().list(kStreets);
    core::FyllaGotulista(window, core::RequestText{core::raw(QStringLiteral("1000")), core::raw(QStringLiteral("01"))});
    const QStringList shown = {"Laugavegur", "Laugavegur II", "Hóll ytri", "Vík IV eystri"};
    ASSERT_EQ(cboGotur->ListCount(), shown.size());
    const core::colGotur& g = core::gotuState().gGotur;
    EXPECT_EQ(g.count(), cboGotur->ListCount());
    // The item data is the identifier as a number, and gotuLykill turns it back into the
    // collection's key. This ties a combo row to its street: row 0 holds 1234 and must lead to the
    // street whose audkenni is "1234".
    for (int i = 0; i < cboGotur->ListCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cboGotur->List(i), shown[i]);
        const core::clsgotur& s = g.Item(core::gotuLykill(QString::number(cboGotur->ItemData(i))));
        EXPECT_EQ(s.audkenni, QString::number(cboGotur->ItemData(i)));
    }
    EXPECT_EQ(cboGotur->ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(StreetsTest, TheChosenStreetIsChosenAgain) {
    struct Case {
        const char* name;
        int chosen;          // -1: none, the Tag speaks
        const char* tag;
        int expected;
        int clicks;
    };
    // The rows are 0: 1234, 1: 1235, 2: 88 and 3: 90. The Tag "1235" therefore selects row 1,
    // while in the last case the Tag "90" would give row 3 but the earlier choice of row 0 is
    // kept.
    const Case cases[] = {
        {"the chosen entry", 2, "", 2, 1},
        {"the Tag with nothing chosen", -1, "1235", 1, 1},
        {"a Tag not in the reply", -1, "777", -1, 0},
        {"the chosen entry wins over the Tag", 0, "90", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectStreets().list(kStreets);
        core::FyllaGotulista(window, core::RequestText{core::raw(QStringLiteral("1000")), core::raw(QStringLiteral("01"))});
        cboGotur->setListIndex(c.chosen);
        cboGotur->setTag(QString::fromUtf8(c.tag));
        // Reset after the selection is set up, so that only a Click raised by the second fill is
        // counted.
        clicks = 0;
        expectStreets().list(kStreets);
        core::FyllaGotulista(window, core::RequestText{core::raw(QStringLiteral("1000")), core::raw(QStringLiteral("01"))});
        EXPECT_EQ(cboGotur->ListIndex(), c.expected);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(StreetsTest, AnEmptyOrFailedReplyLeavesTheListEmpty) {
    // The old entry shows that the combo is cleared even when no street arrives to replace it.
    cboGotur->AddItem(QStringLiteral("old"));
    expectStreets().list({});
    core::FyllaGotulista(window, core::RequestText{core::raw(QStringLiteral("1000")), core::raw(QStringLiteral("01"))});
    EXPECT_EQ(cboGotur->ListCount(), 0);
    EXPECT_EQ(core::gotuState().gGotur.count(), 0);

    cboGotur->AddItem(QStringLiteral("old"));
    expectStreets().replyCode(-201);
    core::FyllaGotulista(window, core::RequestText{core::raw(QStringLiteral("1000")), core::raw(QStringLiteral("01"))});
    EXPECT_EQ(cboGotur->ListCount(), 0);
}

TEST_F(StreetsTest, ABadRecordFailsToTheCallerAfterTheReplyIsRead) {
    struct Case {
        const char* name;
        std::vector<std::string> records;
        int error;
    };
    // The first two cases put a good record after the bad one. It must still be taken off the link
    // before the error reaches the caller, or it would be read as part of the next reply.
    const Case cases[] = {
        {"a kind that is no number", {"x;1;1;A;;;", "x;2;z;B;;;", "x;3;1;C;;;"}, vb::TypeMismatch},
        {"the same street twice", {"x;1;1;A;;;", "x;1;1;A;;;", "x;3;1;C;;;"}, vb::DuplicateKey},
        {"an identifier that is no number", {"x;1;1;A;;;", "x;q;1;B;;;"}, vb::TypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectStreets().list(c.records);
        EXPECT_EQ(adapters::errorNumberOf([&] { core::FyllaGotulista(window, core::RequestText{core::raw(QStringLiteral("1000")), core::raw(QStringLiteral("01"))}); }), c.error);
        EXPECT_EQ(link.problems(), "");   // nothing of the reply is left on the link
    }
    expectStreets().list({"x;1;1;A;;;", "x;2;z;B;;;", "x;3;1;C;;;"});
    EXPECT_EQ(adapters::errorNumberOf([&] { core::SaekjaGotur(core::RequestText{core::raw(QStringLiteral("1000")), core::raw(QStringLiteral("01"))}); }), vb::TypeMismatch);
    // The street before the bad record stays in the collection; the bad one and the one after it
    // are not added.
    EXPECT_EQ(core::gotuState().gGotur.count(), 1);
}

// The combo is looked up before anything is sent, so the error leaves the transcript empty.
TEST_F(StreetsTest, AWindowWithoutTheComboIsAnError) {
    QWidget other;
    EXPECT_EQ(adapters::errorNumberOf([&] { core::FyllaGotulista(other, core::RequestText{core::raw(QStringLiteral("1000")), core::raw(QStringLiteral("01"))}); }), vb::ObjectNotSet);
    EXPECT_TRUE(peer().transcript().empty());
}

}  // namespace
