/*
 * Turns a configuration row into the JSON document the API gives, and reads such a document back
 * into the row editor's fields. The written document holds the row's settings, its rule as a
 * nested object, its show verdict and the reason for it, and the labels the row table shows. The
 * reader starts from a base row and only makes sure each member it knows can be read. It leaves
 * the editor's own rules to TRowEditorCheck.
 */
#include "integration/RowDocument.h"

#include "config/JsonText.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"
#include "rows/ConfigurationRow.h"
#include "rows/ConfigurationTexts.h"
#include "rows/RowRuleTexts.h"
#include "rows/RowRulesJson.h"
#include "rows/SettingLookup.h"

#include <limits>

namespace {

using json = nlohmann::ordered_json;

// The rule's Index and Text are cleared on a copy before it is written, since the document gives
// the row's place and text as members of their own. The rule's text form is parsed back so that it
// nests as an object rather than as a string.
json RuleOrNull(const std::optional<TRowRule>& rule) {
    if (!rule) {
        return nullptr;
    }
    TRowRule members = *rule;
    members.Index.reset();
    members.Text.reset();
    return ParseJsonText(RowRuleText(members));
}

json LabelsDocument(const TRowViewTexts& labels) {
    return {{"text", labels.Text},          {"size", labels.Font},          {"align", labels.Align},
            {"foreground", labels.FgColor}, {"background", labels.BgColor}, {"scrollSpeed", labels.Scroll},
            {"timeout", labels.Timeout}};
}

// The error is returned, not thrown, so each caller writes the throw itself. The message quotes
// the value as JSON, as in: timeout: "5s" is not a whole number of milliseconds.
EVorlixError Unreadable(const char* member, const json& value, const char* what) {
    return EVorlixError(SprintF("%s: %s is not %s", member, JsonText(value), what));
}

// The position in `list` of the code the member holds, when it is there.
void ReadChoice(const json& document, const char* member, const TConfigurationTexts::TSettingList& list,
                int& position) {
    const auto found = document.find(member);
    if (found == document.end()) {
        return;
    }
    // A non-integer becomes -1, and anything outside 0..255 is refused before the cast, so 256
    // cannot wrap round to code 0. `position` gets the code's place in the list, not the code
    // itself.
    const auto code = found->is_number_integer() ? found->get<long long>() : -1;
    const auto at = code >= 0 && code <= std::numeric_limits<std::uint8_t>::max()
                        ? SettingPosition(static_cast<std::uint8_t>(code), list)
                        : std::nullopt;
    if (!at) {
        throw Unreadable(member, *found, "one of the codes the row editor offers");
    }
    position = static_cast<int>(*at);
}

} // namespace

json RowDocument(const TConfigurationRow& row, std::size_t index, const TRowVerdict& verdict, bool onShow,
                 const TRowViewTexts& labels) {
    // reason and reasonText are null when the row may show. Otherwise the reason text is worded
    // against the row's rule, or against a default rule when the row has none.
    return {{"index", index},
            {"text", row.Text},
            {"parameter", row.TextIsParameter},
            {"size", row.Size()},
            {"align", row.Align()},
            {"background", row.BackgroundColor()},
            {"foreground", row.ForegroundColor()},
            {"scrollSpeed", row.Scrollspeed()},
            {"timeout", row.Timeout},
            {"rule", RuleOrNull(row.Rule)},
            {"showsNow", verdict.Shows()},
            {"reason", verdict.Shows() ? json(nullptr) : json(RowShowReasonCode(verdict.Reason))},
            {"reasonText", verdict.Shows() ? json(nullptr)
                                           : json(RowShowReasonText(verdict, row.Rule.value_or(TRowRule())))},
            {"onShow", onShow},
            {"labels", LabelsDocument(labels)}};
}

TRowEditorFields RowFieldsOf(const json& document, const TConfigurationRow& base) {
    if (!document.is_object()) {
        throw EVorlixError("A row is a JSON object");
    }
    TRowEditorFields fields = TRowEditorFields::Of(base);
    if (const auto text = document.find("text"); text != document.end()) {
        if (!text->is_string()) {
            throw Unreadable("text", *text, "a text");
        }
        fields.Text = text->get<std::string>();
    }
    if (const auto parameter = document.find("parameter"); parameter != document.end()) {
        if (!parameter->is_boolean()) {
            throw Unreadable("parameter", *parameter, "true or false");
        }
        fields.UsingParameter = parameter->get<bool>();
    }
    const TConfigurationTexts& texts = ConfigurationTexts();
    ReadChoice(document, "size", texts.FontSize, fields.Font);
    ReadChoice(document, "align", texts.FontAlign, fields.Align);
    ReadChoice(document, "background", texts.Colors, fields.BgColor);
    ReadChoice(document, "foreground", texts.Colors, fields.FgColor);
    ReadChoice(document, "scrollSpeed", texts.ScrollSpeed, fields.Scrollspeed);
    // As typed into the editor, which then says what is wrong with it.
    if (const auto timeout = document.find("timeout"); timeout != document.end()) {
        if (!timeout->is_number_integer()) {
            throw Unreadable("timeout", *timeout, "a whole number of milliseconds");
        }
        // The timeout is kept as the text of the number, so 5000 gives "5000", and the editor's
        // check judges its range as it would typed input. A non-integer such as 5000.5 is refused
        // here.
        fields.Timeout = timeout->dump();
    }
    if (const auto rule = document.find("rule"); rule != document.end()) {
        try {
            // A null rule clears the row's rule; any other value is parsed through its JSON text.
            // A failure is prefixed with "rule." so the caller sees which member it came from.
            fields.Rule = TRowRuleFields::Of(rule->is_null() ? std::nullopt
                                                             : std::optional(ParseRowRule(JsonText(*rule))));
        } catch (const EVorlixError& unreadable) {
            throw EVorlixError(std::string("rule.") + unreadable.what());
        }
    }
    return fields;
}
