/*
 * Adapts a TRowSendCycle to TEditedRows by turning int indices into size_t for the cycle. A
 * negative index makes Remove and Move give nullptr or false without calling the cycle, while
 * Insert clamps its index to 0..Count.
 */
#include "session/CycleRows.h"

#include "rows/RowSendCycle.h"

#include <algorithm>

int TCycleRows::Count() const {
    return static_cast<int>(FCycle.Rows().size());
}

TConfigurationRow& TCycleRows::Row(int index) const {
    // `at` throws std::out_of_range when the index is out of range, including a negative one,
    // which wraps to a large size_t.
    return *FCycle.Rows().at(static_cast<std::size_t>(index));
}

int TCycleRows::IndexOf(const TConfigurationRow& row) const {
    const auto& rows = FCycle.Rows();
    // Matches by address, not content; -1 for a row not in this cycle.
    const auto found = std::ranges::find_if(rows, [&row](const auto& each) { return each.get() == &row; });
    return found != rows.end() ? static_cast<int>(found - rows.begin()) : -1;
}

TConfigurationRow& TCycleRows::Insert(int index, std::unique_ptr<TConfigurationRow> row) {
    // With Count 3, index 7 inserts at 3 and -2 at 0.
    return FCycle.InsertRow(static_cast<std::size_t>(std::clamp(index, 0, Count())), std::move(row));
}

std::unique_ptr<TConfigurationRow> TCycleRows::Remove(int index) {
    return index >= 0 ? FCycle.DeleteRow(static_cast<std::size_t>(index)) : nullptr;
}

bool TCycleRows::Move(int index, int direction) {
    return index >= 0 && FCycle.MoveRow(static_cast<std::size_t>(index), direction);
}
