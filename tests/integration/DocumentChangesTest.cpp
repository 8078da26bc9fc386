#include "integration/DocumentChanges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each round offers some documents as (key, text); what is news, and what went at the round's end.
struct TRound {
    std::vector<std::pair<std::string, std::string>> Offered;
    std::vector<bool> News;
    std::vector<std::string> Gone;
};

TEST(DocumentChangesTest, TellsWhatIsNewChangedOrGoneRoundByRound) {
    const std::vector<TRound> rounds = {
        {{{"Hall", "1"}, {"Foyer", "1"}}, {true, true}, {}},
        {{{"Hall", "1"}, {"Foyer", "2"}}, {false, true}, {}},
        // A key offered twice in a round keeps the first text; the second is no news.
        {{{"Hall", "3"}, {"Hall", "4"}, {"Foyer", "2"}}, {true, false, false}, {}},
        {{{"Hall", "3"}}, {false}, {"Foyer"}},
        // One that went and came back is news again, even unchanged.
        {{{"Foyer", "2"}}, {true}, {"Hall"}},
        {{}, {}, {"Foyer"}},
    };
    TDocumentChanges changes;
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        std::vector<bool> news;
        for (const auto& [key, text] : rounds[round].Offered) {
            news.push_back(changes.Changed(key, text));
        }
        EXPECT_EQ(news, rounds[round].News) << "round " << round;
        EXPECT_EQ(changes.EndRound(), rounds[round].Gone) << "round " << round;
    }
}

} // namespace
