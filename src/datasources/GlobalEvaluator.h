#pragma once

#include "datasources/Evaluator.h"

// The evaluator the expression sources share. Its functions:
// DaysSince(x): the whole days between the date-time serial number x and now, counted to the
//   millisecond, never negative;
// Now(): the date-time serial number of now, from the process clock;
// Round(x; n): x rounded to n decimals; Fixed(x; n): x as a text with n decimals and the user's
//   separators; WithUnit(x; unit): x (a number or text) followed by the text unit;
// FormatDate(x; pattern): the date-time serial number x as a text in pattern.
class TGlobalEvaluator : public TEvaluator {
public:
    TGlobalEvaluator();
};

// The one evaluator of the process, created on first use.
TGlobalEvaluator& GlobalEvaluator();
