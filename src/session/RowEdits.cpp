#include "session/RowEdits.h"

bool TRowEdits::Change(TConfigurationRow& row, const TRowEditorFields& fields) {
    TConfigurationRow before;
    row.AssignTo(before);
    fields.ApplyTo(row);
    row.Change();
    if (FSave()) {
        return true;
    }
    before.AssignTo(row);
    row.Change();
    return false;
}

bool TRowEdits::Add(std::unique_ptr<TConfigurationRow>& row, const TRowEditorFields& fields) {
    fields.ApplyTo(*row);
    TConfigurationRow& added = FRows.Insert(FRows.Count(), std::move(row));
    added.Change();
    if (FSave()) {
        return true;
    }
    row = FRows.Remove(FRows.IndexOf(added));
    return false;
}

bool TRowEdits::Delete(int index) {
    std::unique_ptr<TConfigurationRow> deleted = FRows.Remove(index);
    if (!deleted) {
        return false;
    }
    if (!FSave()) {
        FRows.Insert(index, std::move(deleted));
        return false;
    }
    FDeleted = std::move(deleted);
    FDeletedIndex = index;
    return true;
}

TConfigurationRow* TRowEdits::UndoDelete() {
    if (!FDeleted) {
        return nullptr;
    }
    TConfigurationRow& restored = FRows.Insert(FDeletedIndex, std::move(FDeleted));
    if (!FSave()) {
        FDeleted = FRows.Remove(FRows.IndexOf(restored));
        return nullptr;
    }
    return &restored;
}

bool TRowEdits::Move(int index, int direction) {
    if (!FRows.Move(index, direction)) {
        return false;
    }
    if (!FSave()) {
        FRows.Move(index + direction, -direction);
        return false;
    }
    return true;
}
