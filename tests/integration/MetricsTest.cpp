#include "integration/Metrics.h"

#include "datasources/DisplayDataSourceType.h"
#include "session/DisplaySession.h"
#include "support/ConfigurationDir.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {

// A value's age is an interval: a step of the wall clock does not age it or make it younger.
TEST(MetricsTest, TheAgeOfAValueGoesOnThroughWallClockSteps) {
    ConfigurationDir config;
    config.AddSource("Greeting", DisplayDataSourceType_Static, 0, "Hej");
    config.Write();
    TestClock clock;
    TDisplaySession session(
        config.Path(), [](const std::string&, const std::string&) {}, clock);
    session.Start();
    const struct {
        std::int64_t step;
        const char* age;
    } steps[] = {{-3'600'000, "1"}, {3'600'000, "2"}};
    for (const auto& s : steps) {
        clock.Advance(1000);
        clock.StepWallClock(s.step);
        const std::string metrics = MetricsText(session);
        const std::string sample =
            "vorlix_source_seconds_since_change{source=\"Greeting\"} " + std::string(s.age) + "\n";
        EXPECT_NE(metrics.find(sample), std::string::npos) << s.step << "\n" << metrics;
    }
}

} // namespace
