/*
 * Checks the key from which the next page of names starts: "Laugavegur 12" gives "Laugavegur  13",
 * and the blank before the number is doubled even where the number is not raised.
 */
#include "frmVHeiti.h"

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* name;
    const char* last;
    const char* key;
};

TEST(NextNamePage, StartsAfterTheLastName) {
    const KeyCase cases[] = {
        {"a house number: the next one, two blanks before it", "Laugavegur 12", "Laugavegur  13"},
        {"a number with a letter goes as it is", "Laugavegur 12a", "Laugavegur  12a"},
        {"no blank: the name itself", "Laugavegur", "Laugavegur"},
        {"too large for a whole number: no increment", "Gata 99999999999", "Gata  99999999999"},
    };
    for (const auto& c : cases) {
        // Puts the case's name into a failure's output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(search::naestaUpphafslykil(QString::fromUtf8(c.last)), QString::fromUtf8(c.key));
    }
}

}  // namespace
