#include "datasources/DataSourceKinds.h"

#include "datasources/DisplayDataSourceBase.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// What the window, the validator and the factory take for granted of every entry.
TEST(DataSourceKinds, EveryOfferedKindBuildsASourceOfItsOwnCode) {
    std::set<int> codes;
    for (const TDataSourceKind& kind : DataSourceKinds()) {
        EXPECT_TRUE(codes.insert(kind.Code).second) << "code " << kind.Code << " twice";
        EXPECT_EQ(DataSourceKindOf(kind.Code), &kind);
        EXPECT_EQ(SuggestedInterval(kind.Code), kind.SuggestedInterval);
        EXPECT_NE(std::string(kind.Label), "") << kind.Code;
        if (kind.Offered()) {
            ASSERT_NE(kind.Create, nullptr) << kind.Label;
            const auto source = kind.Create("n", "");
            ASSERT_NE(source, nullptr) << kind.Label;
            EXPECT_EQ(source->GetDataSourceType(), kind.Code) << kind.Label;
            EXPECT_EQ(source->IsParameterDependant(), kind.ReadsOtherSources()) << kind.Label;
        }
    }
    for (const int outside : {-1, 7, 1000}) {
        EXPECT_EQ(DataSourceKindOf(outside), nullptr);
        EXPECT_EQ(SuggestedInterval(outside), 0);
    }
}

} // namespace
