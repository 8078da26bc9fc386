#pragma once

#include "datasources/DisplayDataSourceBase.h"
#include "datasources/FileLookThread.h"

#include <optional>
#include <string>

// The lines of a text file. The file is read in the background, so that a file that takes long or
// forever holds up no collection pass: a due refresh starts a look at the file and answers false;
// the first refresh after the look has finished takes its lines as the value and answers true. A
// file unchanged since it was last read (the same file, size and times; see LookAtFile) is not read
// again. Without an interval the source never publishes, but its value still follows the file.
// Only a regular file of at most MaxInputSize bytes is read.
class TDisplayDataSourceFile : public TDisplayDataSourceBase {
public:
    TDisplayDataSourceFile(const std::string& name, const std::string& path);

    int GetDataSourceType() const override { return DisplayDataSourceType_File; }
    std::string GetConfiguration() const override { return FilePath; }
    // Takes the new path; the due time is left alone.
    void Reinitialize(const std::string& configuration) override;
    bool RefreshData() override;
    // How the file is looked at from the next look on: LookAtFile unless a test has its own.
    void SetLooker(TFileLookThread::TLooker looker) { FLooker = std::move(looker); }

    std::string FilePath;

private:
    // Whether the base's due check says so; the value it empties on a due answer is kept.
    bool Due();
    // Takes a finished look into the value; true when it was due to be published.
    bool TakeLook();
    void Show(const TFileLook& look);

    TFileLookThread::TLooker FLooker = LookAtFile;
    TFileLookThread FLooks;
    // What the look under way was started for.
    std::string FLookPath;
    bool FLookDue = false;
    // The file as it was when last read.
    std::optional<TFileStamp> FLastRead;
};
