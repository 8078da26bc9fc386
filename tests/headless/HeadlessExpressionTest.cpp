/*
 * Runs vorlix-headless on two loopback TCP displays and waits until each one's received stream
 * holds the text its single row was given. Static sources supply a number and a date. Expression
 * sources turn them into text, and each row passes its source's value through as the row's text.
 * Each display is checked by searching for the full command prefix followed by the expected bytes
 * and the closing quote.
 */
#include "clients/DisplayType.h"
#include "datasources/DisplayDataSourceBase.h"
#include "datasources/DisplayDataSourceType.h"
#include "support/ChildProcess.h"
#include "support/ConfigurationDir.h"
#include "support/LoopbackDisplay.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

// Expression sources of text values shaped for the sign: a number with its unit and a date, as the
// displays receive them (Latin-1 on the TCP wire), in the C locale's separators.
TEST(HeadlessExpressionTest, ATextResultReachesTheDisplayAsItsBytes) {
    TLoopbackDisplay hall;
    TLoopbackDisplay door;
    ConfigurationDir config;
    config.AddSource("Tenths", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Numeric,
                     "123456");
    config.AddSource("Day", DisplayDataSourceType_Static, TDisplayDataSourceBase::ValueType_Date,
                     "2026-12-24");
    // 123456 / 10 with one decimal is 12345.6. The expected text shows it as 12,345.6 followed by
    // the unit.
    config
        .AddSource("Temp", DisplayDataSourceType_Expression, TDisplayDataSourceBase::ValueType_Text,
                   "WithUnit(Fixed([Tenths] / 10; 1); \" \u00b0C\")")
        .SetTimeout(1000);
    config
        .AddSource("Date", DisplayDataSourceType_Expression, TDisplayDataSourceBase::ValueType_Text,
                   "FormatDate([Day]; \"dd/MM\")")
        .SetTimeout(1000);
    config.AddDisplay("Hall", DisplayType_Vorlix3Ip, hall.Address());
    config.AddDisplay("Door", DisplayType_Vorlix3Ip, door.Address());
    config.Write();
    for (const auto& [display, source] : {std::pair{"Hall", "Temp"}, std::pair{"Door", "Date"}}) {
        TRowSendCycle::TRows rows;
        rows.push_back(std::make_unique<TConfigurationRow>(source, 2, 0, 0, 1, 60000));
        rows.back()->TextIsParameter = true;
        config.WriteRows(display, rows);
    }
    // LC_ALL=C fixes the separators that the expected texts rely on.
    ChildProcess headless({"/usr/bin/env", "LC_ALL=C", VORLIX_HEADLESS_PROGRAM, config.Path()});

    const std::string prefix = "-sc0 -sg0,0,64,16 -f1 -cb0 -cf1 -sad0 -nss0 -t\"";
    EXPECT_TRUE(WaitUntil([&] {
        // The degree sign must arrive as the single Latin-1 byte 0xB0, not the two UTF-8 bytes
        // written in the expression.
        return hall.Received(0).find(prefix + "12,345.6 \xb0"
                                              "C\"") != std::string::npos;
    })) << hall.Received(0)
        << headless.Output();
    // 2026-12-24 formatted as dd/MM gives 24/12.
    EXPECT_TRUE(WaitUntil([&] { return door.Received(0).find(prefix + "24/12\"") != std::string::npos; }))
        << door.Received(0) << headless.Output();
    headless.Signal(SIGTERM);
    EXPECT_EQ(headless.WaitForExit(5s), 0) << headless.Output();
}

} // namespace
