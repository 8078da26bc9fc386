/*
 * Keeps the configuration records and the runtime objects built from them in step. A data-source
 * record in FLocalParameters has its runtime source in FLocalDatasourceCache under the same name,
 * and a display record in FLocalDisplays has its client in FLocalDisplayCache. Loading and
 * ReplaceConfiguration store the records first and then build, reuse or reconfigure the runtime
 * objects. CollectData refreshes the sources, writes their values back into the records, hands
 * them to every client and only then raises OnValueChanged. FSourceStatus fills as passes meet
 * sources; SourceStatus and PublishValuesTo read it.
 */
#include "model/LocalViewModel.h"

#include "clients/DisplayBase.h"
#include "config/ConfigurationFiles.h"
#include "platform/Clock.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <variant>

namespace {

// Uses the error_code overload, so a missing or unreadable path answers false instead of throwing.
bool IsDirectory(const std::string& dir) {
    std::error_code ignored;
    return std::filesystem::is_directory(dir, ignored);
}

// Linear search by Name, where the first match wins. The pointer points into `records`, so it is
// valid only while that record stays in the list.
template <typename T> const T* FindRecord(const TBaseObjectList<T>& records, const std::string& name) {
    const auto found = std::ranges::find_if(records, [&](const T& record) { return record.Name() == name; });
    return found != records.end() ? &*found : nullptr;
}

// Two records of the same source: every field but the value it last produced is the same.
bool SameSource(const TVDataSource& a, const TVDataSource& b) {
    // std::visit dispatches on the member-pointer type held in field.Member, so every field type
    // in Fields() needs operator==. The skip is keyed on the field's name text.
    return std::ranges::all_of(TVDataSource::Fields(), [&](const TRecordField<TVDataSource>& field) {
        return field.Key == "FValue" ||
               std::visit([&](auto member) { return a.*member == b.*member; }, field.Member);
    });
}

} // namespace

TLocalViewModel::TLocalViewModel() : TDLogObject("TLocalViewModel") {}

TLocalViewModel::~TLocalViewModel() {
    // Clearing in the body stops the clients while every member and the TDLogObject base are still
    // whole.
    FLocalDisplayCache.Clear();
}

void TLocalViewModel::LoadFromDictionary(const std::string& dir) {
    // A missing directory returns before anything changes, so the current records and clients
    // stay.
    if (!IsDirectory(dir)) {
        return;
    }
    // The data sources are stored before the display file is opened, so a faulty display file
    // leaves them loaded.
    FLocalParameters.AddOrUpdateViewObjects(
        ReadListFile<TVDataSource>(DataSourcesFilePath(dir)).ExtractAll());
    // Each record the list stored goes to LoadDisplay. Runtime sources are not built here;
    // CollectData creates them through SourceFor on its first pass.
    for (const TVDisplay* stored :
         FLocalDisplays.AddOrUpdateViewObjects(ReadListFile<TVDisplay>(DisplaysFilePath(dir)).ExtractAll())) {
        LoadDisplay(*stored);
    }
}

void TLocalViewModel::LoadDisplay(const TVDisplay& stored) {
    const TDisplayBase description(stored);
    // An existing client of that name is reconfigured in place. Otherwise a new one is created,
    // and a null result leaves the display with no client.
    if (TDisplayClientBase* client = FLocalDisplayCache.Find(stored.Name())) {
        client->Reinitialize(description);
    } else if (auto created = TDisplayClientBase::CreateClient(description, false)) {
        FLocalDisplayCache.Add(stored.Name(), std::move(created));
    }
}

std::vector<TDisplayClientBase*> TLocalViewModel::ReplaceConfiguration(TBaseObjectList<TVDataSource> sources,
                                                                       TBaseObjectList<TVDisplay> displays) {
    // Sources are replaced first. The version bump then marks the replacement even when no source
    // produces a value afterwards.
    ReplaceSources(std::move(sources));
    ++FValuesVersion;
    // The old descriptions are taken before the records are cleared, because comparing them with
    // the new ones decides which clients are reused.
    std::map<std::string, TDisplayBase> previousDescriptions;
    for (const TVDisplay& record : FLocalDisplays.Records()) {
        previousDescriptions.emplace(record.Name(), TDisplayBase(record));
    }
    // What is not taken over from here stops when it goes, before any new client starts.
    TNamedCache<TDisplayClientBase> previous = std::move(FLocalDisplayCache);
    // A moved-from cache is valid but unspecified, so Clear makes it empty before new clients go
    // in.
    FLocalDisplayCache.Clear();
    FLocalDisplays.Clear();
    std::vector<TDisplayClientBase*> created;
    for (const TVDisplay* record : FLocalDisplays.AddOrUpdateViewObjects(displays.ExtractAll())) {
        const TVDisplay& stored = *record;
        // A name already served in this loop is skipped, which keeps one client per name.
        if (FLocalDisplayCache.Find(stored.Name()) != nullptr) {
            continue;
        }
        const TDisplayBase description(stored);
        const auto before = previousDescriptions.find(stored.Name());
        std::unique_ptr<TDisplayClientBase> client;
        // A client is reused only when the old and new descriptions compare equal. Any changed
        // field gives the display a new client even under the same name.
        if (before != previousDescriptions.end() && before->second == description) {
            client = previous.Extract(stored.Name());
        }
        // Only freshly created clients are reported; reused ones are already running.
        if (!client && (client = TDisplayClientBase::CreateClient(description, false))) {
            created.push_back(client.get());
        }
        if (client) {
            FLocalDisplayCache.Add(stored.Name(), std::move(client));
        }
    }
    // Leaving scope destroys `previous`, stopping each old client that was not extracted. The
    // clients in `created` are new and idle.
    return created;
}

// A source whose record is unchanged goes on as it is, with its value (a REST source's value
// exists nowhere else); the others are built anew. Every record has its source at once, so that a
// request that comes after the replacement finds each source it names.
void TLocalViewModel::ReplaceSources(TBaseObjectList<TVDataSource> sources) {
    std::map<std::string, std::string> keptValues;
    // The old records are still in place here. A name keeps its runtime source only if its old
    // record matches in every field but the value and a runtime source of that name exists; its
    // old value is saved.
    for (const TVDataSource& record : sources) {
        const TVDataSource* previous = FindRecord(FLocalParameters.Records(), record.Name());
        if (previous != nullptr && SameSource(*previous, record) &&
            FLocalDatasourceCache.Find(record.Name()) != nullptr) {
            keptValues.emplace(record.Name(), previous->Value());
        }
    }
    // What is not taken over from here goes when this ends.
    TNamedCache<TDisplayDataSourceBase> previousSources = std::move(FLocalDatasourceCache);
    // The cache was moved from, so it is emptied before new sources are added.
    FLocalDatasourceCache.Clear();
    FLocalParameters.Clear();
    // The new records are stored before any source is built, so SourceFor and the kept values work
    // against the new list.
    FLocalParameters.AddOrUpdateViewObjects(sources.ExtractAll());
    for (TVDataSource& record : FLocalParameters.Records()) {
        // A name already served in this loop gets no second source.
        if (FLocalDatasourceCache.Find(record.Name()) != nullptr) {
            continue;
        }
        if (const auto kept = keptValues.find(record.Name()); kept != keptValues.end()) {
            // The new record takes the value the kept source last produced, so saving writes the
            // value the clients have.
            record.SetValue(kept->second);
            FLocalDatasourceCache.Add(record.Name(), previousSources.Extract(record.Name()));
        } else {
            // The source is built now rather than at the next pass. A record whose kind
            // CreateDerived cannot build stays without a source.
            SourceFor(record);
        }
    }
}

void TLocalViewModel::SaveToDictionary(const std::string& dir) const {
    TTextFileSet files;
    // Both files are staged in one set and then committed together.
    SaveToDictionary(dir, files);
    files.Commit();
}

void TLocalViewModel::SaveToDictionary(const std::string& dir, TTextFileSet& files) const {
    if (!IsDirectory(dir)) {
        return;
    }
    StageListFile(files, DataSourcesFilePath(dir), FLocalParameters.Records());
    StageListFile(files, DisplaysFilePath(dir), FLocalDisplays.Records());
}

void TLocalViewModel::CollectData() {
    std::vector<TDisplayDataSourceBase*> refreshed;
    // Records are visited in order. SourceFor builds a missing source on first meeting, so sources
    // loaded from disk start here.
    for (TVDataSource& record : FLocalParameters.Records()) {
        try {
            TDisplayDataSourceBase* source = SourceFor(record);
            // A null source, or a refresh that answers false, produces nothing this pass and
            // leaves the status as it was.
            if (source != nullptr && source->RefreshData()) {
                // The record keeps the delimited value text, so SaveToDictionary writes what was
                // last produced.
                record.SetValue(source->Value.DelimitedText());
                refreshed.push_back(source);
                TSourceStatus& status = FSourceStatus[record.Name()];
                // A source that shows its failure as its value has produced all the same.
                if (!source->LastFailure().empty()) {
                    ++status.ErrorCount;
                }
                // Each successful refresh overwrites LastError, so an empty LastFailure clears an
                // earlier error; ErrorCount only grows.
                status.LastError = source->LastFailure();
                status.ProducedMonotonic = MonotonicMsecs();
                ++FValuesVersion;
            }
        } catch (const std::exception& error) {
            TSourceStatus& status = FSourceStatus[record.Name()];
            status.LastError = error.what();
            ++status.ErrorCount;
            LogErrorFmt("Error while refreshing datasource %s:%s", record.Name(), error.what());
        }
    }
    // The client list is taken once. Each refreshed source reaches every client before its change
    // is checked.
    const auto clients = FLocalDisplayCache.Items();
    std::vector<const TDisplayDataSourceBase*> changed;
    for (const TDisplayDataSourceBase* source : refreshed) {
        for (TDisplayClientBase* client : clients) {
            client->UpdateVariables(*source);
        }
        // NoteValue compares the value text. A refresh that yields the same text still reaches the
        // clients but raises no OnValueChanged.
        if (NoteValue(*source)) {
            changed.push_back(source);
        }
    }
    // Only once every client has every new value, so that a row showing two of them is right.
    for (const TDisplayDataSourceBase* source : changed) {
        if (FOnValueChanged) {
            FOnValueChanged(*source);
        }
    }
}

void TLocalViewModel::PublishValuesTo(TDisplayClientBase& client) const {
    for (const TDisplayDataSourceBase* source : FLocalDatasourceCache.Items()) {
        // Changed is nonzero only after NoteValue has recorded a value, so a source that never
        // published is not handed on.
        if (SourceStatus(source->Name()).Changed != 0) {
            client.UpdateVariables(*source);
        }
    }
}

bool TLocalViewModel::NoteValue(const TDisplayDataSourceBase& source) {
    TSourceStatus& status = FSourceStatus[source.Name()];
    std::string text = source.Value.Text();
    // While Changed is 0 any value counts as a change; after that only a differing text does. For
    // example "12" then "12" answers false, and "12" then "13" answers true.
    if (status.Changed != 0 && text == status.PublishedText) {
        return false;
    }
    status.PublishedText = std::move(text);
    // Wall-clock time for reports and monotonic time for the value's age are taken together.
    status.Changed = Now();
    status.ChangedMonotonic = MonotonicMsecs();
    return true;
}

TSourceStatus TLocalViewModel::SourceStatus(const std::string& name) const {
    const auto found = FSourceStatus.find(name);
    // Answers a copy, so it does not follow later passes.
    return found == FSourceStatus.end() ? TSourceStatus{} : found->second;
}

TDisplayDataSourceBase* TLocalViewModel::SourceFor(const TVDataSource& record) {
    if (TDisplayDataSourceBase* cached = FLocalDatasourceCache.Find(record.Name())) {
        return cached;
    }
    auto created = TDisplayDataSourceBase::CreateDerived(record);
    if (!created) {
        return nullptr;
    }
    // The handler captures `this`, so a parameter-dependent source resolves other sources by name
    // through this model's cache and must not outlive it.
    if (created->IsParameterDependant()) {
        created->SetFetchDisplayHandler(
            [this](const std::string& name) { return GetDatasourceFromCache(name); });
    }
    AttachLog(*created);
    // Add answers a reference to the stored source, which stays valid while the cache owns it.
    return &FLocalDatasourceCache.Add(record.Name(), std::move(created));
}

// A source's messages go on to the model's handler under the source's class name; a message
// equal to the source's previous one is not repeated, so a missing file does not fill the log.
void TLocalViewModel::AttachLog(TDisplayDataSourceBase& source) {
    source.SetOnLogMessage(
        [this, previous = std::string()](const std::string& from, const std::string& text) mutable {
            if (text != previous) {
                previous = text;
                Relay(from, text);
            }
        });
}

void TLocalViewModel::PushSourceChange(const TVDataSource& record) {
    // A fresh record filled by Assign is handed over through a unique_ptr, so the list owns it.
    auto copy = std::make_unique<TVDataSource>();
    copy->Assign(record);
    FLocalParameters.AddOrUpdateViewObject(std::move(copy));
    // Only an existing runtime source is reconfigured. A record without one gets its source at the
    // next pass, through SourceFor.
    if (TDisplayDataSourceBase* source = FLocalDatasourceCache.Find(record.Name())) {
        source->Reinitialize(record.Configuration());
    }
}

TVDisplay* TLocalViewModel::GetDisplay(const std::string& name) const {
    // Linear scan where the first record of that name wins.
    for (TVDisplay& display : FLocalDisplays.Records()) {
        if (display.Name() == name) {
            return &display;
        }
    }
    return nullptr;
}

TDisplayDataSourceBase* TLocalViewModel::GetDatasourceFromCache(const std::string& name) const {
    return FLocalDatasourceCache.Find(name);
}

TDisplayClientBase* TLocalViewModel::GetDisplayClientFromCache(const std::string& name) const {
    return FLocalDisplayCache.Find(name);
}
