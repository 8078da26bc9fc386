/*
 * Writes a configuration directory with one data source, "Temp", holding 21, and one TCP display
 * pointed at a loopback listener. It adds a rows file whose single row shows that source's value.
 * The files are loaded into TLocalViewModel, the display client is started, and a TRowSendCycle is
 * ticked until the row's bytes reach the listener. The test plays the display's side: it checks
 * the client's greeting and answers with a version line.
 */
#include "model/LocalViewModel.h"

#include "platform/SprintF.h"
#include "rows/RowsFile.h"
#include "support/LoopbackListener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// From configuration files to bytes at a display: a static value shown by a parameter row on a
// TCP display.
TEST(EndToEnd, ConfigurationDirectoryToDisplayBytes) {
    LoopbackListener display;
    TempDir dir;
    // The display record's FDisplaySettings receives the listener's port through SprintF.
    dir.Write(
        "local-datasources.json",
        R"({"type":"JSONBaseObject.TBaseObjectList<JSONBaseObject.TVDataSource>","id":1,"fields":{)"
        R"("FOwnsObjects":false,"FItems":[{"type":"JSONBaseObject.TVDataSource","id":2,"fields":{)"
        R"("FName":"Temp","FDescription":"","FPublicChangeable":true,"FDataSourceType":1,"FValueType":0,)"
        R"("FTimeout":0,"FConfiguration":"21","FValue":""}}],"FCount":1,"FArrayManager":{"type":)"
        R"("System.Generics.Collections.TMoveArrayManager<JSONBaseObject.TVDataSource>","id":3,"fields":{}}}})"
        "\r\n");
    dir.Write(
        "local-displays.json",
        SprintF(R"({"type":"JSONBaseObject.TBaseObjectList<JSONBaseObject.TVDisplay>","id":1,"fields":{)"
                R"("FOwnsObjects":false,"FItems":[{"type":"JSONBaseObject.TVDisplay","id":2,"fields":{)"
                R"("FName":"Hall","FDisplayType":4,"FWidth":64,"FBrightness":70,)"
                R"("FDisplaySettings":"127.0.0.1:%d","FConfigurationString":""}}],"FCount":1,)"
                R"("FArrayManager":{"type":"System.Generics.Collections.TMoveArrayManager<)"
                R"(JSONBaseObject.TVDisplay>","id":3,"fields":{}}}})"
                "\r\n",
                display.Port()));
    TRowSendCycle::TRows rows;
    auto row = std::make_unique<TConfigurationRow>("Temp", TCBFontSize_Large, TCBFontAlign_Center,
                                                   TCBColor_None, TCBColor_Green, 5000);
    // With TextIsParameter, the row's text names a source, so the display shows its value, 21, not
    // the word Temp.
    row->TextIsParameter = true;
    rows.push_back(std::move(row));
    WriteRowsFile(RowsFilePath(dir.Path().string(), "Hall"), rows);

    TLocalViewModel model;
    model.LoadFromDictionary(dir.Path().string());
    TDisplayClientBase* client = model.GetDisplayClientFromCache("Hall");
    ASSERT_NE(client, nullptr);
    client->SetClientMode(TDisplayClientBase::ClientMode_PushConfigstrings);
    // A collection pass must run before the ticks so the source has a value to show.
    model.CollectData();

    // The cycle looks up the display and its client through these lambdas instead of holding them.
    TRowSendCycle cycle(
        "Hall", [&] { return model.GetDisplay("Hall"); },
        [&] { return model.GetDisplayClientFromCache("Hall"); });
    cycle.ReplaceRows(ReadRowsFile(RowsFilePath(dir.Path().string(), "Hall")));
    client->ThreadStart();
    const std::string greeting = "-dac\r\n-v\r\n";
    // The client speaks first. The test answers as a display would before unpausing the cycle.
    ASSERT_EQ(display.ReceiveAtLeast(greeting.size()), greeting);
    display.Send("V3.14\r\n");

    cycle.SetPause(false);
    const std::string expected =
        greeting + "-i70\r\n-sc0 -sg0,0,64,16 -f1 -cb0 -cf2 -sad2 -nss0 -t\"21\"  \r\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ticks as the program does until the row is on the display (its 5 s have not run out).
    while (display.ReceiveAtLeast(expected.size(), std::chrono::milliseconds(100)).size() < expected.size() &&
           std::chrono::steady_clock::now() < deadline) {
        // Each call is one timer tick. The loop stops once the bytes have arrived or 10 s have
        // passed.
        cycle.TimSenddataTimer();
    }
    // Asking for one byte more than expected and waiting 300 ms checks that nothing follows the
    // row.
    EXPECT_EQ(display.ReceiveAtLeast(expected.size() + 1, std::chrono::milliseconds(300)), expected);
}

} // namespace
