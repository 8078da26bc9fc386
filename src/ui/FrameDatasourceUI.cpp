/*
 * Lists the sources the model marks as changeable in a five-column table and keeps their values
 * current. A 300 ms timer rewrites the value column. Each source's error log calls are sent from
 * the logging thread to the user-interface thread, where NoteError records the message together
 * with the value shown at that moment. A row is tied to its source only by the name in its first
 * column, which SourceAt looks up in the model's cache on every use. Selecting a static source
 * shows the date group, and saving stores the date through the model and then raises the save
 * handler. Refresh only appends rows, so it runs on an empty table: at construction, and from
 * Rebuild after the rows are removed.
 */
#include "ui/FrameDatasourceUI.h"

#include "datasources/DisplayDataSourceBase.h"
#include "model/DatasourceTexts.h"
#include "model/LocalViewModel.h"
#include "model/OneLineText.h"
#include "model/StaticDateChange.h"
#include "ui/ErrorBox.h"
#include "ui/HeaderBar.h"
#include "ui/SwedishMessages.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// SourceAt finds a row's source by the text of this column, so RefreshItem never rewrites it.
constexpr int NameColumn = 0;
// The last of the five columns. It alone stretches, and it alone is rewritten by RefreshValues.
constexpr int ValueColumn = 4;
// The values are shown anew this often.
constexpr int LiveValuesMsec = 300;
const QColor ErrorColor(176, 0, 32);

// Sets the text only when it differs, so an unchanged value is not written again on each timer
// tick.
void SetTextIfChanged(QTableWidgetItem& item, const QString& text) {
    if (item.text() != text) {
        item.setText(text);
    }
}

// Keeps the date only: the time of day in `value` is dropped, as the QDateEdit edits a date.
QDate ToQDate(TDateTime value) {
    const TDateTimeParts parts = DecodeDateTime(value);
    return {parts.Year, parts.Month, parts.Day};
}

// Builds the stored value from year, month and day alone; what that means for the time of day is
// up to EncodeDateTime.
TDateTime FromQDate(QDate date) {
    return EncodeDateTime({date.year(), date.month(), date.day()});
}

} // namespace

TFrameDatasource::TFrameDatasource(TLocalViewModel& model, QWidget* parent) : QWidget(parent), FModel(model) {
    setObjectName(QStringLiteral("Frame_Datasources"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* header = NewHeaderBar(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(6, 0, 0, 0);
    headerLayout->addWidget(NewHeaderLabel(tr("Förkonfigurerade ändringsbara datakällor"), header));
    headerLayout->addStretch();
    BtnEditSources = new QPushButton(tr("Ändra källor"), header);
    BtnEditSources->setObjectName(QStringLiteral("BtnEditSources"));
    BtnEditSources->setToolTip(tr("Lägg till, ändra och ta bort datakällor av alla slag"));
    // Stays disabled until SetEditable enables it. A click does nothing while no handler is set.
    BtnEditSources->setEnabled(false);
    connect(BtnEditSources, &QPushButton::clicked, this, [this] {
        if (FEditSources) {
            FEditSources();
        }
    });
    headerLayout->addWidget(BtnEditSources);
    layout->addWidget(header);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(body, 1);
    LvDatasources = new QTableWidget(0, 5, this);
    LvDatasources->setObjectName(QStringLiteral("LvDatasources"));
    LvDatasources->setToolTip(tr("Välj en statisk källa för att ge den ett nytt datum"));
    LvDatasources->setHorizontalHeaderLabels(
        {tr("Name"), tr("Beskrivning"), tr("Källatyp"), tr("Datatyp"), tr("Värde")});
    LvDatasources->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LvDatasources->horizontalHeader()->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    LvDatasources->setWordWrap(false);
    LvDatasources->verticalHeader()->hide();
    // One line per source, like a report list.
    LvDatasources->verticalHeader()->setDefaultSectionSize(LvDatasources->fontMetrics().height() + 6);
    LvDatasources->setShowGrid(true);
    LvDatasources->setSelectionBehavior(QAbstractItemView::SelectRows);
    LvDatasources->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are read-only; a date is changed only through the date group beside the table.
    LvDatasources->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(LvDatasources, 1);

    panStaticDate = new QGroupBox(this);
    panStaticDate->setObjectName(QStringLiteral("panStaticDate"));
    panStaticDate->setMinimumWidth(200);
    auto* dateLayout = new QVBoxLayout(panStaticDate);
    dateLayout->addWidget(new QLabel(tr("Statiskt datumvärde"), panStaticDate));
    DtStaticDatetime = new QDateEdit(panStaticDate);
    DtStaticDatetime->setObjectName(QStringLiteral("DtStaticDatetime"));
    DtStaticDatetime->setCalendarPopup(true);
    DtStaticDatetime->setToolTip(tr("Det nya datumet"));
    dateLayout->addWidget(DtStaticDatetime);
    auto* save = new QPushButton(tr("Spara ändringar"), panStaticDate);
    save->setObjectName(QStringLiteral("BtnSaveStatic"));
    save->setToolTip(tr("Spara datumet: skärmarna får det genast"));
    dateLayout->addWidget(save);
    panStaticDate->hide();
    body->addWidget(panStaticDate, 0, Qt::AlignTop);

    // The selection handler runs through RunGuarded, like the save of a date below.
    connect(LvDatasources, &QTableWidget::itemSelectionChanged, this,
            [this] { RunGuarded(this, [this] { LvDatasourcesClick(); }); });
    connect(save, &QPushButton::clicked, this, [this] { BtnSaveStaticClick(); });
    // The rows exist before the timer starts, so its first tick has values to refresh.
    Refresh();
    auto* live = new QTimer(this);
    live->setObjectName(QStringLiteral("TimLiveValues"));
    live->setInterval(LiveValuesMsec);
    connect(live, &QTimer::timeout, this, [this] { RefreshValues(); });
    live->start();
}

// The sources outlive the page: they must not call into it any more.
TFrameDatasource::~TFrameDatasource() {
    // An empty handler replaces the one FollowErrors set, which captures this page.
    for (TDisplayDataSourceBase* source : ChangeableDatasources(FModel)) {
        source->SetOnRelogMessage({});
    }
}

void TFrameDatasource::FollowErrors(TDisplayDataSourceBase& source) {
    source.SetOnRelogMessage(
        [this, name = source.Name()](TDLogType level, const std::string&, const std::string& msg) {
            if (level == LogType_Error) {
                QMetaObject::invokeMethod(
                    this, [this, name, msg] { NoteError(name, msg); }, Qt::QueuedConnection);
            }
        });
}

void TFrameDatasource::NoteError(const std::string& sourceName, const std::string& error) {
    const TDisplayDataSourceBase* source = FModel.GetDatasourceFromCache(sourceName);
    // A later error replaces the earlier one. The value text of this moment becomes ValueThen;
    // with the source missing from the cache it is empty.
    FErrors[sourceName] = {error, source != nullptr ? DatasourceValueText(*source) : std::string()};
    RefreshValues();
}

// A source's error mark stays until its value changes.
void TFrameDatasource::RefreshValues() {
    for (int row = 0; row < LvDatasources->rowCount(); ++row) {
        const TDisplayDataSourceBase* source = SourceAt(row);
        QTableWidgetItem* item = LvDatasources->item(row, ValueColumn);
        if (source == nullptr || item == nullptr) {
            continue;
        }
        const std::string value = DatasourceValueText(*source);
        const auto error = FErrors.find(source->Name());
        // Example: an error noted while the value read "12" stays while it reads "12" and is
        // erased on the first refresh that reads "13".
        if (error != FErrors.end() && error->second.ValueThen != value) {
            FErrors.erase(error);
        }
        const bool failing = FErrors.contains(source->Name());
        const QString text = QString::fromStdString(OneLineText(value));
        SetTextIfChanged(*item, text);
        // A failing source's tooltip carries the translated error; otherwise it repeats the value
        // text.
        item->setToolTip(failing ? tr("Fel: %1").arg(QString::fromStdString(
                                       SwedishMessage(FErrors.at(source->Name()).Message)))
                                 : text);
        item->setForeground(failing ? QBrush(ErrorColor) : QBrush());
        item->setIcon(failing ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    }
}

void TFrameDatasource::SetEditable(bool editable) {
    BtnEditSources->setEnabled(editable);
}

void TFrameDatasource::Rebuild() {
    // The selection and the date group go before the rows, so no date group stays open for a row
    // that is removed. Error marks are cleared with their rows.
    LvDatasources->clearSelection();
    panStaticDate->hide();
    LvDatasources->setRowCount(0);
    FErrors.clear();
    Refresh();
}

void TFrameDatasource::Refresh() {
    for (TDisplayDataSourceBase* source : ChangeableDatasources(FModel)) {
        FollowErrors(*source);
        // Appends after whatever rows exist, so callers empty the table first.
        const int row = LvDatasources->rowCount();
        LvDatasources->insertRow(row);
        const TDatasourceColumns columns = DatasourceColumns(*source);
        // One item per column text, in the order DatasourceColumns gives them, which the five
        // header labels follow.
        for (std::size_t column = 0; column < columns.size(); ++column) {
            LvDatasources->setItem(
                row, static_cast<int>(column),
                new QTableWidgetItem(QString::fromStdString(OneLineText(columns[column]))));
        }
    }
}

void TFrameDatasource::RefreshItem(int row) {
    const TDisplayDataSourceBase* source = SourceAt(row);
    if (source == nullptr) {
        return;
    }
    const TDatasourceColumns columns = DatasourceColumns(*source);
    // Starts after the name column, the key SourceAt looks sources up by. Expects every item of
    // the row to exist, as Refresh creates them.
    for (std::size_t column = NameColumn + 1; column < columns.size(); ++column) {
        SetTextIfChanged(*LvDatasources->item(row, static_cast<int>(column)),
                         QString::fromStdString(OneLineText(columns[column])));
    }
}

// Follows the selection: the date group shows only for a static source.
void TFrameDatasource::LvDatasourcesClick() {
    panStaticDate->hide();
    // With no selection, SelectedRow gives -1 and SourceAt gives null.
    const TDisplayDataSourceBase* source = SourceAt(SelectedRow());
    if (IsStaticDatasource(source)) {
        DtStaticDatetime->setDate(ToQDate(StaticDateOf(*source)));
        panStaticDate->show();
    }
}

void TFrameDatasource::BtnSaveStaticClick() {
    // The row is read once, before saving, and used for the refresh after it.
    const int row = SelectedRow();
    RunGuarded(this, [&] {
        const TDisplayDataSourceBase* source = SourceAt(row);
        if (source != nullptr &&
            SaveStaticDate(FModel, source->Name(), FromQDate(DtStaticDatetime->date()))) {
            RefreshItem(row);
            if (FSaveChanges) {
                FSaveChanges();
            }
        }
    });
    // Whether or not a date was stored, the selection and the date group are cleared, so another
    // date needs a new selection.
    LvDatasources->clearSelection();
    panStaticDate->hide();
}

int TFrameDatasource::SelectedRow() const {
    const QList<QTableWidgetItem*> selected = LvDatasources->selectedItems();
    // With whole-row, single selection, every selected item lies in one row, so the first item's
    // row is the answer.
    return selected.isEmpty() ? -1 : selected.front()->row();
}

TDisplayDataSourceBase* TFrameDatasource::SourceAt(int row) const {
    // A negative row, a row without a name item, or a name no longer in the model's cache gives
    // null.
    const QTableWidgetItem* item = row >= 0 ? LvDatasources->item(row, NameColumn) : nullptr;
    return item != nullptr ? FModel.GetDatasourceFromCache(item->text().toStdString()) : nullptr;
}
