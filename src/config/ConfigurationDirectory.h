#pragma once

#include <filesystem>

// The configuration directory as a whole.

// A start in `directory` that finds neither configuration file: a new installation.
bool IsEmptyInstallation(const std::filesystem::path& directory);
// Writes both configuration files without records, as a save of an empty configuration does.
void CreateEmptyConfiguration(const std::filesystem::path& directory);

// Where the rows file of a removed display is kept: its name with ".removed", numbered when that
// is taken.
std::filesystem::path SetAsidePath(const std::filesystem::path& rowsFile);

// How a source names the file `chosen`: relative to `directory` when it lies inside it, so that the
// directory can be copied elsewhere as a whole; as chosen otherwise.
std::filesystem::path PathAsStored(const std::filesystem::path& chosen,
                                   const std::filesystem::path& directory);
