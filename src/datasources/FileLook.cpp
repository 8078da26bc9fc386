/*
 * LookAtFile stats the path, builds a stamp from device, inode, size and modification and
 * status-change times, and returns Unchanged without opening the file when it equals the last
 * read's stamp. Otherwise it reads the file, sorting failures into Missing, Refused or Failed.
 */
#include "datasources/FileLook.h"

#include "platform/InputLimit.h"
#include "platform/TextFile.h"

#include <sys/stat.h>
#include <time.h>

#include <filesystem>

namespace {

// A file modified longer ago than this has a stamp to trust, on file systems whose clock has ticks
// of up to 2 s.
constexpr std::int64_t SettledNanoseconds = 2'000'000'000;

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

TFileLook Look(TFileLook::TKind kind, std::string error = {}) {
    TFileLook look;
    look.Kind = kind;
    look.Error = std::move(error);
    return look;
}

} // namespace

TFileLook LookAtFile(const std::string& path, const std::optional<TFileStamp>& lastRead) {
    const std::filesystem::path file = std::u8string(path.begin(), path.end());
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return Look(TFileLook::Missing);
    }
    const TFileStamp stamp{
        static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size), Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
    // An empty lastRead never compares equal, so a first look always reads.
    if (stamp == lastRead) {
        return Look(TFileLook::Unchanged);
    }
    TFileLook look = Look(TFileLook::Read);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A file modified 1.5 s ago gets no stamp, so the next look reads it again even if it is
    // unchanged.
    if (Nanoseconds(now) - stamp.ModifiedNanoseconds > SettledNanoseconds) {
        look.Stamp = stamp;
    }
    try {
        look.Text = ReadTextFile(file, MaxInputSize);
    } catch (const EFileRefused& error) {
        return Look(TFileLook::Refused, error.what());
    } catch (const std::exception& error) {
        return Look(TFileLook::Failed, error.what());
    }
    return look;
}
