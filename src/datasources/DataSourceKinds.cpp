/*
 * Describes each data source kind in one table: its code, label and editor, the interval suggested
 * for it, how a source of it is built, and for some kinds how its configuration text is checked
 * and its references are found. DataSourceKinds returns the whole table in order, and
 * DataSourceKindOf and SuggestedInterval look a code up in it. The problem functions return user
 * texts through UiText, and an empty list means nothing was found.
 */
#include "datasources/DataSourceKinds.h"

#include "datasources/DisplayDataSourceFile.h"
#include "datasources/DisplayDataSourceJSON.h"
#include "datasources/DisplayDataSourceREST.h"
#include "datasources/DisplayDataSourceSQL.h"
#include "datasources/DisplayDataSourceStatic.h"
#include "datasources/DisplayDatasourceExpression.h"
#include "datasources/JsonConfiguration.h"
#include "datasources/SourceReferences.h"
#include "platform/SprintF.h"
#include "platform/UiText.h"

#include <algorithm>
#include <array>

namespace {

using TProblems = std::vector<std::string>;

// Builds a source of kind TSource from its name and configuration text.
template <typename TSource>
std::unique_ptr<TDisplayDataSourceBase> Built(const std::string& name, const std::string& configuration) {
    return std::make_unique<TSource>(name, configuration);
}

// The pushed REST kind is built from its name alone, and its configuration text is not passed on.
std::unique_ptr<TDisplayDataSourceBase> BuiltPushed(const std::string& name, const std::string&) {
    return std::make_unique<TDisplayDataSourceREST>(name);
}

TProblems FileProblems(const std::string& path) {
    // Only an empty path is a problem; whether the file exists is not checked here.
    return path.empty() ? TProblems{UiText("DataSourceKinds", "Ange vilken fil värdet läses från")}
                        : TProblems{};
}

TProblems JsonProblems(const std::string& text) {
    // The address and the member are each required, so up to two problems come back.
    const TJsonConfiguration configuration = SplitJsonConfiguration(text);
    TProblems problems;
    if (configuration.Url.empty()) {
        problems.emplace_back(UiText("DataSourceKinds", "Ange adressen (URL)"));
    }
    if (configuration.Member.empty()) {
        problems.emplace_back(UiText("DataSourceKinds", "Ange medlemmens namn"));
    }
    return problems;
}

std::string SyntaxProblem(const TSyntaxError& error) {
    // Each fault chooses one text, and those that name a symbol or a parameter number fill it in
    // with SprintF.
    switch (error.Fault) {
    case TSyntaxFault::FactorExpected:
        return UiText("DataSourceKinds",
                      "Uttrycket är ofullständigt: här saknas ett tal, en [källa], en funktion eller en (");
    case TSyntaxFault::ParenthesisNotClosed:
        return UiText("DataSourceKinds", "En ( stängs aldrig: här saknas en )");
    case TSyntaxFault::FunctionWithoutParenthesis:
        return UiText("DataSourceKinds", "Efter funktionens namn ska ( och ett värde följa");
    case TSyntaxFault::FunctionArgumentNotClosed:
        return UiText("DataSourceKinds", "Funktionens värde ska avslutas med )");
    case TSyntaxFault::UnknownSymbol:
        return SprintF(
            UiText(
                "DataSourceKinds",
                "Uttrycket kan inte läsas vid %s: okänd funktion, eller ett tecken eller räknesätt saknas"),
            error.Symbol);
    case TSyntaxFault::TooDeeplyNested:
        return UiText("DataSourceKinds", "Uttrycket har för många parenteser i varandra");
    case TSyntaxFault::TextNotClosed:
        return UiText("DataSourceKinds", "En text inom \" stängs aldrig: här saknas ett \"");
    case TSyntaxFault::NumberExpected:
        return UiText("DataSourceKinds", "Det går inte att räkna med en text: här ska ett tal stå");
    case TSyntaxFault::ParameterCount:
        // Parameter is the number of values the function takes. 0 has its own text, 1 the singular
        // one, and any larger number the plural one that asks for ; between values. Example:
        // Parameter 2 with Symbol X puts X and 2 into the plural text.
        if (error.Parameter == 0) {
            return SprintF(UiText("DataSourceKinds", "Funktionen %s ska inte ha något värde"), error.Symbol);
        }
        return SprintF(error.Parameter == 1
                           ? UiText("DataSourceKinds", "Funktionen %s ska ha %d värde")
                           : UiText("DataSourceKinds", "Funktionen %s ska ha %d värden, åtskilda med ;"),
                       error.Symbol, error.Parameter);
    case TSyntaxFault::NumberParameterExpected:
        return SprintF(UiText("DataSourceKinds", "Värde %d till %s ska vara ett tal"), error.Parameter,
                       error.Symbol);
    case TSyntaxFault::TextParameterExpected:
        return SprintF(UiText("DataSourceKinds", "Värde %d till %s ska vara en text inom \""),
                       error.Parameter, error.Symbol);
    case TSyntaxFault::InvalidNumber:
        // InvalidNumber falls through to the text after the switch, as does any fault value not
        // listed.
        break;
    }
    return SprintF(UiText("DataSourceKinds", "%s är inget tal med datorns decimaltecken"), error.Symbol);
}

TProblems ExpressionProblems(const std::string& expression) {
    if (expression.empty()) {
        return {UiText("DataSourceKinds", "Ange ett uttryck")};
    }
    // An expression source with an empty name is built only to ask its parser for a syntax error,
    // so at most one problem is reported.
    if (const auto error = TDisplayDatasourceExpression("", expression).SyntaxError()) {
        return {SyntaxProblem(*error)};
    }
    return {};
}

// Seven kinds, None first. A field left out keeps its default, so None sets neither an editor nor
// a builder. Only File, JSON and Expression check their configuration, and only Expression finds
// references.
constexpr std::array<TDataSourceKind, 7> SourceKindTable = {{
    {.Code = DisplayDataSourceType_None, .Label = VORLIX_UI_TEXT("DataSourceKinds", "Ingen")},
    {.Code = DisplayDataSourceType_Static,
     .Label = VORLIX_UI_TEXT("DataSourceKinds", "Statiskt värde"),
     .Editor = TSourceEditor::Value,
     .Create = Built<TDisplayDataSourceStatic>},
    {.Code = DisplayDataSourceType_File,
     .Label = VORLIX_UI_TEXT("DataSourceKinds", "Fil"),
     .SuggestedInterval = 5000,
     .Editor = TSourceEditor::FilePath,
     .Create = Built<TDisplayDataSourceFile>,
     .ConfigurationProblems = FileProblems},
    {.Code = DisplayDataSourceType_REST,
     .Label = VORLIX_UI_TEXT("DataSourceKinds", "R/E/S/T"),
     .Editor = TSourceEditor::Pushed,
     .Create = BuiltPushed},
    {.Code = DisplayDataSourceType_JSON,
     .Label = VORLIX_UI_TEXT("DataSourceKinds", "JSON källa"),
     .SuggestedInterval = 1000,
     .Editor = TSourceEditor::UrlAndMember,
     .Create = Built<TDisplayDataSourceJSON>,
     .ConfigurationProblems = JsonProblems},
    {.Code = DisplayDataSourceType_SQL,
     .Label = VORLIX_UI_TEXT("DataSourceKinds", "SQL Databas"),
     .SuggestedInterval = 5000,
     .Editor = TSourceEditor::ConnectionAndQuery,
     // What is wrong with the configuration text the source logs when it is created.
     .Create = Built<TDisplayDataSourceSQL>},
    {.Code = DisplayDataSourceType_Expression,
     .Label = VORLIX_UI_TEXT("DataSourceKinds", "Uttryck"),
     .SuggestedInterval = 1000,
     .Editor = TSourceEditor::Expression,
     .Create = Built<TDisplayDatasourceExpression>,
     .ConfigurationProblems = ExpressionProblems,
     .References = ExpressionReferences},
}};

} // namespace

std::span<const TDataSourceKind> DataSourceKinds() {
    return SourceKindTable;
}

const TDataSourceKind* DataSourceKindOf(int code) {
    // A linear search by Code; an unknown code gives nullptr.
    const auto found = std::ranges::find(SourceKindTable, code, &TDataSourceKind::Code);
    return found == SourceKindTable.end() ? nullptr : &*found;
}

std::uint16_t SuggestedInterval(int code) {
    const TDataSourceKind* kind = DataSourceKindOf(code);
    // An unknown code suggests 0.
    return kind != nullptr ? kind->SuggestedInterval : 0;
}
