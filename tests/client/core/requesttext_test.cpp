#include "requesttext.h"
#include "beidni.h"

#include "qtprint.h"
#include "testlink.h"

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

struct RequestTextSendTest : ClientTest {};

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
