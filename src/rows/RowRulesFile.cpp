/*
 * Finds, reads and stages a display's rules file beside its rows file: reading turns the bytes
 * into TRowRules through ParseRowRules, and writing goes through a TTextFileSet so the file is
 * committed together with the rows file.
 */
#include "rows/RowRulesFile.h"

#include "config/ConfigurationFiles.h"
#include "platform/InputLimit.h"
#include "platform/SprintF.h"
#include "platform/TextFile.h"
#include "platform/VorlixError.h"
#include "rows/RowRulesJson.h"
#include "rows/RowsFile.h"

#include <system_error>

std::filesystem::path RowRulesFilePath(std::string_view directory, std::string_view displayName) {
    return ConfigurationFilePath(directory, FrameName(displayName) + "-rowrules.json");
}

std::optional<TRowRules> ReadRowRulesFile(const std::filesystem::path& path, TKnownFiles* files) {
    std::error_code error;
    // Only a path that does not exist means no rules; the error_code keeps symlink_status from
    // throwing, and any other problem surfaces from ReadFileBytes below.
    if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    try {
        std::string bytes = ReadFileBytes(path, MaxInputSize);
        if (files != nullptr) {
            // Remembered before parsing, so a file whose text is refused is still known to
            // `files`.
            files->Remember(path, bytes);
        }
        return ParseRowRules(bytes);
    } catch (const std::exception& failure) {
        throw EVorlixError(
            SprintF("Error while reading row rules from file \"%s\": %s", path.string(), failure.what()));
    }
}

void StageRowRulesFile(TTextFileSet& files, const std::filesystem::path& path, const TRowRules& rules) {
    files.Stage(path, RowRulesText(rules));
}
