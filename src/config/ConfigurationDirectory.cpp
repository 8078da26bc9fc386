/*
 * Checks whether a directory is a new installation, writes both empty configuration files, and
 * chooses names for set-aside rows files and for paths kept in sources. Paths to the two
 * configuration files always come from DataSourcesFilePath and DisplaysFilePath.
 * CreateEmptyConfiguration stages both files in one TTextFileSet and then commits them together.
 */
#include "config/ConfigurationDirectory.h"

#include "config/ConfigurationFiles.h"
#include "config/VDataSource.h"
#include "config/VDisplay.h"
#include "platform/TextFileSet.h"

bool IsEmptyInstallation(const std::filesystem::path& directory) {
    // Errors are ignored: a check that fails counts as not a directory or as no file, so an
    // unreadable configuration file counts as missing here.
    std::error_code ignored;
    return std::filesystem::is_directory(directory, ignored) &&
           !std::filesystem::exists(DataSourcesFilePath(directory.string()), ignored) &&
           !std::filesystem::exists(DisplaysFilePath(directory.string()), ignored);
}

void CreateEmptyConfiguration(const std::filesystem::path& directory) {
    TTextFileSet files;
    StageListFile(files, DataSourcesFilePath(directory.string()), TBaseObjectList<TVDataSource>(false));
    StageListFile(files, DisplaysFilePath(directory.string()), TBaseObjectList<TVDisplay>(false));
    files.Commit();
}

std::filesystem::path SetAsidePath(const std::filesystem::path& rowsFile) {
    std::error_code ignored;
    std::filesystem::path aside = rowsFile.string() + ".removed";
    // Example: for rows.txt, rows.txt.removed is tried first, then rows.txt.removed2,
    // rows.txt.removed3 and so on, until a name is free.
    for (int number = 2; std::filesystem::exists(aside, ignored); ++number) {
        aside = rowsFile.string() + ".removed" + std::to_string(number);
    }
    return aside;
}

std::filesystem::path PathAsStored(const std::filesystem::path& chosen,
                                   const std::filesystem::path& directory) {
    std::error_code fileError;
    std::error_code directoryError;
    const std::filesystem::path file = std::filesystem::weakly_canonical(chosen, fileError);
    const std::filesystem::path base = std::filesystem::weakly_canonical(directory, directoryError);
    const std::filesystem::path relative = file.lexically_relative(base);
    // The chosen path is kept when either path cannot be made canonical, when no relative path
    // exists (as between different roots), when it names the directory itself, or when it leads
    // out through "..". Example: directory /cfg with /cfg/data/a.txt gives data/a.txt.
    if (fileError || directoryError || relative.empty() || relative == "." || *relative.begin() == "..") {
        return chosen;
    }
    return relative;
}
