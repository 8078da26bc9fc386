#include "config/ConfigurationDirectory.h"

#include "config/ConfigurationFiles.h"
#include "config/VDataSource.h"
#include "config/VDisplay.h"
#include "platform/TextFileSet.h"

bool IsEmptyInstallation(const std::filesystem::path& directory) {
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
    for (int number = 2; std::filesystem::exists(aside, ignored); ++number) {
        aside = rowsFile.string() + ".removed" + std::to_string(number);
    }
    return aside;
}
