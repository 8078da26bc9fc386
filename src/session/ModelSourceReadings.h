#pragma once

#include "datasources/DisplayDatasourceExpression.h"
#include "model/LocalViewModel.h"
#include "rows/RowShowCheck.h"

#include <map>
#include <memory>
#include <string>

// What row rules read of the sources of a running model: when each last produced a value, and
// their numbers in a condition, replaced as an expression source replaces them. Driver thread only.
class TModelSourceReadings : public TSourceReadings {
public:
    explicit TModelSourceReadings(const TLocalViewModel& model) : FModel(model) {}

    std::uint64_t ValuesVersion() const override { return FModel.ValuesVersion(); }
    std::optional<std::int64_t> ProducedAtMs(const std::string& name) const override;
    std::string Substituted(const std::string& expression) const override;

private:
    // Far more conditions than any set of displays holds; past it the cache starts again, so that
    // conditions edited over months of running do not pile up.
    static constexpr std::size_t MaxConditions = 4096;

    const TLocalViewModel& FModel;
    // One per condition met, which finds its references once.
    mutable std::map<std::string, std::unique_ptr<TDisplayDatasourceExpression>> FConditions;
};
