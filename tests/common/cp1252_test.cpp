/*
 * Converts text between UTF-8 and Windows-1252 and checks exact bytes, the way back, and what
 * becomes of characters without a place there.
 */
#include "cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, IcelandicLettersAndEuroRoundTrip) {
    const std::string utf8 = "ÁáÐðÉéÍíÓóÚúÝýÞþÆæÖö€";
    const std::string bytes = cp1252::fromUtf8(utf8);
    ASSERT_EQ(bytes.size(), 21u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0xD0);   // Ð
    EXPECT_EQ(static_cast<unsigned char>(bytes[16]), 0xC6);  // Æ
    EXPECT_EQ(static_cast<unsigned char>(bytes[20]), 0x80);  // €
    EXPECT_EQ(cp1252::toUtf8(bytes), utf8);
}

TEST(Cp1252, OutsideTheCodePageBecomesQuestionMark) {
    // The literal is split because "b" is a hex digit and would join the escape.
    EXPECT_EQ(cp1252::fromUtf8("a\xC4\x8D" "b"), "a?b");      // č
    EXPECT_EQ(cp1252::fromUtf8("\xF0\x9F\x98\x80"), "?");     // emoji
    EXPECT_EQ(cp1252::fromUtf8("\xFF"), "?");                 // broken UTF-8
}
