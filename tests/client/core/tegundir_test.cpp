/*
 * Checks colTegundir, an ordered collection of pairs of a kind and a value, counted from 1 and
 * reachable by an optional text key. Item and Remove raise an error for a position or key that
 * does not exist, whereas Add answers a repeated key with null. A pair can be held on its own,
 * apart from the collection.
 */
#include "tegundir.h"

#include "qtprint.h"
#include "vberror.h"
#include "vbevents.h"

#include <gtest/gtest.h>

namespace {

TEST(colTegundir, KeepsPairsInOrderWithOrWithoutKeys) {
    core::colTegundir col;
    auto first = col.Add(QStringLiteral("L"), QStringLiteral("1"));
    col.Add(QStringLiteral("M"), QStringLiteral("2"));
    col.Add(QStringLiteral("F"), QStringLiteral("3"), QStringLiteral("kF"));
    ASSERT_EQ(col.count(), 3);
    // Item hands out the same pair that Add returned.
    EXPECT_EQ(col.Item(1), first);
    EXPECT_EQ(col.Item(1)->tegund(), QStringLiteral("L"));
    EXPECT_EQ(col.Item(QStringLiteral("kF"))->Gildi(), QStringLiteral("3"));
    QStringList kinds;
    for (const auto& pair : col.allt()) kinds << pair->tegund();
    EXPECT_EQ(kinds, QStringList({"L", "M", "F"}));
}

TEST(colTegundir, RepeatedKeyAddsNothing) {
    core::colTegundir col;
    ASSERT_TRUE(col.Add(QStringLiteral("L"), QStringLiteral("1"), QStringLiteral("k")));
    // The key alone decides: kind and value are new, yet nothing is stored and the first pair
    // stays as it was.
    EXPECT_EQ(col.Add(QStringLiteral("M"), QStringLiteral("2"), QStringLiteral("k")), nullptr);
    EXPECT_EQ(col.count(), 1);
    EXPECT_EQ(col.Item(QStringLiteral("k"))->tegund(), QStringLiteral("L"));
}

TEST(colTegundir, ErTilComparesKindsExactly) {
    core::colTegundir col;
    EXPECT_FALSE(col.ErTil(QStringLiteral("L")));
    col.Add(QStringLiteral("Lod"), QStringLiteral("1"));
    EXPECT_TRUE(col.ErTil(QStringLiteral("Lod")));
    EXPECT_FALSE(col.ErTil(QStringLiteral("lod")));
    EXPECT_FALSE(col.ErTil(QStringLiteral("Lo")));
}

TEST(colTegundir, ItemAndRemoveOutOfRangeRaise) {
    core::colTegundir col;
    col.Add(QStringLiteral("L"), QStringLiteral("1"), QStringLiteral("a"));
    col.Add(QStringLiteral("M"), QStringLiteral("2"));
    // With two pairs, 0 and 3 are the nearest positions outside the range. A wrong position and an
    // unknown key raise different error numbers.
    EXPECT_EQ(adapters::errorNumberOf([&] { col.Item(0); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(adapters::errorNumberOf([&] { col.Item(3); }), vb::SubscriptOutOfRange);
    EXPECT_EQ(adapters::errorNumberOf([&] { col.Item(QStringLiteral("b")); }), vb::InvalidProcedureCall);
    EXPECT_EQ(adapters::errorNumberOf([&] { col.Remove(QStringLiteral("b")); }), vb::InvalidProcedureCall);
    EXPECT_EQ(col.count(), 2);

    col.Remove(QStringLiteral("a"));
    ASSERT_EQ(col.count(), 1);
    // M has moved up from position 2 to 1, so positions noted before a Remove may no longer fit.
    EXPECT_EQ(col.Item(1)->tegund(), QStringLiteral("M"));
    // The key went with its pair and may be given again.
    EXPECT_TRUE(col.Add(QStringLiteral("N"), QStringLiteral("3"), QStringLiteral("a")));
}

TEST(colTegundir, APairOutlivesItsCollectionWhileHeld) {
    core::colTegundir::Pair held;
    {
        // The inner block destroys the collection before the held pair is read.
        core::colTegundir col;
        held = col.Add(QStringLiteral("L"), QStringLiteral("1"));
    }
    EXPECT_EQ(held->Gildi(), QStringLiteral("1"));
}

}  // namespace
