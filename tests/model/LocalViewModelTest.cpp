/*
 * Tests TLocalViewModel against configuration files written in the JSON list form built by the
 * helpers below. It covers loading, merging duplicate names and saving the same bytes, and
 * failures on missing files. It also covers collection passes over sources, including file reads
 * that finish in the background or hang, and each source's change and failure status. The last
 * tests cover pushed edits and replacing the whole configuration while keeping unchanged displays'
 * clients and sources. CollectUntil repeats CollectData until a condition holds, because file
 * sources finish their reads on other threads.
 */
#include "model/LocalViewModel.h"

#include "config/ConfigurationFiles.h"
#include "datasources/DisplayDataSourceFile.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"
#include "support/LogRecorder.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

std::string Source(int id, const std::string& name, int type, int valueType, int timeout,
                   const std::string& configuration) {
    // Values are pasted in unescaped, so names and configurations must hold nothing that JSON
    // would need escaped.
    return SprintF(
        R"({"type":"JSONBaseObject.TVDataSource","id":%d,"fields":{"FName":"%s","FDescription":"",)"
        R"("FPublicChangeable":false,"FDataSourceType":%d,"FValueType":%d,"FTimeout":%d,)"
        R"("FConfiguration":"%s","FValue":""}})",
        id, name, type, valueType, timeout, configuration);
}

// Pads FItems with nulls up to the next power of two and gives FArrayManager the id records + 2.
// For three records that means four items, the last one null, FCount 3 and manager id 5. The save
// test compares bytes against this form.
std::string List(const std::string& recordClass, const std::vector<std::string>& records) {
    std::string items;
    std::size_t capacity = 1;
    while (capacity < records.size()) {
        capacity *= 2;
    }
    for (std::size_t i = 0; i < capacity; ++i) {
        items += (i > 0 ? "," : "") + (i < records.size() ? records[i] : std::string("null"));
    }
    return SprintF(
               R"({"type":"JSONBaseObject.TBaseObjectList<JSONBaseObject.%s>","id":1,"fields":{)"
               R"("FOwnsObjects":false,"FItems":[%s],"FCount":%d,"FArrayManager":{"type":)"
               R"("System.Generics.Collections.TMoveArrayManager<JSONBaseObject.%s>","id":%d,"fields":{}}}})",
               recordClass, items, static_cast<int>(records.size()), recordClass,
               static_cast<int>(records.size()) + 2) +
           "\r\n";
}

std::string Display(int id, const std::string& name, int type, const std::string& settings) {
    return SprintF(R"({"type":"JSONBaseObject.TVDisplay","id":%d,"fields":{"FName":"%s","FDisplayType":%d,)"
                   R"("FWidth":64,"FBrightness":100,"FDisplaySettings":"%s","FConfigurationString":""}})",
                   id, name, type, settings);
}

class LocalViewModelTest : public ::testing::Test {
protected:
    void Write(const std::vector<std::string>& sources, const std::vector<std::string>& displays) {
        // An empty list is written as the literal null, which the loader takes as no records.
        dir.Write("local-datasources.json", sources.empty() ? "null\r\n" : List("TVDataSource", sources));
        dir.Write("local-displays.json", displays.empty() ? "null\r\n" : List("TVDisplay", displays));
    }
    std::string Dir() const { return dir.Path().string(); }
    // Runs collection passes, at least `passes`, until `done`; false when that takes 30 s.
    bool CollectUntil(const std::function<bool()>& done, int passes = 1) {
        int pass = 0;
        return WaitUntil(
            [&] {
                // `done` is checked only once `passes` passes have run, so CollectUntil([] {
                // return true; }, 5) runs exactly five passes.
                if (pass >= passes && done()) {
                    return true;
                }
                model.CollectData();
                ++pass;
                return false;
            },
            std::chrono::seconds(30));
    }
    std::string Value(const std::string& name) const {
        // Reads the published record value, so it shows only what a pass has published. An unknown
        // name gives a text that no real value is expected to equal.
        for (const TVDataSource& record : model.DataSourceRecords()) {
            if (record.Name() == name) {
                return record.Value();
            }
        }
        return "no such source";
    }

    TempDir dir;
    TLocalViewModel model;
    TLogRecorder log;
};

TEST_F(LocalViewModelTest, LoadsMergesDuplicatesAndSavesTheSameBytes) {
    // Two records are named A. The load keeps one A with the later configuration, "second", in the
    // first A's place, as the saved file shows. "Old" gets a record but no client.
    Write({Source(2, "A", 1, 0, 0, "first"), Source(3, "B", 1, 0, 0, "b"), Source(4, "A", 1, 0, 0, "second")},
          {Display(2, "Debug", 0, ""), Display(3, "Old", 1, "")});
    model.LoadFromDictionary(Dir());
    ASSERT_EQ(model.DataSourceRecords().Count(), 2u);
    EXPECT_EQ(model.DataSourceRecords()[0].Configuration(), "second");
    EXPECT_EQ(model.DisplayRecords().Count(), 2u);
    EXPECT_NE(model.GetDisplayClientFromCache("Debug"), nullptr);
    EXPECT_EQ(model.GetDisplayClientFromCache("Old"), nullptr) << "no client for this display type";
    EXPECT_EQ(model.GetDisplay("debug"), nullptr) << "names compare case-sensitively";

    TempDir saved;
    model.SaveToDictionary(saved.Path().string() + "/");
    // The display file saves to the same bytes as were read. The source file saves without the
    // duplicate.
    EXPECT_EQ(saved.Read("local-displays.json"), dir.Read("local-displays.json"));
    EXPECT_EQ(saved.Read("local-datasources.json"),
              List("TVDataSource", {Source(2, "A", 1, 0, 0, "second"), Source(3, "B", 1, 0, 0, "b")}));
}

TEST_F(LocalViewModelTest, NullDataSourceFileStillReadsTheDisplays) {
    Write({}, {Display(2, "Debug", 0, "")});
    model.LoadFromDictionary(Dir());
    EXPECT_EQ(model.DataSourceRecords().Count(), 0u);
    EXPECT_EQ(model.DisplayRecords().Count(), 1u);
}

TEST_F(LocalViewModelTest, MissingFilesFailTheLoadAndAMissingDirectoryLoadsNothing) {
    // With both files missing the load throws. With only the source file present, the error starts
    // "Cannot open file", and the sources already read stay loaded. A directory that does not
    // exist loads without throwing.
    EXPECT_THROW(model.LoadFromDictionary(Dir()), EVorlixError);
    dir.Write("local-datasources.json", List("TVDataSource", {Source(2, "A", 1, 0, 0, "x")}));
    try {
        model.LoadFromDictionary(Dir());
        FAIL() << "the display file is missing";
    } catch (const EVorlixError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Cannot open file \"", 0), 0u) << error.what();
    }
    EXPECT_EQ(model.DataSourceRecords().Count(), 1u) << "what was read before the fault stays";
    EXPECT_NO_THROW(model.LoadFromDictionary((dir / "nowhere").string()));
}

TEST_F(LocalViewModelTest, CollectionPassPublishesRefreshedSourcesAndGoesOnPastFailures) {
    dir.Write("values.txt", "1\r\n2\r\n");
    std::filesystem::create_directory(dir / "folder");
    // "Broken" refers to "[Date]", whose text is no valid date, so its refresh fails on every
    // pass. "Folder" names a directory, and its read logs an error from TDisplayDataSourceFile.
    Write({Source(2, "Date", 1, 10, 0, "not a date"), Source(3, "Broken", 6, 5, 1000, "[Date]"),
           Source(4, "Lines", 2, 0, 1000, (dir / "values.txt").string()),
           Source(5, "Folder", 2, 0, 1000, (dir / "folder").string())},
          {});
    model.SetOnLogMessage(log.Handler());
    model.LoadFromDictionary(Dir());
    const auto fileErrors = [this] {
        const auto sources = log.Sources();
        return std::ranges::count(sources, "TDisplayDataSourceFile");
    };
    // The files are read in the background; once both reads are in, a few more passes read again.
    ASSERT_TRUE(CollectUntil([&] { return !Value("Lines").empty() && fileErrors() > 0; }));
    // Five more passes, so the repeated failures have a chance to be logged again.
    ASSERT_TRUE(CollectUntil([] { return true; }, 5));
    // The file's two lines are published joined by a comma.
    EXPECT_EQ(model.DataSourceRecords()[2].Value(), "1,2");
    // The Date source publishes its text in quotes even though it is no valid date.
    EXPECT_EQ(model.DataSourceRecords()[0].Value(), "\"not a date\"");
    EXPECT_EQ(log.CountHolding("TLocalViewModel : ERROR: Error while refreshing datasource Broken:'not a "
                               "date' is not a valid date and time"),
              1u);
    EXPECT_EQ(fileErrors(), 1) << "a repeated message of a source is not repeated in the log";
}

// A file on a mount that hangs: the passes and the other sources go on without it.
TEST_F(LocalViewModelTest, AFileReadThatNeverEndsHoldsUpNeitherThePassNorTheOtherSources) {
    // The passes see this clock. Advancing it 1001 ms takes the file sources past their 1000 ms
    // timeout, so they read again.
    TestClock clock;
    dir.Write("hung.txt", "old");
    dir.Write("values.txt", "1");
    Write({Source(2, "Hung", 2, 0, 1000, (dir / "hung.txt").string()),
           Source(3, "Lines", 2, 0, 1000, (dir / "values.txt").string()), Source(4, "Fixed", 1, 0, 0, "f")},
          {});
    model.LoadFromDictionary(Dir());
    ASSERT_TRUE(CollectUntil([this] { return Value("Lines") == "1" && Value("Hung") == "old"; }));
    auto* hung = dynamic_cast<TDisplayDataSourceFile*>(model.GetDatasourceFromCache("Hung"));
    ASSERT_NE(hung, nullptr);
    std::promise<void> release;
    std::atomic<int> looks{0};
    // The looker blocks on the shared future until release and counts its calls, standing in for a
    // read on a mount that never answers.
    hung->SetLooker([gate = release.get_future().share(), &looks](const std::string& path,
                                                                  const std::optional<TFileStamp>& lastRead) {
        ++looks;
        gate.wait();
        return LookAtFile(path, lastRead);
    });
    dir.Write("hung.txt", "new");
    // Each round changes values.txt and advances the clock. Lines must update while Hung's look is
    // still blocked.
    for (const std::string value : {"2", "3"}) {
        dir.Write("values.txt", value);
        clock.Advance(1001);
        ASSERT_TRUE(CollectUntil([&] { return Value("Lines") == value; })) << value;
    }
    EXPECT_EQ(Value("Hung"), "old");
    EXPECT_EQ(Value("Fixed"), "f");
    // Hung's value stays old, and no second look starts while the first is blocked.
    EXPECT_EQ(looks, 1) << "no second look while the first goes on";
    // Unblocks the pending look so its thread can finish.
    release.set_value();
}

TEST_F(LocalViewModelTest, NotesEachSourcesLastChangeAndLastFailure) {
    Write({Source(2, "Date", 1, 10, 0, "not a date"), Source(3, "Broken", 6, 5, 1, "[Date]"),
           Source(4, "Pushed", 3, 0, 0, "")},
          {});
    TestClock clock;
    std::vector<std::string> changed;
    model.SetOnValueChanged(
        [&changed](const TDisplayDataSourceBase& source) { changed.push_back(source.Name()); });
    model.LoadFromDictionary(Dir());
    // On the first pass only Date gets a value. Broken fails, and Pushed has none yet.
    model.CollectData();
    EXPECT_EQ(changed, (std::vector<std::string>{"Date"}));
    const TDateTime first = model.SourceStatus("Date").Changed;
    EXPECT_EQ(first, clock.Now());
    // Each change is stamped with both the wall-clock time and the clock's monotonic milliseconds.
    EXPECT_EQ(model.SourceStatus("Date").ChangedMonotonic, clock.MonotonicMsecs());
    EXPECT_EQ(model.SourceStatus("Pushed").Changed, 0) << "never had a value";

    clock.Advance(1000);
    model.CollectData();
    EXPECT_EQ(changed.size(), 1u) << "republishing the same value is no change";
    EXPECT_EQ(model.SourceStatus("Date").Changed, first);
    EXPECT_EQ(model.SourceStatus("Broken").LastError, "'not a date' is not a valid date and time");
    // Broken failed on both passes, so it keeps the last error text and a count of 2.
    EXPECT_EQ(model.SourceStatus("Broken").ErrorCount, 2u);

    // A value added straight to the source counts as a change on the next pass and is stamped with
    // that pass's time.
    model.GetDatasourceFromCache("Pushed")->Value.Add("7");
    model.CollectData();
    EXPECT_EQ(changed, (std::vector<std::string>{"Date", "Pushed"}));
    EXPECT_EQ(model.SourceStatus("Pushed").Changed, clock.Now());
    // An unknown name gives an empty status.
    EXPECT_EQ(model.SourceStatus("Nobody").ErrorCount, 0u);
}

TEST_F(LocalViewModelTest, PushSourceChangeAppendsOrReplacesAndReconfigures) {
    Write({Source(2, "A", 1, 0, 0, "old")}, {});
    model.LoadFromDictionary(Dir());
    model.CollectData();
    TVDataSource edited;
    edited.SetName("A");
    edited.SetDataSourceType(1);
    edited.SetConfiguration("new");
    // An existing name replaces the record's configuration. A new name, as below, appends a
    // record. The source's value follows on the next pass.
    model.PushSourceChange(edited);
    model.CollectData();
    // The source's text ends in "\r\n", while the published record value does not.
    EXPECT_EQ(model.GetDatasourceFromCache("A")->Value.Text(), "new\r\n");
    EXPECT_EQ(model.DataSourceRecords()[0].Value(), "new");

    edited.SetName("B");
    model.PushSourceChange(edited);
    model.CollectData();
    ASSERT_EQ(model.DataSourceRecords().Count(), 2u);
    ASSERT_NE(model.GetDatasourceFromCache("B"), nullptr);
    EXPECT_EQ(model.GetDatasources().size(), 2u);
}

TEST_F(LocalViewModelTest, ReplacingTheConfigurationKeepsTheClientsOfUnchangedDisplaysOnly) {
    Write({Source(2, "Old", 1, 0, 0, "old")},
          {Display(2, "Kept", 4, "127.0.0.1:1"), Display(3, "Changed", 4, "127.0.0.1:2"),
           Display(4, "Removed", 4, "127.0.0.1:3")});
    model.LoadFromDictionary(Dir());
    model.CollectData();
    TDisplayClientBase* const kept = model.GetDisplayClientFromCache("Kept");
    ASSERT_NE(kept, nullptr);

    Write({Source(2, "New", 1, 0, 0, "new")},
          {Display(2, "Added", 0, ""), Display(3, "Changed", 4, "127.0.0.1:4"),
           Display(4, "Kept", 4, "127.0.0.1:1")});
    // Kept has unchanged settings, Changed has new settings, Removed is gone and Added is new.
    // Only Added and Changed get new clients, in the order of the new file.
    const std::vector<TDisplayClientBase*> created =
        model.ReplaceConfiguration(ReadListFile<TVDataSource>(DataSourcesFilePath(Dir())),
                                   ReadListFile<TVDisplay>(DisplaysFilePath(Dir())));

    // Same pointer: the client of an unchanged display is kept, not rebuilt.
    EXPECT_EQ(model.GetDisplayClientFromCache("Kept"), kept);
    EXPECT_EQ(model.GetDisplayClientFromCache("Removed"), nullptr);
    ASSERT_NE(model.GetDisplayClientFromCache("Changed"), nullptr);
    EXPECT_EQ(model.GetDisplayClientFromCache("Changed")->BaseConfiguration(), "127.0.0.1:4");
    const std::vector<TDisplayClientBase*> expectedCreated{model.GetDisplayClientFromCache("Added"),
                                                           model.GetDisplayClientFromCache("Changed")};
    EXPECT_EQ(created, expectedCreated);
    EXPECT_EQ(model.GetDisplays(),
              (std::vector<TDisplayClientBase*>{expectedCreated[0], expectedCreated[1], kept}))
        << "in the order of the new file";
    ASSERT_EQ(model.DisplayRecords().Count(), 3u);
    EXPECT_EQ(model.DisplayRecords()[0].Name(), "Added");

    ASSERT_EQ(model.DataSourceRecords().Count(), 1u);
    // Old's source is gone as soon as the configuration is replaced. New's value appears after a
    // pass.
    EXPECT_EQ(model.GetDatasourceFromCache("Old"), nullptr);
    model.CollectData();
    ASSERT_NE(model.GetDatasourceFromCache("New"), nullptr);
    EXPECT_EQ(model.GetDatasourceFromCache("New")->Value.Text(), "new\r\n");
}

// Every record has its source right away; a source whose record did not change goes on as it was,
// with the value pushed into it.
TEST_F(LocalViewModelTest, ReplacingTheConfigurationKeepsTheSourcesOfUnchangedRecords) {
    // Pushed and Fixed are written identically both times. Changed differs only in its timeout (0,
    // then 1000), which is enough for it to count as changed.
    Write({Source(2, "Pushed", 3, 0, 0, ""), Source(3, "Changed", 3, 0, 0, ""),
           Source(4, "Fixed", 1, 0, 0, "x")},
          {});
    model.LoadFromDictionary(Dir());
    model.CollectData();
    for (const char* name : {"Pushed", "Changed"}) {
        model.GetDatasourceFromCache(name)->Value.Add("42");
    }
    model.CollectData();
    const TDisplayDataSourceBase* pushed = model.GetDatasourceFromCache("Pushed");
    const TDisplayDataSourceBase* fixed = model.GetDatasourceFromCache("Fixed");

    Write({Source(2, "Added", 1, 0, 0, "new"), Source(3, "Pushed", 3, 0, 0, ""),
           Source(4, "Changed", 3, 0, 1000, ""), Source(5, "Fixed", 1, 0, 0, "x")},
          {});
    model.ReplaceConfiguration(ReadListFile<TVDataSource>(DataSourcesFilePath(Dir())),
                               ReadListFile<TVDisplay>(DisplaysFilePath(Dir())));

    // Unchanged records keep the same source objects, and Pushed keeps the value pushed into it.
    EXPECT_EQ(model.GetDatasourceFromCache("Pushed"), pushed);
    EXPECT_EQ(model.GetDatasourceFromCache("Fixed"), fixed);
    EXPECT_EQ(pushed->Value.Lines(), std::vector<std::string>{"42"});
    EXPECT_EQ(model.DataSourceRecords()[1].Value(), "42") << "the record keeps the value too";
    ASSERT_NE(model.GetDatasourceFromCache("Changed"), nullptr);
    // Changed was rebuilt, so it starts with no value.
    EXPECT_TRUE(model.GetDatasourceFromCache("Changed")->Value.Lines().empty());
    std::vector<std::string> names;
    for (const TDisplayDataSourceBase* source : model.GetDatasources()) {
        names.push_back(source->Name());
    }
    // The new Added source is already listed, so every record has its source before any pass.
    EXPECT_EQ(names, (std::vector<std::string>{"Added", "Pushed", "Changed", "Fixed"}))
        << "before any pass, in record order";
}

} // namespace
