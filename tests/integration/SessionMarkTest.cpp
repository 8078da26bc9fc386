#include "integration/SessionMark.h"

#include "rows/RowRulesFile.h"
#include "session/DisplaySession.h"
#include "support/ConfigurationDir.h"
#include "support/LoopbackDisplay.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// A display on a loopback listener with a row for the day and one from 18:00, a REST source and a
// file source; started, connected and showing its first row.
class SessionMarkTest : public ::testing::Test {
protected:
    SessionMarkTest() {
        config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
        config.AddSource("Visitors", DisplayDataSourceType_File, 0, visitors.string());
        config.AddDisplay("Hall", DisplayType_Vorlix3Ip, hall.Address());
        config.Write();
        config.WriteRows("Hall", TextRows({"Lunch", "Kväll"}));
        config.Dir().Write(RowRulesFilePath(config.Path(), "Hall").filename(),
                           R"({"rows": [{"index": 1, "from": "18:00"}]})");
        session.Start();
        session.SetConnected(true);
        session.SetPaused(false);
    }

    TLoopbackDisplay hall;
    ConfigurationDir config;
    const std::filesystem::path visitors = config.Dir().Write("visitors.txt", "12\r\n");
    TestClock clock;
    TDisplaySession session{config.Path(), [](const std::string&, const std::string&) {}, clock};
};

// Each change a document shows, made one after the other; the mark taken after it differs from the
// one taken before, whether the change came from a tick, the clock, a connection's thread or outside.
TEST_F(SessionMarkTest, StaysWhileNothingChangesAndMovesWithEveryChangeADocumentShows) {
    ASSERT_TRUE(WaitUntil([&] {
        session.SendTick();
        return hall.Received(0).find("Lunch") != std::string::npos;
    })) << hall.Received(0);
    ASSERT_EQ(TSessionMark(session), TSessionMark(session));

    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"the clock reaching a row's start",
         [&] {
             clock.Set(EncodeDateTime({2026, 12, 9, 18, 0, 0, 0}));
         }},
        {"a row sent",
         [&] {
             clock.Advance(1500);
             session.SendTick();
         }},
        {"a source's new value",
         [&] {
             session.Model().GetDatasourceFromCache("Counter")->Value.Add("42");
             session.CollectTick();
         }},
        {"a source's file going",
         [&] {
             std::filesystem::remove(visitors);
             WaitUntil([&] {
                 session.CollectTick();
                 return session.Model().GetDatasourceFromCache("Visitors")->Value.Lines().empty();
             });
         }},
        {"pausing", [&] { session.SetPaused(true); }},
        {"work from outside",
         [&] {
             session.Work().Post([] {});
             session.Work().RunPending();
         }},
        {"a reload", [&] { session.Reload(); }},
        {"the display dropping its connection", [&] { hall.Drop(0); }},
    };
    for (const auto& change : changes) {
        const TSessionMark before(session);
        change.make();
        // A connection's thread may take a moment.
        EXPECT_TRUE(WaitUntil([&] { return !(TSessionMark(session) == before); })) << change.change;
    }
}

} // namespace
