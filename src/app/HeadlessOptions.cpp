/*
 * Builds vorlix-headless's option table: its own --check first, then the API's options, then the
 * MQTT ones, each bound to a member of `options`.
 */
#include "app/HeadlessOptions.h"

TProgramOptions HeadlessProgramOptions(THeadlessOptions& options) {
    std::vector<TProgramOption> table = {
        {"--check", "",
         "Load DIR as a start would, print each problem as \"file: message\" and exit\n"
         "with 1 if there is any, 0 otherwise; connects to nothing and writes nothing",
         SetFlag(options.Check)}};
    // The API's options are moved in after --check, keeping the table's order.
    for (TProgramOption& option : ApiProgramOptions(options.Api)) {
        table.push_back(std::move(option));
    }
    AddMqttProgramOptions(table, options.Mqtt);
    // DIR is the only positional argument and fills options.Directory.
    return {"vorlix-headless",
            "Runs the configuration in DIR without a window: connects every display and sends its rows.\n"
            "SIGHUP loads DIR, and the API's TLS certificate and key, again; SIGINT or SIGTERM ends it.",
            {{"DIR", SetText(options.Directory)}},
            std::move(table)};
}
