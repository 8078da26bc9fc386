/*
 * Checks the display-kind table as a whole: codes are unique and each looks up to its own entry
 * and name, and each offered kind has a label and a factory whose new client reports that kind's
 * code.
 */
#include "clients/DisplayKinds.h"

#include "clients/DisplayBase.h"
#include "clients/DisplayClient.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// What the window, the validator and the factory take for granted of every entry.
TEST(DisplayKinds, EveryOfferedKindBuildsAnIdleClientOfItsOwnCode) {
    std::set<int> codes;
    for (const TDisplayKind& kind : DisplayKinds()) {
        EXPECT_TRUE(codes.insert(kind.Code).second) << kind.Name << " twice";
        EXPECT_EQ(DisplayKindOf(kind.Code), &kind);
        EXPECT_EQ(DisplayTypeName(kind.Code), kind.Name);
        if (kind.Offered()) {
            EXPECT_NE(std::string(kind.Label), "") << kind.Name;
            ASSERT_NE(kind.Create, nullptr) << kind.Name;
            const auto client = kind.Create(TDisplayBase("Hall", "", "", kind.Code), false);
            ASSERT_NE(client, nullptr) << kind.Name;
            EXPECT_EQ(client->DisplayType(), kind.Code) << kind.Name;
        }
    }
    // Codes with no entry, negative or positive, look up to null.
    EXPECT_EQ(DisplayKindOf(-1), nullptr);
    EXPECT_EQ(DisplayKindOf(5), nullptr);
}

} // namespace
