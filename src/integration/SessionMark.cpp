/*
 * Takes a snapshot of the session that two reports can compare for equality without building any
 * documents. It records how many configuration runs and work items have run. For each display it
 * keeps the send state, brightness, per-row show verdicts and connection details. For each source
 * it keeps the lines, the change time and the last error.
 */
#include "integration/SessionMark.h"

#include "rows/RowsWithRules.h"
#include "session/DisplaySession.h"

TSessionMark::TSessionMark(TDisplaySession& session)
    : FConfigurationRuns(session.ConfigurationRuns()), FWorkRun(session.Work().RunCount()) {
    FDisplays.reserve(session.Cycles().size());
    for (const auto& cycle : session.Cycles()) {
        TDisplay& display = FDisplays.emplace_back();
        display.State = cycle->State();
        // Without brightness windows it is the record's, which only a configuration run changes.
        if (cycle->RulesBesideRows()) {
            display.BrightnessNow = cycle->BrightnessNow();
        }
        // Rows without rules always show, whatever the clock says: no need to ask it.
        if (AnyRowHasRule(cycle->Rows())) {
            for (const TRowVerdict& verdict : cycle->Verdicts()) {
                display.ShowsNow.push_back(verdict.Shows());
            }
        } else {
            // Every row shows when no row has a rule, so one true per row is recorded without
            // asking for verdicts.
            display.ShowsNow.assign(cycle->Rows().size(), true);
        }
        // A display without a cached client keeps the default connection status, version and
        // count.
        if (const TDisplayClientBase* client = session.Model().GetDisplayClientFromCache(cycle->Name())) {
            display.Status = client->ConnectionStatus();
            display.SoftwareVersion = client->SoftwareVersion();
            display.Connections = client->ConnectionCount();
        }
    }
    const std::vector<TDisplayDataSourceBase*> sources = session.Model().GetDatasources();
    FSources.reserve(sources.size());
    for (const TDisplayDataSourceBase* source : sources) {
        TSourceStatus status = session.Model().SourceStatus(source->Name());
        FSources.push_back({source->Value.Lines(), status.Changed, std::move(status.LastError)});
    }
}
