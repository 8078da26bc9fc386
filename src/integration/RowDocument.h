#pragma once

#include "rows/RowEditorFields.h"
#include "rows/RowShowCheck.h"
#include "rows/RowViewTexts.h"

#include <nlohmann/json.hpp>

#include <cstddef>

class TConfigurationRow;

// A row as the API gives it: its place, its members, its rule, whether it may show now and why
// not, whether it is marked as on the display ("onShow", as the row table marks it), and the texts the
// window's row table shows for it
// ("labels"). The same members, sent back, edit a row (RowFieldsOf).
nlohmann::ordered_json RowDocument(const TConfigurationRow& row, std::size_t index,
                                   const TRowVerdict& verdict, bool onShow, const TRowViewTexts& labels);

// The row editor's fields for `base` with the members of `document` in their place: "text",
// "parameter", "size", "align", "background", "foreground", "scrollSpeed", "timeout" and "rule"
// (null: none); a member left out keeps the base's value, and members the row document has beside
// these are not looked at. Fails with EVorlixError naming the member that cannot be read; what the
// row editor would refuse is for its check (TRowEditorCheck) to say.
TRowEditorFields RowFieldsOf(const nlohmann::ordered_json& document, const TConfigurationRow& base);
