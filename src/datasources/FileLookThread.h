#pragma once

#include "datasources/FileLook.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// Looks at a file source's file on a thread of its own, one look at a time, so that a file on a
// mount that hangs holds up nobody but this thread. The thread starts with the first look.
class TFileLookThread {
public:
    using TLooker =
        std::function<TFileLook(const std::string& path, const std::optional<TFileStamp>& lastRead)>;

    TFileLookThread();
    // Ends the thread; one still looking, which may never return, is left to end by itself.
    ~TFileLookThread();
    TFileLookThread(const TFileLookThread&) = delete;
    TFileLookThread& operator=(const TFileLookThread&) = delete;

    // Starts a look through `looker`; only when not Busy.
    void Start(TLooker looker, std::string path, std::optional<TFileStamp> lastRead);
    // A look has started and its result has not been taken.
    bool Busy() const { return FBusy; }
    // The result once the look has finished; nothing before.
    std::optional<TFileLook> Take();

private:
    struct TShared;

    static void Run(const std::shared_ptr<TShared>& shared);

    const std::shared_ptr<TShared> FShared;
    bool FBusy = false;
    std::thread FThread;
};
