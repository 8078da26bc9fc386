/*
 * Builds configuration file paths and moves list documents in and out: read bytes go through
 * DecodeText and ParseJsonText, and staged text is JsonText followed by CR LF.
 */
#include "config/ConfigurationFiles.h"

#include "config/JsonText.h"
#include "platform/Encoding.h"
#include "platform/TextFile.h"

#include <string>

std::filesystem::path ConfigurationFilePath(std::string_view directory, std::string_view fileName) {
    const std::size_t end = directory.find_last_not_of("/\\");
    // Trailing separators are cut, and an empty directory or one made only of separators leaves
    // nothing before the separator. Example: "cfg\\//" and "cfg" both give cfg, the preferred
    // separator, then the name.
    std::string path(directory.substr(0, end == std::string_view::npos ? 0 : end + 1));
    path += static_cast<char>(std::filesystem::path::preferred_separator);
    path += fileName;
    return path;
}

std::filesystem::path DataSourcesFilePath(std::string_view directory) {
    return ConfigurationFilePath(directory, DataSourcesFileName);
}

std::filesystem::path DisplaysFilePath(std::string_view directory) {
    return ConfigurationFilePath(directory, DisplaysFileName);
}

nlohmann::ordered_json ListDocumentOf(const std::string& bytes) {
    return ParseJsonText(DecodeText(bytes));
}

nlohmann::ordered_json ReadListDocument(const std::filesystem::path& path, TKnownFiles* files) {
    return ListDocumentOf(files != nullptr ? files->Read(path) : ReadFileBytes(path));
}

void StageListDocument(TTextFileSet& files, const std::filesystem::path& path,
                       const nlohmann::ordered_json& document) {
    files.StageText(path, JsonText(document) + "\r\n");
}
