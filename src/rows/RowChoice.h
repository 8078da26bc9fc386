#pragma once

#include "rows/RowShowCheck.h"

#include <optional>
#include <span>
#include <vector>

// Which of a display's rows shows: the rows' checks in row order, at a moment.

// The row to show after `current` (none: from the first row): the next row in turn, `current`
// itself last, that is no fallback row and whose rule lets it show; when there is none, the next
// fallback row in turn whose own rule lets it show; nothing when no row may show, and the display
// is to be cleared. Rows are checked one after the other until one may show, so the cost is that of
// the rows passed over.
std::optional<std::size_t> NextRowToShow(std::span<const TRowShowCheck> rows,
                                         std::optional<std::size_t> current, const TRuleMoment& moment,
                                         const TSourceReadings& sources);

// Every row's verdict at `moment`, a fallback row's FallbackWaiting while another row may show.
std::vector<TRowVerdict> RowVerdicts(std::span<const TRowShowCheck> rows, const TRuleMoment& moment,
                                     const TSourceReadings& sources);
