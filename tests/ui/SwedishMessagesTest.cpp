/*
 * Checks that SwedishMessage turns each whole English log message into its Swedish wording,
 * keeping quoted paths, names and numbers as they came. When the reason after the message is not
 * one it knows, only the frame is translated ("Some reason never heard of" stays). A message with
 * extra text before or after it, one cut short, a bare reason and the empty string all come back
 * unchanged.
 */
#include "ui/SwedishMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SwedishMessages, TheWindowShowsTheLogsMessagesInSwedish) {
    const struct {
        std::string english;
        std::string swedish;
    } cases[] = {
        {"Cannot open file \"/home/anna/skylt/local-datasources.json\". No such file or directory",
         "Filen \"/home/anna/skylt/local-datasources.json\" kan inte öppnas: den finns inte"},
        {"Cannot create file \"/srv/a b/x.json\". Permission denied",
         "Filen \"/srv/a b/x.json\" kan inte skapas: behörighet saknas"},
        {"Cannot write file \"x.json\". No space left on device",
         "Filen \"x.json\" kan inte skrivas: disken är full"},
        {"Cannot write file \"x.json\". Some reason never heard of",
         "Filen \"x.json\" kan inte skrivas: Some reason never heard of"},
        {"\"Frame_Hall-definedrows.json\" changed on disk since it was loaded; reload first",
         "\"Frame_Hall-definedrows.json\" har ändrats på disken sedan den lästes in; läs in den på nytt "
         "först"},
        {"Datasource Antal is missing source file besokare.txt on startup",
         "Källan Antal hittar inte filen besokare.txt; värdet läses när filen finns"},
        {"Error Datasource Antal while opening file besokare.txt:Is a directory",
         "Källan Antal kan inte öppna filen besokare.txt: det är en katalog"},
        {"Configurationstring is not valid::3027 should be: [IPAdress]:[portnumber]",
         "Inställningen :3027 går inte att använda; skriv [IP-adress]:[portnummer]"},
        {"Configured address is not including port. using 3027 as default port",
         "Adressen saknar port; port 3027 används"},
        {"Could not parse COMx to a valid comportnumber", "COMx är ingen serieport eller portnummer"},
        {"Connection to display Hall lost: Connection refused",
         "Förbindelsen med skärmen Hall bröts: anslutningen nekades"},
        {"Error while evaluating:Floating point division by zero",
         "Uttrycket kan inte räknas ut: division med noll"},
        // Not the whole message: shown as it is.
        {"Configured address is not including port. using 3027 as default port!",
         "Configured address is not including port. using 3027 as default port!"},
        {"Note: Cannot open file \"x\". No such file or directory",
         "Note: Cannot open file \"x\". No such file or directory"},
        {"Connection to display Hall lost", "Connection to display Hall lost"},
        {"No such file or directory", "No such file or directory"},
        {"", ""},
    };
    // Every case runs even after a failure; the English text is streamed into the failure so the
    // message that went wrong is named.
    for (const auto& c : cases) {
        EXPECT_EQ(SwedishMessage(c.english), c.swedish) << c.english;
    }
}

} // namespace
