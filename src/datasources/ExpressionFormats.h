#pragma once

#include "platform/RegionalSettings.h"

#include <string>
#include <string_view>

// Numbers and dates shaped for a sign. Numbers are taken at their 15 significant digits (as the
// general number text shows them), so that 2.675 rounds to 2.68 as it reads, halves away from zero.
constexpr int MaxDecimals = 10;
constexpr std::size_t MaxDatePatternLength = 64;

// `value` rounded to `decimals` decimals. Fails with EVorlixError unless `decimals` is a whole
// number from 0 to MaxDecimals.
long double RoundToDecimals(double value, double decimals);

// `value` with exactly `decimals` decimals, the decimal separator of `settings` and its thousands
// separator between groups of three digits.
std::string FixedNumberText(double value, double decimals, const TRegionalSettings& settings);

// The date-time serial number `serial` in `pattern` (the letters of FormatDateTime). Fails with
// EVorlixError on a pattern that is empty, longer than MaxDatePatternLength bytes or has an
// unclosed quote, and on a serial number outside the years 1 to 9999.
std::string DateText(double serial, std::string_view pattern);
