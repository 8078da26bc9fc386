// The web console's files as the API serves them: compiled in, each with its type, reachable
// without the token since they hold no data, and nothing else beside them.

#include "integration/ConsoleFiles.h"
#include "config/JsonText.h"
#include "support/HttpClient.h"
#include "support/RunningSession.h"

#include <gtest/gtest.h>

namespace {

// Every embedded file needs a non-empty content type and non-empty bytes. The page must name
// console.css and console.js in quotes, and each of those names must resolve to an embedded file.
TEST(ConsoleFilesTest, EveryFileHasAKnownTypeAndThePageNamesOnlyFilesThatExist) {
    ASSERT_FALSE(EmbeddedConsoleFiles().empty());
    for (const TEmbeddedFile& file : EmbeddedConsoleFiles()) {
        EXPECT_FALSE(TConsoleFiles::ContentTypeOf(file.Name).empty()) << file.Name;
        EXPECT_FALSE(file.Bytes.empty()) << file.Name;
    }
    // The empty name looks up the page itself, the same bytes that are served at /.
    const auto page = TConsoleFiles::Find({""});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->ContentType, "text/html; charset=utf-8");
    for (const std::string name : {"console.css", "console.js"}) {
        EXPECT_NE(page->Bytes.find("\"" + name + "\""), std::string::npos) << name;
        EXPECT_TRUE(TConsoleFiles::Find({name})) << name;
    }
}

TEST(ConsoleFilesTest, TheLabelsModuleHoldsTheProgramsTables) {
    const auto labels = TConsoleFiles::Find({"labels.js"});
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->ContentType, "text/javascript; charset=utf-8");
    const std::string_view text = labels->Bytes;
    const std::string prefix = "export default ";
    // The module's tables are JSON between "export default " and the last semicolon. With the
    // prefix at 0 and the semicolon at 40, the length is 40 - 0 - 15 = 25, so substr(15, 25) takes
    // indices 15 to 39.
    const std::size_t start = text.find(prefix);
    ASSERT_NE(start, std::string::npos) << text;
    const auto tables =
        ParseJsonText(text.substr(start + prefix.size(), text.rfind(';') - start - prefix.size()));
    // Each table is an array of [code, label] pairs, and the checks pick entries by position.
    EXPECT_EQ(tables["area"][0], nlohmann::ordered_json::parse(R"([2, "Stor, Hela Vorlix"])"));
    EXPECT_EQ(tables["colors"].size(), 4u);
    EXPECT_EQ(tables["scroll"].back(), nlohmann::ordered_json::parse(R"([16, "Högsta"])"));
    EXPECT_EQ(tables["sourceKinds"][1], nlohmann::ordered_json::parse(R"([1, "Statiskt värde"])"));
    EXPECT_EQ(tables["valueTypes"][2], nlohmann::ordered_json::parse(R"([10, "Datum"])"));
}

TEST(ConsoleFilesTest, ServedWithTheirTypesWithoutTheTokenWhichTheApiStillNeeds) {
    ConfigurationDir config;
    config.Write();
    TRunningSession running(config, "s3cret");
    THttpClient client;
    struct TCase {
        std::string Method;
        std::string Path;
        long Status;
        std::string Type;
    };
    // Without the token, only the four console files are answered. Any other path or method gets
    // 401 with a JSON body, even one that gives 404 or 405 once the token is shown, as the checks
    // after the loop find.
    const std::vector<TCase> cases = {
        {"GET", "/", 200, "text/html; charset=utf-8"},
        {"GET", "/console.css", 200, "text/css; charset=utf-8"},
        {"GET", "/console.js", 200, "text/javascript; charset=utf-8"},
        {"GET", "/labels.js", 200, "text/javascript; charset=utf-8"},
        {"GET", "/api/v1/displays", 401, "application/json"},
        {"GET", "/nothing.js", 401, "application/json"},
        {"GET", "/console/console.js", 401, "application/json"},
        {"POST", "/", 401, "application/json"},
    };
    for (const TCase& test : cases) {
        const auto reply = client.Send(test.Method, running.Url(test.Path));
        EXPECT_EQ(reply.Status, test.Status) << test.Method << " " << test.Path;
        EXPECT_EQ(reply.Header("Content-Type"), test.Type) << test.Path;
    }
    const std::vector<std::string> token = {"Authorization: Bearer s3cret"};
    // With the token, an unknown file and a bare /api both fall through to 404.
    EXPECT_EQ(client.Send("GET", running.Url("/nothing.js"), "", token).Status, 404);
    EXPECT_EQ(client.Send("GET", running.Url("/api"), "", token).Status, 404);
    // The page accepts only GET, and the refusal names it in Allow.
    const auto refused = client.Send("POST", running.Url("/"), "", token);
    EXPECT_EQ(refused.Status, 405);
    EXPECT_EQ(refused.Header("Allow"), "GET");
    const auto page = client.Send("GET", running.Url("/"), "", token);
    // The page served at / is byte for byte the embedded one.
    EXPECT_EQ(page.Body, std::string(TConsoleFiles::Find({""})->Bytes));
    // The page runs under the API's policy, which allows only its own scripts and styles.
    EXPECT_NE(page.Header("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
    EXPECT_EQ(page.Header("X-Content-Type-Options"), "nosniff");
}

} // namespace
