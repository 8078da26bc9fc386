/*
 * Presents the rows of one send cycle to a Qt view as a table and routes every insert, removal and
 * move of those rows through Qt's begin/end notifications. Row counts and values are read straight
 * from the cycle on each call. Each row in the cycle gets change handlers through Follow, so a
 * marked or edited row repaints itself. Each row's verdict on whether it shows now is cached in
 * FVerdicts. Any change drops that cache, and the next read of a verdict rebuilds it from the
 * cycle.
 */
#include "ui/RowTableModel.h"

#include "rows/ConfigurationRow.h"
#include "rows/RowRuleTexts.h"
#include "rows/RowSendCycle.h"

#include <QApplication>
#include <QColor>
#include <QStyle>

#include <array>
#include <utility>

namespace {

// The buttons' column has no caption.
constexpr std::array<const char*, TRowTableModel::ColumnCount> Captions = {
    QT_TRANSLATE_NOOP("TRowTableModel", "Status"),
    QT_TRANSLATE_NOOP("TRowTableModel", "Text/Parameterval"),
    QT_TRANSLATE_NOOP("TRowTableModel", "Font"),
    QT_TRANSLATE_NOOP("TRowTableModel", "Justering"),
    QT_TRANSLATE_NOOP("TRowTableModel", "Färg"),
    QT_TRANSLATE_NOOP("TRowTableModel", "Bakgrund"),
    QT_TRANSLATE_NOOP("TRowTableModel", "Scroll"),
    QT_TRANSLATE_NOOP("TRowTableModel", "Visningstid(msec)"),
    nullptr,
};

// Added to the text column's tooltip under the text whenever the cut-off check reports the row as
// cut off.
QString CutOffTip() {
    return TRowTableModel::tr("Texten får inte plats i sitt fält på skärmen och rullar inte: välj ett större "
                              "fält, en mindre font eller en scrollhastighet.");
}

// The application font made bold, for the row open in the editor; every other row gets no font and
// keeps the view's font.
QFont EditedFont() {
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

// The status and buttons columns have no text in TRowViewTexts and fall to the default, an empty
// string.
std::string ColumnText(const TRowViewTexts& texts, int column) {
    switch (column) {
    case TRowTableModel::TextColumn:
        return texts.Text;
    case TRowTableModel::FontColumn:
        return texts.Font;
    case TRowTableModel::AlignColumn:
        return texts.Align;
    case TRowTableModel::FgColorColumn:
        return texts.FgColor;
    case TRowTableModel::BgColorColumn:
        return texts.BgColor;
    case TRowTableModel::ScrollColumn:
        return texts.Scroll;
    case TRowTableModel::TimeoutColumn:
        return texts.Timeout;
    default:
        return {};
    }
}

} // namespace

// Only rows already in the cycle are followed here; rows added later get their handlers in Insert.
TRowTableModel::TRowTableModel(TRowSendCycle& cycle, QObject* parent)
    : QAbstractTableModel(parent), FCycle(cycle) {
    for (const auto& row : FCycle.Rows()) {
        Follow(*row);
    }
}

// Clears the handlers of every remaining row, because they capture this model and would otherwise
// call into it after it is gone.
TRowTableModel::~TRowTableModel() {
    for (const auto& row : FCycle.Rows()) {
        Unfollow(*row);
    }
}

// A flat table: any valid parent has no children, as Qt requires of table models.
int TRowTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FCycle.Rows().size());
}

int TRowTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Foreground and font are answered before the column is looked at, so the grey of a row kept off
// the display and the bold of the edited row cover every cell, status and buttons included.
QVariant TRowTableModel::data(const QModelIndex& index, int role) const {
    // Guards against an index that outlived a removal, since Row would throw past the end.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const TConfigurationRow& row = Row(index.row());
    const int column = index.column();
    if (role == Qt::ForegroundRole) {
        return Verdict(index.row()).Shows() ? QVariant() : QVariant(QColor(Qt::gray));
    }
    if (role == Qt::FontRole) {
        return &row == FEdited ? EditedFont() : QVariant();
    }
    if (column == StatusColumn) {
        switch (role) {
        case MarkedRole:
            return &row == FMarked;
        case HasRuleRole:
            return row.Rule.has_value();
        case Qt::ToolTipRole:
            return RuleTip(index.row());
        default:
            return {};
        }
    }
    // Empty when the row shows; otherwise a line break and the reason, appended to every tooltip
    // of the row below.
    const QString ruleTip = Verdict(index.row()).Shows() ? QString() : QStringLiteral("\n") + RuleTip(index.row());
    // The text column's tooltip is built further down, so that it can also carry the cut-off
    // warning. For example, a grey row's Font cell tooltip reads its font name, a line break, then
    // the reason.
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && column != TextColumn)) {
        const QString text = QString::fromStdString(ColumnText(TRowViewTexts::Of(row, FDatasourceQuery), column));
        return role == Qt::ToolTipRole ? text + ruleTip : text;
    }
    if (column != TextColumn) {
        return {};
    }
    // Without a check set, no row counts as cut off.
    const bool cutOff = FCutOffCheck && FCutOffCheck(row);
    switch (role) {
    case CutOffRole:
        return cutOff;
    case Qt::DecorationRole:
        return cutOff ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning) : QVariant();
    case Qt::ToolTipRole: {
        const QString text = QString::fromStdString(TRowViewTexts::Of(row, FDatasourceQuery).Text);
        return (cutOff ? text + QStringLiteral("\n") + CutOffTip() : text) + ruleTip;
    }
    default:
        return {};
    }
}

// Only the horizontal header has captions; the vertical one and every other role get nothing.
QVariant TRowTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A caption cut short shows whole as tooltip.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    return Caption(section);
}

// Captions.at throws for a column outside the enum; the buttons column yields an empty caption.
QString TRowTableModel::Caption(int column) {
    const char* caption = Captions.at(static_cast<std::size_t>(column));
    return caption != nullptr ? tr(caption) : QString();
}

TConfigurationRow& TRowTableModel::Row(int index) const {
    return *FCycle.Rows().at(static_cast<std::size_t>(index));
}

// Finds the row by address, not by value, so two equal rows are never confused; -1 when the row is
// no longer in the cycle.
int TRowTableModel::IndexOf(const TConfigurationRow& row) const {
    const auto& rows = FCycle.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].get() == &row) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TConfigurationRow& TRowTableModel::Insert(int index, std::unique_ptr<TConfigurationRow> row) {
    // Out-of-range positions are clamped rather than refused: with 3 rows, Insert(10) appends at 3
    // and Insert(-1) puts the row first.
    const int position = std::clamp(index, 0, rowCount());
    beginInsertRows({}, position, position);
    // Dropped between begin and end, so that whatever the view reads after endInsertRows is built
    // from the new rows.
    FVerdicts.reset();
    TConfigurationRow& inserted = FCycle.InsertRow(static_cast<std::size_t>(position), std::move(row));
    Follow(inserted);
    endInsertRows();
    return inserted;
}

// Gives the row's ownership back to the caller, or nullptr for a position outside the table.
std::unique_ptr<TConfigurationRow> TRowTableModel::Remove(int index) {
    if (index < 0 || index >= rowCount()) {
        return nullptr;
    }
    beginRemoveRows({}, index, index);
    FVerdicts.reset();
    std::unique_ptr<TConfigurationRow> row = FCycle.DeleteRow(static_cast<std::size_t>(index));
    Unfollow(*row);
    // Clearing the marked and edited pointers here keeps them from pointing at a row no longer in
    // the cycle.
    if (FMarked == row.get()) {
        FMarked = nullptr;
    }
    if (FEdited == row.get()) {
        FEdited = nullptr;
    }
    endRemoveRows();
    return row;
}

// With 4 rows, Move(1, 1) gives target 2 and passes 3 to Qt; Move(0, -1) and Move(3, 1) return
// false without touching the cycle.
bool TRowTableModel::Move(int index, int direction) {
    const int target = index + direction;
    if (index < 0 || target < 0 || index >= rowCount() || target >= rowCount()) {
        return false;
    }
    // Qt counts the destination before the move: moving down lands in front of the row after next.
    beginMoveRows({}, index, index, {}, direction > 0 ? target + 1 : target);
    FVerdicts.reset();
    FCycle.MoveRow(static_cast<std::size_t>(index), direction);
    endMoveRows();
    return true;
}

// Both the row losing the bold and the row gaining it are repainted; a null on either side is
// skipped.
void TRowTableModel::SetEditedRow(const TConfigurationRow* row) {
    const TConfigurationRow* before = std::exchange(FEdited, row);
    for (const TConfigurationRow* changed : {before, row}) {
        if (changed != nullptr) {
            RefreshRow(*changed, StatusColumn, ColumnCount - 1);
        }
    }
}

// Used when values change with no row changing, so the cached verdicts are thrown away too; with
// no rows there is nothing to signal.
void TRowTableModel::RefreshAll() {
    FVerdicts.reset();
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    }
}

// The handlers hold the row by reference and stay valid only until Unfollow runs, in Remove or the
// destructor. A row becoming marked replaces any earlier marked row, while another row being
// unmarked leaves the marked row alone. Only the status cell is repainted.
void TRowTableModel::Follow(TConfigurationRow& row) {
    row.SetOnMarkedChanged([this, &row](bool marked) {
        if (marked) {
            FMarked = &row;
        } else if (FMarked == &row) {
            FMarked = nullptr;
        }
        RefreshRow(row, StatusColumn, StatusColumn);
    });
    // Any other change of the row repaints all its cells.
    row.SetOnChanged([this, &row] { RefreshRow(row, StatusColumn, ColumnCount - 1); });
}

void TRowTableModel::Unfollow(TConfigurationRow& row) {
    row.SetOnMarkedChanged({});
    row.SetOnChanged({});
}

// A row that has left the cycle gets no signal, but the verdicts are still dropped.
void TRowTableModel::RefreshRow(const TConfigurationRow& row, int firstColumn, int lastColumn) {
    FVerdicts.reset();
    const int position = IndexOf(row);
    if (position >= 0) {
        emit dataChanged(index(position, firstColumn), index(position, lastColumn));
    }
}

// Rebuilt when missing or when the row count no longer matches, so a cache from before an
// unnoticed change in count is not used; at throws for an index past the end.
const TRowVerdict& TRowTableModel::Verdict(int index) const {
    if (!FVerdicts || FVerdicts->size() != FCycle.Rows().size()) {
        FVerdicts = FCycle.Verdicts();
    }
    return FVerdicts->at(static_cast<std::size_t>(index));
}

// For a row kept off the display this gives the reason, using an empty rule when the row has none.
// For a shown row without a rule it gives nothing; with a rule, "Visas nu", plus the schedule when
// ScheduleText has one.
QString TRowTableModel::RuleTip(int index) const {
    const std::optional<TRowRule>& rule = Row(index).Rule;
    const TRowVerdict& verdict = Verdict(index);
    if (!verdict.Shows()) {
        return QString::fromStdString(RowShowReasonText(verdict, rule.value_or(TRowRule())));
    }
    if (!rule) {
        return {};
    }
    const std::string schedule = ScheduleText(*rule);
    return schedule.empty() ? tr("Visas nu")
                            : tr("Visas nu; regel: %1").arg(QString::fromStdString(schedule));
}
