/*
 * Runs the vorlix-headless program as a child process, with SQL data sources against the suite's
 * PostgreSQL server and loopback listeners as displays. Each test adds sources and displays to a
 * configuration directory, and Start writes it out before launching the program with the chosen
 * options and the directory path. The checks look at the exact bytes a display receives, the
 * program's output, its HTTP API, the exit code after SIGTERM and the database contents. Together
 * they show that values arrive and update, passwords stay masked everywhere, writes are refused,
 * failures recover, and slow queries hold up neither other displays nor shutdown.
 */
#include "clients/DisplayType.h"
#include "datasources/DisplayDataSourceType.h"

#include "SqlTestSupport.h"
#include "support/ConfigurationDir.h"
#include "support/HeadlessApi.h"
#include "support/HttpClient.h"
#include "support/LoopbackDisplay.h"
#include "support/LoopbackSocket.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <csignal>
#include <string>

namespace {

using namespace std::chrono_literals;

// What a display gets for a row of the large area showing `text`.
std::string SentRow(const std::string& text) {
    // Shows looks for this whole row, closing quote included, so a shown "30" does not count as
    // "3".
    return "-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss0 -t\"" + text + "\"  \r\n";
}

// vorlix-headless against the suite's PostgreSQL server: sources of kind 5, each display a loopback
// listener whose row shows one source.
class SqlHeadless : public ::testing::Test {
protected:
    // The table is created once for the suite, and SetUp empties it so every count starts at 0.
    static void SetUpTestSuite() { SuitePostgres().Execute("CREATE TABLE entre (id serial, dag date);"); }
    void SetUp() override {
#if defined(__SANITIZE_THREAD__)
        // The program under ThreadSanitizer is many times slower, and the seconds these tests wait
        // for do not hold; the release and AddressSanitizer builds run them.
        GTEST_SKIP() << "the waits of the real program do not hold under ThreadSanitizer";
#endif
        Server().Execute("DELETE FROM entre");
    }

    static PostgresServer& Server() { return SuitePostgres(); }
    static std::string Connection() { return Server().OdbcConnection(); }

    void AddSource(const std::string& name, const std::string& configuration, std::uint16_t interval) {
        // The value passed to SetTimeout is in milliseconds: 1000 gives Sov its one-second
        // time-out and 15000 gives Lang its 15 s.
        Config.AddSource(name, DisplayDataSourceType_SQL, 0, configuration).SetTimeout(interval);
    }
    // A display whose one row shows the value of `source`.
    void AddDisplay(const std::string& name, const TLoopbackDisplay& display, const std::string& source) {
        Config.AddDisplay(name, DisplayType_Vorlix3Ip, display.Address());
        TRowSendCycle::TRows rows;
        // The display gets a single row, built by SourceRow from the source's value.
        rows.push_back(SourceRow(source));
        Config.WriteRows(name, rows);
    }
    static bool Receives(const TLoopbackDisplay& display, const std::string& bytes) {
        // Everything received so far is searched again on each poll, for up to 20 s.
        return WaitUntil([&] { return display.Received(0).find(bytes) != std::string::npos; }, 20s);
    }
    static bool Shows(const TLoopbackDisplay& display, const std::string& text) {
        return Receives(display, SentRow(text));
    }
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& options = {}) {
        // The configuration is written again at each start, so sources and displays added after an
        // earlier start are included.
        Config.Write();
        std::vector<std::string> arguments{VORLIX_HEADLESS_PROGRAM};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(Config.Path());
        return std::make_unique<ChildProcess>(arguments);
    }

    ConfigurationDir Config;
};

TEST_F(SqlHeadless, CountReachesTheDisplayAndTheApiShowsNoPassword) {
    const std::string wrongPassword = "Fel-L\xC3\xB6sen-9";
    TLoopbackDisplay hall;
    TLoopbackDisplay door;
    AddSource("Antal", Connection() + "|SELECT count(*) FROM entre", 500);
    AddSource("Fel", Server().OdbcServer() + ";UID=vorlix;PWD=" + wrongPassword + "|SELECT 1", 500);
    AddDisplay("Hall", hall, "Antal");
    AddDisplay("Door", door, "Fel");
    // Port 0 lets the program choose its API port, and HeadlessApiUrl takes the URL from the
    // running child.
    const auto headless = Start({"--api", "127.0.0.1:0"});
    const std::string url = HeadlessApiUrl(*headless);
    ASSERT_FALSE(url.empty()) << headless->Output();
    EXPECT_TRUE(Shows(hall, "0")) << headless->Output();
    Server().Execute("INSERT INTO entre (dag) VALUES ('2026-03-14'), ('2026-03-14'), ('2026-03-15')");
    // The count changes from 0 to 3 without a restart, so the source is queried again and again.
    EXPECT_TRUE(Shows(hall, "3")) << headless->Output();

    // The prefix ends right after the masked connection string, and the driver's reason follows
    // it.
    const std::string refused = "Error Datasource Fel while querying:Cannot connect to " + Server().OdbcServer() +
                                ";UID=vorlix;PWD=***: ";
    ASSERT_TRUE(headless->WaitForOutput(refused, 10s)) << headless->Output();
    // Four more failed attempts, the same failure: no more log lines.
    headless->DrainOutput(2s);
    const std::string log = headless->Output();
    // The first and the last occurrence are the same, so the repeated identical failure was logged
    // only once.
    EXPECT_EQ(log.find(refused), log.rfind(refused)) << log;

    THttpClient client;
    const std::string body = client.Send("GET", url + "/api/v1/sources").Body;
    const nlohmann::json sources = nlohmann::json::parse(body);
    // The API lists the sources in the order they were added, and kind 5 is the SQL kind.
    ASSERT_EQ(sources.size(), 2u) << body;
    EXPECT_EQ(sources[0]["kind"], 5);
    EXPECT_EQ(sources[0]["lines"], nlohmann::json::array({"3"}));
    EXPECT_TRUE(sources[0]["error"].is_null());
    // The API shows each configuration with PWD=***.
    EXPECT_EQ(sources[0]["configuration"], Server().OdbcServer() + ";UID=vorlix;PWD=***|SELECT count(*) FROM entre");
    EXPECT_EQ(sources[1]["configuration"], Server().OdbcServer() + ";UID=vorlix;PWD=***|SELECT 1");
    EXPECT_TRUE(sources[1]["error"].get<std::string>().starts_with("Cannot connect to ")) << body;
    // A failing source's line holds the same error text the log has.
    EXPECT_TRUE(sources[1]["lines"][0].get<std::string>().starts_with(refused)) << body;
    // Neither the suite's password nor the wrong one reaches the API body, the log or the bytes
    // sent to the failing source's display.
    for (const std::string& password : {Server().Password(), wrongPassword}) {
        EXPECT_EQ(body.find(password), std::string::npos) << body;
        EXPECT_EQ(log.find(password), std::string::npos) << log;
        EXPECT_EQ(door.Received(0).find(password), std::string::npos);
    }
    headless->Signal(SIGTERM);
    EXPECT_EQ(headless->WaitForExit(5s), 0) << headless->Output();
}

TEST_F(SqlHeadless, AWriteStatementIsRefusedByTheCheckAndNeverRun) {
    Server().Execute("INSERT INTO entre (dag) VALUES ('2026-03-14')");
    AddSource("Antal", Connection() + "|SELECT count(*) FROM entre", 500);
    AddSource("Rensa", Connection() + "|DELETE FROM entre", 500);
    const auto check = Start({"--check"});
    // --check ends with exit code 1 and names only the source that failed, after the path of
    // local-datasources.json.
    EXPECT_EQ(check->WaitForExit(10s), 1);
    EXPECT_EQ(check->Output(), Config.Path() + "/local-datasources.json: Rensa: Datasource Rensa: The SQL query "
                                               "must start with SELECT or WITH, not \"DELETE\"\n");

    TLoopbackDisplay hall;
    AddDisplay("Hall", hall, "Rensa");
    const auto headless = Start();
    // The running program shows the refusal on the display instead of a value.
    EXPECT_TRUE(Receives(hall, "-t\"Error Datasource Rensa while querying:The SQL query must start with "
                               "SELECT or WITH, not "))
        << hall.Received(0);
    headless->Signal(SIGTERM);
    EXPECT_EQ(headless->WaitForExit(5s), 0) << headless->Output();
    // One row is still there, so the DELETE never reached the server.
    EXPECT_EQ(Server().Execute("SELECT count(*) FROM entre"), "1");
}

TEST_F(SqlHeadless, ComesBackAfterTheServerRestarted) {
    TLoopbackDisplay hall;
    AddSource("Antal", Connection() + "|SELECT count(*) FROM entre", 500);
    AddDisplay("Hall", hall, "Antal");
    const auto headless = Start();
    ASSERT_TRUE(Shows(hall, "0")) << headless->Output();
    Server().Stop();
    // The stop first shows as a logged error. After the restart the new row shows, so the program
    // connected again.
    EXPECT_TRUE(headless->WaitForOutput("Error Datasource Antal while querying:", 15s)) << headless->Output();
    Server().Start();
    Server().Execute("INSERT INTO entre (dag) VALUES ('2026-03-14')");
    EXPECT_TRUE(Shows(hall, "1")) << headless->Output();
    headless->Signal(SIGTERM);
    EXPECT_EQ(headless->WaitForExit(5s), 0) << headless->Output();
}

TEST_F(SqlHeadless, ASleepingQueryHoldsUpNeitherTheOtherDisplayNorTheEnd) {
    TLoopbackDisplay hall;
    TLoopbackDisplay clock;
    // Stopped by its time-out after a second, again and again.
    AddSource("Sov", Connection() + "|SELECT pg_sleep(30)", 1000);
    // Runs 15 s before it times out.
    AddSource("Lang", Connection() + "|SELECT pg_sleep(30), 'lang'", 15000);
    // A server that takes the connection and never answers: the driver waits 15 s to log in, and
    // no cancel reaches it.
    std::uint16_t silentPort = 0;
    const int silent = ListenOnLoopback(silentPort, 4);
    AddSource("Tyst",
              "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + std::to_string(silentPort) +
                  ";Database=postgres;UID=vorlix;PWD=x|SELECT 1",
              15000);
    // The static source of display Klocka needs no query, so its rows reveal whether the sending
    // pass is held up.
    Config.AddSource("Tid", DisplayDataSourceType_Static, 0, "Tick");
    AddDisplay("Hall", hall, "Sov");
    Config.AddDisplay("Klocka", DisplayType_Vorlix3Ip, clock.Address());
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow("A", 200));
    rows.push_back(TextRow("B", 200));
    Config.WriteRows("Klocka", rows);
    const auto headless = Start();
    EXPECT_TRUE(Shows(hall, "Error Datasource Sov while querying:SQL query failed: ERROR: canceling statement "
                            "due to statement timeout; Error while executing the query (SQLSTATE 57014)"))
        << headless->Output();
    // The doubled quotes match the literal 'lang' in Lang's query text. Waiting for it makes sure
    // both sleeping queries run while the rows are counted.
    ASSERT_TRUE(WaitUntil(
        [] {
            return Server().Execute("SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND pid <> "
                                    "pg_backend_pid() AND strpos(query, '''lang''') > 0") == "1";
        },
        10s));
    // Rows of 200 ms: about 15 in three seconds while both queries sleep; a pass held up by them
    // would send a few at most.
    const std::size_t before = clock.Received(0).size();
    std::this_thread::sleep_for(3s);
    const std::string sent = clock.Received(0).substr(before);
    std::size_t rowsSent = 0;
    // Each "-t\"" starts one row that was sent, so counting them counts the rows.
    for (std::size_t at = sent.find("-t\""); at != std::string::npos; at = sent.find("-t\"", at + 1)) {
        ++rowsSent;
    }
    EXPECT_GE(rowsSent, 10u) << sent;
    const auto stopAt = std::chrono::steady_clock::now();
    headless->Signal(SIGTERM);
    // The program must exit within a second while Lang sleeps and Tyst waits at login.
    EXPECT_EQ(headless->WaitForExit(1s), 0) << headless->Output();
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 1s);
    // The silent listener stays open until the program has exited.
    close(silent);
}

} // namespace
