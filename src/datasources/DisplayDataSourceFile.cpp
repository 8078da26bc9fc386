#include "datasources/DisplayDataSourceFile.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::u8string(path.begin(), path.end()), ignored);
}

// A line ends at LF; a CR right before the LF is not part of it.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        const std::size_t next = end + 1;
        if (end > start && end < text.size() && text[end - 1] == '\r') {
            --end;
        }
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

} // namespace

TDisplayDataSourceFile::TDisplayDataSourceFile(const std::string& name, const std::string& path)
    : TDisplayDataSourceBase("TDisplayDataSourceFile", name), FilePath(path) {
    SetTimeoutMsec(5000);
    if (!Exists(FilePath)) {
        LogWarningFmt("Datasource %s is missing source file %s on startup", Name(), FilePath);
    }
}

void TDisplayDataSourceFile::Reinitialize(const std::string& configuration) {
    FilePath = configuration;
    FLastRead.reset();
}

bool TDisplayDataSourceFile::RefreshData() {
    const bool published = TakeLook();
    if (!FLooks.Busy()) {
        const bool due = Due();
        // Without an interval nothing is ever due, and the value follows the file all the same.
        if (due || TimeoutMsec() <= 0) {
            FLookPath = FilePath;
            FLookDue = due;
            FLooks.Start(FLooker, FilePath, FLastRead);
        }
    }
    return published;
}

bool TDisplayDataSourceFile::Due() {
    TValueList shown = std::move(Value);
    const bool due = TDisplayDataSourceBase::RefreshData();
    Value = std::move(shown);
    return due;
}

bool TDisplayDataSourceFile::TakeLook() {
    const std::optional<TFileLook> look = FLooks.Take();
    // A look at a path that is no longer the source's own is of no use.
    if (!look || FLookPath != FilePath) {
        return false;
    }
    Show(*look);
    return FLookDue;
}

void TDisplayDataSourceFile::Show(const TFileLook& look) {
    if (look.Kind == TFileLook::Unchanged) {
        return;
    }
    FLastRead = look.Stamp;
    Value.Clear();
    if (look.Kind == TFileLook::Read) {
        for (std::string& line : LinesOf(look.Text)) {
            Value.Add(std::move(line));
        }
    } else if (look.Kind != TFileLook::Missing) {
        LogErrorFmt("Error Datasource %s while opening file %s:%s", Name(), FilePath, look.Error);
        // A path refused unread (a pipe, a device, a huge file) leaves the value empty; only a
        // file that could not be read shows the failure line.
        if (look.Kind == TFileLook::Failed) {
            Value.Add(SprintF("Failed to read file %s", FilePath));
        }
    }
}
