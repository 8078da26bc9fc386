/*
 * Fills the shared evaluator's function table: each entry lists its parameter kinds, a flag and a
 * handler that turns the arguments into a number or a text result. Handlers index their arguments
 * by position as their entry lists them. GlobalEvaluator builds the table once, as a
 * function-local static, on its first call.
 */
#include "datasources/GlobalEvaluator.h"

#include "datasources/ExpressionFormats.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"
#include "platform/VorlixError.h"

#include <cmath>

namespace {

// Serial numbers whose milliseconds, and their distance from now, fit 64 bits.
constexpr double MaxSerialDays = 1e11;

long double DaysSince(double serial) {
    // The negated test also rejects NaN, which fails every comparison; 1e12 and NaN both throw.
    if (!(std::fabs(serial) <= MaxSerialDays)) {
        throw EVorlixError("Invalid floating point operation");
    }
    return static_cast<long double>(MillisecondsBetween(serial, Now()) / MSecsPerDay);
}

using TArguments = std::span<const TExpressionArgument>;
constexpr TParameterKind NumberParameter = TParameterKind::Number;
constexpr TParameterKind TextParameter = TParameterKind::Text;

TExpressionResult TextResult(std::string text) {
    // A text result carries 0 as its number.
    return {0, std::move(text)};
}

TExpressionResult NowResult(TArguments) {
    return {Now(), std::nullopt};
}

TExpressionResult RoundResult(TArguments arguments) {
    return {RoundToDecimals(arguments[0].Number, arguments[1].Number), std::nullopt};
}

TExpressionResult FixedResult(TArguments arguments) {
    return TextResult(FixedNumberText(arguments[0].Number, arguments[1].Number, RegionalSettings()));
}

TExpressionResult WithUnitResult(TArguments arguments) {
    const TExpressionArgument& value = arguments[0];
    // A text argument is used as written and a number goes through FloatToText; WithUnit("12"; "
    // kg") gives "12 kg".
    return TextResult((value.Text ? std::string(*value.Text) : FloatToText(value.Number)) +
                      std::string(*arguments[1].Text));
}

TExpressionResult FormatDateResult(TArguments arguments) {
    return TextResult(DateText(arguments[0].Number, *arguments[1].Text));
}

} // namespace

TGlobalEvaluator::TGlobalEvaluator() {
    // DaysSince is registered as a plain function, not as a table entry with parameter kinds.
    AddFunc("DaysSince", DaysSince);
    AddFunc("Now", TExpressionFunction{{}, false, NowResult});
    AddFunc("Round", TExpressionFunction{{NumberParameter, NumberParameter}, false, RoundResult});
    AddFunc("Fixed", TExpressionFunction{{NumberParameter, NumberParameter}, true, FixedResult});
    AddFunc("WithUnit",
            TExpressionFunction{{TParameterKind::NumberOrText, TextParameter}, true, WithUnitResult});
    AddFunc("FormatDate", TExpressionFunction{{NumberParameter, TextParameter}, true, FormatDateResult});
}

TGlobalEvaluator& GlobalEvaluator() {
    // Built on the first call; C++ makes that initialization thread-safe.
    static TGlobalEvaluator evaluator;
    return evaluator;
}
