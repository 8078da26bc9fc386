/*
 * Decides whether a message is one the expression language itself fails with, so the fuzz targets
 * can tell its own failures from anything else thrown.
 */
#pragma once

#include <array>
#include <string_view>

// The messages the expression language fails with (the parse errors and the invalid values
// carry a detail after or around these texts).
inline bool IsEvaluationError(std::string_view message) {
    constexpr std::array<std::string_view, 7> whole = {"Floating point overflow",
                                                       "Invalid floating point operation",
                                                       "Floating point division by zero",
                                                       "Division by zero",
                                                       "Expression too long",
                                                       "Text result where a number is expected",
                                                       "Date format longer than 64 characters"};
    for (const std::string_view known : whole) {
        if (message == known) {
            return true;
        }
    }
    // These values are refused with the value quoted first, so a message matches when it begins
    // with a quote and ends with one of these texts, e.g. "'abc' is not a valid date format".
    constexpr std::array<std::string_view, 4> invalidValues = {
        "' is not a valid floating point value", "' is not a valid number of decimals (0 to 10)",
        "' is not a valid date format", "' is not a valid date and time"};
    for (const std::string_view ending : invalidValues) {
        if (message.starts_with('\'') && message.ends_with(ending)) {
            return true;
        }
    }
    // A parse error's detail follows this prefix, so only the start is compared; an empty message
    // matches none of the checks and gives false.
    return message.starts_with("Parse error: ");
}
