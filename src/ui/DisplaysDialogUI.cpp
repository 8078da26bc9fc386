/*
 * Implements the display editor on top of TRecordsDialog. The form holds name, kind, width and
 * brightness, plus a stack of settings pages; the page shown is the one for the chosen kind's
 * editor. ShowRecord loads a stored or new display into FOriginal and the fields. Edits call
 * Recheck, which builds a record from the form with FormRecord, shows CheckDisplay's problems
 * beside each field, and enables saving only when none of them blocks. SaveRecord checks again and
 * writes into a fresh draft, either renaming or adding. RemoveRecord asks first. FormRecord relies
 * on FOriginal, which ShowRecord sets.
 */
#include "ui/DisplaysDialogUI.h"

#include "clients/DisplayClientVorlixTCPIP.h"
#include "clients/DisplayKinds.h"
#include "config/VDisplay.h"
#include "platform/SerialPortNames.h"
#include "platform/UiText.h"
#include "rows/RowsFile.h"
#include "session/ConfigurationRenames.h"
#include "ui/ErrorBox.h"
#include "ui/Named.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>

#include <algorithm>
#include <array>

namespace {

// How the form edits the settings of displays of kind `code`.
TDisplaySettingsEditor EditorOf(int code) {
    // A code with no known kind gets the None editor.
    const TDisplayKind* kind = DisplayKindOf(code);
    return kind != nullptr ? kind->Editor : TDisplaySettingsEditor::None;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TDisplaysDialog::TDisplaysDialog(TDraftSource draftSource, TApply apply, QWidget* parent)
    : TRecordsDialog(tr("Skärmar"), tr("Skärmarna; välj en för att ändra den"), std::move(draftSource),
                     std::move(apply), parent) {
    setObjectName(QStringLiteral("DisplaysDialog"));
    QWidget* form = BuildForm();
    Finish(form, EdDisplayName);
    FitInto(*this, QSize(700, 360));
}

TDisplaysDialog::~TDisplaysDialog() = default;

QWidget* TDisplaysDialog::BuildForm() {
    auto* form = new QWidget(this);
    auto* layout = new QFormLayout(form);
    EdDisplayName =
        Named(new QLineEdit(form), "EdDisplayName", tr("Skärmens namn: på knappen, och i radfilens namn"));
    LblNameProblem = NewProblemLabel("LblNameProblem", form);
    CbDisplayKind = Named(new QComboBox(form), "CbDisplayKind", tr("Sorts skärm och hur den är ansluten"));
    // Only offered kinds are listed. Each item's data is the kind code, which ShowRecord and
    // FormRecord read back.
    for (const TDisplayKind& kind : DisplayKinds()) {
        if (kind.Offered()) {
            CbDisplayKind->addItem(QString::fromStdString(UiText("DisplayKinds", kind.Label)),
                                   static_cast<int>(kind.Code));
        }
    }
    LblKindProblem = NewProblemLabel("LblKindProblem", form);
    CbWidth = Named(new QComboBox(form), "CbWidth", tr("Skärmens bredd i lysdioder"));
    // Item data holds the width in LEDs, which ShowRecord looks up with findData.
    CbWidth->addItem(QStringLiteral("64"), 64);
    CbWidth->addItem(QStringLiteral("128"), 128);
    LblWidthProblem = NewProblemLabel("LblWidthProblem", form);
    SpBrightness = Named(new QSpinBox(form), "SpBrightness", tr("Skärmens ljusstyrka, 0 till 100"));
    SpBrightness->setRange(0, 100);
    LblSettingsProblem = NewProblemLabel("LblSettingsProblem", form);
    layout->addRow(tr("Namn"), BesideField(EdDisplayName, LblNameProblem));
    layout->addRow(tr("Typ"), BesideField(CbDisplayKind, LblKindProblem));
    layout->addRow(tr("Bredd"), BesideField(CbWidth, LblWidthProblem));
    layout->addRow(tr("Ljusstyrka"), SpBrightness);
    // BuildSettingsPages runs here, before the connects below, because those connects use
    // CbSerialPort, EdAddress and SpPort, which it creates.
    layout->addRow(BesideField(BuildSettingsPages(), LblSettingsProblem));

    connect(EdDisplayName, &QLineEdit::textChanged, this, [this] { Recheck(); });
    connect(CbDisplayKind, &QComboBox::currentIndexChanged, this, [this] {
        // The page for the new kind's editor is shown before Recheck, because FormSettings reads
        // from the fields of that editor.
        FSettingsPages->setCurrentWidget(FEditorPages.at(EditorOf(CbDisplayKind->currentData().toInt())));
        Recheck();
    });
    connect(CbWidth, &QComboBox::currentIndexChanged, this, [this] { Recheck(); });
    connect(CbSerialPort, &QComboBox::currentTextChanged, this, [this] { Recheck(); });
    connect(EdAddress, &QLineEdit::textChanged, this, [this] { Recheck(); });
    connect(SpPort, &QSpinBox::valueChanged, this, [this] { Recheck(); });
    return form;
}

QWidget* TDisplaysDialog::BuildSettingsPages() {
    // The stack holds one page per editor kind from FEditorPages.
    FSettingsPages = new QStackedWidget(this);

    auto* tcpPage = new QWidget(FSettingsPages);
    auto* tcpLayout = new QFormLayout(tcpPage);
    EdAddress = Named(new QLineEdit(tcpPage), "EdAddress", tr("Skärmens IP-adress eller värdnamn"));
    SpPort = Named(new QSpinBox(tcpPage), "SpPort", tr("Skärmens portnummer (vanligen 3027)"));
    // Limits the port to the valid TCP port range.
    SpPort->setRange(1, 65535);
    tcpLayout->addRow(tr("Adress"), EdAddress);
    tcpLayout->addRow(tr("Port"), SpPort);

    auto* serialPage = new QWidget(FSettingsPages);
    auto* serialLayout = new QFormLayout(serialPage);
    CbSerialPort = Named(new QComboBox(serialPage), "CbSerialPort",
                         tr("Serieporten: välj en av datorns eller skriv en enhet eller ett portnummer"));
    // Editable, so a device or port that is not in the list can be typed.
    CbSerialPort->setEditable(true);
    for (const std::string& port : SerialPortNames()) {
        CbSerialPort->addItem(Text(port));
    }
    serialLayout->addRow(tr("Port"), CbSerialPort);

    auto* debugPage = new QLabel(tr("Det som skulle skickas skrivs i loggen."), FSettingsPages);
    // The None editor has no page. Pages are added to the stack in the map's key order.
    FEditorPages = {{TDisplaySettingsEditor::NetworkAddress, tcpPage},
                    {TDisplaySettingsEditor::SerialPort, serialPage},
                    {TDisplaySettingsEditor::LogOnly, debugPage}};
    for (const auto& [editor, page] : FEditorPages) {
        FSettingsPages->addWidget(page);
    }
    return FSettingsPages;
}

std::vector<std::string> TDisplaysDialog::Names(const TConfigurationDraft& draft) const {
    return RecordNames(draft.Displays);
}

void TDisplaysDialog::ShowRecord(const std::optional<std::string>& name) {
    // FOriginal is rebuilt on every call. With no name, or a name not found in the draft, a new
    // display is started.
    FOriginal = std::make_unique<TVDisplay>();
    if (const auto place = name ? RecordPlace(Draft().Displays, *name) : std::nullopt) {
        FOriginal->Assign(Draft().Displays[*place]);
    } else {
        // A new display is of the first kind offered.
        FOriginal->SetDisplayType(static_cast<std::uint16_t>(CbDisplayKind->itemData(0).toInt()));
        // A new display gets width 128 and brightness 100.
        FOriginal->SetWidth(128);
        FOriginal->SetBrightness(100);
    }
    const TVDisplay& shown = *FOriginal;
    EdDisplayName->setText(Text(shown.Name()));
    const int kind = CbDisplayKind->findData(shown.DisplayType());
    // A kind not found in the list falls back to the first entry. A width not found falls back to
    // index 1, which is 128.
    CbDisplayKind->setCurrentIndex(kind >= 0 ? kind : 0);
    const int width = CbWidth->findData(shown.Width());
    CbWidth->setCurrentIndex(width >= 0 ? width : 1);
    SpBrightness->setValue(shown.Brightness());
    const std::string& settings = shown.DisplaySettings();
    const TDisplaySettingsEditor editor = EditorOf(shown.DisplayType());
    const bool tcp = editor == TDisplaySettingsEditor::NetworkAddress;
    const std::size_t colon = settings.find(':');
    EdAddress->setText(tcp ? Text(settings.substr(0, colon)) : QString());
    // Without a colon the whole text becomes the address (substr up to npos) and the port becomes
    // DefaultPort. Kinds that are not network kinds also get DefaultPort.
    SpPort->setValue(tcp && colon != std::string::npos
                         ? QString::fromStdString(settings.substr(colon + 1)).toInt()
                         : TDisplayClientVorlixTCPIP::DefaultPort);
    if (!tcp || colon == std::string::npos || SpPort->value() == 0) {
        SpPort->setValue(TDisplayClientVorlixTCPIP::DefaultPort);
    }
    // For serial kinds the whole settings string is the port text.
    CbSerialPort->setCurrentText(editor == TDisplaySettingsEditor::SerialPort ? Text(settings) : QString());
    // Checks once more after all fields are loaded. Signals fired while loading may already have
    // rechecked a partly loaded form.
    Recheck();
}

std::string TDisplaysDialog::FormSettings() const {
    // Builds the settings from the fields of the chosen kind's editor. Address " host " with port
    // 3027 gives "host:3027". For log-only kinds and kinds with no editor, the original settings
    // are kept only if the original kind was log-only. So changing a TCP display to a log-only
    // kind gives empty settings.
    switch (EditorOf(CbDisplayKind->currentData().toInt())) {
    case TDisplaySettingsEditor::NetworkAddress:
        return EdAddress->text().trimmed().toStdString() + ":" + std::to_string(SpPort->value());
    case TDisplaySettingsEditor::SerialPort:
        return CbSerialPort->currentText().trimmed().toStdString();
    case TDisplaySettingsEditor::LogOnly:
    case TDisplaySettingsEditor::None:
        break;
    }
    // Settings the form does not show stay as they were while the kind stays one that shows none.
    return EditorOf(FOriginal->DisplayType()) == TDisplaySettingsEditor::LogOnly
               ? FOriginal->DisplaySettings()
               : std::string();
}

std::unique_ptr<TVDisplay> TDisplaysDialog::FormRecord() const {
    // Starts from a copy of FOriginal, so fields the form does not edit keep their stored values.
    auto record = std::make_unique<TVDisplay>();
    record->Assign(*FOriginal);
    record->SetName(EdDisplayName->text().toStdString());
    record->SetDisplayType(static_cast<std::uint16_t>(CbDisplayKind->currentData().toInt()));
    record->SetWidth(static_cast<std::uint16_t>(CbWidth->currentData().toInt()));
    record->SetBrightness(static_cast<std::uint8_t>(SpBrightness->value()));
    record->SetDisplaySettings(FormSettings());
    return record;
}

void TDisplaysDialog::Recheck() {
    // Signals can fire while the form is being built, before ShowRecord has set FOriginal.
    // FormRecord would dereference it, so nothing is done until then.
    if (!FOriginal) {
        return;
    }
    const auto record = FormRecord();
    // CheckDisplay gets the draft, the form's place among the draft's display names, and the
    // record built from the form. Each label then shows only the problems of its own field.
    const TEditProblems problems = CheckDisplay(Draft(), PlaceOfForm(Names(Draft())), *record);
    ShowProblems(LblNameProblem, problems, TEditField::Name);
    ShowProblems(LblKindProblem, problems, TEditField::Kind);
    ShowProblems(LblWidthProblem, problems, TEditField::Width);
    ShowProblems(LblSettingsProblem, problems, TEditField::Settings);
    SetSaveEnabled(!AnyBlocking(problems));
}

void TDisplaysDialog::SaveRecord() {
    const auto edited = FormRecord();
    // Checks again at save time and returns without saving if any problem blocks.
    if (AnyBlocking(CheckDisplay(Draft(), PlaceOfForm(Names(Draft())), *edited))) {
        return;
    }
    // Edits go into a fresh draft. EditedName is the name the form was showing a stored display
    // under, if any.
    TConfigurationDraft draft = FreshDraft();
    const std::optional<std::string> old = EditedName();
    if (const auto place = old ? RecordPlace(draft.Displays, *old) : std::nullopt) {
        // RenameDisplay gets the place and the new name while the record there still holds the old
        // one. Assign then copies all the edited fields.
        RenameDisplay(draft, *place, edited->Name());
        draft.Displays[*place].Assign(*edited);
    } else {
        // A display with no old name, or whose old name is no longer in the draft, is added as
        // new.
        draft.Displays.Add(CopyRecord(*edited));
    }
    ApplyDraft(std::move(draft), edited->Name());
}

void TDisplaysDialog::RemoveRecord(const std::string& name) {
    // The question defaults to No. The message names the file the display's rows are set aside in.
    AskQuestion(this,
                tr("Ta bort skärmen %1? Den kopplas ner, och dess rader sparas undan i %2.")
                    .arg(Text(name), Text(FrameName(name) + "-definedrows.json.removed")),
                false, [this, name](bool yes) {
                    if (!yes) {
                        return;
                    }
                    TConfigurationDraft draft = FreshDraft();
                    if (const auto place = RecordPlace(draft.Displays, name)) {
                        // Removes both the display and its rows entry. If the name is already
                        // gone, the draft is applied unchanged.
                        draft.Displays.Extract(*place);
                        draft.Rows.erase(name);
                    }
                    // Applied with no name to show afterwards.
                    ApplyDraft(std::move(draft), std::nullopt);
                });
}
