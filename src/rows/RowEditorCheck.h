#pragma once

#include "rows/RowEditorFields.h"

#include <string>
#include <vector>

// What the row editor says about its fields before "Spara": what keeps the row from being saved
// (an empty text, a display time missing or 0, a field of its rule that cannot be read), and what
// "Spara" will correct (a display time above the longest is saved as the longest).
struct TRowEditorCheck {
    static TRowEditorCheck Of(const TRowEditorFields& fields);

    bool Saveable() const { return Problems.empty(); }
    // The problems in one line, as the editor shows them.
    std::string ProblemsText() const;

    bool TextWrong = false;
    bool TimeoutWrong = false;
    std::vector<std::string> Problems;
    std::string Correction;
};
