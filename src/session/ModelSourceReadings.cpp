/*
 * Answers row rules from the model's cache, building one expression per condition text on first
 * use and reusing it after that.
 */
#include "session/ModelSourceReadings.h"

std::optional<std::int64_t> TModelSourceReadings::ProducedAtMs(const std::string& name) const {
    // A source the cache does not hold has no production time, so its status is not asked for.
    if (FModel.GetDatasourceFromCache(name) == nullptr) {
        return std::nullopt;
    }
    return FModel.SourceStatus(name).ProducedMonotonic;
}

std::string TModelSourceReadings::Substituted(const std::string& expression) const {
    // The cache is cleared only when a new condition would pass the cap, so a condition already
    // held stays cached.
    if (FConditions.size() >= MaxConditions && !FConditions.contains(expression)) {
        FConditions.clear();
    }
    auto& condition = FConditions[expression];
    if (!condition) {
        condition = std::make_unique<TDisplayDatasourceExpression>(std::string(), expression);
        condition->SetFetchDisplayHandler(
            [this](const std::string& name) { return FModel.GetDatasourceFromCache(name); });
    }
    return condition->Substituted();
}
