#pragma once

#include "rows/RowShowCheck.h"
#include "rows/RowViewTexts.h"
#include "session/RowEdits.h"

#include <QAbstractTableModel>
#include <QCoreApplication>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TConfigurationRow;
class TRowSendCycle;

// The rows of one send cycle as a table: a status column that marks the row on the display and the
// rows with rules, one column per value as the row list has always shown them, and a last column
// for the row's buttons. Rows that their rules keep off the display now are grey, with the reason
// in their tooltip.
// Every change of the rows goes through this model, so the table follows it.
class TRowTableModel : public QAbstractTableModel, public TEditedRows {
    Q_DECLARE_TR_FUNCTIONS(TRowTableModel)

public:
    enum TColumn {
        StatusColumn,
        TextColumn,
        FontColumn,
        AlignColumn,
        FgColorColumn,
        BgColorColumn,
        ScrollColumn,
        TimeoutColumn,
        ButtonsColumn,
        ColumnCount
    };
    // In the status column: whether the row is on the display.
    static constexpr int MarkedRole = Qt::UserRole;
    // In the text column: whether the text is cut off on the display.
    static constexpr int CutOffRole = Qt::UserRole + 1;
    // In the status column: whether the row has a rule for when it shows.
    static constexpr int HasRuleRole = Qt::UserRole + 2;

    // Whether a row's text is cut off at its area's edge on the display.
    using TCutOffCheck = std::function<bool(const TConfigurationRow& row)>;

    // The caption of a column, as its header shows it.
    static QString Caption(int column);

    TRowTableModel(TRowSendCycle& cycle, QObject* parent);
    ~TRowTableModel() override;
    TRowTableModel(const TRowTableModel&) = delete;
    TRowTableModel& operator=(const TRowTableModel&) = delete;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetDatasourceQuery(TFrameDatasourceQuery query) { FDatasourceQuery = std::move(query); }
    void SetCutOffCheck(TCutOffCheck check) { FCutOffCheck = std::move(check); }

    TConfigurationRow& Row(int index) const override;
    int Count() const override { return rowCount(); }
    int IndexOf(const TConfigurationRow& row) const override;
    TConfigurationRow& Insert(int index, std::unique_ptr<TConfigurationRow> row) override;
    std::unique_ptr<TConfigurationRow> Remove(int index) override;
    bool Move(int index, int direction) override;
    // Shows every row anew: values of sources and cut-off marks change without the rows.
    void RefreshAll();
    // The row open in the row editor, shown in bold; nullptr for none.
    void SetEditedRow(const TConfigurationRow* row);

private:
    void Follow(TConfigurationRow& row);
    static void Unfollow(TConfigurationRow& row);
    void RefreshRow(const TConfigurationRow& row, int firstColumn, int lastColumn);
    // The row's verdict now, as the cycle gives it; worked out once per refresh.
    const TRowVerdict& Verdict(int index) const;
    // What the row's rule says now in the tooltip: why it may not show, or its times.
    QString RuleTip(int index) const;

    TRowSendCycle& FCycle;
    const TConfigurationRow* FMarked = nullptr;
    const TConfigurationRow* FEdited = nullptr;
    TFrameDatasourceQuery FDatasourceQuery;
    TCutOffCheck FCutOffCheck;
    // Every row's verdict, until the rows or the moment change.
    mutable std::optional<std::vector<TRowVerdict>> FVerdicts;
};
