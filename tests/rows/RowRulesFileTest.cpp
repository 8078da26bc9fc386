/*
 * Checks the rules file kept for each display. Its path is built from the configuration folder and
 * the display name, beside the rows file. A missing file reads as no rules. Writing is staged in a
 * TTextFileSet together with the rows file, so both change at Commit or neither does. A malformed
 * file, a directory, or a file that is too large is refused with an error naming the file.
 */
#include "rows/RowRulesFile.h"

#include "platform/VorlixError.h"
#include "rows/RowRulesJson.h"
#include "rows/RowsFile.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(RowRulesFile, LivesBesideTheRowsFile) {
    // A trailing slash on the folder makes no difference, and spaces in the display name become
    // underscores in the file name.
    EXPECT_EQ(RowRulesFilePath("/cfg/", "Entrance North"), RowRulesFilePath("/cfg", "Entrance North"));
    EXPECT_EQ(RowRulesFilePath("/cfg", "Entrance North").filename(), "Frame_Entrance_North-rowrules.json");
    EXPECT_EQ(RowRulesFilePath("/cfg", "Hall").parent_path(), RowsFilePath("/cfg", "Hall").parent_path());
}

TEST(RowRulesFile, ADisplayWithoutTheFileHasNoRules) {
    TempDir dir;
    // A missing file gives an empty optional rather than an error.
    EXPECT_FALSE(ReadRowRulesFile(RowRulesFilePath(dir.Path().string(), "Hall")));
    EXPECT_TRUE(dir.Contents().empty()) << "reading creates nothing";
}

// The written text uses CRLF line endings and one rule per line. The non-ASCII letter is written
// as UTF-8 bytes, with no byte order mark in front.
TEST(RowRulesFile, IsWrittenTogetherWithTheRowsFileAsUtf8WithoutByteOrderMark) {
    TempDir dir;
    const auto rowsPath = RowsFilePath(dir.Path().string(), "Hall 2");
    const auto rulesPath = RowRulesFilePath(dir.Path().string(), "Hall 2");
    TRowRules rules;
    TRowRule rule;
    rule.Index = 0;
    // Every character of it has a Windows-1252 byte, which the rules file must not use.
    rule.Text = "Välkommen";
    rule.Fallback = true;
    rules.Rows.push_back(rule);
    TRowSendCycle::TRows rows;
    rows.push_back(std::make_unique<TConfigurationRow>("Välkommen", 2, 0, 0, 1, 1000));
    {
        TTextFileSet files;
        StageRowsFile(files, rowsPath, rows);
        StageRowRulesFile(files, rulesPath, rules);
        // Staging alone leaves the target path empty, so readers see the old state until Commit.
        EXPECT_FALSE(ReadRowRulesFile(rulesPath)) << "nothing is visible before the commit";
        files.Commit();
    }
    const std::string written = dir.Read("Frame_Hall_2-rowrules.json");
    EXPECT_EQ(
        written,
        "{\r\n  \"rows\": [\r\n    {\"index\": 0, \"text\": \"V\xC3\xA4lkommen\", \"fallback\": true}\r\n"
        "  ]\r\n}\r\n");
    // Reading back gives the same rules, so the written form parses to what was staged.
    EXPECT_EQ(ReadRowRulesFile(rulesPath), rules);
    EXPECT_EQ(ReadRowsFile(rowsPath).front()->Text, "Välkommen");
}

// Both old files exist before the save, and a directory "blocked" is created where a staged file
// cannot be written.
TEST(RowRulesFile, AFailedSaveLeavesBothFilesAsTheyWere) {
    TempDir dir;
    const auto rowsPath = RowsFilePath(dir.Path().string(), "Hall");
    const auto rulesPath = RowRulesFilePath(dir.Path().string(), "Hall");
    dir.Write("Frame_Hall-definedrows.json", "old rows");
    dir.Write("Frame_Hall-rowrules.json", "{\"rows\": [{\"text\": \"old\"}]}");
    std::filesystem::create_directory(dir / "blocked");
    {
        TTextFileSet files;
        StageRowsFile(files, rowsPath, {});
        TRowRules rules;
        rules.Rows.emplace_back().Text = "new";
        StageRowRulesFile(files, rulesPath, rules);
        // A third file of the same save that cannot be written: the set goes without a commit.
        EXPECT_THROW(files.Stage(dir / "blocked", "x"), EVorlixError);
    }
    EXPECT_EQ(dir.Read("Frame_Hall-definedrows.json"), "old rows");
    EXPECT_EQ(dir.Read("Frame_Hall-rowrules.json"), "{\"rows\": [{\"text\": \"old\"}]}");
    // Two old files plus the directory make three entries, so the staged copies were removed when
    // the set was dropped without Commit.
    EXPECT_EQ(dir.Contents().size(), 3u) << "no temporary file is left";
}

// Each error starts with the file's path and then gives the reason: the member path for a bad
// value, a note on ill-formed UTF-8 for a byte that is not valid UTF-8, or the line and column of
// a syntax error.
TEST(RowRulesFile, AMalformedFileNamesTheFileAndTheMember) {
    TempDir dir;
    const auto path = RowRulesFilePath(dir.Path().string(), "Hall");
    const struct {
        std::string Bytes;
        std::string Reason;
    } cases[] = {
        {R"({"rows": [{}, {}, {"from": "25:00"}]})", R"(rows[2].from: "25:00" is not a time HH:MM)"},
        {"{\"rows\": [{\"text\": \"K\xF6r\"}]}", "ill-formed UTF-8"},
        {"{\"rows\": [\n  {\"text\": \"A\"\n]}", "parse error at line 3, column 1"},
    };
    for (const auto& entry : cases) {
        dir.Write(path.filename().string(), entry.Bytes);
        try {
            ReadRowRulesFile(path);
            ADD_FAILURE() << entry.Bytes << " must be refused";
        } catch (const EVorlixError& error) {
            EXPECT_THAT(error.what(),
                        StartsWith("Error while reading row rules from file \"" + path.string() + "\": "));
            EXPECT_THAT(error.what(), HasSubstr(entry.Reason));
        }
    }
}

// A directory at the file's path is refused. So is a file of just over 8 MiB, even though its JSON
// is valid.
TEST(RowRulesFile, WhatIsNoRegularFileOrTooLargeIsRefusedUnread) {
    TempDir dir;
    const auto path = RowRulesFilePath(dir.Path().string(), "Hall");
    std::filesystem::create_directory(path);
    EXPECT_THROW(ReadRowRulesFile(path), EVorlixError);
    std::filesystem::remove(path);
    dir.Write(path.filename().string(), "{\"x\": \"" + std::string(8 * 1024 * 1024, 'a') + "\"}");
    EXPECT_THAT([&] { ReadRowRulesFile(path); },
                ::testing::ThrowsMessage<EVorlixError>(HasSubstr("Error while reading row rules from file")));
}

} // namespace
