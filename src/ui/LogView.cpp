/*
 * Shows log lines newest first, in a pane with a filter box above it; consecutive identical lines
 * fold into one item with a count. Each item keeps its line as logged under LineRole and its count
 * under CountRole, so filtering and copying both use the text without the "(×n)" suffix. Add puts
 * each new line at row 0, hides it when the current filter excludes it and drops the oldest items
 * beyond MaxLogLines. Editing the filter rechecks every item, and a double click copies the first
 * selected line.
 */
#include "ui/LogView.h"

#include "session/LogLine.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The line as it was logged, without its count.
constexpr int LineRole = Qt::UserRole;
// How many identical lines in a row this item stands for.
constexpr int CountRole = Qt::UserRole + 1;

// Lines as wide as the pane, however long their text: the view cuts them off with an ellipsis
// instead of scrolling sideways.
class TPaneWideDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A width of 1 means no item asks for more than the pane, so with the scroll bar off the list
    // gives each item the pane's width and elides the rest.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {1, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};

QString CountedText(const QString& line, int count) {
    // For example "x" with count 3 shows as "x (×3)"; a count of 1 shows the line alone.
    return count > 1 ? QStringLiteral("%1 (×%2)").arg(line).arg(count) : line;
}

} // namespace

TLogView::TLogView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FFilter = new QLineEdit(this);
    FFilter->setObjectName(QStringLiteral("LogFilter"));
    FFilter->setPlaceholderText(tr("Filtrera loggen"));
    FFilter->setToolTip(tr("Visa bara de loggrader som innehåller texten"));
    FFilter->setClearButtonEnabled(true);
    layout->addWidget(FFilter);

    LogWnd = new QListWidget(this);
    LogWnd->setObjectName(QStringLiteral("LogWnd"));
    LogWnd->setToolTip(tr("Dubbelklicka på en rad för att kopiera dess meddelande"));
    LogWnd->setUniformItemSizes(true);
    LogWnd->setItemDelegate(new TPaneWideDelegate(LogWnd));
    LogWnd->setTextElideMode(Qt::ElideRight);
    LogWnd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(LogWnd, 1);

    connect(FFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    connect(LogWnd, &QListWidget::itemDoubleClicked, this, [this] { CopySelected(); });
}

void TLogView::Add(const std::string& source, const std::string& msg) {
    const QString line = QString::fromStdString(LogLineText(source, msg));
    // Only the newest item is compared, so repeats fold only while no other line comes between
    // them, even when that item is hidden by the filter.
    if (QListWidgetItem* newest = LogWnd->item(0);
        newest != nullptr && newest->data(LineRole).toString() == line) {
        const int count = newest->data(CountRole).toInt() + 1;
        newest->setData(CountRole, count);
        newest->setText(CountedText(line, count));
        return;
    }
    auto* item = new QListWidgetItem(line);
    item->setData(LineRole, line);
    item->setData(CountRole, 1);
    item->setToolTip(line);
    if (IsErrorLogMessage(msg)) {
        item->setForeground(QColor(176, 0, 32));
        item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical));
    }
    LogWnd->insertItem(0, item);
    // The new line obeys the filter already typed, like the lines ApplyFilter has handled.
    item->setHidden(!Matches(*item));
    // The newest lines sit at row 0, so taking from the end drops the oldest first.
    while (static_cast<std::size_t>(LogWnd->count()) > MaxLogLines) {
        delete LogWnd->takeItem(LogWnd->count() - 1);
    }
}

void TLogView::ApplyFilter() {
    for (int i = 0; i < LogWnd->count(); ++i) {
        QListWidgetItem* item = LogWnd->item(i);
        item->setHidden(!Matches(*item));
    }
}

bool TLogView::Matches(const QListWidgetItem& item) const {
    // The raw line is matched case-insensitively, not the counted text; an empty filter matches
    // every line.
    return item.data(LineRole).toString().contains(FFilter->text(), Qt::CaseInsensitive);
}

void TLogView::CopySelected() {
    const QList<QListWidgetItem*> selected = LogWnd->selectedItems();
    if (!selected.isEmpty()) {
        // Only the first selected item is copied, as the raw line passed through LogLineCopyText.
        const std::string copied = LogLineCopyText(selected.front()->data(LineRole).toString().toStdString());
        QApplication::clipboard()->setText(QString::fromStdString(copied));
    }
}
