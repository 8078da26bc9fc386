// vorlix-headless saving what is pushed over its HTTP API into a real configuration directory that
// the operator edits meanwhile, and reloading it on SIGHUP while pushes go on.

#include "clients/DisplayType.h"
#include "config/ConfigurationFiles.h"
#include "datasources/DisplayDataSourceType.h"
#include "rows/RowsFile.h"
#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"
#include "support/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using json = nlohmann::ordered_json;
using testing::HasSubstr;

// vorlix-headless with its API on a free loopback port.
class Headless {
public:
    explicit Headless(const ConfigurationDir& config)
        : FConfig(config), FProcess({VORLIX_HEADLESS_PROGRAM, "--api", "127.0.0.1:0", config.Path()}) {
        const std::string listening = "API listening on 127.0.0.1:";
        EXPECT_TRUE(FProcess.WaitForOutput(listening, 15s)) << FProcess.Output();
        EXPECT_TRUE(FProcess.WaitForOutput("\n", 1s, FProcess.Output().find(listening)));
        const std::size_t at = FProcess.Output().find(listening) + listening.size();
        FUrl = "http://127.0.0.1:" + std::to_string(std::stoi(FProcess.Output().substr(at)));
    }
    ~Headless() {
        FProcess.Signal(SIGTERM);
        EXPECT_EQ(FProcess.WaitForExit(5s), 0) << FProcess.Output();
    }

    THttpClient::TReply Push(const std::string& source, const std::string& value) {
        return FClient.Send("PUT", FUrl + "/api/v1/sources/" + source, json{{"value", value}}.dump());
    }
    json Get(const std::string& path) { return json::parse(FClient.Send("GET", FUrl + path).Body); }
    // Sends SIGHUP and waits until the program has read the directory again.
    bool Reload() {
        const std::size_t from = FProcess.Output().size();
        FProcess.Signal(SIGHUP);
        return FProcess.WaitForOutput("Reloaded configuration from \"" + FConfig.Path() + "\"", 10s, from);
    }
    ChildProcess& Process() { return FProcess; }

private:
    const ConfigurationDir& FConfig;
    ChildProcess FProcess;
    THttpClient FClient;
    std::string FUrl;
};

std::string Error(const THttpClient::TReply& reply) {
    return json::parse(reply.Body).value("error", "");
}

// A changeable static source shown by the display "Hall", which only logs what it is sent.
class HeadlessSaveTest : public ::testing::Test {
protected:
    HeadlessSaveTest() : message(config.AddSource("Msg", DisplayDataSourceType_Static, 0, "Hej")) {
        message.SetPublicChangeable(true);
        config.AddDisplay("Hall", DisplayType_Debug);
        config.Write();
        config.WriteRows("Hall", TextRows({"[Msg]"}));
    }

    ConfigurationDir config;
    TVDataSource& message;
};

// The operator adds a source, a display and rows by hand and has not reloaded yet: a push refuses
// to save over that, and writes nothing, until a reload has read the edits.
TEST_F(HeadlessSaveTest, APushNeverWritesOverEditsMadeOnDisk) {
    Headless headless(config);
    ASSERT_EQ(headless.Push("Msg", "Saved").Status, 200);
    EXPECT_EQ(ReadListFile<TVDataSource>(DataSourcesFilePath(config.Path()))[0].Configuration(), "Saved");

    message.SetConfiguration("Saved");
    config.AddSource("New", DisplayDataSourceType_Static, 0, "Ny");
    config.AddDisplay("Door", DisplayType_Debug);
    config.Write();
    config.WriteRows("Hall", TextRows({"Edited by hand"}));
    config.WriteRows("Door", {});
    const auto edited = config.Dir().Contents();

    const THttpClient::TReply refused = headless.Push("Msg", "Lost");
    EXPECT_EQ(refused.Status, 409);
    EXPECT_EQ(Error(refused), "\"" + DataSourcesFilePath(config.Path()).string() +
                                  "\" changed on disk since it was loaded; reload first");
    EXPECT_EQ(config.Dir().Contents(), edited);
    EXPECT_EQ(headless.Get("/api/v1/sources/Msg")["lines"], json::array({"Saved"})) << "nothing changed";

    ASSERT_TRUE(headless.Reload()) << headless.Process().Output();
    ASSERT_EQ(headless.Push("Msg", "After").Status, 200);
    const auto sources = ReadListFile<TVDataSource>(DataSourcesFilePath(config.Path()));
    ASSERT_EQ(sources.Count(), 2u);
    EXPECT_EQ(sources[0].Configuration(), "After");
    EXPECT_EQ(sources[1].Name(), "New");
    EXPECT_EQ(ReadListFile<TVDisplay>(DisplaysFilePath(config.Path())).Count(), 2u);
    EXPECT_EQ(config.ReadRows("Hall")[0]->Text, "Edited by hand");
}

// Ten rows, one of them with a display time out of range: the display runs without rows, says why,
// and pushes never write over the file; once mended, a reload reads it.
TEST_F(HeadlessSaveTest, ARowsFileThatDidNotLoadIsReportedAndKept) {
    config.WriteRows("Hall", TextRows({"1", "2", "3", "4", "5", "6", "7", "8", "9", "[Msg]"}));
    const fs::path hall = RowsFilePath(config.Path(), "Hall");
    std::string broken = config.Dir().Read(hall.filename());
    broken.replace(broken.find("\"Timeout\":1000"), 14, "\"Timeout\":-1");
    config.Dir().Write(hall.filename(), broken);
    Headless headless(config);

    const json before = headless.Get("/api/v1/displays");
    ASSERT_EQ(before.size(), 1u);
    EXPECT_THAT(before[0].value("rowsError", ""),
                HasSubstr("Error while reading configurationrows from file \"" + hall.string() + "\": "));
    EXPECT_EQ(headless.Push("Msg", "Pushed").Status, 200);
    EXPECT_EQ(config.Dir().Read(hall.filename()), broken);

    config.WriteRows("Hall", TextRows({"Mended", "[Msg]"}));
    ASSERT_TRUE(headless.Reload()) << headless.Process().Output();
    EXPECT_TRUE(headless.Get("/api/v1/displays")[0]["rowsError"].is_null());
    EXPECT_TRUE(headless.Process().WaitForOutput("Mended", 5s)) << "the display shows the rows";
}

// Pushes that arrive while a reload runs wait for it: none finds its source missing, and a reload
// of unchanged files keeps the value pushed to a REST source.
TEST(HeadlessReloadPushTest, PushesDuringABurstOfReloadsFindTheirSourceAndKeepTheirValue) {
    ConfigurationDir config;
    config.AddSource("Counter", DisplayDataSourceType_REST, 0, "");
    config.AddDisplay("Hall", DisplayType_Debug);
    config.Write();
    config.WriteRows("Hall", TextRows({"[Counter]"}));
    Headless headless(config);

    std::vector<long> statuses;
    for (int push = 0; push < 40; ++push) {
        headless.Process().Signal(SIGHUP);
        statuses.push_back(headless.Push("Counter", std::to_string(push)).Status);
    }
    EXPECT_EQ(statuses, std::vector<long>(40, 200));

    ASSERT_EQ(headless.Push("Counter", "Kept").Status, 200);
    ASSERT_TRUE(headless.Reload()) << headless.Process().Output();
    EXPECT_EQ(headless.Get("/api/v1/sources/Counter")["lines"], json::array({"Kept"}));
}

} // namespace
