#pragma once

#include <QCoreApplication>
#include <QTableView>

#include <functional>
#include <vector>

class QPushButton;
class TRowTableModel;

// The row list of a display page: one table whose header is the red caption bar, with the
// columns sized to their content and the text column taking the rest, so that header and rows
// line up at any size; when room lacks the columns of texts give way, so that the buttons never
// need sideways scrolling. Each row has its buttons "Ändra", "Ta bort", "Upp" and "Ner" in its
// last cell; "+" sits at the right end of the header. The buttons hand the row's position to the
// page.
//
// From the keyboard the table is one stop of the Tab chain, walked with the arrow keys; the keys
// act on the selected row as its buttons do: Enter "Ändra", Delete "Ta bort", Ctrl+Up "Upp" and
// Ctrl+Down "Ner". The buttons themselves take no focus.
class TRowTable : public QTableView {
    Q_DECLARE_TR_FUNCTIONS(TRowTable)

public:
    using TRowAction = std::function<void(int row)>;
    using TRowMove = std::function<void(int row, int direction)>;

    TRowTable(TRowTableModel& model, QWidget* parent);

    void SetOnAddRow(std::function<void()> handler) { FAddRow = std::move(handler); }
    void SetOnChangeRow(TRowAction handler) { FChangeRow = std::move(handler); }
    void SetOnRemoveRow(TRowAction handler) { FRemoveRow = std::move(handler); }
    void SetOnMoveRow(TRowMove handler) { FMoveRow = std::move(handler); }

    // The buttons of a row, in the last cell; nullptr for a row that has none.
    QWidget* ButtonCell(int row) const;
    // As low as its header and one row, so that the page fits a small screen with the editor open.
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void AddMissingButtonCells();
    QWidget* NewButtonCell();
    QPushButton* AddButton(QWidget* cell, const QString& caption, const char* name, const QString& tip);
    int RowOf(const QWidget* cell) const;
    // The selected row; -1 for none.
    int SelectedRow() const;
    // Does what a key for the selected row asks; false for any other key.
    bool ActOnKey(const QKeyEvent& event);
    void PlaceAddButton();
    void FitTextColumn();
    // Every column but the text's as wide as the widest value it can show, so that none shifts
    // as rows come and go.
    void FixColumnWidths();
    int CellWidth(const QString& text) const;

    TRowTableModel& FModel;
    QPushButton* FAddButton;
    // A column that gives way when room lacks: how narrow it may get, how wide its caption and
    // its longest label make it.
    struct TGivingColumn {
        int Column;
        int Least;
        int Caption;
        int Full;
    };
    int Sum(int TGivingColumn::*width) const;
    // Gives every such column a width between its `lower` and its `upper` one, all in the same
    // proportion, so that they take `budget` if they can; answers what they take.
    int Spread(int budget, int TGivingColumn::*lower, int TGivingColumn::*upper);
    // Text, font, alignment, colours, scroll and display time.
    std::vector<TGivingColumn> FGivingColumns;
    // How narrow a column of texts may get: a letter and "…".
    int FFewLetters = 0;
    std::function<void()> FAddRow;
    TRowAction FChangeRow;
    TRowAction FRemoveRow;
    TRowMove FMoveRow;
};
