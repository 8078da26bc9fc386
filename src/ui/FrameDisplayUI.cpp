/*
 * Builds one display's page: its settings, a mirror of what the display shows with the coming
 * week, a row editor, and the table of the send cycle's rows. The table model holds the rows.
 * TRowEdits carries out add, change, delete, move and undo on it, given the page's save handler,
 * while FEditing marks those edits so that the model's row removals do not then close the editor.
 * The editor works on FCurrentRow, which is either a table row or the new row FNewRow owns until
 * it is added. A 500 ms timer refreshes the table and preview while the page is visible;
 * RefreshStatus and RefreshGauge are public for whoever drives the page.
 */
#include "ui/FrameDisplayUI.h"

#include "clients/DisplayClient.h"
#include "config/VDisplay.h"
#include "model/DatasourceTexts.h"
#include "model/DisplaySettingsChange.h"
#include "model/LocalViewModel.h"
#include "model/OneLineText.h"
#include "platform/SprintF.h"
#include "rows/ConfigurationTexts.h"
#include "rows/RowEditorCheck.h"
#include "rows/RowSendCycle.h"
#include "rows/RowsFile.h"
#include "simulator/DisplayMirrors.h"
#include "ui/DialGauge.h"
#include "ui/ErrorBox.h"
#include "ui/LedDisplayView.h"
#include "ui/Named.h"
#include "ui/RowRuleGroup.h"
#include "ui/RowTable.h"
#include "ui/RowTableModel.h"
#include "ui/StatusMark.h"
#include "ui/UnsavedQuestion.h"
#include "ui/WeekPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// The widths CmbDisplaySize offers, in this order. When saving, a choice's index picks its width
// here; Refresh finds the choice by its text. Example: index 1 saves 128.
constexpr int DisplayWidths[] = {64, 128};
// Entries a drop-down list shows at a time; the rest scroll.
constexpr int VisibleChoices = 12;
// The mirror's LEDs are at most this many pixels wide.
constexpr int MirrorZoom = 4;
// Letters of a font's name the row editor shows.
constexpr int FontNameLength = 14;
// Values of sources and marks of rows are shown anew this often.
constexpr int LiveValuesMsec = 500;

QComboBox* NewChoice(const char* name, const QString& tip, QWidget* parent) {
    auto* choice = Named(new QComboBox(parent), name, tip);
    choice->setMaxVisibleItems(VisibleChoices);
    // A list that scrolls, also in styles whose pop-up would otherwise show every entry.
    choice->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return choice;
}

// The caption of the row table's `column` over the editor's field for it.
QLabel* FieldLabel(TRowTableModel::TColumn column, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(TRowTableModel::Caption(column), parent);
    label->setBuddy(field);
    return label;
}

// Adds only the labels, in table order, so a choice's index is the entry's position in `table`.
// The codes are not used here, and EditorFields reads the indexes.
void FillFromTable(QComboBox* choice, const TConfigurationTexts::TSettingList& table) {
    for (const auto& [code, label] : table) {
        choice->addItem(QString::fromStdString(label));
    }
}

// Nothing chosen (index -1) gives no value rather than an index.
std::optional<int> Selected(const QComboBox* choice) {
    return choice->currentIndex() >= 0 ? std::optional(choice->currentIndex()) : std::nullopt;
}

// The status-line note for an undone edit, with the row's text. A kind not listed gives an empty
// note.
QString UndoneText(const TUndoneRowEdit& undone) {
    const QString row = QString::fromStdString(undone.Text);
    switch (undone.Kind) {
    case TRowEditKind::Add:
        return TFrameDisplay::tr("Ångrat: tillägg av raden \"%1\"").arg(row);
    case TRowEditKind::Change:
        return TFrameDisplay::tr("Ångrat: ändring av raden \"%1\"").arg(row);
    case TRowEditKind::Move:
        return TFrameDisplay::tr("Ångrat: flytt av raden \"%1\"").arg(row);
    case TRowEditKind::Delete:
        return TFrameDisplay::tr("Ångrat: borttagning av raden \"%1\"").arg(row);
    }
    return {};
}

// Raises a flag for as long as it lives.
class TFlagRaised {
public:
    // Used around row edits so that CloseEditorOnRemoval ignores the removals they cause. The
    // destructor lowers the flag even when the edit throws.
    explicit TFlagRaised(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagRaised() { FFlag = false; }
    TFlagRaised(const TFlagRaised&) = delete;
    TFlagRaised& operator=(const TFlagRaised&) = delete;

private:
    bool& FFlag;
};

QString TimeOfDay(TDateTime moment) {
    const TDateTimeParts parts = DecodeDateTime(moment);
    // Example: 9:05:03 gives "09:05:03".
    return QString::fromStdString(SprintF("%02d:%02d:%02d", parts.Hour, parts.Minute, parts.Second));
}

} // namespace

TFrameDisplay::TFrameDisplay(TRowSendCycle& cycle, TLocalViewModel& model, TDisplayMirrors& mirrors,
                             QWidget* parent)
    : QWidget(parent), FCycle(cycle), FModel(model), FMirrors(mirrors),
      FStatus(model.GetDisplayClientFromCache(cycle.Name())) {
    setObjectName(QString::fromStdString(FrameName(cycle.Name())));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildSettings());
    layout->addWidget(BuildEditor());
    layout->addWidget(BuildRowsNotLoaded());
    layout->addWidget(BuildRowTable(), 1);
    // The order matters: FillChoices needs the editor's lists, and CloseEditor needs the table
    // model and the table, so the page starts with the editor closed and its fields empty.
    FillChoices();
    CloseEditor();
    auto* live = new QTimer(this);
    live->setObjectName(QStringLiteral("TimLiveValues"));
    live->setInterval(LiveValuesMsec);
    // Only while the page is visible: source values in the table and the preview's row move on
    // between other refreshes.
    connect(live, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            FTableModel->RefreshAll();
            UpdatePreview();
        }
    });
    live->start();
    // Settings, mirror, table, week panel and gauge scale first, then the status line.
    Refresh();
    RefreshStatus();
}

TFrameDisplay::~TFrameDisplay() = default;

// The table model serves as the row set the page edits.
TEditedRows& TFrameDisplay::Rows() {
    return *FTableModel;
}

QWidget* TFrameDisplay::BuildSettings() {
    auto* header = new QWidget(this);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 4, 8, 4);

    auto* left = new QVBoxLayout;
    auto* grid = new QGridLayout;
    txtSoftwareVersion =
        Named(new QLineEdit(header), "txtSoftwareVersion", tr("Den version som skärmen svarade med"));
    txtSoftwareVersion->setReadOnly(true);
    txtDisplaySettings = Named(new QLineEdit(header), "txtDisplaySettings",
                               tr("Anslutning: portnummer eller enhet för seriell skärm, "
                                  "adress:port för TCP/IP-skärm"));
    btnSaveDisplayConfiguration =
        Named(new QPushButton(tr("Spara"), header), "btnSaveDisplayConfiguration",
              tr("Spara inställningar, skärmstorlek och ljusstyrka (när utskicket är pausat och "
                 "skärmen inte är uppkopplad)"));
    CmbDisplaySize = NewChoice("CmbDisplaySize", tr("Skärmens bredd i lysdioder"), header);
    CmbBrightness = NewChoice("CmbBrightness", tr("Skärmens ljusstyrka, 0 till 100"), header);
    for (int width : DisplayWidths) {
        CmbDisplaySize->addItem(QString::number(width));
    }
    // Entry n is brightness n, so index and value are the same, as Refresh and the settings save
    // rely on.
    for (int brightness = 0; brightness <= TVDisplay::MaxBrightness; ++brightness) {
        CmbBrightness->addItem(QString::number(brightness));
    }
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(txtDisplaySettings, 1);
    settingsRow->addWidget(btnSaveDisplayConfiguration);
    grid->addWidget(new QLabel(tr("Mjukvaruversion"), header), 0, 0);
    grid->addWidget(txtSoftwareVersion, 1, 0);
    grid->addWidget(new QLabel(tr("Inställningar"), header), 0, 1);
    grid->addLayout(settingsRow, 1, 1);
    grid->addWidget(new QLabel(tr("Skärmstorlek"), header), 2, 0);
    grid->addWidget(CmbDisplaySize, 3, 0, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("Ljusstyrka"), header), 2, 1);
    grid->addWidget(CmbBrightness, 3, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    left->addLayout(grid);

    LblStatus = Named(new QLabel(header), "LblStatus", tr("Anslutning, senast skickade rad och senaste fel"));
    LblStatus->setTextFormat(Qt::PlainText);
    // A minimum width of one lets the layout make the label narrower than its text, rather than
    // the text widening the page.
    LblStatus->setMinimumWidth(1);
    left->addWidget(LblStatus);
    FMirror = Named(new TLedDisplayView(header), "Mirror", tr("Det skärmen visar just nu"));
    // Large enough to read; a wide window gives its height to the rows instead.
    FMirror->SetLargestZoom(MirrorZoom);
    left->addWidget(FMirror);
    // The week panel saves through the same handler as the rest of the page.
    FWeekPanel = new TWeekPanel(FCycle, [this] { return RaiseSaveChanges(); }, header);
    left->addWidget(FWeekPanel);
    left->addStretch();
    layout->addLayout(left, 1);

    AdvShowingUntil =
        Named(new TDialGauge(header), "AdvShowingUntil", tr("Sekunder kvar av radens visningstid"));
    AdvShowingUntil->setFixedSize(145, 145);
    layout->addWidget(AdvShowingUntil, 0, Qt::AlignTop);
    connect(btnSaveDisplayConfiguration, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { btnSaveDisplayConfigurationClick(); }); });
    return header;
}

QWidget* TFrameDisplay::BuildEditor() {
    PanEditRow = Named(new QWidget(this), "PanEditRow", QString());
    auto* outer = new QVBoxLayout(PanEditRow);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(2);
    // A form: each field under the caption of its column in the row table.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(4);
    form->setVerticalSpacing(0);
    outer->addLayout(form);

    CbUsingParameter = Named(new QCheckBox(tr("Datakälla"), PanEditRow), "CbUsingParameter",
                             tr("Ikryssad när en datakälla är vald i listan: raden visar källans värde"));
    // Right to left puts the box after its caption, at the right end of the caption line.
    CbUsingParameter->setLayoutDirection(Qt::RightToLeft);
    // Only picking a listed source ticks it.
    CbUsingParameter->setAttribute(Qt::WA_TransparentForMouseEvents);
    CbUsingParameter->setFocusPolicy(Qt::NoFocus);
    CmbText = NewChoice("CmbText", tr("Välj en datakälla eller skriv en fast text"), PanEditRow);
    // Editable for a fixed text; NoInsert keeps typed text out of the list of sources.
    CmbText->setEditable(true);
    CmbText->setInsertPolicy(QComboBox::NoInsert);
    CmbText->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmbText->setMinimumContentsLength(12);
    CmbFont = NewChoice("CmbFont", tr("Fält och font på skärmen"), PanEditRow);
    // The longest fonts' names end in "…", so that the form fits a small screen on one line.
    CmbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmbFont->setMinimumContentsLength(FontNameLength);
    CmbAlign = NewChoice("CmbAlign", tr("Justering i fältet"), PanEditRow);
    CmbFgColor = NewChoice("CmbFgColor", tr("Textens färg"), PanEditRow);
    CmbBgColor = NewChoice("CmbBgColor", tr("Bakgrundens färg"), PanEditRow);
    CmbScrollspeed =
        NewChoice("CmbScrollspeed", tr("Scrollhastighet för en text som inte får plats"), PanEditRow);
    // The validator admits digits alone, so the field never holds a sign or a letter; nine at
    // most.
    TxtTimeout = Named(new QLineEdit(QStringLiteral("1000"), PanEditRow), "TxtTimeout",
                       tr("Visningstid i millisekunder, högst 60000"));
    // Wide enough for six digits, plus room for the frame.
    TxtTimeout->setMaximumWidth(TxtTimeout->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    TxtTimeout->setMaxLength(9);
    TxtTimeout->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtTimeout));
    auto* textCaption = new QHBoxLayout;
    textCaption->addWidget(FieldLabel(TRowTableModel::TextColumn, CmbText, PanEditRow));
    textCaption->addStretch();
    textCaption->addWidget(CbUsingParameter);
    form->addLayout(textCaption, 0, 0);
    form->addWidget(CmbText, 1, 0);
    form->setColumnStretch(0, 1);
    const std::pair<TRowTableModel::TColumn, QWidget*> fields[] = {
        {TRowTableModel::FontColumn, CmbFont},          {TRowTableModel::AlignColumn, CmbAlign},
        {TRowTableModel::FgColorColumn, CmbFgColor},    {TRowTableModel::BgColorColumn, CmbBgColor},
        {TRowTableModel::ScrollColumn, CmbScrollspeed}, {TRowTableModel::TimeoutColumn, TxtTimeout}};
    // Column 0 holds the text field. The other fields follow in the table's column order, each
    // caption in row 0 above its field in row 1.
    int place = 1;
    for (const auto& [column, field] : fields) {
        form->addWidget(FieldLabel(column, field, PanEditRow), 0, place);
        form->addWidget(field, 1, place++);
    }

    FRuleGroup = new TRowRuleGroup(FModel, PanEditRow);
    // A rule change can make the row saveable or not, so the check runs again.
    FRuleGroup->SetOnChanged([this] { RefreshCheck(); });
    outer->addWidget(FRuleGroup);
    // BuildEditorEnd makes BtnSave and BtnReset, so it comes before they are connected below.
    outer->addLayout(BuildEditorEnd());

    // Picking a source from the list ticks the box and typing clears it. Text set by code does
    // neither, as textEdited fires only for typing.
    connect(CmbText, &QComboBox::activated, this, [this] { CbUsingParameter->setChecked(true); });
    connect(CmbText->lineEdit(), &QLineEdit::textEdited, this,
            [this] { CbUsingParameter->setChecked(false); });
    // Fires also when RefreshCurrentRow loads a row, so the check and preview follow it.
    connect(CmbText, &QComboBox::currentTextChanged, this, [this] {
        UpdatePreview();
        RefreshCheck();
    });
    connect(TxtTimeout, &QLineEdit::textChanged, this, [this] { RefreshCheck(); });
    connect(CbUsingParameter, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    for (QComboBox* choice : {CmbFont, CmbAlign, CmbFgColor, CmbBgColor, CmbScrollspeed}) {
        connect(choice, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    }
    // The lists' pop-up views pass through eventFilter, which keeps Esc for them.
    for (QComboBox* choice : {CmbText, CmbFont, CmbAlign, CmbFgColor, CmbBgColor, CmbScrollspeed}) {
        choice->view()->installEventFilter(this);
    }
    connect(BtnSave, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BtnSaveClick(); }); });
    connect(BtnReset, &QPushButton::clicked, this, [this] { BtnResetClick(); });
    // Enter and Esc act only while the focus is inside the editor, not in the table.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* save = new QShortcut(QKeySequence(key), PanEditRow);
        save->setContext(Qt::WidgetWithChildrenShortcut);
        connect(save, &QShortcut::activated, BtnSave, &QPushButton::click);
    }
    auto* reset = new QShortcut(QKeySequence(Qt::Key_Escape), PanEditRow);
    reset->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reset, &QShortcut::activated, BtnReset, &QPushButton::click);
    return PanEditRow;
}

// Under the fields: the row as the display will show it, what keeps it from being saved, and the
// buttons.
QBoxLayout* TFrameDisplay::BuildEditorEnd() {
    auto* end = new QHBoxLayout;
    FPreview = Named(new TLedDisplayView(PanEditRow), "Preview",
                     tr("Så här visar skärmen raden, med källans aktuella värde"));
    // Its height counts in the page's smallest size, which a height for a width does not.
    FPreview->setSizePolicy(QSizePolicy::Preferred, FPreview->sizePolicy().verticalPolicy());
    // The preview's own size hint sets the least height the page keeps for it.
    FPreview->setMinimumHeight(FPreview->sizeHint().height());
    end->addWidget(FPreview);
    // Always there, empty when all is well; as high as the preview whatever it says, so that
    // nothing jumps; the whole message in its tooltip.
    LblRowCheck = Named(new QLabel(PanEditRow), "LblRowCheck", QString());
    LblRowCheck->setTextFormat(Qt::PlainText);
    LblRowCheck->setWordWrap(true);
    LblRowCheck->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ignored sizes keep a long message from widening or heightening the editor.
    LblRowCheck->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    end->addWidget(LblRowCheck, 1);
    // Made after the fields, which Tab reaches first.
    BtnSave =
        Named(new QPushButton(tr("Spara"), PanEditRow), "BtnSave", tr("Spara raden och alla filer (Enter)"));
    BtnReset = Named(new QPushButton(tr("Återställ"), PanEditRow), "BtnReset",
                     tr("Stäng redigeraren utan att spara (Esc)"));
    end->addWidget(BtnSave, 0, Qt::AlignBottom);
    end->addWidget(BtnReset, 0, Qt::AlignBottom);
    return end;
}

QLabel* TFrameDisplay::BuildRowsNotLoaded() {
    LblRowsNotLoaded = Named(new QLabel(this), "LblRowsNotLoaded",
                             tr("Radfilen lämnas som den är tills den går att läsa in"));
    LblRowsNotLoaded->setTextFormat(Qt::PlainText);
    LblRowsNotLoaded->setWordWrap(true);
    LblRowsNotLoaded->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblRowsNotLoaded->setContentsMargins(8, 4, 8, 4);
    LblRowsNotLoaded->setStyleSheet(QStringLiteral("color: rgb(217, 32, 50);"));
    // Hidden until ShowRowsNotLoaded gets a reason.
    LblRowsNotLoaded->hide();
    return LblRowsNotLoaded;
}

QWidget* TFrameDisplay::BuildRowTable() {
    FTableModel = new TRowTableModel(FCycle, this);
    // The table shows a source's current value as one line of text.
    FTableModel->SetDatasourceQuery(
        [this](const std::string& name) { return OneLineText(DatasourceQueryText(FModel, name)); });
    // A row is checked for being cut off against this display's width, with references resolved
    // through its client.
    FTableModel->SetCutOffCheck(
        [this](const TConfigurationRow& row) { return RowTextCutOff(row, DisplayWidth(), Resolver()); });
    FTable = new TRowTable(*FTableModel, this);
    // TRowEdits works on the table model and is given the page's save handler.
    FRowEdits = std::make_unique<TRowEdits>(*FTableModel, [this] { return RaiseSaveChanges(); });
    // Sent before the rows go, so Row(index) in CloseEditorOnRemoval still addresses them.
    connect(FTableModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { CloseEditorOnRemoval(first, last); });
    FTable->setObjectName(QStringLiteral("PanFrames"));
    FTable->SetOnAddRow([this] { CmdAddRowClick(); });
    FTable->SetOnChangeRow([this](int row) { OnHandleChangeRow(row); });
    FTable->SetOnRemoveRow([this](int row) { RunGuarded(this, [&] { OnHandleDeleteRow(row); }); });
    FTable->SetOnMoveRow(
        [this](int row, int direction) { RunGuarded(this, [&] { OnHandleMoveRow(row, direction); }); });
    // Wherever the focus is while the page shows (only one page shows at a time); a text field
    // keeps Ctrl+Z for its own typing.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WindowShortcut);
    connect(undo, &QShortcut::activated, this, [this] { RunGuarded(this, [this] { UndoRowEdit(); }); });
    return FTable;
}

void TFrameDisplay::FillChoices() {
    // The sources come first in CmbText, in the model's order.
    for (const TDisplayDataSourceBase* source : FModel.GetDatasources()) {
        CmbText->addItem(QString::fromStdString(DatasourceEntryText(*source)));
    }
    const TConfigurationTexts& texts = ConfigurationTexts();
    FillFromTable(CmbAlign, texts.FontAlign);
    // The font list is filled from the FontSize table.
    FillFromTable(CmbFont, texts.FontSize);
    FillFromTable(CmbBgColor, texts.Colors);
    FillFromTable(CmbFgColor, texts.Colors);
    FillFromTable(CmbScrollspeed, texts.ScrollSpeed);
}

void TFrameDisplay::Refresh() {
    const TVDisplay* display = FModel.GetDisplay(FCycle.Name());
    const TDisplayClientBase* client = FModel.GetDisplayClientFromCache(FCycle.Name());
    // Without the display or its client in the model, the settings fields keep what they show.
    if (display != nullptr && client != nullptr) {
        txtDisplaySettings->setText(QString::fromStdString(client->BaseConfiguration()));
        // A width not among DisplayWidths leaves the size choice as it was.
        const int sizeIndex = CmbDisplaySize->findText(QString::number(display->Width()));
        if (sizeIndex >= 0) {
            CmbDisplaySize->setCurrentIndex(sizeIndex);
        }
        CmbBrightness->setCurrentIndex(display->Brightness());
        RefreshSettingsEnabled();
    }
    RefreshMirror();
    FPreview->SetDisplayWidth(DisplayWidth());
    FTableModel->RefreshAll();
    FWeekPanel->Refresh();
    // The scale is recomputed before it is read for the gauge.
    FCycle.RefreshGaugeScale();
    AdvShowingUntil->SetScale(FCycle.GaugeMaximum(), FCycle.GaugeDivisions());
}

void TFrameDisplay::RefreshSettingsEnabled() {
    // The four settings controls are enabled or disabled together, by DisplaySettingsEditable from
    // the pause and the client.
    const bool editable =
        DisplaySettingsEditable(FCycle.Paused(), FModel.GetDisplayClientFromCache(FCycle.Name()));
    for (QWidget* control : std::initializer_list<QWidget*>{txtDisplaySettings, btnSaveDisplayConfiguration,
                                                            CmbDisplaySize, CmbBrightness}) {
        control->setEnabled(editable);
    }
}

void TFrameDisplay::RefreshGauge() {
    AdvShowingUntil->SetValue(FCycle.GaugeValue());
}

void TFrameDisplay::RefreshStatus() {
    RefreshMirror();
    // The display may be paused or disconnected alone, from outside.
    RefreshSettingsEnabled();
    // The preview is repainted with the status, also while the editor is closed.
    FPreview->Refresh();
    const QString status = StatusText();
    // Set only when it changed, as this runs on every status refresh.
    if (LblStatus->text() != status) {
        LblStatus->setText(status);
    }
    if (const TDisplayClientBase* client = FModel.GetDisplayClientFromCache(FCycle.Name())) {
        // The display's answer ends with its line end, which a single-line field cannot show.
        const QString version = QString::fromStdString(client->SoftwareVersion()).trimmed();
        if (txtSoftwareVersion->text() != version) {
            txtSoftwareVersion->setText(version);
        }
    }
}

TDisplayState TFrameDisplay::State() const {
    return FStatus.State(FCycle.Paused());
}

std::string TFrameDisplay::LastError() const {
    return FStatus.LastError();
}

QString TFrameDisplay::StatusText() const {
    // Example: the state text, then " · Senast skickat: X kl. 14:02:09", " · Fel: …" and the undo
    // note, each part added only when it has text.
    QString text = StateText(State());
    if (const TDisplayMirrors::TMirror* mirror = FMirrors.Find(FCycle.Name());
        mirror != nullptr && !mirror->LastRowText.empty()) {
        text += tr(" · Senast skickat: %1 kl. %2")
                    .arg(QString::fromStdString(mirror->LastRowText), TimeOfDay(mirror->LastRowAt));
    }
    if (const std::string error = LastError(); !error.empty()) {
        text += tr(" · Fel: %1").arg(QString::fromStdString(error));
    }
    if (!FUndoneText.isEmpty()) {
        text += QStringLiteral(" · %1").arg(FUndoneText);
    }
    return text;
}

void TFrameDisplay::ShowRowsNotLoaded(const std::string& reason) {
    LblRowsNotLoaded->setText(
        tr("Raderna kunde inte läsas in. Filen skrivs inte över; rätta den och starta om "
           "programmet. %1")
            .arg(QString::fromStdString(reason)));
    // An empty reason still sets the text, but hides it and enables the table again. Any reason
    // disables the table so its rows cannot be edited.
    LblRowsNotLoaded->setVisible(!reason.empty());
    FTable->setEnabled(reason.empty());
}

void TFrameDisplay::ShowRulesNotLoaded(const std::string& reason) {
    FRuleGroup->ShowRulesNotLoaded(reason);
    FWeekPanel->ShowRulesNotLoaded(reason);
}

void TFrameDisplay::CmdAddRowClick() {
    OpenInEditor([this] {
        // FNewRow owns the new row until it is saved. FCurrentRow pointing at it tells the editor
        // it adds rather than changes.
        FNewRow = std::make_unique<TConfigurationRow>(TConfigurationRow::NewDefault());
        FCurrentRow = FNewRow.get();
        RefreshCurrentRow();
        CmbText->setFocus();
    });
}

void TFrameDisplay::OnHandleChangeRow(int index) {
    // An index outside the table does nothing.
    if (index < 0 || index >= FTableModel->rowCount()) {
        return;
    }
    // The row's address is taken now, before any question about the row already open.
    OpenInEditor([this, row = &FTableModel->Row(index)] {
        FNewRow.reset();
        FCurrentRow = row;
        RefreshCurrentRow();
        CmbText->setFocus();
    });
}

// A changed row open in the editor is not dropped without asking; saving it adds no row above
// those in the table, so a row to open stays where it is.
void TFrameDisplay::OpenInEditor(const std::function<void()>& open) {
    if (!EditorChanged()) {
        open();
        return;
    }
    AskUnsaved(this, tr("Spara ändringarna av raden?"), true, [this, open](TUnsavedAnswer answer) {
        // Discard opens at once, and Save opens only when the open row was saved. Any other answer
        // leaves the editor as it is.
        if (answer == TUnsavedAnswer::Discard || (answer == TUnsavedAnswer::Save && SaveEditedRow())) {
            open();
        }
    });
}

// A failed save takes the change back and leaves the editor open on what was typed.
void TFrameDisplay::BtnSaveClick() {
    // With nothing open or fields the check rejects, it returns and the editor stays open.
    if (FCurrentRow == nullptr || !TRowEditorCheck::Of(EditorFields()).Saveable()) {
        return;
    }
    const TFlagRaised editing(FEditing);
    // With FNewRow set the row is added; otherwise the open table row is changed.
    const bool saved =
        FNewRow ? FRowEdits->Add(FNewRow, EditorFields()) : FRowEdits->Change(*FCurrentRow, EditorFields());
    if (!saved) {
        return;
    }
    CloseEditor();
    // A new edit clears the note of an earlier undo.
    ShowUndone({});
    Refresh();
}

// Esc in an open drop-down list belongs to the list, which closes; the editor stays.
bool TFrameDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override sends Esc to the list as a key press, not to the editor's Esc
        // shortcut, which would close the editor.
        event->accept();
    }
    // The event is passed on, not eaten.
    return QWidget::eventFilter(watched, event);
}

void TFrameDisplay::BtnResetClick() {
    if (!EditorChanged()) {
        CloseEditor();
        return;
    }
    AskUnsaved(this, tr("Kasta ändringarna?"), false, [this](TUnsavedAnswer answer) {
        // Any answer but Discard keeps the editor open with its changes.
        if (answer == TUnsavedAnswer::Discard) {
            CloseEditor();
        }
    });
}

bool TFrameDisplay::SaveEditedRow() {
    // Runs the save at once, through the same checks. A disabled button ignores click, so a row
    // the check rejects is not saved.
    BtnSave->click();
    // BtnSaveClick closes the editor only on success, so a null row means saved.
    return FCurrentRow == nullptr;
}

bool TFrameDisplay::EditorChanged() const {
    // Compares with the fields the row itself gives, so a row changed and changed back counts as
    // unchanged. With nothing open it is false.
    return FCurrentRow != nullptr && EditorFields() != TRowEditorFields::WithRuleOf(*FCurrentRow);
}

// The keyboard goes back to the table it came from.
void TFrameDisplay::CloseEditor() {
    // Read before the editor is hidden, as hiding it moves the focus away.
    const bool hadFocus = PanEditRow->isAncestorOf(QApplication::focusWidget());
    FNewRow.reset();
    FCurrentRow = nullptr;
    RefreshCurrentRow();
    if (hadFocus) {
        FTable->setFocus();
    }
}

void TFrameDisplay::RefreshCurrentRow() {
    // A new row is not in the table, so no table row is marked as edited for it.
    FTableModel->SetEditedRow(FNewRow ? nullptr : FCurrentRow);
    if (FCurrentRow == nullptr) {
        // When closed, the text field is emptied and the editor hidden. The other fields keep
        // their values until the next row loads them.
        CmbText->setCurrentIndex(-1);
        CmbText->clearEditText();
        ShowEditor(false);
        return;
    }
    const TRowEditorFields fields = TRowEditorFields::WithRuleOf(*FCurrentRow);
    CbUsingParameter->setChecked(fields.UsingParameter);
    // Index -1 first, so the row's text stands as typed text with no list entry chosen.
    CmbText->setCurrentIndex(-1);
    CmbText->setEditText(QString::fromStdString(fields.Text));
    CmbFont->setCurrentIndex(fields.Font);
    CmbAlign->setCurrentIndex(fields.Align);
    CmbFgColor->setCurrentIndex(fields.FgColor);
    CmbBgColor->setCurrentIndex(fields.BgColor);
    CmbScrollspeed->setCurrentIndex(fields.Scrollspeed);
    TxtTimeout->setText(QString::fromStdString(fields.Timeout));
    FRuleGroup->Show(fields.Rule.value_or(TRowRuleFields()));
    BtnReset->setEnabled(true);
    RefreshCheck();
    // Shown before the preview is built, so the preview is laid out at its visible size.
    ShowEditor(true);
    UpdatePreview();
}

// The editor's preview takes the place of the mirror and the coming week, so that the page fits a
// small screen with the editor open.
void TFrameDisplay::ShowEditor(bool shown) {
    FMirror->setVisible(!shown);
    FWeekPanel->setVisible(!shown);
    PanEditRow->setVisible(shown);
}

// What keeps the row from being saved is shown in red and "Spara" waits; a correction "Spara"
// will make is shown plainly.
void TFrameDisplay::RefreshCheck() {
    const TRowEditorCheck check = TRowEditorCheck::Of(EditorFields());
    BtnSave->setEnabled(check.Saveable());
    // The correction when saveable, else the problems. The tooltip carries the whole text, which
    // the label may cut.
    LblRowCheck->setText(QString::fromStdString(check.Saveable() ? check.Correction : check.ProblemsText()));
    LblRowCheck->setToolTip(LblRowCheck->text());
    LblRowCheck->setStyleSheet(check.Saveable() ? QString() : QStringLiteral("color: rgb(217, 32, 50);"));
}

TRowEditorFields TFrameDisplay::EditorFields() const {
    TRowEditorFields fields;
    fields.UsingParameter = CbUsingParameter->isChecked();
    fields.Text = CmbText->currentText().toStdString();
    // Lists give their indexes, the same positions FillFromTable gave the entries.
    fields.Font = CmbFont->currentIndex();
    fields.Align = CmbAlign->currentIndex();
    fields.FgColor = CmbFgColor->currentIndex();
    fields.BgColor = CmbBgColor->currentIndex();
    fields.Scrollspeed = CmbScrollspeed->currentIndex();
    fields.Timeout = TxtTimeout->text().toStdString();
    fields.Rule = FRuleGroup->Fields();
    return fields;
}

// The row as the editor's fields would save it, shown anew only when what it sends changes, so
// that a scrolling text keeps moving.
void TFrameDisplay::UpdatePreview() {
    if (FCurrentRow == nullptr) {
        return;
    }
    // A copy of the open row with the fields applied, so the stored row is untouched.
    TConfigurationRow row;
    FCurrentRow->AssignTo(row);
    EditorFields().ApplyTo(row);
    if (std::string configString = RowAloneString(row, DisplayWidth(), Resolver());
        configString != FPreviewString) {
        FPreviewString = std::move(configString);
        ShowRowAlone(FPreview->Display(), FPreviewString);
    }
    // The view is refreshed on every call, whether or not a new row was sent.
    FPreview->Refresh();
}

// A failed save brings the row back at once, so the table shows what is saved.
void TFrameDisplay::OnHandleDeleteRow(int index) {
    if (index < 0 || index >= FTableModel->rowCount()) {
        return;
    }
    // The open row is closed here, because the FEditing raised below keeps CloseEditorOnRemoval
    // from doing it.
    if (FCurrentRow == &FTableModel->Row(index)) {
        CloseEditor();
    }
    const TFlagRaised editing(FEditing);
    if (FRowEdits->Delete(index)) {
        ShowUndone({});
        // The button pressed went with its row: the focus stays in the table, Ctrl+Z at hand.
        FTable->setFocus();
        // Example: deleting row 4 of 5 selects the new last row, 3. Deleting the only row selects
        // -1.
        FTable->selectRow(std::min(index, FTableModel->rowCount() - 1));
        Refresh();
    }
}

void TFrameDisplay::UndoRowEdit() {
    // Read before the undo, which may remove the open row from the table.
    const bool editingSavedRow = FCurrentRow != nullptr && !FNewRow;
    const std::optional<TUndoneRowEdit> undone = [this] {
        // Raised only for the undo itself, so its removals leave the open row to the check below.
        const TFlagRaised editing(FEditing);
        return FRowEdits->Undo();
    }();
    if (!undone) {
        return;
    }
    // An addition taken back takes the row open in the editor with it.
    if (editingSavedRow && FTableModel->IndexOf(*FCurrentRow) < 0) {
        CloseEditor();
    }
    // A negative index means there is no row to select.
    if (undone->Index >= 0) {
        FTable->selectRow(undone->Index);
    }
    Refresh();
    // The note stays in the status line until the next add, change, delete or move clears it.
    ShowUndone(UndoneText(*undone));
}

void TFrameDisplay::ShowUndone(const QString& text) {
    FUndoneText = text;
    RefreshStatus();
}

void TFrameDisplay::OnHandleMoveRow(int index, int direction) {
    const TFlagRaised editing(FEditing);
    if (FRowEdits->Move(index, direction)) {
        ShowUndone({});
        // The moved row is selected where it now is. Example: row 2 moved by -1 selects row 1.
        FTable->selectRow(index + direction);
    }
}

void TFrameDisplay::btnSaveDisplayConfigurationClick() {
    // A list with nothing chosen sends no value for that setting.
    const auto size = Selected(CmbDisplaySize);
    const auto brightness = Selected(CmbBrightness);
    const bool applied =
        ApplyDisplaySettings(FModel, FCycle.Name(), txtDisplaySettings->text().toStdString(),
                             size ? std::optional<std::uint16_t>(DisplayWidths[*size]) : std::nullopt,
                             brightness ? std::optional<std::uint8_t>(*brightness) : std::nullopt);
    if (applied) {
        // The result of the save is not used here; the page is refreshed either way.
        RaiseSaveChanges();
        Refresh();
    }
}

bool TFrameDisplay::RaiseSaveChanges() {
    // With no handler set, saving counts as done.
    return !FSaveChanges || FSaveChanges();
}

int TFrameDisplay::DisplayWidth() const {
    // The width of the display the model has under the cycle's name, as the mirrors reckon it.
    return TDisplayMirrors::WidthOf(FModel.GetDisplay(FCycle.Name()));
}

TResolveReferences TFrameDisplay::Resolver() const {
    // The client is looked up at each call. Without one, the string is returned as it is. The
    // lambda captures this page and must not outlive it.
    return [this](const std::string& configString) {
        TDisplayClientBase* client = FModel.GetDisplayClientFromCache(FCycle.Name());
        return client != nullptr ? client->ResolvedConfigString(configString) : configString;
    };
}

void TFrameDisplay::RefreshMirror() {
    // With no mirror under the name, the view keeps what it showed and is still refreshed.
    if (const TDisplayMirrors::TMirror* mirror = FMirrors.Find(FCycle.Name())) {
        FMirror->Show(mirror->Display);
    }
    FMirror->Refresh();
}

void TFrameDisplay::CloseEditorOnRemoval(int first, int last) {
    // Skipped for the page's own edits, with nothing open, and for a new row, which is not in the
    // table.
    if (FEditing || FCurrentRow == nullptr || FNewRow) {
        return;
    }
    // The range is inclusive, from first to last.
    for (int index = first; index <= last; ++index) {
        if (&FTableModel->Row(index) == FCurrentRow) {
            CloseEditor();
            return;
        }
    }
}
