#pragma once

#include "rows/RowRule.h"
#include "rows/RowShowCheck.h"

#include <string>
#include <string_view>

// The texts of row rules for the window, the API and the log; the window's in its language
// (platform/UiText.h).

// A weekday (0 Monday to 6 Sunday) as the window names it: "mån" ... "sön".
std::string WeekdayLabel(int weekday);

// A verdict's reason as the API names it: "shows", "outsideTimes", "conditionFalse",
// "conditionError", "valueTooOld" or "fallbackWaiting".
std::string_view RowShowReasonCode(TRowShowReason reason);

// When a rule lets its row show, as the window says it: "mån–fre 11:00–14:00", "22:00–06:00",
// "lör, sön", "2026-12-24 – 2026-12-26", "från 2026-12-24"; empty when its times never stop it.
std::string ScheduleText(const TRowRule& rule);

// Why a row may not show now, as the window's tooltip says it ("Visas mån–fre 11:00–14:00",
// "Villkoret är falskt", "Värdet är äldre än 600 s", ...); "Visas nu" when it may.
std::string RowShowReasonText(const TRowVerdict& verdict, const TRowRule& rule);

// Why the window's rule fields cannot be edited while the display's rules file does not load.
std::string RulesNotLoadedText(const std::string& reason);

// The log's line for a rule of the file that found no row.
std::string UnappliedRowRuleMessage(const TRowRule& rule);
