// The string builder, the JSON reader and the base64 decoder.
#include "JSON.h"
#include "basRadix64.h"
#include "cStringBuilder.h"
#include "vberror.h"

#include <gtest/gtest.h>

namespace {

// Tests three text helpers that need no fixture and no scripted replies: a string builder that
// grows in chunks, a forgiving JSON reader and a base64 decoder. Out-of-range positions and
// undecodable text are reported by throwing vb::Error, which errorOf turns into its number so that
// it can be compared, with 0 for no throw; other exceptions pass through. The tests share no state
// and can run in any order.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number;
    }
    return 0;
}

}  // namespace

TEST(cStringBuilder, GrowsByWholeChunks) {
    web::cStringBuilder sb;
    EXPECT_EQ(sb.toString(), "");
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    sb.Append(QStringLiteral("x"));
    EXPECT_EQ(sb.Length(), 1);
    EXPECT_EQ(sb.Capacity(), 8192);

    web::cStringBuilder big;
    big.Append(QString(20000, u'a'));
    // Room is added in chunks of 8192: two hold 16384, too few for 20000 characters, so it takes
    // three, 24576.
    EXPECT_EQ(big.Capacity(), 24576);

    web::cStringBuilder ins;
    ins.Append(QStringLiteral("0123456789"));
    // The insert has to make room for 20010 characters and move the ten old ones behind the new
    // text.
    ins.Insert(0, QString(20000, u'b'));
    EXPECT_EQ(ins.Capacity(), 24576);
    EXPECT_EQ(ins.toString().right(10), "0123456789");
    EXPECT_EQ(ins.Length(), 20010);
}

TEST(cStringBuilder, BoundsErrorsLeaveTheContent) {
    web::cStringBuilder sb;
    sb.setTheString(QStringLiteral("abcdefg"));
    // Position 5 plus 3 characters reaches 8, past the 7 there are. The insert at 8 fails for the
    // same reason, but inserting exactly at the end is allowed, as the "!" below shows.
    EXPECT_EQ(errorOf([&] { sb.Remove(5, 3); }), 9);
    EXPECT_EQ(errorOf([&] { sb.Insert(8, QStringLiteral("x")); }), 9);
    EXPECT_EQ(sb.toString(), "abcdefg");
    sb.Remove(1, 2);
    EXPECT_EQ(sb.toString(), "adefg");
    sb.Insert(5, QStringLiteral("!"));
    sb.AppendNL(QStringLiteral("z"));
    EXPECT_EQ(sb.toString(), "adefg!z\r\n");
    // Find counts from 1 and gives 0 for no match, while Remove and Insert count from 0. It
    // respects case unless Text is asked for.
    EXPECT_EQ(sb.Find(QStringLiteral("DEF"), 0, web::cStringBuilder::Compare::Text), 2);
    EXPECT_EQ(sb.Find(QStringLiteral("DEF")), 0);
}

TEST(cStringBuilder, HeapMinimizeKeepsAtMostOneFreeChunk) {
    web::cStringBuilder sb;
    sb.Clear();
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 0);
    sb.Append(QString(40960, u'a'));
    sb.Remove(10, 40950);
    // Removing text keeps all five chunks; only HeapMinimize gives room back, here down to the one
    // chunk that ten characters need.
    EXPECT_EQ(sb.Capacity(), 40960);
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.toString(), QString(10, u'a'));
}

TEST(JSON, ReadsForgivingly) {
    using web::JSON::Parse;
    auto num = [](const web::JsonValue& v, const char* key) {
        const web::JsonValue* m = v.Item(QString::fromLatin1(key));
        return m ? m->toNumber() : -1.0;
    };
    // Names are stored in upper case, so 'a' and 'A' are one member, and the first value is kept.
    const auto dup = Parse(QStringLiteral("{'a':1,'A':2}"));
    ASSERT_TRUE(dup && dup->isObject());
    EXPECT_EQ(dup->Count(), 1);
    EXPECT_EQ(num(*dup, "A"), 1.0);

    const auto names = Parse(QStringLiteral("{first name: 'x', 'key' : 'value', \"q\":12.5}"));
    ASSERT_TRUE(names);
    // The blank inside an unquoted name is dropped, and Item is asked for the upper-case form.
    EXPECT_EQ(names->Item(QStringLiteral("FIRSTNAME"))->text(), "x");
    EXPECT_EQ(names->Item(QStringLiteral("KEY"))->text(), "value");
    EXPECT_EQ(num(*names, "Q"), 12.5);

    const auto open = Parse(QStringLiteral("[1,2"));
    ASSERT_TRUE(open && open->isArray());
    ASSERT_EQ(open->Count(), 2);
    // The 2 is cut off by the end of the text, so its element is counted but left Empty.
    EXPECT_EQ(open->elements().at(1).kind(), web::JsonValue::Kind::Empty);

    const auto comments = Parse(QStringLiteral("/* note */ {'a':true} // end"));
    ASSERT_TRUE(comments);
    EXPECT_TRUE(comments->Item(QStringLiteral("A"))->toBool());
    const auto parens = Parse(QStringLiteral("({'a':null})"));
    ASSERT_TRUE(parens);
    EXPECT_TRUE(parens->Item(QStringLiteral("A"))->isNull());

    EXPECT_FALSE(Parse(QStringLiteral("  \"text\"")));
    // A number that does not convert ends its object with what came before.
    const auto bad = Parse(QStringLiteral("{'a':1,'b':1-2,'c':3}"));
    ASSERT_TRUE(bad);
    // "1-2" is read as one number and fails, and 'c' after it is lost as well.
    EXPECT_EQ(bad->Count(), 1);
}

TEST(JSON, UnicodeEscapesAndDepth) {
    using web::JSON::Parse;
    const auto letters = Parse(QStringLiteral("{'x':'\\u00e1','y':'\\u0161','z':'a\\/b\\n'}"));
    ASSERT_TRUE(letters);
    EXPECT_EQ(letters->Item(QStringLiteral("X"))->text(), "á");
    EXPECT_EQ(letters->Item(QStringLiteral("Y"))->text(), "š");
    EXPECT_EQ(letters->Item(QStringLiteral("Z"))->text(), "a/b\n");

    // Arrays nested 2000 deep must still parse, so a depth limit below that would fail here.
    const QString deep = QString(2000, u'[') + QString(2000, u']');
    const auto nested = Parse(deep);
    ASSERT_TRUE(nested && nested->isArray());
}

TEST(JSON, GettersIgnoreCase) {
    const auto v = web::JSON::Parse(QStringLiteral("{\"Skeyti\":\"  boð \",\"n\":null,\"d\":{\"a\":1}}"));
    ASSERT_TRUE(v);
    for (const char* name : {"Skeyti", "SKEYTI", "skeyti"}) {
        // The getter writes the upper-case form back into the key, so each round needs its own
        // string. The value comes back trimmed.
        QString key = QString::fromLatin1(name);
        EXPECT_EQ(web::JSON::JsonGetString(*v, key, QStringLiteral("-")), "boð");
        EXPECT_EQ(key, "SKEYTI");
    }
    QString n = QStringLiteral("n");
    // A null member counts as missing and gives the default.
    EXPECT_EQ(web::JSON::JsonGetString(*v, n, QStringLiteral("-")), "-");
    bool found = false;
    QString d = QStringLiteral("d");
    EXPECT_TRUE(web::JSON::JsonGetObject(*v, d, found).isObject());
    EXPECT_TRUE(found);
    // Reset because the call before left it true; a caller should also start from false, as this
    // does not show that a miss clears it.
    found = false;
    QString missing = QStringLiteral("vantar");
    EXPECT_EQ(web::JSON::JsonGetObject(*v, missing, found).Count(), 0);
    EXPECT_FALSE(found);
}

TEST(Base64Decode, DecodesGroupsAndPadding) {
    EXPECT_EQ(web::Base64Decode(QStringLiteral("QQ==")), QByteArray("A"));
    EXPECT_EQ(web::Base64Decode(QStringLiteral("QUI=")), QByteArray("AB"));
    EXPECT_EQ(web::Base64Decode(QStringLiteral("QUJD")), QByteArray("ABC"));
    // Three characters are not a whole group of four and give no bytes; the fifth character in the
    // next line is dropped the same way.
    EXPECT_EQ(web::Base64Decode(QStringLiteral("QUJ")), QByteArray());
    EXPECT_EQ(web::Base64Decode(QStringLiteral("QUJDR")), QByteArray("ABC"));
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(300, '\x9c') + QByteArray("%%EOF");
    QString wrapped;
    const QString plain = QString::fromLatin1(pdf.toBase64());
    // Line breaks after every 76 characters must be skipped by the decoder.
    for (qsizetype i = 0; i < plain.size(); i += 76) wrapped += plain.mid(i, 76) + QStringLiteral("\r\n");
    EXPECT_EQ(web::Base64Decode(wrapped), pdf);
    // Text with nothing but blanks throws, unlike the short group above, which gives an empty
    // result.
    EXPECT_EQ(errorOf([] { web::Base64Decode(QStringLiteral("    ")); }), 9);
}
