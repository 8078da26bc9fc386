#pragma once

#include "rows/ConfigurationRow.h"
#include "rows/RowEditorFields.h"

#include <functional>
#include <memory>

// The rows of one display as an edit changes them. The window's row table implements it, so that
// the table follows every change, including one taken back.
class TEditedRows {
public:
    virtual int Count() const = 0;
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

// The operator's edits of one display's rows, each saved at once as a whole: the change is made,
// the configuration saved, and when the save fails the change is taken back, so that the rows
// running are always those saved. Every edit answers whether it was made and saved.
class TRowEdits {
public:
    // Saves the whole configuration; false when that failed.
    using TSave = std::function<bool()>;

    TRowEdits(TEditedRows& rows, TSave save) : FRows(rows), FSave(std::move(save)) {}

    // Gives `row` the editor's fields.
    bool Change(TConfigurationRow& row, const TRowEditorFields& fields);
    // Gives `row` the editor's fields and puts it at the end; when the save fails, `row` has it
    // back, with the fields.
    bool Add(std::unique_ptr<TConfigurationRow>& row, const TRowEditorFields& fields);
    // Takes the row out; it is kept for UndoDelete until the next deletion.
    bool Delete(int index);
    // Puts the row deleted last back where it stood; the row, or nullptr when there was none or
    // the save failed (it then stays kept).
    TConfigurationRow* UndoDelete();
    bool Move(int index, int direction);

private:
    TEditedRows& FRows;
    const TSave FSave;
    std::unique_ptr<TConfigurationRow> FDeleted;
    int FDeletedIndex = 0;
};
