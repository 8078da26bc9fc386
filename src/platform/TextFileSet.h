#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TKnownFiles;

// Files replaced together, so that a save changes all of them or none. Stage writes a file's new
// content to a temporary file beside it and syncs it; nothing visible changes until Commit renames
// every temporary file over its file. A failed Stage removes its temporary file, and a set that
// goes without Commit removes all of them.
//
// A file that is a symbolic link is replaced where the link (or the last of a chain of links)
// points, and the link stays. A replaced file keeps its permissions. Commit also removes the
// temporary files that a killed save of the same file left behind.
//
// A set made with the files known to the program guards what others wrote: a file whose new
// content is what it is known to hold already is not staged, Commit fails with EFileChanged and
// replaces nothing when a file to be replaced no longer holds what it is known to hold, leaves a
// file that holds its new content already alone, and then remembers what it wrote.
class TTextFileSet {
public:
    TTextFileSet() = default;
    explicit TTextFileSet(TKnownFiles& known) : FKnown(&known) {}
    TTextFileSet(const TTextFileSet&) = delete;
    TTextFileSet& operator=(const TTextFileSet&) = delete;
    ~TTextFileSet();

    // Fails with "Cannot create file \"%s\". %s" or "Cannot write file \"%s\". %s" (the file, or
    // the link's target, and the system's reason).
    void Stage(const std::filesystem::path& path, const std::string& bytes);
    // Stage with the UTF-8 text encoded for a file (see EncodeText).
    void StageText(const std::filesystem::path& path, const std::string& utf8);
    // Fails with "Cannot write file \"%s\". %s" when a rename fails; the files renamed before it
    // are replaced, the others stay as they were. Staging refuses what would make a rename fail
    // (a directory in the place of the file), so this is left to faults of the system.
    void Commit();

private:
    struct TStagedFile {
        // As staged; Target is where its links lead.
        std::filesystem::path Path;
        std::filesystem::path Target;
        std::filesystem::path Temporary;
        // The new content, kept only in a guarded set.
        std::string Bytes;
        // The file holds the new content already.
        bool Unneeded = false;
    };

    // Fails with EFileChanged when a file to be replaced holds what nobody here wrote.
    void CheckUnchanged();

    TKnownFiles* FKnown = nullptr;
    std::vector<TStagedFile> FStaged;
};
