#pragma once

#include "rows/ConfigurationRow.h"
#include "rows/RowEditorFields.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The rows of one display as an edit changes them. The window's row table implements it, so that
// the table follows every change, including one taken back.
class TEditedRows {
public:
    virtual int Count() const = 0;
    // The row at `index`, which is below Count().
    virtual TConfigurationRow& Row(int index) const = 0;
    // -1 when the row is not there.
    virtual int IndexOf(const TConfigurationRow& row) const = 0;
    // At `index`, at the end when past it.
    virtual TConfigurationRow& Insert(int index, std::unique_ptr<TConfigurationRow> row) = 0;
    // nullptr when there is no row at `index`.
    virtual std::unique_ptr<TConfigurationRow> Remove(int index) = 0;
    // Swaps the row with its neighbour above (-1) or below (+1); false at the ends.
    virtual bool Move(int index, int direction) = 0;

protected:
    ~TEditedRows() = default;
};

enum class TRowEditKind { Add, Change, Move, Delete };

// What an undo took back.
struct TUndoneRowEdit {
    TRowEditKind Kind;
    // The row's text: as it stands after the undo, or as it was for an addition taken back.
    std::string Text;
    // Where the row stands now; -1 for an addition taken back.
    int Index;
};

// The operator's edits of one display's rows, each saved at once as a whole: the change is made,
// the configuration saved, and when the save fails the change is taken back, so that the rows
// running are always those saved. Every edit answers whether it was made and saved. The edits
// saved are kept, newest last, to be undone one by one.
class TRowEdits {
public:
    // Saves the whole configuration; false when that failed.
    using TSave = std::function<bool()>;
    // The oldest edits are forgotten beyond this many.
    static constexpr std::size_t MaxUndoSteps = 100;

    TRowEdits(TEditedRows& rows, TSave save) : FRows(rows), FSave(std::move(save)) {}

    // Gives `row` the editor's fields.
    bool Change(TConfigurationRow& row, const TRowEditorFields& fields);
    // Gives `row` the editor's fields and puts it at the end; when the save fails, `row` has it
    // back, with the fields.
    bool Add(std::unique_ptr<TConfigurationRow>& row, const TRowEditorFields& fields);
    // As Add, with the row put at `index` (at the end when past it).
    bool Insert(int index, std::unique_ptr<TConfigurationRow>& row, const TRowEditorFields& fields);
    // Takes the row out; it is kept for Undo.
    bool Delete(int index);
    // Moves the row `offset` places down (up when negative), past its neighbours one at a time;
    // false when it would leave the rows or stays where it is.
    bool Move(int index, int offset);

    bool CanUndo() const { return !FHistory.empty(); }
    // Takes back the newest edit not yet undone, and saves. Nothing when there is none, or when
    // the save failed (the edit then stays, to be undone later).
    std::optional<TUndoneRowEdit> Undo();

private:
    struct TStep {
        TRowEditKind Kind;
        // An addition, a change or a move: the row, looked up when undone since others may have
        // moved it since.
        TConfigurationRow* Row = nullptr;
        // A deletion: the row taken out. A change: the row's values before it.
        std::unique_ptr<TConfigurationRow> Kept = nullptr;
        // A deletion: where the row stood. A move: how far it went, down when positive.
        int Value = 0;
    };

    // Each makes its change and saves; when the save fails, takes the change back and answers
    // false (an insertion hands the row back in `row`).
    bool AssignSaved(TConfigurationRow& row, const TConfigurationRow& values);
    TConfigurationRow* InsertSaved(int index, std::unique_ptr<TConfigurationRow>& row);
    std::unique_ptr<TConfigurationRow> RemoveSaved(int index);
    bool MoveSaved(int index, int offset);
    // Moves without saving.
    void Shift(int index, int offset);

    std::optional<TUndoneRowEdit> TakeBack(TStep& step);
    void Remember(TStep step);

    TEditedRows& FRows;
    const TSave FSave;
    std::vector<TStep> FHistory;
};
