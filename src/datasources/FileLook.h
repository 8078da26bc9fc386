#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the system tells of a file without reading it: which file it is and when and how it last
// changed. Two equal stamps mean the same contents, as far as anyone can tell without reading.
struct TFileStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNanoseconds = 0;
    std::int64_t ChangedNanoseconds = 0;

    bool operator==(const TFileStamp&) const = default;
};

// What a file source learns from one look at its file.
struct TFileLook {
    enum TKind {
        // No file at the path.
        Missing,
        // The file last read, unchanged since; it was not read again.
        Unchanged,
        // Text holds its contents, decoded to UTF-8.
        Read,
        // It could not be read; Error says why.
        Failed,
        // It was left unread, being no regular file of at most MaxInputSize bytes; Error says why.
        Refused,
    };

    TKind Kind = Missing;
    std::string Text;
    std::string Error;
    // Read: the file's stamp from before it was read; none for a file modified so recently that
    // a change within the same tick of the file system's clock would leave the stamp as it is.
    std::optional<TFileStamp> Stamp;
};

// Looks at the file at `path` (UTF-8; relative to the current directory): reads it unless it is
// the file of `lastRead`, unchanged. Never throws.
TFileLook LookAtFile(const std::string& path, const std::optional<TFileStamp>& lastRead);
