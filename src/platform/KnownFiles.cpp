/*
 * Keeps a map from each path to the bytes last read or written there, and compares it with what
 * the file holds now to detect outside changes before a save. A path with no entry counts as
 * absent.
 */
#include "platform/KnownFiles.h"

#include "platform/SprintF.h"
#include "platform/TextFile.h"

EFileChanged::EFileChanged(const std::filesystem::path& path)
    : EVorlixError(SprintF("\"%s\" changed on disk since it was loaded; reload first", path.string())) {}

std::string TKnownFiles::Read(const std::filesystem::path& path) {
    // The entry is erased first, so that when ReadFileBytes throws, the path stays known as
    // absent.
    FContents.erase(path);
    std::string bytes = ReadFileBytes(path);
    FContents[path] = bytes;
    return bytes;
}

void TKnownFiles::Remember(const std::filesystem::path& path, std::optional<std::string> bytes) {
    if (bytes) {
        FContents[path] = std::move(*bytes);
    } else {
        FContents.erase(path);
    }
}

bool TKnownFiles::Held(const std::filesystem::path& path, const std::optional<std::string>& bytes) const {
    const auto known = FContents.find(path);
    if (known == FContents.end()) {
        return !bytes;
    }
    return bytes == known->second;
}

bool TKnownFiles::Unchanged(const std::filesystem::path& path) const {
    try {
        return Held(path, CurrentContent(path));
    } catch (const EVorlixError&) {
        return false;
    }
}

void TKnownFiles::CheckUnchanged(const std::filesystem::path& path) const {
    if (!Held(path, CurrentContent(path))) {
        throw EFileChanged(path);
    }
}

std::optional<std::string> CurrentContent(const std::filesystem::path& path) {
    std::error_code error;
    // Only a clean "does not exist" answer means absent; when exists itself reports an error, the
    // file is read anyway so that the read's failure is reported.
    if (!std::filesystem::exists(path, error) && !error) {
        return std::nullopt;
    }
    return ReadFileBytes(path);
}
