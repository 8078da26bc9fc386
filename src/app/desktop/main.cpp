// vorlix-client: keeps the displays of the configuration in the current directory up to date.

#include "app/ProgramEnd.h"
#include "integration/ApiServer.h"
#include "integration/MqttBridge.h"
#include "integration/SessionEvents.h"
#include "integration/SessionGateway.h"
#include "platform/ProgramOptions.h"
#include "session/DisplaySession.h"
#include "ui/FormMultiDisplaysUI.h"
#include "ui/WindowIcon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Runs the program as its command line asks; answers its exit status once the window is gone.
int Run(int argc, char* argv[]) {
    // Answered before the toolkit starts, so that --help and --version need no display server.
    TApiOptions apiOptions;
    TMqttOptions mqttOptions;
    std::vector<TProgramOption> table = ApiProgramOptions(apiOptions);
    AddMqttProgramOptions(table, mqttOptions);
    const TProgramOptions options{
        "vorlix-client",
        "Keeps the displays of the configuration in the working directory up to date.",
        {},
        std::move(table)};
    if (const auto status = AnswerProgramArguments(options, argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    std::optional<TApiSettings> api;
    try {
        api = ApiSettings(apiOptions, std::getenv("VORLIX_API_TOKEN"));
        CompleteMqttOptions(mqttOptions, std::getenv);
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    }
    QApplication application(argc, argv);
    // The window's own settings (its size and splitter) go under this name.
    QApplication::setOrganizationName(QStringLiteral("vorlix"));
    QApplication::setWindowIcon(VorlixWindowIcon());
    // Qt's own dialogs (files, calendar, their buttons) in the user's language, when installed.
    QTranslator qtTexts;
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), translations) ||
        qtTexts.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"), translations)) {
        QApplication::installTranslator(&qtTexts);
    }
    // Without a readable working directory, the start-up reports the configuration as missing.
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    TFormMultiDisplays window(error ? std::string(".") : directory.string());
    // Declared after the window, so that it stops before the window's session goes.
    const TSessionGateway gateway(window.Session());
    std::unique_ptr<TApiServer> server;
    std::unique_ptr<TSessionEvents> events;
    if (api) {
        try {
            server = std::make_unique<TApiServer>(*api, gateway);
        } catch (const std::exception& failure) {
            std::cerr << failure.what() << "\n";
            return 1;
        }
        events = std::make_unique<TSessionEvents>(window.Session(), server->Events());
        window.Session().Log("API", server->ListeningMessage());
        if (const std::string warning = ApiClearTextWarning(*api); !warning.empty()) {
            window.Session().Log("API", warning);
        }
    }
    std::unique_ptr<TMqttBridge> bridge;
    if (mqttOptions.Enabled()) {
        bridge = std::make_unique<TMqttBridge>(mqttOptions, window.Session());
    }
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    return EndProgram(Run(argc, argv));
}
