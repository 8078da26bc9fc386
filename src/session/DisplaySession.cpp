#include "session/DisplaySession.h"

#include "config/ConfigurationDirectory.h"
#include "config/ConfigurationFiles.h"
#include "platform/SprintF.h"
#include "platform/TextFileSet.h"
#include "platform/VorlixError.h"
#include "rows/RowRulesFile.h"
#include "rows/RowsFile.h"
#include "rows/RowsWithRules.h"
#include "session/ConfigurationLoad.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The records of a list file, remembered in `files`. A file that cannot be read says so itself; one
// that holds no list document fails with "<file>: <reason>", as a reload reports it.
template <typename T> TBaseObjectList<T> ReadStartFile(const fs::path& path, TKnownFiles& files) {
    const std::string bytes = files.Read(path);
    try {
        return ListFromJson<T>(ListDocumentOf(bytes));
    } catch (const EVorlixError& error) {
        throw EVorlixError(SprintF("%s: %s", path.string(), error.what()));
    }
}

// Why the file of the display did not load, by display name; empty when it did.
std::string ReasonOf(const std::map<std::string, std::string>& notLoaded, const std::string& displayName) {
    const auto found = notLoaded.find(displayName);
    return found != notLoaded.end() ? found->second : std::string();
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

} // namespace

TDisplaySession::TDisplaySession(std::string directory, TDLogMessage log, const TClock& clock)
    : FDirectory(std::move(directory)), FLogHandler(std::move(log)), FClock(clock),
      FLog([this](const std::string& source, const std::string& message) { Log(source, message); }),
      FWork([this](const std::exception& failure) {
          Log("Main", FormatLogText(LogType_Error, failure.what()));
      }) {}

// The cycles use the model's clients; they go first.
TDisplaySession::~TDisplaySession() {
    FCycles.clear();
}

void TDisplaySession::Start() {
    FModel.SetOnLogMessage(FLog);
    FModel.SetOnValueChanged([this](const TDisplayDataSourceBase& source) {
        for (const auto& cycle : FCycles) {
            cycle->ShowChangedValue(source.Name());
        }
    });
    TBaseObjectList<TVDataSource> sources =
        ReadStartFile<TVDataSource>(DataSourcesFilePath(FDirectory), FFiles);
    TBaseObjectList<TVDisplay> displays = ReadStartFile<TVDisplay>(DisplaysFilePath(FDirectory), FFiles);
    FModel.ReplaceConfiguration(std::move(sources), std::move(displays));
    if (FWork.StopRequested()) {
        return;
    }
    // Push mode before the first pass: in automatic mode a client drops every value it does not
    // already list, and a source with a long interval would show nothing until its next refresh.
    // Connecting starts at once, so that the display's answer to the greeting is awaited while the
    // rest loads.
    for (TDisplayClientBase* client : FModel.GetDisplays()) {
        PrepareClient(*client);
        FollowConnected(*client);
    }
    try {
        FModel.CollectData();
    } catch (const std::exception& error) {
        Log("Startup", std::string("Exception during collectdata:") + error.what());
    }
    if (FWork.StopRequested()) {
        return;
    }
    for (TDisplayClientBase* client : FModel.GetDisplays()) {
        auto cycle = MakeCycle(client->Name());
        LoadRows(*cycle);
        LoadRules(*cycle);
        FCycles.push_back(std::move(cycle));
    }
}

void TDisplaySession::PrepareClient(TDisplayClientBase& client) {
    client.SetOnLogMessage(FLog);
    client.SetClientMode(TDisplayClientBase::ClientMode_PushConfigstrings);
    // A display that comes up gets its row at once, not at the next tick.
    client.SetOnConnected([this, name = client.Name()] {
        FWork.Post([this, name] {
            if (TRowSendCycle* connected = Cycle(name)) {
                connected->TimSenddataTimer();
            }
        });
    });
}

std::unique_ptr<TRowSendCycle> TDisplaySession::MakeCycle(const std::string& displayName) {
    auto cycle = std::make_unique<TRowSendCycle>(
        displayName, [this, displayName] { return FModel.GetDisplay(displayName); },
        [this, displayName] { return FModel.GetDisplayClientFromCache(displayName); }, FClock);
    cycle->SetOnLogMessage(FLog);
    cycle->SetOnSent([this, displayName](const std::string& configString, const TConfigurationRow* row) {
        if (FOnSent) {
            FOnSent(displayName, configString, row);
        }
    });
    cycle->SetSourceReadings(&FReadings);
    cycle->SetPause(FPaused);
    return cycle;
}

bool TDisplaySession::Reload() {
    TLoadedConfiguration loaded = LoadConfiguration(FDirectory);
    if (!loaded.Problems.empty()) {
        for (const TConfigurationProblem& problem : loaded.Problems) {
            Log("Main", FormatLogText(LogType_Error, ProblemLine(problem)));
        }
        Log("Main",
            FormatLogText(LogType_Error,
                          SprintF("Configuration in \"%s\" not reloaded; it runs on as it was", FDirectory)));
        return false;
    }
    Replace(std::move(loaded.Sources), std::move(loaded.Displays), loaded.Rows);
    FFiles = std::move(loaded.Files);
    FRowsNotLoaded.clear();
    FRulesNotLoaded.clear();
    for (const auto& cycle : FCycles) {
        const auto rules = loaded.Rules.find(cycle->Name());
        const auto problem = loaded.RulesProblems.find(cycle->Name());
        TakeRules(*cycle,
                  rules != loaded.Rules.end() ? std::optional(std::move(rules->second)) : std::nullopt,
                  problem != loaded.RulesProblems.end() ? problem->second.Message : std::string());
    }
    Log("Main", SprintF("Reloaded configuration from \"%s\"", FDirectory));
    return true;
}

void TDisplaySession::Replace(TBaseObjectList<TVDataSource> sources, TBaseObjectList<TVDisplay> displays,
                              std::map<std::string, TRowSendCycle::TRows>& rows) {
    FollowClients(FModel.ReplaceConfiguration(std::move(sources), std::move(displays)), rows);
    ++FConfigurationRuns;
}

TConfigurationDraft TDisplaySession::Draft() const {
    TConfigurationDraft draft;
    draft.Sources = CopyRecords(FModel.DataSourceRecords());
    draft.Displays = CopyRecords(FModel.DisplayRecords());
    for (const auto& cycle : FCycles) {
        draft.Rows[cycle->Name()] = CopyRows(cycle->Rows());
    }
    return draft;
}

bool TDisplaySession::Apply(TConfigurationDraft draft) {
    std::map<std::string, std::optional<TRowRules>> rulesBesideRows = RulesBesideRowsIn(draft);
    try {
        TTextFileSet files(FFiles);
        StageListFile(files, DataSourcesFilePath(FDirectory), draft.Sources);
        StageListFile(files, DisplaysFilePath(FDirectory), draft.Displays);
        for (const TVDisplay& display : draft.Displays) {
            if (WritesRowsOf(display.Name())) {
                StageRowsFile(files, RowsFilePath(FDirectory, display.Name()), draft.Rows[display.Name()]);
            }
            StageRulesFile(files, display.Name(), draft.Rows[display.Name()],
                           rulesBesideRows[display.Name()]);
        }
        files.Commit();
    } catch (const std::exception& error) {
        return SaveFailed(error);
    }
    FLastSave = {};
    RetireRowsFiles(draft);
    Replace(std::move(draft.Sources), std::move(draft.Displays), draft.Rows);
    for (const auto& cycle : FCycles) {
        cycle->SetRulesBesideRows(std::move(rulesBesideRows[cycle->Name()]));
    }
    NoteRulesFilesWritten();
    Log("Main", SprintF("Saved data to directory \"%s\"", FDirectory));
    // The new sources exist, and show their values, at once.
    CollectTick();
    return true;
}

// Only files of displays that the draft no longer has: a name taken up again keeps its new file.
// A renamed display's rows went to its new file, so its old file goes, unless it holds what never
// reached the new one (rows that did not load, or edits made on disk): that is set aside.
void TDisplaySession::RetireRowsFiles(const TConfigurationDraft& draft) {
    for (const TVDisplay& display : FModel.DisplayRecords()) {
        const std::string& name = display.Name();
        if (RecordPlace(draft.Displays, name)) {
            continue;
        }
        const bool renamed = draft.RenamedDisplays.contains(name);
        RetireFile(RowsFilePath(FDirectory, name), renamed && WritesRowsOf(name));
        RetireFile(RowRulesFilePath(FDirectory, name), renamed && WritesRulesOf(name));
        FRowsNotLoaded.erase(name);
        FRulesNotLoaded.erase(name);
    }
}

// A file whose content went to another is removed when `written` and it holds what the program
// last knew there; any other is set aside.
void TDisplaySession::RetireFile(const fs::path& file, bool written) {
    std::error_code error;
    if (written && FFiles.Unchanged(file)) {
        fs::remove(file, error);
    } else if (fs::exists(file, error)) {
        fs::rename(file, SetAsidePath(file), error);
    }
    if (error) {
        Log("Main", FormatLogText(LogType_Warning, SprintF("%s: %s", file.string(), error.message())));
    }
    FFiles.Remember(file, std::nullopt);
}

void TDisplaySession::FollowClients(const std::vector<TDisplayClientBase*>& created,
                                    std::map<std::string, TRowSendCycle::TRows>& rows) {
    std::vector<std::unique_ptr<TRowSendCycle>> cycles;
    for (TDisplayClientBase* client : FModel.GetDisplays()) {
        const bool isNew = std::ranges::find(created, client) != created.end();
        if (isNew) {
            PrepareClient(*client);
            FModel.PublishValuesTo(*client);
            FollowConnected(*client);
        }
        const auto kept = std::ranges::find_if(
            FCycles, [&](const auto& cycle) { return cycle && cycle->Name() == client->Name(); });
        // A new client's display is greeted anew, so it gets a cycle that starts from the first row.
        auto cycle = !isNew && kept != FCycles.end() ? std::move(*kept) : MakeCycle(client->Name());
        cycle->ReplaceRows(std::move(rows[client->Name()]));
        cycle->RefreshGaugeScale();
        cycles.push_back(std::move(cycle));
    }
    FCycles = std::move(cycles);
}

// A rows file that is not there yet is written by the next save; one that is there but does not
// load is kept as it is, for the operator to mend.
void TDisplaySession::LoadRows(TRowSendCycle& cycle) {
    const fs::path file = RowsFilePath(FDirectory, cycle.Name());
    try {
        cycle.ReplaceRows(ReadRowsFile(file, &FFiles));
        cycle.RefreshGaugeScale();
    } catch (const std::exception& error) {
        Log(cycle.Name(), error.what());
        if (Exists(file)) {
            FRowsNotLoaded[cycle.Name()] = error.what();
        }
    }
}

void TDisplaySession::LoadRules(TRowSendCycle& cycle) {
    try {
        TakeRules(cycle, ReadRowRulesFile(RowRulesFilePath(FDirectory, cycle.Name()), &FFiles), {});
    } catch (const std::exception& error) {
        TakeRules(cycle, std::nullopt, error.what());
    }
}

void TDisplaySession::TakeRules(TRowSendCycle& cycle, std::optional<TRowRules> rules,
                                const std::string& failure) {
    if (!failure.empty()) {
        FRulesNotLoaded[cycle.Name()] = failure;
        Log(cycle.Name(), FormatLogText(LogType_Error,
                                        SprintF("%s; display %s runs without rules", failure, cycle.Name())));
    }
    cycle.SetRules(std::move(rules));
}

bool TDisplaySession::WritesRulesOf(const std::string& displayName) const {
    return WritesRowsOf(displayName) && !FRulesNotLoaded.contains(displayName);
}

std::string TDisplaySession::RulesLoadError(const std::string& displayName) const {
    return ReasonOf(FRulesNotLoaded, displayName);
}

// A renamed display's rules go with it; a display that took up a name given up has none yet.
std::map<std::string, std::optional<TRowRules>>
TDisplaySession::RulesBesideRowsIn(const TConfigurationDraft& draft) const {
    std::map<std::string, std::string> loadedNameOf;
    for (const auto& [from, to] : draft.RenamedDisplays) {
        loadedNameOf[to] = from;
    }
    std::map<std::string, std::optional<TRowRules>> rest;
    for (const TVDisplay& display : draft.Displays) {
        const std::string& name = display.Name();
        const auto renamed = loadedNameOf.find(name);
        if (renamed == loadedNameOf.end() && draft.RenamedDisplays.contains(name)) {
            continue;
        }
        if (const TRowSendCycle* cycle = Cycle(renamed != loadedNameOf.end() ? renamed->second : name)) {
            rest[name] = cycle->RulesBesideRows();
        }
    }
    return rest;
}

void TDisplaySession::StageRulesFile(TTextFileSet& files, const std::string& displayName,
                                     const TRowSendCycle::TRows& rows,
                                     const std::optional<TRowRules>& rest) const {
    if (!WritesRulesOf(displayName)) {
        return;
    }
    if (const auto rules = RulesFileOf(rows, rest)) {
        StageRowRulesFile(files, RowRulesFilePath(FDirectory, displayName), *rules);
    }
}

// A rules file once written is kept up to date by every save, even when its last rule goes.
void TDisplaySession::NoteRulesFilesWritten() {
    for (const auto& cycle : FCycles) {
        if (!cycle->RulesBesideRows() && AnyRowHasRule(cycle->Rows()) && WritesRulesOf(cycle->Name())) {
            cycle->SetRulesBesideRows(TRowRules());
        }
    }
}

bool TDisplaySession::WritesRowsOf(const std::string& displayName) const {
    return !FRowsNotLoaded.contains(displayName);
}

std::string TDisplaySession::RowsLoadError(const std::string& displayName) const {
    return ReasonOf(FRowsNotLoaded, displayName);
}

void TDisplaySession::CheckSourcesFileUnchanged() const {
    FFiles.CheckUnchanged(DataSourcesFilePath(FDirectory));
}

void TDisplaySession::CollectTick() {
    const auto start = std::chrono::steady_clock::now();
    try {
        FModel.CollectData();
    } catch (const std::exception& error) {
        Log("Datasources", std::string("Error while collecting data:") + error.what());
    }
    FLastPassDuration = std::chrono::steady_clock::now() - start;
}

void TDisplaySession::SendTick() {
    for (const auto& cycle : FCycles) {
        try {
            cycle->TimSenddataTimer();
        } catch (const std::exception& error) {
            Log(cycle->Name(), FormatLogText(LogType_Error, error.what()));
        }
    }
    ReportState();
}

void TDisplaySession::ReportState() {
    FOnTicked.Call();
}

std::size_t TDisplaySession::AddOnTicked(std::function<void()> onTicked) {
    return FOnTicked.Add([this, onTicked = std::move(onTicked)] {
        try {
            onTicked();
        } catch (const std::exception& error) {
            Log("Main", FormatLogText(LogType_Error, error.what()));
        }
    });
}

void TDisplaySession::SetConnected(bool connected) {
    FConnected = connected;
    for (TDisplayClientBase* client : FModel.GetDisplays()) {
        FollowConnected(*client);
    }
}

bool TDisplaySession::SetDisplayConnected(const std::string& displayName, bool connected) {
    TDisplayClientBase* client = FModel.GetDisplayClientFromCache(displayName);
    if (client == nullptr) {
        return false;
    }
    if (connected) {
        client->ThreadStart();
    } else {
        client->ThreadSuspend();
    }
    return true;
}

// A debug client starts running by itself; like every other it runs only while the displays are
// to be connected, so that what its page shows and what the log says agree with the choice.
void TDisplaySession::FollowConnected(TDisplayClientBase& client) const {
    if (FConnected) {
        client.ThreadStart();
    } else {
        client.ThreadSuspend();
    }
}

void TDisplaySession::SetPaused(bool paused) {
    FPaused = paused;
    for (const auto& cycle : FCycles) {
        cycle->SetPause(paused);
    }
}

bool TDisplaySession::SaveAll() {
    try {
        // One set, so that a file that cannot be written leaves every file as it was.
        TTextFileSet files(FFiles);
        FModel.SaveToDictionary(FDirectory, files);
        for (const auto& cycle : FCycles) {
            if (WritesRowsOf(cycle->Name())) {
                StageRowsFile(files, RowsFilePath(FDirectory, cycle->Name()), cycle->Rows());
            }
            StageRulesFile(files, cycle->Name(), cycle->Rows(), cycle->RulesBesideRows());
        }
        files.Commit();
    } catch (const std::exception& error) {
        return SaveFailed(error);
    }
    NoteRulesFilesWritten();
    Log("Main", SprintF("Saved data to directory \"%s\"", FDirectory));
    FLastSave = {};
    return true;
}

bool TDisplaySession::SaveFailed(const std::exception& error) {
    FLastSave = {error.what(), dynamic_cast<const EFileChanged*>(&error) != nullptr};
    Log("Main", std::string("Error while saving current model:") + error.what());
    return false;
}

void TDisplaySession::SetRowsView(const std::string& displayName, TEditedRows* view) {
    if (view != nullptr) {
        FRowsViews[displayName] = view;
    } else {
        FRowsViews.erase(displayName);
    }
}

TEditedRows& TDisplaySession::RowsView(const std::string& displayName, TEditedRows& plain) const {
    const auto found = FRowsViews.find(displayName);
    return found != FRowsViews.end() ? *found->second : plain;
}

TRowSendCycle* TDisplaySession::Cycle(const std::string& displayName) const {
    for (const auto& cycle : FCycles) {
        if (cycle->Name() == displayName) {
            return cycle.get();
        }
    }
    return nullptr;
}

void TDisplaySession::Log(const std::string& source, const std::string& message) const {
    if (FLogHandler) {
        FLogHandler(source, message);
    }
    const TLogEntry entry = LogEntryOf(FClock.Now(), source, message);
    FLogHistory.Add(entry);
    FLogListeners.Call(entry);
}
