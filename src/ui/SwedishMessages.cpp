/*
 * Turns known English messages into Swedish by matching each against a table of patterns whose
 * variable parts are %s. Texts splits a pattern at its placeholders, Parts checks a message
 * against those texts and captures what lies between them, and Filled puts the captured parts into
 * the Swedish pattern in order. A captured part that is exactly one of the listed system reasons
 * is translated as well. The first pattern that matches wins, and a message that matches none is
 * returned unchanged.
 */
#include "ui/SwedishMessages.h"

#include "platform/UiText.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// A message with its variable parts as %s, and the Swedish text with the same parts in order.
struct TSwedishMessage {
    // Matched against incoming text, where each %s stands for any run of characters.
    std::string_view English;
    // Must hold the same number of %s as the English text, in the same order, since parts are
    // filled strictly in sequence.
    std::string_view Swedish;
};

// SwedishMessage tries these in this order and stops at the first match, so an entry that would
// also match a message meant for a later entry must come after it.
constexpr std::array Messages = {
    TSwedishMessage{"Cannot open file \"%s\". %s",
                    VORLIX_UI_TEXT("SwedishMessages", "Filen \"%s\" kan inte öppnas: %s")},
    TSwedishMessage{"Cannot create file \"%s\". %s",
                    VORLIX_UI_TEXT("SwedishMessages", "Filen \"%s\" kan inte skapas: %s")},
    TSwedishMessage{"Cannot write file \"%s\". %s",
                    VORLIX_UI_TEXT("SwedishMessages", "Filen \"%s\" kan inte skrivas: %s")},
    TSwedishMessage{
        "\"%s\" changed on disk since it was loaded; reload first",
        VORLIX_UI_TEXT("SwedishMessages",
                       "\"%s\" har ändrats på disken sedan den lästes in; läs in den på nytt först")},
    TSwedishMessage{"Error while reading configurationrows from file \"%s\": %s",
                    VORLIX_UI_TEXT("SwedishMessages", "Raderna i filen \"%s\" kan inte läsas: %s")},
    TSwedishMessage{
        "Datasource %s is missing source file %s on startup",
        VORLIX_UI_TEXT("SwedishMessages", "Källan %s hittar inte filen %s; värdet läses när filen finns")},
    TSwedishMessage{"Error Datasource %s while opening file %s:%s",
                    VORLIX_UI_TEXT("SwedishMessages", "Källan %s kan inte öppna filen %s: %s")},
    TSwedishMessage{"Configurationstring is not valid:%s should be: [IPAdress]:[portnumber]",
                    VORLIX_UI_TEXT("SwedishMessages",
                                   "Inställningen %s går inte att använda; skriv [IP-adress]:[portnummer]")},
    TSwedishMessage{"Configured address is not including port. using 3027 as default port",
                    VORLIX_UI_TEXT("SwedishMessages", "Adressen saknar port; port 3027 används")},
    TSwedishMessage{"Could not parse %s to a valid comportnumber",
                    VORLIX_UI_TEXT("SwedishMessages", "%s är ingen serieport eller portnummer")},
    TSwedishMessage{"Could not connect to display %s with settings: %s",
                    VORLIX_UI_TEXT("SwedishMessages", "Skärmen %s kan inte nås med inställningen %s")},
    TSwedishMessage{"Connection to display %s lost: %s",
                    VORLIX_UI_TEXT("SwedishMessages", "Förbindelsen med skärmen %s bröts: %s")},
    TSwedishMessage{"Reference cycle in %s",
                    VORLIX_UI_TEXT("SwedishMessages", "%s refererar till sig själv i en cirkel")},
    TSwedishMessage{"Error while evaluating:%s",
                    VORLIX_UI_TEXT("SwedishMessages", "Uttrycket kan inte räknas ut: %s")},
    TSwedishMessage{"Error Datasource %s while querying:%s",
                    VORLIX_UI_TEXT("SwedishMessages", "Källan %s kan inte läsa databasen: %s")},
    TSwedishMessage{"Datasource %s: The SQL connection string is empty",
                    VORLIX_UI_TEXT("SwedishMessages", "Ange anslutningen för källan %s")},
    TSwedishMessage{"Datasource %s: The SQL query is empty",
                    VORLIX_UI_TEXT("SwedishMessages", "Ange frågan för källan %s")},
    TSwedishMessage{"Datasource %s: The SQL query must start with SELECT or WITH, not \"%s\"",
                    VORLIX_UI_TEXT("SwedishMessages",
                                   "Frågan för källan %s ska börja med SELECT eller WITH, inte \"%s\"")},
    TSwedishMessage{"Datasource %s: The SQL query must be a single statement",
                    VORLIX_UI_TEXT("SwedishMessages", "Frågan för källan %s får bara vara en enda sats")},
};

// The system's reasons, as they follow a message above.
constexpr std::array Reasons = {
    TSwedishMessage{"No such file or directory", VORLIX_UI_TEXT("SwedishMessages", "den finns inte")},
    TSwedishMessage{"Permission denied", VORLIX_UI_TEXT("SwedishMessages", "behörighet saknas")},
    TSwedishMessage{"No space left on device", VORLIX_UI_TEXT("SwedishMessages", "disken är full")},
    TSwedishMessage{"Disk quota exceeded",
                    VORLIX_UI_TEXT("SwedishMessages", "diskutrymmet som tilldelats är slut")},
    TSwedishMessage{"Read-only file system",
                    VORLIX_UI_TEXT("SwedishMessages", "filsystemet är skrivskyddat")},
    TSwedishMessage{"Is a directory", VORLIX_UI_TEXT("SwedishMessages", "det är en katalog")},
    TSwedishMessage{"Not a directory",
                    VORLIX_UI_TEXT("SwedishMessages", "en del av sökvägen är ingen katalog")},
    TSwedishMessage{"Too many levels of symbolic links",
                    VORLIX_UI_TEXT("SwedishMessages", "det är en symbolisk länk")},
    TSwedishMessage{"Input/output error",
                    VORLIX_UI_TEXT("SwedishMessages", "fel vid läsning eller skrivning på disken")},
    TSwedishMessage{"Connection refused", VORLIX_UI_TEXT("SwedishMessages", "anslutningen nekades")},
    TSwedishMessage{"Connection timed out", VORLIX_UI_TEXT("SwedishMessages", "inget svar i tid")},
    TSwedishMessage{"No route to host", VORLIX_UI_TEXT("SwedishMessages", "datorn kan inte nås")},
    TSwedishMessage{"Network is unreachable", VORLIX_UI_TEXT("SwedishMessages", "nätverket kan inte nås")},
    TSwedishMessage{"Division by zero", VORLIX_UI_TEXT("SwedishMessages", "division med noll")},
    TSwedishMessage{"Floating point division by zero",
                    VORLIX_UI_TEXT("SwedishMessages", "division med noll")},
    TSwedishMessage{"Invalid floating point operation",
                    VORLIX_UI_TEXT("SwedishMessages", "talet blir ogiltigt eller för stort")},
    TSwedishMessage{"Floating point overflow", VORLIX_UI_TEXT("SwedishMessages", "talet blir för stort")},
};

// The placeholder that Texts, Parts and Filled all split on.
constexpr std::string_view Part = "%s";

// The texts of `pattern` around its variable parts.
std::vector<std::string_view> Texts(std::string_view pattern) {
    // A pattern with n placeholders yields n + 1 texts, any of which may be empty. For example,
    // "Reference cycle in %s" gives "Reference cycle in " and "", and a pattern without %s gives
    // only itself.
    std::vector<std::string_view> texts;
    for (std::size_t start = 0;;) {
        const std::size_t part = pattern.find(Part, start);
        // When no %s is left, part is npos and substr takes everything from start to the end.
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
    // Without placeholders, only an exact match counts, and it yields an empty list of parts.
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
        // Middle texts are taken at their first occurrence from at onward. The last text must end
        // the message and must not begin before at, so it never overlaps text already matched. An
        // empty last text, as when the pattern ends in %s, makes the last part run to the end.
        const std::size_t found = !last ? message.find(text, at)
                                  : message.size() >= at + text.size() && message.ends_with(text)
                                      ? message.size() - text.size()
                                      : std::string_view::npos;
        if (found == std::string_view::npos) {
            return std::nullopt;
        }
        // For "Connection to display %s lost: %s" and "Connection to display A lost: timeout", at
        // starts at 22 and " lost: " is found at 23, giving "A". at then becomes 30, and the empty
        // last text gives "timeout".
        parts.emplace_back(message.substr(at, found - at));
        at = found + text.size();
    }
    return parts;
}

// Translates a part only when it equals a listed reason as a whole. Every part passes through
// here, and any part that matches no reason exactly comes back unchanged.
std::string SwedishReason(const std::string& part) {
    for (const TSwedishMessage& reason : Reasons) {
        if (part == reason.English) {
            return UiText("SwedishMessages", reason.Swedish.data());
        }
    }
    return part;
}

std::string Filled(std::string_view pattern, const std::vector<std::string>& parts) {
    // The Swedish pattern is looked up through UiText under the same context before it is filled.
    const std::string shown = UiText("SwedishMessages", pattern.data());
    std::string text;
    std::size_t copied = 0;
    for (const std::string& part : parts) {
        // Each part goes into the next %s after the text already copied. Once no %s is left, the
        // remaining parts are dropped.
        const std::size_t place = shown.find(Part, copied);
        if (place == std::string::npos) {
            break;
        }
        text.append(shown, copied, place - copied).append(SwedishReason(part));
        copied = place + Part.size();
    }
    // Copies the rest of the pattern after the last filled place, including any %s that got no
    // part.
    return text.append(shown, copied);
}

} // namespace

std::string SwedishMessage(const std::string& message) {
    for (const TSwedishMessage& known : Messages) {
        if (const auto parts = Parts(message, known.English)) {
            return Filled(known.Swedish, *parts);
        }
    }
    // A message matching no pattern is shown as it came.
    return message;
}
