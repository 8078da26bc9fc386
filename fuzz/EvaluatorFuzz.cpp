// The expression language: any text gives a finite number or fails with one of its messages; as
// a text, the same number in its text or, where only a text is refused, a text.

#include "FuzzCheck.h"
#include "FuzzErrors.h"

#include "datasources/GlobalEvaluator.h"
#include "platform/NumberText.h"
#include "support/TestClock.h"

#include <cmath>

namespace {

// What evaluating as a text gives: the text, or the message it fails with.
std::string AsText(std::string_view text) {
    try {
        return GlobalEvaluator().EvaluateToText(text);
    } catch (const EVorlixError& error) {
        return error.what();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Both evaluations read the same now.
    static const TestClock clock;
    const std::string_view text = InputText(data, size);
    try {
        const long double value = GlobalEvaluator().Evaluate(text);
        FuzzCheck(std::isfinite(value), "a result is a finite number");
        long double reread = 0;
        FuzzCheck(TryTextToFloat(FloatToText(value, '.'), '.', reread), "a result's text reads as a number");
        FuzzCheck(AsText(text) == FloatToText(value), "a number is the same as a text");
    } catch (const EVorlixError& error) {
        FuzzCheck(IsEvaluationError(error.what()), error.what());
        const bool onlyTextRefused =
            std::string_view(error.what()) == "Text result where a number is expected";
        FuzzCheck(onlyTextRefused || AsText(text) == error.what(), "an error is the same as a text");
    }
    return 0;
}
