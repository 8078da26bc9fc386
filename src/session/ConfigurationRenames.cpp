/*
 * Finds and rewrites references to data sources in a configuration draft, and renames displays so
 * that their rows follow them. A reference is the text SourceReference gives for a name, found as
 * a plain substring in display configuration strings, row texts, and the configurations of sources
 * whose kind reads other sources. SourceUses reports each find as a line for the operator, and
 * RenameSourceReferences rewrites them all through RenameReference. RenameDisplay moves the rows
 * entry and keeps RenamedDisplays mapping each loaded name to the current one.
 */
#include "session/ConfigurationRenames.h"

#include "datasources/DataSourceKinds.h"
#include "datasources/SourceReferences.h"
#include "platform/SprintF.h"
#include "platform/UiText.h"
#include "rows/ConfigurationRow.h"

namespace {

// A source of unknown kind counts as reading none, so its configuration is never searched or
// rewritten.
bool ReadsOtherSources(const TVDataSource& source) {
    const TDataSourceKind* kind = DataSourceKindOf(source.DataSourceType());
    return kind != nullptr && kind->ReadsOtherSources();
}

} // namespace

std::vector<std::string> SourceUses(const TConfigurationDraft& draft, const std::string& name) {
    const std::string reference = SourceReference(name);
    std::vector<std::string> uses;
    for (const TVDisplay& display : draft.Displays) {
        // A configuration string gives one line however many times it holds the reference.
        if (display.ConfigurationString().find(reference) != std::string::npos) {
            uses.push_back(
                SprintF(UiText("ConfigurationRenames", "Skärm %s: grundkonfigurationen"), display.Name()));
        }
        const auto rows = draft.Rows.find(display.Name());
        // A display without a Rows entry can still be listed for its configuration string.
        if (rows == draft.Rows.end()) {
            continue;
        }
        for (std::size_t row = 0; row < rows->second.size(); ++row) {
            if (rows->second[row]->Text.find(reference) != std::string::npos) {
                uses.push_back(SprintF(UiText("ConfigurationRenames", "Skärm %s, rad %d: %s"), display.Name(),
                                       static_cast<int>(row + 1), rows->second[row]->Text));
            }
        }
    }
    for (const TVDataSource& source : draft.Sources) {
        // The source named `name` itself is skipped.
        if (ReadsOtherSources(source) && source.Name() != name &&
            source.Configuration().find(reference) != std::string::npos) {
            uses.push_back(SprintF(UiText("ConfigurationRenames", "Uttrycket %s: %s"), source.Name(),
                                   source.Configuration()));
        }
    }
    return uses;
}

std::string RenameReference(const std::string& text, const std::string& from, const std::string& to) {
    const std::string old = SourceReference(from);
    const std::string renamed = SourceReference(to);
    std::string result;
    std::size_t position = 0;
    // Scans left to right without overlap; the search resumes past each match, so inserted text is
    // never scanned again. For "[A]+[A]" from "A" to "B": matches at 0 and 4 give "[B]" + "+" +
    // "[B]", then the empty tail.
    for (std::size_t found = text.find(old); found != std::string::npos; found = text.find(old, position)) {
        result.append(text, position, found - position).append(renamed);
        position = found + old.size();
    }
    return result.append(text, position);
}

void RenameSourceReferences(TConfigurationDraft& draft, const std::string& from, const std::string& to) {
    for (TVDisplay& display : draft.Displays) {
        display.SetConfigurationString(RenameReference(display.ConfigurationString(), from, to));
    }
    // Every Rows entry is rewritten, including those of displays not in Displays; the source
    // record keeps its name.
    for (auto& [display, rows] : draft.Rows) {
        for (auto& row : rows) {
            row->Text = RenameReference(row->Text, from, to);
        }
    }
    for (TVDataSource& source : draft.Sources) {
        if (ReadsOtherSources(source)) {
            source.SetConfiguration(RenameReference(source.Configuration(), from, to));
        }
    }
}

void RenameDisplay(TConfigurationDraft& draft, std::size_t index, const std::string& name) {
    TVDisplay& display = draft.Displays[index];
    const std::string old = display.Name();
    if (old == name) {
        return;
    }
    // Any entry already under `name` is overwritten by the moved rows.
    if (auto rows = draft.Rows.extract(old)) {
        draft.Rows[name] = std::move(rows.mapped());
    }
    // A display renamed twice still has its rows file under the name it was loaded with.
    std::string original = old;
    // Loaded "A" renamed to "B" gives {A: B}; renaming "B" to "C" finds and erases that entry and
    // stores {A: C}; renaming "C" back to "A" leaves no entry at all.
    for (auto entry = draft.RenamedDisplays.begin(); entry != draft.RenamedDisplays.end(); ++entry) {
        if (entry->second == old) {
            original = entry->first;
            draft.RenamedDisplays.erase(entry);
            break;
        }
    }
    if (original != name) {
        draft.RenamedDisplays[original] = name;
    }
    display.SetName(name);
}
