// A display's row rules file: any text gives rules or fails with the project's error; the text of
// rules that were read reads again to the same rules.

#include "FuzzCheck.h"

#include "rows/RowRulesJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TRowRules rules;
    if (Accepted([&] { rules = ParseRowRules(InputText(data, size)); })) {
        FuzzCheck(ParseRowRules(RowRulesText(rules)) == rules, "written rules read back the same");
    }
    return 0;
}
