#include "ui/SwedishMessages.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// A message with its variable parts as %s, and the Swedish text with the same parts in order.
struct TSwedishMessage {
    std::string_view English;
    std::string_view Swedish;
};

constexpr std::array Messages = {
    TSwedishMessage{"Cannot open file \"%s\". %s", "Filen \"%s\" kan inte öppnas: %s"},
    TSwedishMessage{"Cannot create file \"%s\". %s", "Filen \"%s\" kan inte skapas: %s"},
    TSwedishMessage{"Cannot write file \"%s\". %s", "Filen \"%s\" kan inte skrivas: %s"},
    TSwedishMessage{"\"%s\" changed on disk since it was loaded; reload first",
                    "\"%s\" har ändrats på disken sedan den lästes in; läs in den på nytt först"},
    TSwedishMessage{"Error while reading configurationrows from file \"%s\": %s",
                    "Raderna i filen \"%s\" kan inte läsas: %s"},
    TSwedishMessage{"Datasource %s is missing source file %s on startup",
                    "Källan %s hittar inte filen %s; värdet läses när filen finns"},
    TSwedishMessage{"Error Datasource %s while opening file %s:%s", "Källan %s kan inte öppna filen %s: %s"},
    TSwedishMessage{"Configurationstring is not valid:%s should be: [IPAdress]:[portnumber]",
                    "Inställningen %s går inte att använda; skriv [IP-adress]:[portnummer]"},
    TSwedishMessage{"Configured address is not including port. using 3027 as default port",
                    "Adressen saknar port; port 3027 används"},
    TSwedishMessage{"Could not parse %s to a valid comportnumber", "%s är ingen serieport eller portnummer"},
    TSwedishMessage{"Could not connect to display %s with settings: %s",
                    "Skärmen %s kan inte nås med inställningen %s"},
    TSwedishMessage{"Connection to display %s lost: %s", "Förbindelsen med skärmen %s bröts: %s"},
    TSwedishMessage{"Reference cycle in %s", "%s refererar till sig själv i en cirkel"},
    TSwedishMessage{"Error while evaluating:%s", "Uttrycket kan inte räknas ut: %s"},
    TSwedishMessage{"Error Datasource %s while querying:%s", "Källan %s kan inte läsa databasen: %s"},
    TSwedishMessage{"Datasource %s: The SQL connection string is empty", "Ange anslutningen för källan %s"},
    TSwedishMessage{"Datasource %s: The SQL query is empty", "Ange frågan för källan %s"},
    TSwedishMessage{"Datasource %s: The SQL query must start with SELECT or WITH, not \"%s\"",
                    "Frågan för källan %s ska börja med SELECT eller WITH, inte \"%s\""},
    TSwedishMessage{"Datasource %s: The SQL query must be a single statement",
                    "Frågan för källan %s får bara vara en enda sats"},
};

// The system's reasons, as they follow a message above.
constexpr std::array Reasons = {
    TSwedishMessage{"No such file or directory", "den finns inte"},
    TSwedishMessage{"Permission denied", "behörighet saknas"},
    TSwedishMessage{"No space left on device", "disken är full"},
    TSwedishMessage{"Disk quota exceeded", "diskutrymmet som tilldelats är slut"},
    TSwedishMessage{"Read-only file system", "filsystemet är skrivskyddat"},
    TSwedishMessage{"Is a directory", "det är en katalog"},
    TSwedishMessage{"Not a directory", "en del av sökvägen är ingen katalog"},
    TSwedishMessage{"Too many levels of symbolic links", "det är en symbolisk länk"},
    TSwedishMessage{"Input/output error", "fel vid läsning eller skrivning på disken"},
    TSwedishMessage{"Connection refused", "anslutningen nekades"},
    TSwedishMessage{"Connection timed out", "inget svar i tid"},
    TSwedishMessage{"No route to host", "datorn kan inte nås"},
    TSwedishMessage{"Network is unreachable", "nätverket kan inte nås"},
    TSwedishMessage{"Division by zero", "division med noll"},
    TSwedishMessage{"Floating point division by zero", "division med noll"},
    TSwedishMessage{"Invalid floating point operation", "talet blir ogiltigt eller för stort"},
    TSwedishMessage{"Floating point overflow", "talet blir för stort"},
};

constexpr std::string_view Part = "%s";

// The texts of `pattern` around its variable parts.
std::vector<std::string_view> Texts(std::string_view pattern) {
    std::vector<std::string_view> texts;
    for (std::size_t start = 0;;) {
        const std::size_t part = pattern.find(Part, start);
        texts.push_back(pattern.substr(start, part - start));
        if (part == std::string_view::npos) {
            return texts;
        }
        start = part + Part.size();
    }
}

// The variable parts of `message` when it has the form `pattern`. A part ends where the pattern's
// next text first follows; the last part, where the message's last text begins.
std::optional<std::vector<std::string>> Parts(std::string_view message, std::string_view pattern) {
    const std::vector<std::string_view> texts = Texts(pattern);
    if (texts.size() == 1) {
        return message == pattern ? std::optional(std::vector<std::string>()) : std::nullopt;
    }
    if (!message.starts_with(texts.front())) {
        return std::nullopt;
    }
    std::vector<std::string> parts;
    std::size_t at = texts.front().size();
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const std::string_view text = texts[i];
        const bool last = i + 1 == texts.size();
        const std::size_t found = !last ? message.find(text, at)
                                  : message.size() >= at + text.size() && message.ends_with(text)
                                      ? message.size() - text.size()
                                      : std::string_view::npos;
        if (found == std::string_view::npos) {
            return std::nullopt;
        }
        parts.emplace_back(message.substr(at, found - at));
        at = found + text.size();
    }
    return parts;
}

std::string SwedishReason(const std::string& part) {
    for (const TSwedishMessage& reason : Reasons) {
        if (part == reason.English) {
            return std::string(reason.Swedish);
        }
    }
    return part;
}

std::string Filled(std::string_view swedish, const std::vector<std::string>& parts) {
    std::string text;
    std::size_t copied = 0;
    for (const std::string& part : parts) {
        const std::size_t place = swedish.find(Part, copied);
        text.append(swedish.substr(copied, place - copied)).append(SwedishReason(part));
        copied = place + Part.size();
    }
    return text.append(swedish.substr(copied));
}

} // namespace

std::string SwedishMessage(const std::string& message) {
    for (const TSwedishMessage& known : Messages) {
        if (const auto parts = Parts(message, known.English)) {
            return Filled(known.Swedish, *parts);
        }
    }
    return message;
}
