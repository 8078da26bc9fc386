/*
 * Reads a configuration directory into a TLoadedConfiguration and writes nothing, turning each
 * failure into a recorded problem instead of letting it end the load. LoadConfiguration reads both
 * list files through ReadList, checks for repeated names, and builds each record once through
 * CreationMessages to hear what it logs. It then reads each display's rows file and rules file. A
 * rows failure joins Problems, while a rules failure goes to RulesProblems and stops nothing.
 * TMessageCollector gathers the logged messages behind a mutex, since its handler may be called
 * from another thread.
 */
#include "session/ConfigurationLoad.h"

#include "clients/DisplayBase.h"
#include "clients/DisplayClient.h"
#include "config/ConfigurationFiles.h"
#include "datasources/DisplayDataSourceBase.h"
#include "log/DLogObject.h"
#include "platform/SprintF.h"
#include "rows/RowRulesFile.h"
#include "rows/RowsFile.h"

#include <exception>
#include <mutex>
#include <set>

namespace {

// Collects the errors and warnings an object logs, from whatever thread.
class TMessageCollector {
public:
    // The handler captures `this`, so the collector must outlive the object it is set on; text
    // that does not parse, or is neither an error nor a warning, is dropped.
    TDLogMessage Handler() {
        return [this](const std::string&, const std::string& text) {
            if (const auto parsed = ParseLogText(text);
                parsed && (parsed->Level == LogType_Error || parsed->Level == LogType_Warning)) {
                std::lock_guard lock(FLock);
                FMessages.push_back(*parsed);
            }
        };
    }
    // Moves the messages out under the lock; CreationMessages calls it only after the logging
    // object has been destroyed.
    std::vector<TLogText> Take() {
        std::lock_guard lock(FLock);
        return std::move(FMessages);
    }

private:
    std::vector<TLogText> FMessages;
    std::mutex FLock;
};

// Only errors become problems here, prefixed with the record's name, e.g. "Pump1: <message>";
// warnings are left out.
template <typename TRecord>
void CheckRecords(const TBaseObjectList<TRecord>& records, const std::string& file,
                  std::vector<TConfigurationProblem>& problems) {
    for (const TRecord& record : records) {
        for (const TLogText& message : CreationMessages(record)) {
            if (message.Level == LogType_Error) {
                problems.push_back({file, record.Name() + ": " + message.Message});
            }
        }
    }
}

// Names are keys: a record whose name another has already taken would silently replace it.
template <typename TRecord>
void CheckNames(const TBaseObjectList<TRecord>& records, const std::string& file, const char* kind,
                std::vector<TConfigurationProblem>& problems) {
    std::set<std::string> seen;
    std::set<std::string> reported;
    for (const TRecord& record : records) {
        // `reported` lists a name once however often it repeats: three records named "A" give one
        // problem, raised at the second.
        if (!seen.insert(record.Name()).second && reported.insert(record.Name()).second) {
            problems.push_back({file, SprintF("%s: More than one %s has this name", record.Name(), kind)});
        }
    }
}

// A file that throws becomes one problem holding its path and the exception text, and the load
// goes on with an empty list, so the other file and every check still run.
template <typename T>
TBaseObjectList<T> ReadList(const std::filesystem::path& path, TLoadedConfiguration& loaded) {
    try {
        return ReadListFile<T>(path, &loaded.Files);
    } catch (const std::exception& error) {
        loaded.Problems.push_back({path.string(), error.what()});
        return TBaseObjectList<T>();
    }
}

} // namespace

std::vector<TLogText> CreationMessages(const TVDataSource& record) {
    TMessageCollector messages;
    // When CreateDerived gives nothing, no handler is set and the list is empty; the source is
    // destroyed at the end of the if, before Take.
    if (auto source = TDisplayDataSourceBase::CreateDerived(record)) {
        source->SetOnLogMessage(messages.Handler());
    }
    return messages.Take();
}

// The client's worker has ended when it goes, so every message it logged has arrived.
std::vector<TLogText> CreationMessages(const TVDisplay& record) {
    TMessageCollector messages;
    // Built from a TDisplayBase made of the record; no client means no messages.
    if (auto client = TDisplayClientBase::CreateClient(TDisplayBase(record), false)) {
        client->SetOnLogMessage(messages.Handler());
    }
    return messages.Take();
}

std::string ProblemLine(const TConfigurationProblem& problem) {
    return problem.File + ": " + problem.Message;
}

TLoadedConfiguration LoadConfiguration(const std::string& directory) {
    TLoadedConfiguration loaded;
    const std::string sourcesFile = DataSourcesFilePath(directory).string();
    const std::string displaysFile = DisplaysFilePath(directory).string();
    // Both lists are read before any check, so each problem list keeps file order: sources' names,
    // sources' errors, displays' names, displays' errors, then per-display files.
    loaded.Sources = ReadList<TVDataSource>(sourcesFile, loaded);
    loaded.Displays = ReadList<TVDisplay>(displaysFile, loaded);
    CheckNames(loaded.Sources, sourcesFile, "source", loaded.Problems);
    CheckRecords(loaded.Sources, sourcesFile, loaded.Problems);
    CheckNames(loaded.Displays, displaysFile, "display", loaded.Problems);
    CheckRecords(loaded.Displays, displaysFile, loaded.Problems);
    for (const TVDisplay& display : loaded.Displays) {
        const std::filesystem::path rowsFile = RowsFilePath(directory, display.Name());
        try {
            // Rows are keyed by display name, so two displays with one name read the same file and
            // the later read replaces the entry.
            loaded.Rows[display.Name()] = ReadRowsFile(rowsFile, &loaded.Files);
        } catch (const std::exception& error) {
            loaded.Problems.push_back({rowsFile.string(), error.what()});
        }
        const std::filesystem::path rulesFile = RowRulesFilePath(directory, display.Name());
        try {
            // An empty result leaves the display without a Rules entry and records no problem.
            if (auto rules = ReadRowRulesFile(rulesFile, &loaded.Files)) {
                loaded.Rules[display.Name()] = std::move(*rules);
            }
        } catch (const std::exception& error) {
            loaded.RulesProblems[display.Name()] = {rulesFile.string(), error.what()};
        }
    }
    return loaded;
}
