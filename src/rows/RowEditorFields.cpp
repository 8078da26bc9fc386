/*
 * Converts between a TConfigurationRow and what the row editor shows of it. Of reads the row's
 * option codes into positions in the ConfigurationTexts() tables. ApplyTo writes the chosen
 * positions back as codes, along with the text, the display time and, when present, the rule. Both
 * instances behind ConfigurationTexts() are built by the same constructor, so their positions mean
 * the same codes. ExtractSourceName and ParseTimeout turn typed text into stored values.
 */
#include "rows/RowEditorFields.h"

#include "rows/ConfigurationRow.h"
#include "rows/ConfigurationTexts.h"
#include "rows/SettingLookup.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace {

using TSettingList = TConfigurationTexts::TSettingList;

int PositionOf(std::uint8_t code, const TSettingList& list) {
    const auto position = SettingPosition(code, list);
    // Unlike GetSettingIndex, an unknown code gives NoSelection rather than 0, so the editor shows
    // no choice, and ApplyChoice then leaves the row's value alone.
    return position ? static_cast<int>(*position) : TRowEditorFields::NoSelection;
}

// Stores the code at `position` through `set`; without a valid position the row keeps its value.
void ApplyChoice(int position, const TSettingList& list, const std::function<void(std::uint8_t)>& set) {
    // This rejects NoSelection and positions past the end, such as position 3 in the three-entry
    // FontAlign.
    if (position >= 0 && static_cast<std::size_t>(position) < list.size()) {
        set(list[static_cast<std::size_t>(position)].first);
    }
}

} // namespace

TRowEditorFields TRowEditorFields::Of(const TConfigurationRow& row) {
    const TConfigurationTexts& texts = ConfigurationTexts();
    TRowEditorFields fields;
    fields.UsingParameter = row.TextIsParameter;
    fields.Text = row.Text;
    // For example, a row with size code 0 shows position 3, because FontSize lists codes 2, 3 and
    // 4 first.
    fields.Font = PositionOf(row.Size(), texts.FontSize);
    fields.Align = PositionOf(row.Align(), texts.FontAlign);
    fields.FgColor = PositionOf(row.ForegroundColor(), texts.Colors);
    fields.BgColor = PositionOf(row.BackgroundColor(), texts.Colors);
    fields.Scrollspeed = PositionOf(row.Scrollspeed(), texts.ScrollSpeed);
    // The time is written as plain decimal, so ParseTimeout reads it back unchanged.
    fields.Timeout = std::to_string(row.Timeout);
    return fields;
}

TRowEditorFields TRowEditorFields::WithRuleOf(const TConfigurationRow& row) {
    TRowEditorFields fields = Of(row);
    // Of leaves Rule empty and ApplyTo skips an empty Rule, so only fields from WithRuleOf can
    // change the row's rule.
    fields.Rule = TRowRuleFields::Of(row.Rule);
    return fields;
}

void TRowEditorFields::ApplyTo(TConfigurationRow& row) const {
    const TConfigurationTexts& texts = ConfigurationTexts();
    row.TextIsParameter = UsingParameter;
    // A picked "name|description" entry is stored as its name alone.
    row.Text = ExtractSourceName(Text);
    ApplyChoice(Font, texts.FontSize, [&](std::uint8_t code) { row.SetSize(code); });
    ApplyChoice(Align, texts.FontAlign, [&](std::uint8_t code) { row.SetAlign(code); });
    ApplyChoice(BgColor, texts.Colors, [&](std::uint8_t code) { row.SetBackgroundColor(code); });
    ApplyChoice(FgColor, texts.Colors, [&](std::uint8_t code) { row.SetForegroundColor(code); });
    ApplyChoice(Scrollspeed, texts.ScrollSpeed, [&](std::uint8_t code) { row.SetScrollspeed(code); });
    // An unreadable display time leaves the row's time as it was.
    if (const auto timeout = ParseTimeout(Timeout)) {
        row.Timeout = *timeout;
    }
    if (Rule) {
        // The row's current rule is passed in so that RuleFrom can keep its unknown members and
        // its explicit forms.
        row.Rule = Rule->RuleFrom(row.Rule);
    }
}

std::string ExtractSourceName(std::string_view text) {
    const std::size_t bar = text.find('|');
    // For example, "Temp|Outdoor" gives "Temp", while "|x" and "abc" stay whole, because a bar at
    // position 0 does not split.
    return std::string(bar == std::string_view::npos || bar == 0 ? text : text.substr(0, bar));
}

std::optional<std::uint32_t> ParseTimeout(std::string_view text) {
    // Only ASCII digits pass, so an empty text, a sign or a space gives nothing; for example, "+5"
    // and " 5" are both rejected.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too long for 64 bits is above the cap as well.
    if (parsed.ec == std::errc::result_out_of_range || value > TConfigurationRow::MaxTimeout) {
        // A number too long for 64 bits makes from_chars report out of range and is capped rather
        // than refused. "0" still parses to 0, which is left for the caller to reject.
        return TConfigurationRow::MaxTimeout;
    }
    return static_cast<std::uint32_t>(value);
}
