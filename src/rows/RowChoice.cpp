/*
 * Decides which of a display's rows shows next, and gives each row's verdict for display. Both
 * functions ask every row's TRowShowCheck with the same moment and source readings. Fallback rows
 * count only when no other row may show. NextRowToShow rotates through the rows from the current
 * one, first among the non-fallback rows and then among the fallback rows.
 */
#include "rows/RowChoice.h"

namespace {

// The first row in turn from `start`, of the fallback rows or of the others, whose rule lets it show.
std::optional<std::size_t> NextInTurn(std::span<const TRowShowCheck> rows, std::size_t start, bool fallback,
                                      const TRuleMoment& moment, const TSourceReadings& sources) {
    for (std::size_t step = 0; step < rows.size(); ++step) {
        // With 4 rows and current 3, start is 4, and the modulo turns the visits into 0, 1, 2, 3,
        // so the current row comes last.
        const std::size_t row = (start + step) % rows.size();
        if (rows[row].Fallback() == fallback && rows[row].Check(moment, sources).Shows()) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> NextRowToShow(std::span<const TRowShowCheck> rows,
                                         std::optional<std::size_t> current, const TRuleMoment& moment,
                                         const TSourceReadings& sources) {
    if (rows.empty()) {
        return std::nullopt;
    }
    // A current index past the end, for example after rows were removed, restarts from row 0.
    const std::size_t start = current && *current < rows.size() ? *current + 1 : 0;
    if (const auto row = NextInTurn(rows, start, false, moment, sources)) {
        return row;
    }
    // The fallback pass uses the same start, so fallback rows take turns as well.
    return NextInTurn(rows, start, true, moment, sources);
}

std::vector<TRowVerdict> RowVerdicts(std::span<const TRowShowCheck> rows, const TRuleMoment& moment,
                                     const TSourceReadings& sources) {
    std::vector<TRowVerdict> verdicts;
    verdicts.reserve(rows.size());
    bool anotherShows = false;
    for (const TRowShowCheck& row : rows) {
        verdicts.push_back(row.Check(moment, sources));
        // Only non-fallback rows count here, so fallback rows that pass their own rule never make
        // each other wait.
        anotherShows = anotherShows || (!row.Fallback() && verdicts.back().Shows());
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // This needs a second pass because a non-fallback row later in the list can still make an
        // earlier fallback row wait.
        if (anotherShows && rows[row].Fallback() && verdicts[row].Shows()) {
            verdicts[row] = {TRowShowReason::FallbackWaiting, {}};
        }
    }
    return verdicts;
}
