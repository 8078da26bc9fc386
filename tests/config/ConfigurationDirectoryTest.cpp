/*
 * Tests the configuration directory helpers: recognising a new installation, creating its two list
 * files holding null, choosing a free name to set a removed file aside, and storing a chosen file
 * path relative to the directory when the file lies inside it.
 */
#include "config/ConfigurationDirectory.h"

#include "config/ConfigurationFiles.h"
#include "support/ConfigurationDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

TEST(ConfigurationDirectory, ANewInstallationStartsFromTwoEmptyFiles) {
    ConfigurationDir config;
    EXPECT_TRUE(IsEmptyInstallation(config.Path()));
    CreateEmptyConfiguration(config.Path());
    EXPECT_FALSE(IsEmptyInstallation(config.Path()));
    EXPECT_EQ(config.Dir().Contents(),
              (std::map<std::string, std::string>{{"local-datasources.json", "null\r\n"},
                                                  {"local-displays.json", "null\r\n"}}));
    std::filesystem::remove(DisplaysFilePath(config.Path()));
    EXPECT_FALSE(IsEmptyInstallation(config.Path())) << "one file alone is a broken installation";
}

TEST(ConfigurationDirectory, SetsARemovedFileAsideWithoutOverwriting) {
    ConfigurationDir config;
    const auto file = config.Dir().Write("Frame_A-definedrows.json", "null\r\n");
    EXPECT_EQ(SetAsidePath(file), file.string() + ".removed");
    config.Dir().Write("Frame_A-definedrows.json.removed", "old");
    // Once the plain ".removed" name exists, numbering starts at 2.
    EXPECT_EQ(SetAsidePath(file), file.string() + ".removed2");
}

TEST(ConfigurationDirectory, AChosenFileInsideIsStoredRelativeToIt) {
    ConfigurationDir config;
    const std::filesystem::path directory = config.Path();
    const std::filesystem::path outside = directory.parent_path() / (directory.filename().string() + "2");
    std::filesystem::create_directories(directory / "data");
    // "self" links back to the directory, so a path through it must be resolved to the real
    // location before it counts as inside.
    std::filesystem::create_directory_symlink(directory, directory / "self");
    // A sibling whose name merely starts with the directory's name, paths elsewhere, and the
    // directory itself all stay absolute.
    const struct {
        std::filesystem::path chosen;
        std::filesystem::path stored;
    } cases[] = {
        {directory / "besokare.txt", "besokare.txt"},
        {directory / "data" / "antal.txt", "data/antal.txt"},
        {directory / "data" / ".." / "besokare.txt", "besokare.txt"},
        {directory / "self" / "besokare.txt", "besokare.txt"},
        {outside / "besokare.txt", outside / "besokare.txt"},
        {"/etc/hostname", "/etc/hostname"},
        {directory, directory},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathAsStored(c.chosen, directory), c.stored) << c.chosen;
    }
}

} // namespace
