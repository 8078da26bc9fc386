#pragma once

#include "platform/VorlixError.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// A save refused because a file it would replace no longer holds what the program last read or
// wrote there: someone changed it since, and writing over it would lose that change.
class EFileChanged : public EVorlixError {
public:
    explicit EFileChanged(const std::filesystem::path& path);
};

// What each file held when the program last read or wrote it, so that a save can tell a file that
// someone else changed meanwhile. A file never read here, or found missing, is known as absent.
class TKnownFiles {
public:
    // The exact bytes of the file (see ReadFileBytes), remembered as what it holds. A file that
    // cannot be read is remembered as absent, and the read fails as ReadFileBytes fails.
    std::string Read(const std::filesystem::path& path);
    // What a save wrote into the file, or nothing for a file it removed.
    void Remember(const std::filesystem::path& path, std::optional<std::string> bytes);
    // Whether the file was last known to hold `bytes` (nothing: to be absent).
    bool Held(const std::filesystem::path& path, const std::optional<std::string>& bytes) const;
    // Whether the file still holds what it was last known to hold; false when it cannot be read.
    bool Unchanged(const std::filesystem::path& path) const;
    // Fails with EFileChanged when the file no longer holds what it was last known to hold, and as
    // ReadFileBytes when it cannot be read.
    void CheckUnchanged(const std::filesystem::path& path) const;

private:
    std::map<std::filesystem::path, std::string> FContents;
};

// What the file holds now; nothing when it does not exist. Fails as ReadFileBytes when it exists
// but cannot be read.
std::optional<std::string> CurrentContent(const std::filesystem::path& path);
