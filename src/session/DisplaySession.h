#pragma once

#include "log/DLogObject.h"
#include "model/LocalViewModel.h"
#include "platform/Clock.h"
#include "platform/KnownFiles.h"
#include "platform/Listeners.h"
#include "rows/RowSendCycle.h"
#include "session/ConfigurationDraft.h"
#include "session/LogHistory.h"
#include "session/ModelSourceReadings.h"
#include "session/RowEdits.h"
#include "session/WorkQueue.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A running configuration directory: the model, and one send cycle with its rows per display
// client. Holds the start-up sequence, the collection tick, connecting, pausing and saving that
// every way of running the program shares; its driver (TSessionDriver) calls CollectTick and
// SendTick every 100 ms and, in between, runs what other threads post to its work queue.
//
// Every save (SaveAll, Apply) writes only files whose content changes, and is refused as a whole,
// writing nothing, when a file it would replace changed on disk since the session loaded or saved
// it: edits the operator has not reloaded yet are never lost. A rows file that is there but did not
// load is never written; its display runs without rows until a reload reads the file.
//
// A display's rules file is read, written, renamed and set aside with its rows file, in the same
// saves; one that does not load is never written, and its display runs without rules until a
// reload reads the file.
class TDisplaySession {
public:
    // `log` receives every log line, possibly from the clients' worker threads.
    TDisplaySession(std::string directory, TDLogMessage log, const TClock& clock = Clock());
    ~TDisplaySession();

    // Loads the configuration (a faulty file throws, naming the file, and the session stays
    // without cycles), puts every client in push mode and, if the session is connected, starts
    // it, runs the first collection pass and builds one paused send cycle per client with the rows
    // of its rows file.
    // A stop requested meanwhile ends it after the step under way.
    void Start();

    // Loads the configuration directory again and runs it in place of the current one: sources and
    // rows follow the files, displays whose settings did not change keep their connection and
    // the row they show, changed ones connect anew, removed ones stop. A directory that does not
    // load as it is leaves everything running as it was. Logs the outcome; true when reloaded.
    bool Reload();

    // A copy of the configuration running, to be edited and applied.
    TConfigurationDraft Draft() const;
    // Writes `draft` into the directory (every file together: a failure changes none of them and
    // leaves everything running as it was) and runs it in place of the current configuration, as
    // Reload does. The rows file of a display renamed goes, that of a display removed is set
    // aside, as is that of a display renamed whose rows did not load or whose file changed on
    // disk. Logs the outcome; false, with LastSaveError, when the files could not be written.
    bool Apply(TConfigurationDraft draft);

    // One collection pass; a failure is logged, never thrown. A changed value is sent at once to
    // every display whose row on show has it (TRowSendCycle::ShowChangedValue).
    void CollectTick();
    // How long the latest collection pass took.
    std::chrono::nanoseconds LastPassDuration() const { return FLastPassDuration; }
    // One tick of every send cycle, then ReportState.
    void SendTick();
    // Runs the hooks added with AddOnTicked: after every SendTick, and after work that other threads
    // posted has run, so that a change made from outside is reported at once.
    void ReportState();
    // A hook for whoever reports the displays' state, run on the driver's thread; the number that
    // removes it. Hooks run in the order added; a failing one is logged and the others still run.
    std::size_t AddOnTicked(std::function<void()> onTicked);
    void RemoveOnTicked(std::size_t id) { FOnTicked.Remove(id); }
    // Every configuration string a display's client took, as TRowSendCycle::SetOnSent gives it,
    // with the display's name: for whoever mirrors the displays. Driver thread.
    using TSent = std::function<void(const std::string& displayName, const std::string& configString,
                                     const TConfigurationRow* row)>;
    void SetOnSent(TSent onSent) { FOnSent = std::move(onSent); }

    // Starts (true) or suspends every client's worker, and those that Start creates later.
    void SetConnected(bool connected);
    // Starts or suspends one display's client until the next SetConnected; false when there is no
    // such client.
    bool SetDisplayConnected(const std::string& displayName, bool connected);
    // Pauses or resumes every send cycle. One cycle alone is paused through TRowSendCycle::SetPause,
    // until the next SetPaused.
    void SetPaused(bool paused);
    // Writes both configuration files and every rows file together (a failure changes none of
    // them); logs the outcome.
    bool SaveAll();
    // Why the last save (SaveAll, Apply) failed; empty after one that succeeded.
    const std::string& LastSaveError() const { return FLastSave.Error; }
    // The last save was refused because a file changed on disk (see EFileChanged).
    bool LastSaveRefused() const { return FLastSave.Refused; }
    // Fails with EFileChanged when the data-source file changed on disk since it was loaded or
    // saved, so that a change to be saved there can be refused before it is made.
    void CheckSourcesFileUnchanged() const;
    // Why the rows file of the display did not load, when it is there but could not be read as
    // rows; empty otherwise.
    std::string RowsLoadError(const std::string& displayName) const;
    // Why the rules file of the display did not load; empty when it did or is not there.
    std::string RulesLoadError(const std::string& displayName) const;

    // How many times a reload or an apply has run a configuration in place of the one before.
    std::uint64_t ConfigurationRuns() const { return FConfigurationRuns; }

    // The one way in for other threads: what they post runs on the driver's thread.
    TWorkQueue& Work() { return FWork; }
    TLocalViewModel& Model() { return FModel; }
    const TLocalViewModel& Model() const { return FModel; }
    // In the model's client order.
    const std::vector<std::unique_ptr<TRowSendCycle>>& Cycles() const { return FCycles; }
    TRowSendCycle* Cycle(const std::string& displayName) const;

    // A window that shows a display's rows hands over the view it edits them through, so that an
    // edit from outside goes through it too and the window follows; nullptr takes it back.
    void SetRowsView(const std::string& displayName, TEditedRows* view);
    // The display's rows as an edit is to reach them: its view, or `plain` (its cycle's rows).
    TEditedRows& RowsView(const std::string& displayName, TEditedRows& plain) const;

    // A line for the session's log, from any thread: to the handler given at construction, then
    // into the log's history, then to each listener added.
    void Log(const std::string& source, const std::string& message) const;
    // A listener to every log line from now on, called on the thread that logs it; the number that
    // removes it.
    std::size_t AddLogListener(std::function<void(const TLogEntry&)> listener) {
        return FLogListeners.Add(std::move(listener));
    }
    void RemoveLogListener(std::size_t id) { FLogListeners.Remove(id); }
    // The latest MaxLogLines lines, newest first.
    std::vector<TLogEntry> LogLines() const { return FLogHistory.Lines(); }

private:
    void LoadRows(TRowSendCycle& cycle);
    void LoadRules(TRowSendCycle& cycle);
    // Gives the cycle its rules as read from its file, or none with the reason logged.
    void TakeRules(TRowSendCycle& cycle, std::optional<TRowRules> rules, const std::string& failure);
    // Whether a save writes the rules file of the display: not when its rows or rules did not load.
    bool WritesRulesOf(const std::string& displayName) const;
    // The rest of each display's rules file (TRowSendCycle::RulesBesideRows) by its name in `draft`.
    std::map<std::string, std::optional<TRowRules>> RulesBesideRowsIn(const TConfigurationDraft& draft) const;
    void NoteRulesFilesWritten();
    void StageRulesFile(TTextFileSet& files, const std::string& displayName, const TRowSendCycle::TRows& rows,
                        const std::optional<TRowRules>& rest) const;
    // Whether a save writes the rows file of the display: not when it is there and did not load.
    bool WritesRowsOf(const std::string& displayName) const;
    // Notes why a save failed, logs it, and answers false.
    bool SaveFailed(const std::exception& error);
    // Runs the records and rows given in place of the current ones.
    void Replace(TBaseObjectList<TVDataSource> sources, TBaseObjectList<TVDisplay> displays,
                 std::map<std::string, TRowSendCycle::TRows>& rows);
    void RetireRowsFiles(const TConfigurationDraft& draft);
    void RetireFile(const std::filesystem::path& file, bool written);
    void PrepareClient(TDisplayClientBase& client);
    // Runs or suspends the client as SetConnected last asked.
    void FollowConnected(TDisplayClientBase& client) const;
    std::unique_ptr<TRowSendCycle> MakeCycle(const std::string& displayName);
    // One cycle per client of the model after a reload, with the rows read for it; the cycles of
    // the clients kept go on, the new clients are set up as at start.
    void FollowClients(const std::vector<TDisplayClientBase*>& created,
                       std::map<std::string, TRowSendCycle::TRows>& rows);

    const std::string FDirectory;
    const TDLogMessage FLogHandler;
    const TClock& FClock;
    // Before everything that logs, so that they outlive its last line.
    // Log is const: the history is the log's, not the session's state.
    mutable TLogHistory FLogHistory;
    TListeners<TLogEntry> FLogListeners;
    // What every part of the session logs through: Log.
    const TDLogMessage FLog;
    // Before the model: the clients' threads post to it until they are gone.
    TWorkQueue FWork;
    TLocalViewModel FModel;
    TModelSourceReadings FReadings{FModel};
    std::vector<std::unique_ptr<TRowSendCycle>> FCycles;
    std::chrono::nanoseconds FLastPassDuration{0};
    struct TSaveFailure {
        std::string Error;
        bool Refused = false;
    };
    // Of the last save; empty after one that succeeded.
    TSaveFailure FLastSave;
    // What each configuration file held when it was last loaded or saved.
    TKnownFiles FFiles;
    // By display name: why its rows file, which is there, did not load.
    std::map<std::string, std::string> FRowsNotLoaded;
    // By display name: why its rules file, which is there, did not load.
    std::map<std::string, std::string> FRulesNotLoaded;
    // What SetConnected and SetPaused last asked for, for displays that a reload adds.
    bool FConnected = false;
    bool FPaused = true;
    TListeners<> FOnTicked;
    TSent FOnSent;
    // By display name: the view of a window that shows its rows.
    std::map<std::string, TEditedRows*> FRowsViews;
    std::uint64_t FConfigurationRuns = 0;
};
