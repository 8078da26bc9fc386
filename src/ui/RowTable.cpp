#include "ui/RowTable.h"

#include "rows/ConfigurationTexts.h"
#include "ui/RowTableModel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QColor HeaderRed(217, 32, 50);
const QColor MarkGreen(14, 197, 18);
// Left and right of a caption, as the caption bar's style sheet says.
constexpr int CaptionPadding = 6;

// The red caption bar: a caption wider than its column ends in "…"; its tooltip shows it whole.
class TCaptionBar : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        QFont bold = font();
        bold.setBold(true);
        option->text = QFontMetrics(bold).elidedText(option->text, Qt::ElideRight,
                                                     sectionSize(logicalIndex) - 2 * CaptionPadding);
    }
};

// The status shape: a rounded rectangle with a grey outline, green while the row is on the display,
// with a small clock in it when the row has a rule for when it shows.
class TStatusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const int height = std::max(option.rect.height() - 8, 6);
        const int width = std::min(option.rect.width() - 8, height * 2);
        QRect shape(0, 0, width, height);
        shape.moveCenter(option.rect.center());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::gray);
        painter->setBrush(index.data(TRowTableModel::MarkedRole).toBool() ? MarkGreen : QColor(Qt::white));
        painter->drawRoundedRect(shape, 4, 4);
        if (index.data(TRowTableModel::HasRuleRole).toBool()) {
            DrawClock(painter, shape);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index).expandedTo({40, 0});
    }

private:
    static void DrawClock(QPainter* painter, const QRect& shape) {
        const int radius = std::max(shape.height() / 2 - 2, 2);
        const QPoint centre = shape.center();
        painter->setPen(QPen(QColor(40, 40, 40), 1.2));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(centre, radius, radius);
        painter->drawLine(centre, centre - QPoint(0, radius - 1));
        painter->drawLine(centre, centre + QPoint(radius - 2, 0));
    }
};

} // namespace

TRowTable::TRowTable(TRowTableModel& model, QWidget* parent) : QTableView(parent), FModel(model) {
    setHorizontalHeader(new TCaptionBar(Qt::Horizontal, this));
    setModel(&FModel);
    setItemDelegateForColumn(TRowTableModel::StatusColumn, new TStatusDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setShowGrid(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(false);
    // The selected row stands out only while the table has the keyboard, and then clearly.
    setStyleSheet(QStringLiteral("QTableView:focus { border: 2px solid palette(highlight); }"));
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Midlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Text));
    setPalette(colours);

    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: rgb(250, 250, 250);"
                       " font-weight: bold; border: none; padding: 3px %2px; }")
            .arg(HeaderRed.name())
            .arg(CaptionPadding));
    header->setMinimumSectionSize(20);
    verticalHeader()->hide();

    FAddButton = new QPushButton(QStringLiteral("+"), header);
    FAddButton->setObjectName(QStringLiteral("CmdAddRow"));
    FAddButton->setToolTip(tr("Lägg till en ny rad"));
    FAddButton->setFixedSize(22, 22);
    connect(FAddButton, &QPushButton::clicked, this, [this] {
        if (FAddRow) {
            FAddRow();
        }
    });
    connect(header, &QHeaderView::sectionResized, this, [this] { PlaceAddButton(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { PlaceAddButton(); });
    connect(&FModel, &QAbstractItemModel::dataChanged, this, [this] { FitTextColumn(); });

    // Row heights follow the buttons, which follow the font.
    QWidget probe;
    verticalHeader()->setDefaultSectionSize(QPushButton(tr("Ändra"), &probe).sizeHint().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FixColumnWidths();

    connect(&FModel, &QAbstractItemModel::rowsInserted, this, [this] { AddMissingButtonCells(); });
    connect(&FModel, &QAbstractItemModel::rowsMoved, this, [this] { AddMissingButtonCells(); });
    connect(&FModel, &QAbstractItemModel::modelReset, this, [this] { AddMissingButtonCells(); });
    AddMissingButtonCells();
}

QWidget* TRowTable::ButtonCell(int row) const {
    return indexWidget(FModel.index(row, TRowTableModel::ButtonsColumn));
}

QSize TRowTable::minimumSizeHint() const {
    return {QTableView::minimumSizeHint().width(),
            horizontalHeader()->sizeHint().height() + verticalHeader()->defaultSectionSize() + 2 * frameWidth()};
}

void TRowTable::keyPressEvent(QKeyEvent* event) {
    if (!ActOnKey(*event)) {
        QTableView::keyPressEvent(event);
    }
}

bool TRowTable::ActOnKey(const QKeyEvent& event) {
    const int row = SelectedRow();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (row < 0) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier && FChangeRow) {
            FChangeRow(row);
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (modifiers == Qt::NoModifier && FRemoveRow) {
            FRemoveRow(row);
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (modifiers == Qt::ControlModifier && FMoveRow) {
            FMoveRow(row, event.key() == Qt::Key_Up ? -1 : +1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Coming in from the keyboard, the arrow keys start from a selected row.
void TRowTable::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (SelectedRow() < 0 && FModel.rowCount() > 0) {
        selectRow(0);
    }
}

int TRowTable::SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TRowTable::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    PlaceAddButton();
}

void TRowTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    FitTextColumn();
    PlaceAddButton();
}

// The viewport narrows also when the vertical scroll bar comes, without the table changing size.
bool TRowTable::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        FitTextColumn();
        PlaceAddButton();
    }
    return handled;
}

// The columns of texts give way first, so that the status and the buttons always show. With room
// for all, every column shows its longest label and the text column takes the rest; with less,
// the columns narrow together (in proportion), first down to their captions, then down to a
// letter (the display time to its values, the text column to its caption), and at last the text
// column down to a letter too. A text cut short ends in "…" and shows whole as tooltip. The table
// is never narrower than all that needs.
void TRowTable::FitTextColumn() {
    QHeaderView* header = horizontalHeader();
    const int text = TRowTableModel::TextColumn;
    const int room = viewport()->width() - header->sectionSize(TRowTableModel::StatusColumn) -
                     header->sectionSize(TRowTableModel::ButtonsColumn);
    // The text column is left stretched while there is room for all: resizing it back and forth
    // would move "+" each time.
    if (room >= Sum(&TGivingColumn::Full)) {
        for (const TGivingColumn& column : FGivingColumns) {
            if (column.Column != text) {
                header->resizeSection(column.Column, column.Full);
            }
        }
        header->setSectionResizeMode(text, QHeaderView::Stretch);
        return;
    }
    header->setSectionResizeMode(text, QHeaderView::Fixed);
    const int used = room >= Sum(&TGivingColumn::Caption)
                         ? Spread(room, &TGivingColumn::Caption, &TGivingColumn::Full)
                         : Spread(room, &TGivingColumn::Least, &TGivingColumn::Caption);
    if (used > room) {
        header->resizeSection(text, std::max(header->sectionSize(text) - (used - room), FFewLetters));
    }
}

int TRowTable::Sum(int TGivingColumn::*width) const {
    int sum = 0;
    for (const TGivingColumn& column : FGivingColumns) {
        sum += column.*width;
    }
    return sum;
}

int TRowTable::Spread(int budget, int TGivingColumn::*lower, int TGivingColumn::*upper) {
    const int least = Sum(lower);
    const double share =
        std::clamp(static_cast<double>(budget - least) / std::max(Sum(upper) - least, 1), 0.0, 1.0);
    int used = 0;
    for (const TGivingColumn& column : FGivingColumns) {
        const int width =
            column.*lower + static_cast<int>(std::lround((column.*upper - column.*lower) * share));
        horizontalHeader()->resizeSection(column.Column, width);
        used += width;
    }
    return used;
}

void TRowTable::AddMissingButtonCells() {
    for (int row = 0; row < FModel.rowCount(); ++row) {
        const QModelIndex cell = FModel.index(row, TRowTableModel::ButtonsColumn);
        if (indexWidget(cell) == nullptr) {
            setIndexWidget(cell, NewButtonCell());
        }
    }
    FitTextColumn();
}

void TRowTable::FixColumnWidths() {
    const TConfigurationTexts& texts = ConfigurationTexts();
    const std::map<int, const TConfigurationTexts::TSettingList*> settings = {
        {TRowTableModel::FontColumn, &texts.FontSize},
        {TRowTableModel::AlignColumn, &texts.FontAlign},
        {TRowTableModel::FgColorColumn, &texts.Colors},
        {TRowTableModel::BgColorColumn, &texts.Colors},
        {TRowTableModel::ScrollColumn, &texts.ScrollSpeed}};
    QHeaderView* header = horizontalHeader();
    for (int column = 0; column < TRowTableModel::ColumnCount; ++column) {
        int width = header->sectionSizeHint(column);
        if (const auto setting = settings.find(column); setting != settings.end()) {
            for (const auto& [code, label] : *setting->second) {
                width = std::max(width, CellWidth(QString::fromStdString(label)));
            }
        }
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, width);
    }
    // The status shape keeps its delegate's width.
    header->resizeSection(TRowTableModel::StatusColumn,
                          std::max(header->sectionSize(TRowTableModel::StatusColumn), 40));
    FFewLetters = CellWidth(QStringLiteral("A…"));
    FGivingColumns.clear();
    // The text column: at its caption while the others narrow, and as wide as a text of a few words
    // before the others show their longest labels.
    const int caption = header->sectionSizeHint(TRowTableModel::TextColumn);
    FGivingColumns.push_back({TRowTableModel::TextColumn, caption, caption,
                              std::max(caption, CellWidth(QString(24, QLatin1Char('n'))))});
    for (const auto& [column, setting] : settings) {
        FGivingColumns.push_back({column, FFewLetters, std::max(header->sectionSizeHint(column), FFewLetters),
                                  header->sectionSize(column)});
    }
    // A display time is at most 60000 ms.
    const int time = TRowTableModel::TimeoutColumn;
    const int values = CellWidth(QStringLiteral("60000"));
    FGivingColumns.push_back({time, values, std::max(header->sectionSizeHint(time), values),
                              std::max(header->sectionSize(time), values)});
    const std::unique_ptr<QWidget> buttons(NewButtonCell());
    header->resizeSection(TRowTableModel::ButtonsColumn, buttons->sizeHint().width());
    setMinimumWidth(Sum(&TGivingColumn::Least) - caption + FFewLetters +
                    header->sectionSize(TRowTableModel::StatusColumn) +
                    header->sectionSize(TRowTableModel::ButtonsColumn) + 2 * frameWidth() +
                    verticalScrollBar()->sizeHint().width());
    FitTextColumn();
}

// As wide as a cell showing `text` asks to be.
int TRowTable::CellWidth(const QString& text) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.text = text;
    option.features |= QStyleOptionViewItem::HasDisplay;
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
}

QWidget* TRowTable::NewButtonCell() {
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    // Each button asks where its cell is when pressed: rows move under their buttons.
    connect(AddButton(cell, tr("Ändra"), "BtnChange", tr("Öppna raden i radredigeraren")),
            &QPushButton::clicked, this, [this, cell] {
                if (FChangeRow) {
                    FChangeRow(RowOf(cell));
                }
            });
    connect(AddButton(cell, tr("Ta bort"), "BtnRemove", tr("Ta bort raden och spara (Ctrl+Z ångrar)")),
            &QPushButton::clicked, this, [this, cell] {
                if (FRemoveRow) {
                    FRemoveRow(RowOf(cell));
                }
            });
    connect(AddButton(cell, tr("Upp"), "BtnMoveUp", tr("Flytta raden ett steg upp och spara")),
            &QPushButton::clicked, this, [this, cell] {
                if (FMoveRow) {
                    FMoveRow(RowOf(cell), -1);
                }
            });
    connect(AddButton(cell, tr("Ner"), "BtnMoveDown", tr("Flytta raden ett steg ner och spara")),
            &QPushButton::clicked, this, [this, cell] {
                if (FMoveRow) {
                    FMoveRow(RowOf(cell), +1);
                }
            });
    layout->addStretch();
    return cell;
}

QPushButton* TRowTable::AddButton(QWidget* cell, const QString& caption, const char* name,
                                  const QString& tip) {
    auto* button = new QPushButton(caption, cell);
    button->setObjectName(QString::fromLatin1(name));
    // The table's keys do what the buttons do: the row is one Tab stop, not five.
    button->setFocusPolicy(Qt::NoFocus);
    // As wide as its caption needs, not as wide as the style's default: four fit beside a row.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(caption) +
                          2 * button->fontMetrics().height());
    button->setToolTip(tip);
    cell->layout()->addWidget(button);
    return button;
}

int TRowTable::RowOf(const QWidget* cell) const {
    return indexAt(cell->geometry().center()).row();
}

// "+" keeps to the right end of the header's last section, wherever the table has scrolled.
void TRowTable::PlaceAddButton() {
    const QHeaderView* header = horizontalHeader();
    const int last = TRowTableModel::ButtonsColumn;
    const int right = header->sectionViewportPosition(last) + header->sectionSize(last);
    FAddButton->move(std::max(right - FAddButton->width() - 2, 0),
                     (header->height() - FAddButton->height()) / 2);
}
