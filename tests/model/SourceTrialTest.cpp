/*
 * Checks TSourceTrial, which evaluates a candidate source record against a loaded TLocalViewModel
 * without adding it to the model. The fixture writes a configuration with one static numeric
 * source, Counter, loads it into the model and collects data, so expressions can read its value.
 * Expressions and kinds with no value answer on the first Poll. A JSON source is fetched in the
 * background, so its test polls until a result appears.
 */
#include "model/SourceTrial.h"

#include "datasources/DisplayDataSourceType.h"
#include "model/LocalViewModel.h"
#include "support/ConfigurationDir.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Builds an unsaved source record named Candidate; that name is what the first test later looks up
// in the model's cache.
TVDataSource Candidate(int kind, const std::string& configuration) {
    TVDataSource record;
    record.SetName("Candidate");
    record.SetDataSourceType(kind);
    record.SetConfiguration(configuration);
    return record;
}

class SourceTrialTest : public ::testing::Test {
protected:
    SourceTrialTest() {
        config.AddSource("Counter", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Numeric,
                         "21");
        config.Write();
        model.LoadFromDictionary(config.Path());
        // CollectData runs after loading so that Counter already holds 21 when a trial reads it.
        model.CollectData();
    }
    ConfigurationDir config;
    TLocalViewModel model;
};

TEST_F(SourceTrialTest, AnExpressionGivesItsResultAtOnceWithTheCurrentValues) {
    struct Case {
        std::string Expression;
        bool Failed;
        std::string Text;
    };
    // With Counter at 21, the first expression gives 21*2 = 42 and the second gives 21+21+1 = 43.
    // Both texts end in CR LF.
    const std::vector<Case> cases = {{"[Counter]*2", false, "42\r\n"},
                                     {"[Counter]+[Counter]+1", false, "43\r\n"}};
    for (const Case& sample : cases) {
        TSourceTrial trial(Candidate(DisplayDataSourceType_Expression, sample.Expression), model);
        const auto result = trial.Poll();
        ASSERT_TRUE(result) << sample.Expression;
        EXPECT_EQ(result->Failed, sample.Failed) << sample.Expression;
        EXPECT_EQ(result->Text, sample.Text) << sample.Expression;
        // A second Poll returns the same text, so reading a result does not consume it.
        EXPECT_EQ(trial.Poll()->Text, sample.Text) << "the result stays";
    }
    EXPECT_EQ(model.GetDatasourceFromCache("Candidate"), nullptr) << "the model does not get it";
}

TEST_F(SourceTrialTest, AKindWithoutValuesSaysSo) {
    TSourceTrial trial(Candidate(DisplayDataSourceType_None, ""), model);
    const auto result = trial.Poll();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Failed);
    EXPECT_EQ(result->Text, "Källan av den här typen ger inget värde");
}

TEST_F(SourceTrialTest, AJsonSourceThatCannotBeFetchedFailsInTheBackground) {
    // Nothing listens on port 1 of the loopback address: the connection is refused at once.
    TSourceTrial trial(Candidate(DisplayDataSourceType_JSON, "http://127.0.0.1:1/x|temp"), model);
    std::optional<TSourceTrial::TResult> result;
    // WaitUntil keeps calling Poll, storing each answer in result, until one has a value. The
    // failure text must then name the host and port it tried.
    ASSERT_TRUE(WaitUntil([&] { return (result = trial.Poll()).has_value(); }));
    EXPECT_TRUE(result->Failed);
    EXPECT_NE(result->Text.find("127.0.0.1:1"), std::string::npos) << result->Text;
}

} // namespace
