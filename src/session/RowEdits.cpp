/*
 * Wraps every row edit in a save: each public edit goes through one of the *Saved helpers, which
 * call FSave and take the change back themselves when it fails, and only a saved edit is
 * remembered. Undo plays the newest step backwards through the same helpers, so an undo is saved
 * too. Steps hold row pointers, except a deletion, which holds the row itself and its index.
 */
#include "session/RowEdits.h"

#include "session/ConfigurationDraft.h"

bool TRowEdits::Change(TConfigurationRow& row, const TRowEditorFields& fields) {
    // The fields go onto a copy so that row changes only inside AssignSaved, which restores it
    // when the save fails; before is kept for Undo.
    std::unique_ptr<TConfigurationRow> before = CopyRecord(row);
    const std::unique_ptr<TConfigurationRow> after = CopyRecord(row);
    fields.ApplyTo(*after);
    if (!AssignSaved(row, *after)) {
        return false;
    }
    Remember({.Kind = TRowEditKind::Change, .Row = &row, .Kept = std::move(before)});
    return true;
}

bool TRowEdits::Add(std::unique_ptr<TConfigurationRow>& row, const TRowEditorFields& fields) {
    return Insert(FRows.Count(), row, fields);
}

bool TRowEdits::Insert(int index, std::unique_ptr<TConfigurationRow>& row, const TRowEditorFields& fields) {
    fields.ApplyTo(*row);
    TConfigurationRow* added = InsertSaved(index, row);
    if (added == nullptr) {
        return false;
    }
    Remember({.Kind = TRowEditKind::Add, .Row = added});
    return true;
}

bool TRowEdits::Delete(int index) {
    std::unique_ptr<TConfigurationRow> deleted = RemoveSaved(index);
    if (!deleted) {
        return false;
    }
    Remember({.Kind = TRowEditKind::Delete, .Kept = std::move(deleted), .Value = index});
    return true;
}

bool TRowEdits::Move(int index, int offset) {
    if (!MoveSaved(index, offset)) {
        return false;
    }
    // The row now stands at index + offset; for example, index 2 with offset -1 records the row at
    // 1.
    Remember({.Kind = TRowEditKind::Move, .Row = &FRows.Row(index + offset), .Value = offset});
    return true;
}

std::optional<TUndoneRowEdit> TRowEdits::Undo() {
    if (FHistory.empty()) {
        return std::nullopt;
    }
    // A step whose undo fails stays, to be tried again later.
    std::optional<TUndoneRowEdit> undone = TakeBack(FHistory.back());
    if (undone) {
        FHistory.pop_back();
    }
    return undone;
}

// A row no longer there was taken out past these edits, which then no longer match the rows: the
// history is forgotten.
std::optional<TUndoneRowEdit> TRowEdits::TakeBack(TStep& step) {
    // The text is copied first because the insertion moves Kept out; when the save fails,
    // InsertSaved hands the row back into Kept, so the step can still be undone.
    if (step.Kind == TRowEditKind::Delete) {
        const std::string text = step.Kept->Text;
        const TConfigurationRow* restored = InsertSaved(step.Value, step.Kept);
        return restored != nullptr
                   ? std::optional<TUndoneRowEdit>({step.Kind, text, FRows.IndexOf(*restored)})
                   : std::nullopt;
    }
    const int index = FRows.IndexOf(*step.Row);
    if (index < 0) {
        FHistory.clear();
        return std::nullopt;
    }
    TConfigurationRow& row = *step.Row;
    if (step.Kind == TRowEditKind::Add) {
        const std::unique_ptr<TConfigurationRow> removed = RemoveSaved(index);
        return removed ? std::optional<TUndoneRowEdit>({step.Kind, removed->Text, -1}) : std::nullopt;
    }
    if (step.Kind == TRowEditKind::Change) {
        return AssignSaved(row, *step.Kept) ? std::optional<TUndoneRowEdit>({step.Kind, row.Text, index})
                                            : std::nullopt;
    }
    // Only a move is left: a row moved from 1 down by 2 stands at 3, and shifting it by -2 returns
    // it to 1.
    return MoveSaved(index, -step.Value)
               ? std::optional<TUndoneRowEdit>({step.Kind, row.Text, index - step.Value})
               : std::nullopt;
}

void TRowEdits::Remember(TStep step) {
    // Drops the oldest step so that the history never holds more than MaxUndoSteps.
    if (FHistory.size() == MaxUndoSteps) {
        FHistory.erase(FHistory.begin());
    }
    FHistory.push_back(std::move(step));
}

bool TRowEdits::AssignSaved(TConfigurationRow& row, const TConfigurationRow& values) {
    const std::unique_ptr<TConfigurationRow> before = CopyRecord(row);
    values.AssignTo(row);
    row.Change();
    if (FSave()) {
        return true;
    }
    before->AssignTo(row);
    row.Change();
    return false;
}

TConfigurationRow* TRowEdits::InsertSaved(int index, std::unique_ptr<TConfigurationRow>& row) {
    TConfigurationRow& inserted = FRows.Insert(index, std::move(row));
    inserted.Change();
    if (FSave()) {
        return &inserted;
    }
    // The row is looked up again because an index past the end put it last; it goes back to the
    // caller through row.
    row = FRows.Remove(FRows.IndexOf(inserted));
    return nullptr;
}

std::unique_ptr<TConfigurationRow> TRowEdits::RemoveSaved(int index) {
    std::unique_ptr<TConfigurationRow> removed = FRows.Remove(index);
    if (!removed || FSave()) {
        return removed;
    }
    FRows.Insert(index, std::move(removed));
    return nullptr;
}

bool TRowEdits::MoveSaved(int index, int offset) {
    const int target = index + offset;
    // These bounds are checked first because Shift would otherwise step past an end.
    if (offset == 0 || index < 0 || index >= FRows.Count() || target < 0 || target >= FRows.Count()) {
        return false;
    }
    Shift(index, offset);
    if (FSave()) {
        return true;
    }
    Shift(target, -offset);
    return false;
}

void TRowEdits::Shift(int index, int offset) {
    const int step = offset > 0 ? 1 : -1;
    // Each step swaps neighbours: index 1 with offset 2 swaps at 1 and then at 2, leaving the row
    // at 3 and the two rows it passed one place up.
    for (int at = index; at != index + offset; at += step) {
        FRows.Move(at, step);
    }
}
