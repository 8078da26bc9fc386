/*
 * Tests TBrightnessWindowFields, the editable form of a brightness window. Of takes a window apart
 * into fields, and WindowFrom puts the edited fields back over the original window. Keys the
 * fields do not cover, such as "note", survive the round trip, and an emptied field drops its key.
 * BrightnessWindowProblems names each time field that cannot be read.
 */
#include "rows/BrightnessWindowFields.h"

#include "rows/RowRulesJson.h"

#include <gtest/gtest.h>

namespace {

// Parses one window given as its JSON object; at throws if the list comes out empty.
TBrightnessWindow Window(const std::string& json) {
    return ParseRowRules(R"({"brightness": [)" + json + "]}").Brightness.at(0);
}

TEST(BrightnessWindowFieldsTest, EditedFieldsGiveTheWindowAndKeepWhatIsUnknown) {
    // Days of 0 and an empty From remove those keys, and a value of 250 comes back limited to 100.
    const struct {
        const char* before;
        std::function<void(TBrightnessWindowFields&)> edit;
        const char* after;
    } cases[] = {
        {R"({"from": "22:00", "to": "06:00", "value": 20})", [](TBrightnessWindowFields&) {},
         R"({"from": "22:00", "to": "06:00", "value": 20})"},
        {R"({"days": ["sat", "sun"], "value": 50, "note": "helg"})",
         [](TBrightnessWindowFields& f) {
             f.Value = 60;
             f.From = "08:00";
         },
         R"({"days": ["sat", "sun"], "from": "08:00", "value": 60, "note": "helg"})"},
        {R"({"days": ["mon"], "from": "08:00", "value": 10})",
         [](TBrightnessWindowFields& f) {
             f.Days = 0;
             f.From.clear();
         },
         R"({"value": 10})"},
        {R"({"value": 10})", [](TBrightnessWindowFields& f) { f.Value = 250; }, R"({"value": 100})"},
    };
    for (const auto& c : cases) {
        const TBrightnessWindow before = Window(c.before);
        TBrightnessWindowFields fields = TBrightnessWindowFields::Of(before);
        c.edit(fields);
        // Both sides go through ParseRowRules, so the edit is checked against what the expected
        // JSON parses to.
        EXPECT_EQ(fields.WindowFrom(before), Window(c.after)) << c.before;
    }
}

TEST(BrightnessWindowFieldsTest, TimesThatCannotBeReadAreNamed) {
    TBrightnessWindowFields fields;
    fields.From = "22:00";
    fields.To = "06:00";
    EXPECT_TRUE(BrightnessWindowProblems(fields).empty());
    fields.From = "25:00";
    // "7" lacks the TT:MM form and "25:00" is past 23:59; only To may be 24:00, the end of a day.
    fields.To = "7";
    const std::vector<TRowRuleProblem> expected = {{TRowRuleField::From, "Från: ange en tid TT:MM, 00:00 till 23:59"},
                                                   {TRowRuleField::To, "Till: ange en tid TT:MM, 00:00 till 24:00"}};
    EXPECT_EQ(BrightnessWindowProblems(fields), expected);
}

} // namespace
