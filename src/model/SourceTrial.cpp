/*
 * Runs a one-off trial of a data-source record outside the model. The constructor builds a
 * standalone source. Poll refreshes it until it produces data or throws, then keeps answering that
 * result. A kind that cannot be built gives an error result at once.
 */
#include "model/SourceTrial.h"

#include "datasources/DisplayDataSourceBase.h"
#include "model/DatasourceTexts.h"
#include "model/LocalViewModel.h"
#include "platform/UiText.h"

#include <exception>
#include <limits>

TSourceTrial::TSourceTrial(const TVDataSource& record, const TLocalViewModel& model)
    : FSource(TDisplayDataSourceBase::CreateDerived(record)) {
    if (!FSource) {
        FResult = TResult{true, UiText("SourceTrial", "Källan av den här typen ger inget värde")};
        return;
    }
    // Due at once, and never again while the trial lasts.
    FSource->SetTimeoutMsec(std::numeric_limits<std::int32_t>::max());
    if (FSource->IsParameterDependant()) {
        // `model` is captured by reference, so the trial must not outlive it.
        FSource->SetFetchDisplayHandler(
            [&model](const std::string& name) { return model.GetDatasourceFromCache(name); });
    }
}

TSourceTrial::~TSourceTrial() = default;

std::optional<TSourceTrial::TResult> TSourceTrial::Poll() {
    if (FResult) {
        return FResult;
    }
    try {
        // A false refresh leaves FResult empty, so the caller polls again.
        if (FSource->RefreshData()) {
            FResult = TResult{false, DatasourceValueText(*FSource)};
        }
    } catch (const std::exception& error) {
        FResult = TResult{true, error.what()};
    }
    return FResult;
}
