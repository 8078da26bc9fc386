#include "datasources/DataSourceKinds.h"

#include "datasources/DisplayDataSourceFile.h"
#include "datasources/DisplayDataSourceJSON.h"
#include "datasources/DisplayDataSourceREST.h"
#include "datasources/DisplayDataSourceSQL.h"
#include "datasources/DisplayDataSourceStatic.h"
#include "datasources/DisplayDatasourceExpression.h"
#include "datasources/JsonConfiguration.h"
#include "datasources/SourceReferences.h"

#include <algorithm>
#include <array>

namespace {

using TProblems = std::vector<std::string>;

template <typename TSource>
std::unique_ptr<TDisplayDataSourceBase> Built(const std::string& name, const std::string& configuration) {
    return std::make_unique<TSource>(name, configuration);
}

std::unique_ptr<TDisplayDataSourceBase> BuiltPushed(const std::string& name, const std::string&) {
    return std::make_unique<TDisplayDataSourceREST>(name);
}

TProblems FileProblems(const std::string& path) {
    return path.empty() ? TProblems{"Ange vilken fil värdet läses från"} : TProblems{};
}

TProblems JsonProblems(const std::string& text) {
    const TJsonConfiguration configuration = SplitJsonConfiguration(text);
    TProblems problems;
    if (configuration.Url.empty()) {
        problems.emplace_back("Ange adressen (URL)");
    }
    if (configuration.Member.empty()) {
        problems.emplace_back("Ange medlemmens namn");
    }
    return problems;
}

std::string SwedishMessage(const TSyntaxError& error) {
    switch (error.Fault) {
    case TSyntaxFault::FactorExpected:
        return "Uttrycket är ofullständigt: här saknas ett tal, en [källa], en funktion eller en (";
    case TSyntaxFault::ParenthesisNotClosed:
        return "En ( stängs aldrig: här saknas en )";
    case TSyntaxFault::FunctionWithoutParenthesis:
        return "Efter funktionens namn ska ( och ett värde följa";
    case TSyntaxFault::FunctionArgumentNotClosed:
        return "Funktionens värde ska avslutas med )";
    case TSyntaxFault::UnknownSymbol:
        return "Uttrycket kan inte läsas vid " + error.Symbol +
               ": okänd funktion, eller ett tecken eller räknesätt saknas";
    case TSyntaxFault::TooDeeplyNested:
        return "Uttrycket har för många parenteser i varandra";
    case TSyntaxFault::TextNotClosed:
        return "En text inom \" stängs aldrig: här saknas ett \"";
    case TSyntaxFault::NumberExpected:
        return "Det går inte att räkna med en text: här ska ett tal stå";
    case TSyntaxFault::ParameterCount:
        if (error.Parameter == 0) {
            return "Funktionen " + error.Symbol + " ska inte ha något värde";
        }
        return "Funktionen " + error.Symbol + " ska ha " + std::to_string(error.Parameter) +
               (error.Parameter == 1 ? " värde" : " värden, åtskilda med ;");
    case TSyntaxFault::NumberParameterExpected:
        return "Värde " + std::to_string(error.Parameter) + " till " + error.Symbol + " ska vara ett tal";
    case TSyntaxFault::TextParameterExpected:
        return "Värde " + std::to_string(error.Parameter) + " till " + error.Symbol +
               " ska vara en text inom \"";
    case TSyntaxFault::InvalidNumber:
        break;
    }
    return error.Symbol + " är inget tal med datorns decimaltecken";
}

TProblems ExpressionProblems(const std::string& expression) {
    if (expression.empty()) {
        return {"Ange ett uttryck"};
    }
    if (const auto error = TDisplayDatasourceExpression("", expression).SyntaxError()) {
        return {SwedishMessage(*error)};
    }
    return {};
}

constexpr std::array<TDataSourceKind, 7> Kinds = {{
    {.Code = DisplayDataSourceType_None, .Label = "Ingen"},
    {.Code = DisplayDataSourceType_Static,
     .Label = "Statiskt värde",
     .Editor = TSourceEditor::Value,
     .Create = Built<TDisplayDataSourceStatic>},
    {.Code = DisplayDataSourceType_File,
     .Label = "Fil",
     .SuggestedInterval = 5000,
     .Editor = TSourceEditor::FilePath,
     .Create = Built<TDisplayDataSourceFile>,
     .ConfigurationProblems = FileProblems},
    {.Code = DisplayDataSourceType_REST,
     .Label = "R/E/S/T",
     .Editor = TSourceEditor::Pushed,
     .Create = BuiltPushed},
    {.Code = DisplayDataSourceType_JSON,
     .Label = "JSON källa",
     .SuggestedInterval = 1000,
     .Editor = TSourceEditor::UrlAndMember,
     .Create = Built<TDisplayDataSourceJSON>,
     .ConfigurationProblems = JsonProblems},
    {.Code = DisplayDataSourceType_SQL,
     .Label = "SQL Databas",
     .SuggestedInterval = 5000,
     .Editor = TSourceEditor::ConnectionAndQuery,
     // What is wrong with the configuration text the source logs when it is created.
     .Create = Built<TDisplayDataSourceSQL>},
    {.Code = DisplayDataSourceType_Expression,
     .Label = "Uttryck",
     .SuggestedInterval = 1000,
     .Editor = TSourceEditor::Expression,
     .Create = Built<TDisplayDatasourceExpression>,
     .ConfigurationProblems = ExpressionProblems,
     .References = ExpressionReferences},
}};

} // namespace

std::span<const TDataSourceKind> DataSourceKinds() {
    return Kinds;
}

const TDataSourceKind* DataSourceKindOf(int code) {
    const auto found = std::ranges::find(Kinds, code, &TDataSourceKind::Code);
    return found == Kinds.end() ? nullptr : &*found;
}

std::uint16_t SuggestedInterval(int code) {
    const TDataSourceKind* kind = DataSourceKindOf(code);
    return kind != nullptr ? kind->SuggestedInterval : 0;
}
