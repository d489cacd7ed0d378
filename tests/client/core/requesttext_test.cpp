#include "requesttext.h"
#include "beidni.h"
#include "fasteignir.h"
#include "session.h"

#include "qtprint.h"
#include "testlink.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using core::RequestText;

struct TextCase {
    const char* name;
    RequestText text;
    QString expected;
};

TEST(RequestText, EachFieldSaysWhereItComesFrom) {
    const TextCase cases[] = {
        {"typed fields are cleaned, raw ones kept",
         RequestText{core::raw(QStringLiteral("123456")), core::typed(QStringLiteral("a;b;c")), core::number(-7)},
         QStringLiteral("123456;a b,c;-7;")},
        {"a lone separator typed", RequestText{core::typed(QStringLiteral(";"))}, QStringLiteral(" ;")},
        {"empty fields", RequestText{core::raw(QStringLiteral("x"))}.empty(3), QStringLiteral("x;;;;")},
        {"a key without separators",
         RequestText::bare({core::raw(QStringLiteral("123456")), core::raw(QStringLiteral("01")),
                            core::typed(QStringLiteral(";102"))}),
         QStringLiteral("12345601 102")},
        {"a part built on its own",
         RequestText{core::raw(QStringLiteral("1"))}.add(RequestText{core::typed(QStringLiteral("2;3"))}),
         QStringLiteral("1;2 3;")},
        {"nothing", RequestText{}, QString()},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.text(), c.expected);
        EXPECT_FALSE(c.text.isRefused());
    }
}

TEST(RequestText, ARefusedFieldWithASeparatorRefusesTheWholeText) {
    const RequestText ok{core::refused(QStringLiteral("anna")), core::refused(QStringLiteral("lykill"))};
    EXPECT_FALSE(ok.isRefused());
    EXPECT_EQ(ok.text(), "anna;lykill;");
    for (const char* bad : {";", "a;b;c", "lykill;"}) {
        SCOPED_TRACE(bad);
        RequestText t{core::raw(QStringLiteral("anna"))};
        t << core::refused(QString::fromUtf8(bad));
        EXPECT_TRUE(t.isRefused());
        EXPECT_EQ(t.text(), "");
        EXPECT_TRUE(RequestText{}.add(t).isRefused());
    }
}

// A field named one field that holds a ';' would split into two on the server: the text never goes out,
// wherever the field sits, while a record the program joined itself keeps its separators.
TEST(RequestText, ARawFieldHoldingASeparatorSplitsTheWholeText) {
    const TextCase cases[] = {
        {"alone", RequestText{core::raw(QStringLiteral("20;x"))}, QString()},
        {"among others", RequestText{core::number(2), core::raw(QStringLiteral("a;b")), core::typed(QStringLiteral("c"))}, QString()},
        {"in a key", RequestText::bare({core::raw(QStringLiteral("123456")), core::raw(QStringLiteral(";01"))}), QString()},
        {"trimmed", RequestText{core::raw(QStringLiteral(" a;b ")).trimmed()}, QString()},
        {"in a part built on its own", RequestText{core::raw(QStringLiteral("1"))}.add(RequestText{core::raw(QStringLiteral("2;3"))}),
         QString()},
        {"a joined record", RequestText::bare({core::joined(QStringLiteral("123456;0;"))}), QStringLiteral("123456;0;")},
        {"a joined key and its flag", RequestText::bare({core::joined(QStringLiteral("123456;*;"))}).add(RequestText{core::number(304)}),
         QStringLiteral("123456;*;304;")},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.text(), c.expected);
        EXPECT_EQ(c.text.splitsAField(), c.expected.isEmpty());
        EXPECT_FALSE(c.text.isRefused()) << "no field of the user's was refused";
    }
    EXPECT_EQ(RequestText({core::raw(QStringLiteral("x")), core::raw(QStringLiteral("a;b")), core::raw(QStringLiteral("c;d"))})
                  .splitField(),
              "a;b");
}

struct RequestTextSendTest : ClientTest {};

// A property number is the first seven characters of its record, taken whole. A record with a ';' among
// them stops the creation that would carry it: nothing of it goes out, the broken assumption is logged
// naming the request, and a test that meets it fails.
TEST_F(RequestTextSendTest, ARawFieldHoldingASeparatorStopsItsRequestAndFailsTheTest) {
    core::session().gKembiham = true;
    peer().expect(877, "2001;", 1).replyOk().record("12;4567rest");
    peer().expect(501, "", 0).replyOk();
    peer().expect(503, "", 0).replyOk();   // the creation failed: its transaction is rolled back
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        EXPECT_FALSE(core::StofnaFasteign(QStringLiteral("0"), QStringLiteral("2001"), QStringLiteral("  "), 1));
    }
    ASSERT_EQ(failures.size(), 1);
    const std::string failure = failures.GetTestPartResult(0).message();
    EXPECT_NE(failure.find("request 541"), std::string::npos) << failure;
    EXPECT_NE(failure.find("\"12;4567\""), std::string::npos) << failure;
    EXPECT_TRUE(link.debugLog().contains(QStringLiteral("request 541 not sent")));
    for (const auto& f : peer().transcript()) EXPECT_NE(f.nr, 541);
}

// A caller that forgot its refusal still sends nothing: the text would shift the server's fields.
TEST_F(RequestTextSendTest, ARefusedTextIsNeverSent) {
    EXPECT_EQ(core::SendaBeidni(111, RequestText{core::refused(QStringLiteral("a;b"))}, 1), core::kNotSent);
    EXPECT_TRUE(peer().transcript().empty());
    peer().expect(860, "0000;01;1 2,3;0;", 1).replyOk();
    EXPECT_EQ(core::SendaBeidni(860, RequestText{core::raw(QStringLiteral("0000")), core::raw(QStringLiteral("01")),
                                                 core::typed(QStringLiteral("1;2;3")), core::number(0)},
                                1),
              0);
}

}  // namespace
