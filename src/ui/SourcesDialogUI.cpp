/*
 * Edits the data sources of a configuration draft in a dialog built on TRecordsDialog. A form of
 * common fields sits over a stacked set of pages, one per kind of editor, and the page shown
 * follows the chosen kind. ShowRecord fills the form from a source in the draft, or from a new
 * one, and keeps it as FOriginal. FormRecord builds a source from that base plus the form. Every
 * edit runs Recheck, which checks that built source against the draft and enables saving only
 * without blocking problems. Saving checks again, may ask whether to rename references to a
 * renamed source, and hands a fresh draft to ApplyDraft. The Test buttons run a TSourceTrial that
 * a timer polls until it gives a result.
 */
#include "ui/SourcesDialogUI.h"

#include "config/ConfigurationDirectory.h"
#include "config/VDataSource.h"
#include "datasources/DataSourceKinds.h"
#include "datasources/DisplayDataSourceBase.h"
#include "datasources/JsonConfiguration.h"
#include "datasources/OdbcConnection.h"
#include "datasources/OdbcConnectionString.h"
#include "datasources/SqlConfiguration.h"
#include "model/DatasourceTexts.h"
#include "model/OneLineText.h"
#include "model/SourceTrial.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/DateTimeText.h"
#include "session/ConfigurationRenames.h"
#include "ui/ErrorBox.h"
#include "ui/Named.h"
#include "ui/TrialResult.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {

// How often a running test is asked for its result.
constexpr int TestPollMsec = 50;
// The value types offered, in the order the combo box lists them.
constexpr std::array ValueTypes = {
    TDisplayDataSourceBase::ValueType_Text, TDisplayDataSourceBase::ValueType_Numeric,
    TDisplayDataSourceBase::ValueType_Date, TDisplayDataSourceBase::ValueType_Time};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// The lines, each on a line of its own.
QString Bulleted(const std::vector<std::string>& lines) {
    QStringList bulleted;
    for (const std::string& line : lines) {
        bulleted << QStringLiteral("• ") + Text(OneLineText(line));
    }
    return bulleted.join(QLatin1Char('\n'));
}

// How the form edits the configuration of sources of kind `code`.
TSourceEditor EditorOf(int code) {
    // A code with no known kind gets TSourceEditor::None.
    const TDataSourceKind* kind = DataSourceKindOf(code);
    return kind != nullptr ? kind->Editor : TSourceEditor::None;
}

void SelectData(QComboBox* box, int code) {
    // A value not in the box selects its first item instead of leaving the box empty; for example,
    // an unlisted value type shows as the first type.
    const int index = box->findData(code);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

TSourcesDialog::TSourcesDialog(TLocalViewModel& model, std::filesystem::path directory,
                               TDraftSource draftSource, TApply apply, QWidget* parent)
    : TRecordsDialog(tr("Ändra källor"), tr("Datakällorna; välj en för att ändra den"),
                     std::move(draftSource), std::move(apply), parent),
      FModel(model), FDirectory(std::move(directory)) {
    setObjectName(QStringLiteral("SourcesDialog"));
    // Created stopped; StartTest starts it and PollTest stops it once a result arrives.
    FTestPoll = new QTimer(this);
    FTestPoll->setInterval(TestPollMsec);
    connect(FTestPoll, &QTimer::timeout, this, [this] { PollTest(); });
    // The form is built before Finish, which receives EdName along with it.
    QWidget* form = BuildForm();
    Finish(form, EdName);
    FitInto(*this, QSize(820, 440));
}

TSourcesDialog::~TSourcesDialog() = default;

QWidget* TSourcesDialog::BuildForm() {
    auto* form = new QWidget(this);
    auto* layout = new QFormLayout(form);
    // Every field is created before the signals are connected further down, so no handler runs on
    // a half-built form.
    EdName = Named(new QLineEdit(form), "EdName", tr("Namnet som rader och uttryck använder inom [ ]"));
    LblNameProblem = NewProblemLabel("LblNameProblem", form);
    EdDescription = Named(new QLineEdit(form), "EdDescription", tr("Fri text som visas på sidan Datakällor"));
    CbKind = Named(new QComboBox(form), "CbKind", tr("Varifrån värdet kommer"));
    for (const TDataSourceKind& kind : DataSourceKinds()) {
        if (kind.Offered()) {
            CbKind->addItem(QString::fromStdString(DatasourceTypeLabel(kind.Code)),
                            static_cast<int>(kind.Code));
        }
    }
    LblKindProblem = NewProblemLabel("LblKindProblem", form);
    CbValueType = Named(new QComboBox(form), "CbValueType", tr("Hur uttryck läser värdet"));
    for (const int type : ValueTypes) {
        CbValueType->addItem(Text(ValueTypeLabel(type)), type);
    }
    EdInterval = Named(new QLineEdit(form), "EdInterval",
                       tr("Hur ofta värdet hämtas, i millisekunder (0 till 65535; 0 = aldrig)"));
    LblIntervalProblem = NewProblemLabel("LblIntervalProblem", form);
    CbChangeable = Named(new QCheckBox(tr("Visas på sidan Datakällor"), form), "CbChangeable",
                         tr("Ikryssad listas källan på sidan Datakällor, där ett datum kan ändras"));
    LblConfigurationProblem = NewProblemLabel("LblConfigurationProblem", form);
    layout->addRow(tr("Namn"), BesideField(EdName, LblNameProblem));
    layout->addRow(tr("Beskrivning"), EdDescription);
    layout->addRow(tr("Källatyp"), BesideField(CbKind, LblKindProblem));
    layout->addRow(tr("Datatyp"), CbValueType);
    layout->addRow(tr("Intervall (ms)"), BesideField(EdInterval, LblIntervalProblem));
    layout->addRow(QString(), CbChangeable);
    // BuildKindPages runs inside this call and creates the kind-specific edits; the loop below
    // uses them and must stay after it.
    layout->addRow(BesideField(BuildKindPages(), LblConfigurationProblem));

    // Any keystroke in any field, on any page, rechecks the whole form.
    for (QLineEdit* edit :
         {EdName, EdDescription, EdInterval, EdStaticValue, EdFilePath, EdUrl, EdMember, EdConnection, EdQuery,
          EdExpression}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { Recheck(); });
    }
    // The page follows the kind. For a new source, the interval is replaced only while it still
    // equals the suggestion for the previous kind. If the previous kind suggested 1000 and the
    // field shows 1000, the new kind's suggestion replaces it; a 500 the operator typed stays.
    connect(CbKind, &QComboBox::currentIndexChanged, this, [this] {
        FKindPages->setCurrentWidget(FEditorPages.at(EditorOf(CbKind->currentData().toInt())));
        // A new source is fetched as often as its kind usually is, unless the operator chose.
        if (!EditedName() && IntervalFromText(Text(EdInterval)) == SuggestedInterval(FSuggestedFor)) {
            EdInterval->setText(QString::number(SuggestedInterval(CbKind->currentData().toInt())));
        }
        // Updated even when the interval was kept, so the next comparison is against the kind just
        // left.
        FSuggestedFor = CbKind->currentData().toInt();
        Recheck();
    });
    connect(CbValueType, &QComboBox::currentIndexChanged, this, [this] { Recheck(); });
    return form;
}

QWidget* TSourcesDialog::BuildKindPages() {
    FKindPages = new QStackedWidget(this);

    auto* staticPage = new QWidget(FKindPages);
    auto* staticLayout = new QFormLayout(staticPage);
    EdStaticValue = Named(new QLineEdit(staticPage), "EdStaticValue",
                          tr("Värdet; now() står för dagens datum eller tiden just nu"));
    DtStaticDate = Named(new QDateEdit(staticPage), "DtStaticDate", tr("Välj ett datum som värde"));
    DtStaticDate->setCalendarPopup(true);
    auto* now = Named(new QPushButton(QStringLiteral("now()"), staticPage), "BtnNow",
                      tr("Värdet blir alltid dagens datum (Datum) eller tiden just nu (Tid)"));
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(DtStaticDate, 1);
    dateRow->addWidget(now);
    staticLayout->addRow(tr("Värde"), EdStaticValue);
    staticLayout->addRow(tr("Datum"), dateRow);
    // Only a date the operator picks is written into the value field, as the text DateToText
    // gives; the value field is what is saved.
    connect(DtStaticDate, &QDateEdit::userDateChanged, this, [this](QDate date) {
        EdStaticValue->setText(Text(DateToText(EncodeDateTime({date.year(), date.month(), date.day()}))));
    });
    connect(now, &QPushButton::clicked, this, [this] { EdStaticValue->setText(QStringLiteral("now()")); });

    auto* filePage = new QWidget(FKindPages);
    auto* fileLayout = new QHBoxLayout(filePage);
    EdFilePath = Named(new QLineEdit(filePage), "EdFilePath", tr("Filen som värdet läses från"));
    auto* browse = Named(new QPushButton(tr("Bläddra…"), filePage), "BtnBrowse", tr("Välj filen"));
    fileLayout->addWidget(new QLabel(tr("Fil"), filePage));
    fileLayout->addWidget(EdFilePath, 1);
    fileLayout->addWidget(browse);
    // Cancelling the file dialog leaves the path as it was; a chosen file is stored in the form
    // PathAsStored gives for the configuration directory.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(this, tr("Välj fil"), EdFilePath->text());
        if (!chosen.isEmpty()) {
            EdFilePath->setText(
                QString::fromStdString(PathAsStored(chosen.toStdString(), FDirectory).string()));
        }
    });

    // The pushed kind has nothing to edit, only this explanation.
    auto* restPage = new QLabel(tr("Värdet sätts utifrån, genom programmets HTTP-gränssnitt."), FKindPages);
    restPage->setWordWrap(true);

    auto* jsonPage = new QWidget(FKindPages);
    auto* jsonLayout = new QFormLayout(jsonPage);
    EdUrl = Named(new QLineEdit(jsonPage), "EdUrl", tr("Adressen (http eller https) till ett JSON-objekt"));
    EdMember = Named(new QLineEdit(jsonPage), "EdMember", tr("Namnet på objektets medlem som är värdet"));
    auto* test = Named(new QPushButton(tr("Testa"), jsonPage), "BtnTest",
                       tr("Hämta värdet nu, i bakgrunden, och visa det eller felet"));
    LblTestResult = Named(new QLabel(jsonPage), "LblTestResult", tr("Vad Testa fick"));
    LblTestResult->setWordWrap(true);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(test);
    testRow->addWidget(LblTestResult, 1);
    jsonLayout->addRow(tr("Adress"), EdUrl);
    jsonLayout->addRow(tr("Medlem"), EdMember);
    jsonLayout->addRow(testRow);
    connect(test, &QPushButton::clicked, this, [this] { StartTest(); });

    auto* expressionPage = new QWidget(FKindPages);
    auto* expressionLayout = new QFormLayout(expressionPage);
    EdExpression = Named(new QLineEdit(expressionPage), "EdExpression",
                         tr("Ett uttryck med andra källor inom [ ], t.ex. [Antal]*2"));
    LblExpressionResult = Named(new QLabel(expressionPage), "LblExpressionResult",
                                tr("Uttryckets värde just nu, med källornas nuvarande värden"));
    LblExpressionResult->setWordWrap(true);
    expressionLayout->addRow(tr("Uttryck"), EdExpression);
    expressionLayout->addRow(tr("Resultat"), LblExpressionResult);

    // Pages are picked by widget through this map, never by stack index, so the order in which
    // they are added does not matter.
    FEditorPages = {{TSourceEditor::Value, staticPage},
                    {TSourceEditor::FilePath, filePage},
                    {TSourceEditor::Pushed, restPage},
                    {TSourceEditor::UrlAndMember, jsonPage},
                    {TSourceEditor::Expression, expressionPage},
                    {TSourceEditor::ConnectionAndQuery, BuildSqlPage()}};
    for (const auto& [editor, page] : FEditorPages) {
        FKindPages->addWidget(page);
    }
    // No taller than its tallest page, so that the fields after it stay close.
    FKindPages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return FKindPages;
}

QWidget* TSourcesDialog::BuildSqlPage() {
    auto* page = new QWidget(FKindPages);
    auto* layout = new QFormLayout(page);
    EdConnection = Named(new QLineEdit(page), "EdConnection",
                         tr("ODBC-anslutningen, t.ex. DSN=namn i odbc.ini eller "
                            "Driver=SQLite3;Database=/sökväg/fil.db; lösenordet helst i en fil "
                            "med PWDFILE=sökväg"));
    // The data sources odbc.ini defines, offered as the connection is typed.
    QStringList names;
    for (const TOdbcDataSource& source : OdbcDataSources()) {
        names << QStringLiteral("DSN=") + Text(source.Name);
    }
    // The completer belongs to the edit and is deleted with it; matching ignores case, so "dsn="
    // also finds the names.
    auto* completer = new QCompleter(names, EdConnection);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    EdConnection->setCompleter(completer);
    EdQuery = Named(new QLineEdit(page), "EdQuery",
                    tr("En fråga som börjar med SELECT eller WITH; varje rad i svaret blir en "
                       "rad i värdet"));
    auto* test = Named(new QPushButton(tr("Testa"), page), "BtnSqlTest",
                       tr("Kör frågan nu, i bakgrunden, och visa värdet eller felet"));
    LblSqlTestResult = Named(new QLabel(page), "LblSqlTestResult", tr("Vad Testa fick"));
    LblSqlTestResult->setWordWrap(true);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(test);
    testRow->addWidget(LblSqlTestResult, 1);
    layout->addRow(tr("Anslutning"), EdConnection);
    layout->addRow(tr("Fråga"), EdQuery);
    layout->addRow(testRow);
    connect(test, &QPushButton::clicked, this, [this] { StartTest(); });
    return page;
}

// The label is picked by the kind selected when the result arrives, not when the test started.
QLabel* TSourcesDialog::TestResultLabel() const {
    return EditorOf(CbKind->currentData().toInt()) == TSourceEditor::ConnectionAndQuery ? LblSqlTestResult
                                                                                        : LblTestResult;
}

std::vector<std::string> TSourcesDialog::Names(const TConfigurationDraft& draft) const {
    return RecordNames(draft.Sources);
}

// FOriginal is rebuilt on every call and stays the base of FormRecord, so properties with no field
// in the form keep their values.
void TSourcesDialog::ShowRecord(const std::optional<std::string>& name) {
    FOriginal = std::make_unique<TVDataSource>();
    if (const auto place = name ? RecordPlace(Draft().Sources, *name) : std::nullopt) {
        FOriginal->Assign(Draft().Sources[*place]);
    } else {
        // A new source is of the first kind offered.
        FOriginal->SetDataSourceType(static_cast<std::uint16_t>(CbKind->itemData(0).toInt()));
    }
    // Drops any test still running for the previous source, so its result cannot land in this
    // one's labels.
    FTest.reset();
    FTestPoll->stop();
    LblTestResult->clear();
    LblSqlTestResult->clear();
    EdName->setText(Text(FOriginal->Name()));
    EdDescription->setText(Text(FOriginal->Description()));
    // Set before SelectData, whose index change compares the interval against this kind's
    // suggestion.
    FSuggestedFor = FOriginal->DataSourceType();
    SelectData(CbKind, FOriginal->DataSourceType());
    SelectData(CbValueType, FOriginal->ValueType());
    // Written after the kind is selected, so the source's own interval wins over any suggestion
    // the kind change wrote.
    EdInterval->setText(QString::number(FOriginal->Timeout()));
    CbChangeable->setChecked(FOriginal->PublicChangeable());
    ShowConfiguration(FOriginal->DataSourceType(), FOriginal->Configuration());
    // Problems and the expression value are shown only once every field holds the new source.
    Recheck();
}

void TSourcesDialog::ShowConfiguration(int kind, const std::string& configuration) {
    // Every page is cleared first, so no value of an earlier source stays on a page of another
    // kind.
    for (QLineEdit* edit : {EdStaticValue, EdFilePath, EdUrl, EdMember, EdConnection, EdQuery, EdExpression}) {
        edit->clear();
    }
    switch (EditorOf(kind)) {
    case TSourceEditor::Value: {
        EdStaticValue->setText(Text(configuration));
        TDateTime date = 0;
        // The picker shows the configured date when the text reads as one, else today.
        const bool isDate = TryTextToDateTime(configuration, date);
        const TDateTimeParts parts = DecodeDateTime(isDate ? date : Now());
        // Only a date the operator picks becomes the value.
        const QSignalBlocker quiet(DtStaticDate);
        DtStaticDate->setDate(QDate(parts.Year, parts.Month, parts.Day));
        break;
    }
    case TSourceEditor::FilePath:
        EdFilePath->setText(Text(configuration));
        break;
    case TSourceEditor::UrlAndMember: {
        const TJsonConfiguration json = SplitJsonConfiguration(configuration);
        EdUrl->setText(Text(json.Url));
        EdMember->setText(Text(json.Member));
        break;
    }
    case TSourceEditor::Expression:
        EdExpression->setText(Text(configuration));
        break;
    case TSourceEditor::ConnectionAndQuery: {
        const TSqlConfiguration sql = SplitSqlConfiguration(configuration);
        // The password stays hidden here too; FormConfiguration gives it back.
        EdConnection->setText(Text(ShownConnectionString(sql.Connection)));
        EdQuery->setText(Text(sql.Query));
        break;
    }
    case TSourceEditor::Pushed:
    case TSourceEditor::None:
        break;
    }
}

// The pushed kind and unknown kinds store an empty configuration.
std::string TSourcesDialog::FormConfiguration() const {
    switch (EditorOf(CbKind->currentData().toInt())) {
    case TSourceEditor::Value:
        return Text(EdStaticValue);
    case TSourceEditor::FilePath:
        return Text(EdFilePath);
    case TSourceEditor::UrlAndMember:
        return JoinJsonConfiguration({.Url = Text(EdUrl), .Member = Text(EdMember)});
    case TSourceEditor::Expression:
        return Text(EdExpression);
    case TSourceEditor::ConnectionAndQuery:
        return JoinSqlConfiguration(
            {.Connection =
                 WithPasswordsOf(Text(EdConnection), SplitSqlConfiguration(FOriginal->Configuration()).Connection),
             .Query = Text(EdQuery)});
    case TSourceEditor::Pushed:
    case TSourceEditor::None:
        break;
    }
    return {};
}

std::unique_ptr<TVDataSource> TSourcesDialog::FormRecord() const {
    auto record = std::make_unique<TVDataSource>();
    // Starts from a copy of FOriginal, so everything the form does not show carries over.
    record->Assign(*FOriginal);
    record->SetName(Text(EdName));
    record->SetDescription(Text(EdDescription));
    record->SetPublicChangeable(CbChangeable->isChecked());
    record->SetDataSourceType(static_cast<std::uint16_t>(CbKind->currentData().toInt()));
    record->SetValueType(static_cast<std::uint16_t>(CbValueType->currentData().toInt()));
    // An interval that does not read as one is stored as 0; the raw text goes to CheckSource
    // separately.
    record->SetTimeout(IntervalFromText(Text(EdInterval)).value_or(0));
    record->SetConfiguration(FormConfiguration());
    return record;
}

void TSourcesDialog::Recheck() {
    // Signals fired while the form is built arrive before ShowRecord has set FOriginal and are
    // ignored.
    if (!FOriginal) {
        return;
    }
    const auto record = FormRecord();
    const TEditProblems problems =
        CheckSource(Draft(), PlaceOfForm(Names(Draft())), *record, Text(EdInterval));
    ShowProblems(LblNameProblem, problems, TEditField::Name);
    ShowProblems(LblKindProblem, problems, TEditField::Kind);
    ShowProblems(LblIntervalProblem, problems, TEditField::Interval);
    ShowProblems(LblConfigurationProblem, problems, TEditField::Configuration);
    SetSaveEnabled(!AnyBlocking(problems));
    // The date picker is usable only for sources of type Date.
    DtStaticDate->setEnabled(record->ValueType() == TDisplayDataSourceBase::ValueType_Date);
    if (EditorOf(record->DataSourceType()) == TSourceEditor::Expression) {
        // An expression that does not parse has no value; what is wrong shows beside it.
        const bool unreadable = std::ranges::any_of(problems, [](const TEditProblem& problem) {
            return problem.Field == TEditField::Configuration && problem.Blocking;
        });
        if (unreadable) {
            ShowResult(LblExpressionResult,
                       {.Failed = true, .Text = tr("inget värde förrän uttrycket är rätt").toStdString()});
        } else if (const auto result = TSourceTrial(*record, FModel).Poll()) {
            ShowResult(LblExpressionResult, *result);
        }
    }
}

void TSourcesDialog::StartTest() {
    const auto record = FormRecord();
    // Replaces any test still running; the old trial is released with its result.
    FTest = std::make_unique<TSourceTrial>(*record, FModel);
    TestResultLabel()->setText(tr("Hämtar …"));
    TestResultLabel()->setPalette(QPalette());
    FTestPoll->start();
    // Polled at once, so a result ready immediately shows without waiting a timer tick.
    PollTest();
}

void TSourcesDialog::PollTest() {
    // Stops a timer left running after the trial was dropped, as ShowRecord does.
    if (!FTest) {
        FTestPoll->stop();
        return;
    }
    if (const auto result = FTest->Poll()) {
        FTestPoll->stop();
        ShowResult(TestResultLabel(), *result);
        FTest.reset();
    }
}

void TSourcesDialog::SaveRecord() {
    const std::shared_ptr<TVDataSource> edited = FormRecord();
    // Checked again here, since saving can be asked for with blocking problems.
    if (AnyBlocking(CheckSource(Draft(), PlaceOfForm(Names(Draft())), *edited, Text(EdInterval)))) {
        return;
    }
    // References are looked up only when an existing source was renamed; a new source or an
    // unchanged name is stored at once.
    const std::optional<std::string> old = EditedName();
    const std::vector<std::string> uses =
        old && *old != edited->Name() ? SourceUses(Draft(), *old) : std::vector<std::string>();
    if (uses.empty()) {
        Store(*edited, false);
        return;
    }
    AskQuestion(this,
                tr("Källan %1 används här:\n%2\n\nByta namn till %3 även där?")
                    .arg(Text(*old), Bulleted(uses), Text(edited->Name())),
                true, [this, edited](bool yes) { Store(*edited, yes); });
}

void TSourcesDialog::Store(const TVDataSource& edited, bool renameReferences) {
    // Works on a fresh draft, so changes applied since the form opened are kept.
    TConfigurationDraft draft = FreshDraft();
    const std::optional<std::string> old = EditedName();
    if (const auto place = old ? RecordPlace(draft.Sources, *old) : std::nullopt) {
        draft.Sources[*place].Assign(edited);
    } else {
        // A source not found under its old name is added as a new one.
        draft.Sources.Add(CopyRecord(edited));
    }
    if (renameReferences) {
        // Reached with true only from SaveRecord, where old always holds the previous name.
        RenameSourceReferences(draft, *old, edited.Name());
    }
    ApplyDraft(std::move(draft), edited.Name());
}

void TSourcesDialog::RemoveRecord(const std::string& name) {
    const std::vector<std::string> uses = SourceUses(Draft(), name);
    const QString question =
        uses.empty() ? tr("Ta bort källan %1?").arg(Text(name))
                     : tr("Källan %1 används fortfarande:\n%2\n\nTa bort den ändå? Där visas då inget "
                          "värde.")
                           .arg(Text(name), Bulleted(uses));
    // The answer handler fetches a fresh draft; if the source is already gone, the draft is
    // applied unchanged.
    AskQuestion(this, question, uses.empty(), [this, name](bool yes) {
        if (!yes) {
            return;
        }
        TConfigurationDraft draft = FreshDraft();
        if (const auto place = RecordPlace(draft.Sources, name)) {
            draft.Sources.Extract(*place);
        }
        ApplyDraft(std::move(draft), std::nullopt);
    });
}
