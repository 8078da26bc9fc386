#pragma once

#include "rows/RowRule.h"

#include <string>
#include <string_view>

// The rules of a display as JSON text: one object with the members "rows" (the row rules) and
// "brightness" (the brightness windows); see RowRule.h for what each member means.
//
// A rule is an object with any of "index" (a whole number), "text", "days" (a list of "mon" to
// "sun"), "from" and "to" ("HH:MM", "24:00" only as "to"), "firstDate" and "lastDate"
// ("YYYY-MM-DD"), "when" (an expression), "maxAge" (whole seconds) and "fallback" (true or false).
// A brightness window has "days", "from", "to" and "value" (0 to 100), which it must have.

// The rules of `text` (UTF-8, a byte-order mark allowed). Fails with a message that names the
// member and quotes it as written, e.g. `rows[2].from: "25:00" is not a time HH:MM`, or with the
// parser's reason and its line and column when the text is not JSON.
TRowRules ParseRowRules(std::string_view text);

// One rule object on its own, its members named without a prefix (`from: "25:00" is not ...`).
TRowRule ParseRowRule(std::string_view text);

// The text of a rules file: the object over several lines, one rule or window per line with its
// known members first, then those it was read with that the program does not know, each as it was
// written. Lines end in CR LF.
std::string RowRulesText(const TRowRules& rules);

// One rule as a one-line object.
std::string RowRuleText(const TRowRule& rule);
