/*
 * Checks a source or display that the operator is editing against the draft, and collects problems
 * tied to fields; each problem either blocks saving or only warns. Names are checked against the
 * other records, leaving out the edited record's own place. Kinds, intervals and configuration are
 * checked through the kind tables. The messages a record's creation gives are added, and they
 * block only at error level.
 */
#include "session/ConfigurationChecks.h"

#include "clients/DisplayKinds.h"
#include "datasources/DataSourceKinds.h"
#include "datasources/SourceReferences.h"
#include "platform/NumberText.h"
#include "platform/SprintF.h"
#include "platform/UiText.h"
#include "rows/RowsFile.h"
#include "session/ConfigurationLoad.h"

#include <algorithm>

namespace {

// Problems of the name `name` among `records`, leaving out place `index`.
template <typename TRecord, typename TSame>
void CheckName(const TBaseObjectList<TRecord>& records, std::size_t index, const std::string& name,
               const TSame& same, const char* taken, TEditProblems& problems) {
    // An empty name stops the name check, so no clash is reported with it.
    if (name.empty()) {
        problems.push_back({TEditField::Name, UiText("ConfigurationChecks", "Namnet får inte vara tomt")});
        return;
    }
    for (std::size_t other = 0; other < records.Count(); ++other) {
        // Only the first clash is reported, naming the other record; for a new record `index` is
        // the count, so no place is skipped.
        if (other != index && same(records[other].Name(), name)) {
            problems.push_back(
                {TEditField::Name, SprintF(UiText("ConfigurationChecks", taken), records[other].Name())});
            return;
        }
    }
}

void CheckSourceConfiguration(const TConfigurationDraft& draft, const TDataSourceKind* kind,
                              const TVDataSource& edited, TEditProblems& problems) {
    // An unknown kind, or one with no problems callback, adds nothing here.
    if (kind != nullptr && kind->ConfigurationProblems != nullptr) {
        for (std::string& message : kind->ConfigurationProblems(edited.Configuration())) {
            problems.push_back({TEditField::Configuration, std::move(message)});
        }
    }
    if (kind != nullptr && kind->ReadsOtherSources()) {
        for (const std::string& name : kind->References(edited.Configuration())) {
            // A source may name itself without a warning; an unknown one is a non-blocking doubt.
            if (name != edited.Name() && !RecordPlace(draft.Sources, name)) {
                problems.push_back(
                    {TEditField::Configuration,
                     SprintF(UiText("ConfigurationChecks", "Okänd källa: %s"), SourceReference(name)),
                     false});
            }
        }
    }
    for (const TLogText& message : CreationMessages(edited)) {
        // Only error-level creation messages block; other levels are shown as doubts.
        problems.push_back({TEditField::Configuration, message.Message, message.Level == LogType_Error});
    }
}

} // namespace

bool AnyBlocking(const TEditProblems& problems) {
    return std::ranges::any_of(problems, [](const TEditProblem& problem) { return problem.Blocking; });
}

std::optional<std::uint16_t> IntervalFromText(const std::string& text) {
    return WholeNumber<std::uint16_t>(text);
}

// Problems come in field order: name, kind, interval, configuration.
TEditProblems CheckSource(const TConfigurationDraft& draft, std::size_t index, const TVDataSource& edited,
                          const std::string& intervalText) {
    TEditProblems problems;
    CheckName(draft.Sources, index, edited.Name(), std::equal_to<>(),
              VORLIX_UI_TEXT("ConfigurationChecks", "Det finns redan en källa som heter %s"), problems);
    // A name in brackets could not be referred to: the reference would end at its first ']'.
    if (edited.Name().find_first_of("[]") != std::string::npos) {
        // Reported even when the name also clashes.
        problems.push_back(
            {TEditField::Name, UiText("ConfigurationChecks", "Namnet får inte innehålla [ eller ]")});
    }
    const TDataSourceKind* kind = DataSourceKindOf(edited.DataSourceType());
    // Unknown kinds and kinds not offered are both reported as an unchosen kind.
    if (kind == nullptr || !kind->Offered()) {
        problems.push_back(
            {TEditField::Kind, UiText("ConfigurationChecks", "Välj vilken sorts källa det är")});
    }
    const auto interval = IntervalFromText(intervalText);
    if (!interval) {
        problems.push_back(
            {TEditField::Interval,
             UiText("ConfigurationChecks", "Intervallet ska vara ett heltal från 0 till 65535 ms")});
    } else if (*interval == 0 && kind != nullptr && kind->RefreshesOnInterval()) {
        // Zero is only a warning, and only for kinds that refresh on their interval; with an
        // unknown kind it passes.
        problems.push_back({TEditField::Interval,
                            UiText("ConfigurationChecks", "Med intervallet 0 hämtas värdet aldrig"), false});
    }
    CheckSourceConfiguration(draft, kind, edited, problems);
    return problems;
}

// Problems come in order: name, kind, width, settings.
TEditProblems CheckDisplay(const TConfigurationDraft& draft, std::size_t index, const TVDisplay& edited) {
    TEditProblems problems;
    CheckName(draft.Displays, index, edited.Name(), std::equal_to<>(),
              VORLIX_UI_TEXT("ConfigurationChecks", "Det finns redan en skärm som heter %s"), problems);
    // The name is part of a file name; names alike but for blanks and underscores share one file.
    if (edited.Name().find_first_of("/\\") != std::string::npos) {
        problems.push_back(
            {TEditField::Name, UiText("ConfigurationChecks", "Namnet får inte innehålla / eller \\")});
    } else if (problems.empty()) {
        // Runs only while the name is otherwise clean, so an exact clash is not reported twice;
        // e.g. "Main hall" and "Main_hall" both give Frame_Main_hall.
        CheckName(
            draft.Displays, index, edited.Name(),
            [](const std::string& a, const std::string& b) { return FrameName(a) == FrameName(b); },
            VORLIX_UI_TEXT("ConfigurationChecks",
                           "Skärmen %s har samma radfil (mellanslag och _ räknas lika)"),
            problems);
    }
    const TDisplayKind* kind = DisplayKindOf(edited.DisplayType());
    const bool offered = kind != nullptr && kind->Offered();
    if (!offered) {
        problems.push_back(
            {TEditField::Kind, UiText("ConfigurationChecks", "Välj vilken sorts skärm det är")});
    }
    // Any other width, zero included, blocks.
    if (edited.Width() != 64 && edited.Width() != 128) {
        problems.push_back(
            {TEditField::Width, UiText("ConfigurationChecks", "Bredden ska vara 64 eller 128")});
    }
    // Creation messages are sought only for an offered kind.
    if (offered) {
        for (const TLogText& message : CreationMessages(edited)) {
            problems.push_back({TEditField::Settings, message.Message, message.Level == LogType_Error});
        }
    }
    return problems;
}
