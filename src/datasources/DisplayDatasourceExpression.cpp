/*
 * Keeps a display source whose value is an expression over other sources. Reinitialize stores the
 * text, the bracketed names it reads and where each bracketed name sits; RefreshData, when the
 * base says a refresh is due, builds the substituted text and evaluates it with the global
 * evaluator. Substitution copies the text between the recorded references and puts each source's
 * current number in place of its bracketed name, so FReferences must match Expression, and both
 * are set only in Reinitialize. SyntaxError runs the same substitution with "0" for every name, so
 * its answer does not depend on the sources' values.
 */
#include "datasources/DisplayDatasourceExpression.h"

#include "datasources/GlobalEvaluator.h"
#include "datasources/SourceReferences.h"
#include "platform/NumberText.h"
#include "platform/VorlixError.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Counts characters, not bytes: every byte that is not a UTF-8 continuation byte (10xxxxxx) starts
// one, so "°C" is 3 bytes but counts 2.
std::size_t CharacterCount(const std::string& utf8) {
    return static_cast<std::size_t>(std::ranges::count_if(utf8, [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

TDisplayDatasourceExpression::TDisplayDatasourceExpression(const std::string& name,
                                                           const std::string& configuration)
    : TDisplayDataSourceBase("TDisplayDatasourceExpression", name) {
    Value.SetLineBreak({});
    Value.SetStrictDelimiter(true);
    // Qualified so that the constructor names this class's version explicitly.
    TDisplayDatasourceExpression::Reinitialize(configuration);
}

void TDisplayDatasourceExpression::Reinitialize(const std::string& configuration) {
    // FindReferences reads both FVariables and Expression, so both are set before it runs; the
    // base class is reinitialized last.
    FVariables = ExpressionReferences(configuration);
    Expression = configuration;
    FindReferences();
    TDisplayDataSourceBase::Reinitialize(configuration);
}

// Where each name occurs in brackets. A name holds no "]", so each of its occurrences ends at the
// first "]" after its "["; only a text of a name's length is looked up, so that a run of "[" costs
// no more than its length.
void TDisplayDatasourceExpression::FindReferences() {
    FNames.clear();
    FReferences.clear();
    // Maps each distinct name to its index in FNames; a repeated name keeps its first index, so
    // every occurrence shares one replacement.
    std::unordered_map<std::string, std::size_t> numbers;
    std::unordered_set<std::size_t> lengths;
    for (const std::string& name : FVariables) {
        if (numbers.emplace(name, FNames.size()).second) {
            FNames.push_back(name);
            lengths.insert(name.size());
        }
    }
    std::size_t close = 0;
    for (std::size_t open = Expression.find('['); open != std::string::npos;) {
        // A "]" already found is reused while it still lies after the current "[": in "[[A]" the
        // scan tries "[A" from 0 and then "A" from 1, both ending at the "]" at 3, searching once.
        // When no "]" follows a "[", none follows any later "[" either, so the scan ends.
        if (close <= open && (close = Expression.find(']', open)) == std::string::npos) {
            break;
        }
        const std::size_t length = close - open - 1;
        const auto number =
            lengths.contains(length) ? numbers.find(Expression.substr(open + 1, length)) : numbers.end();
        if (number == numbers.end()) {
            // Resumes at the next "[" after this one, not after the "]", since a name may start
            // inside the text that was not a name.
            open = Expression.find('[', open + 1);
            continue;
        }
        FReferences.push_back({open, close + 1, number->second});
        // Resumes after the "]", so references never overlap and come in ascending order, which
        // Substituted relies on.
        open = Expression.find('[', close + 1);
    }
}

bool TDisplayDatasourceExpression::RefreshData() {
    // Not due, or no handler to fetch sources with: the base's answer is passed on and the value
    // is left as it is.
    const bool due = TDisplayDataSourceBase::RefreshData();
    if (!due || !FetchDisplayHandler()) {
        return due;
    }
    // The limit counts the characters of the expression as written, before the sources' numbers
    // are put in.
    if (CharacterCount(Expression) > MaxExpressionLength) {
        Value.SetText("Error while evaluating:Expression too long");
        return true;
    }
    // Reads every referenced source now, each distinct name once.
    const std::string expression = Substituted();
    try {
        // Only a source of text values may show a text.
        Value.SetText(ValueType() == ValueType_Text ? GlobalEvaluator().EvaluateToText(expression)
                                                    : FloatToText(GlobalEvaluator().Evaluate(expression)));
    } catch (const EVorlixError& error) {
        // The message is logged and also shown as the value, and the refresh still counts as done.
        LogErrorFmt("Error while evaluating:%s", error.what());
        Value.SetText(SprintF("Error while evaluating:%s", error.what()));
    }
    return true;
}

std::optional<TSyntaxError> TDisplayDatasourceExpression::SyntaxError() const {
    // Every value a source gives an expression is a number.
    return GlobalEvaluator().SyntaxError(Substituted(std::vector<std::string>(FNames.size(), "0")));
}

// Each name is looked up once.
std::string TDisplayDatasourceExpression::Substituted() const {
    // Indexed like FNames: a name bracketed three times is fetched once and all three places get
    // the same text.
    std::vector<std::string> replacements;
    replacements.reserve(FNames.size());
    for (const std::string& name : FNames) {
        replacements.push_back(ReplacementFor(name));
    }
    return Substituted(replacements);
}

std::string TDisplayDatasourceExpression::Substituted(const std::vector<std::string>& replacements) const {
    std::string expression;
    std::size_t copied = 0;
    for (const TReference& reference : FReferences) {
        // Copies the text from the end of the previous reference up to this "[" and then the
        // replacement. With Expression "[A]*2", one reference {0, 3, 0} and replacement "5", this
        // appends "" and "5", sets copied to 3, and the tail gives "5*2".
        expression.append(Expression, copied, reference.Start - copied).append(replacements[reference.Name]);
        copied = reference.End;
    }
    // The rest after the last reference; with no references, the whole expression unchanged.
    return expression.append(Expression, copied);
}

std::string TDisplayDatasourceExpression::ReplacementFor(const std::string& sourceName) const {
    // A name that matches no source gives "0".
    const TDisplayDataSourceBase* source = FetchDisplayHandler()(sourceName);
    if (source == nullptr) {
        return "0";
    }
    switch (source->ValueType()) {
    case ValueType_Numeric:
        // A negative number arrives as "-5", which the evaluator reads as a prefix minus: "2-[A]"
        // becomes "2--5", that is 7.
        return std::to_string(source->AsInteger(0, -1));
    case ValueType_Date:
    case ValueType_Time:
        return FloatToText(source->AsDateTime(0, 0));
    // A text source, like any value type not listed, gives "0".
    case ValueType_Text:
        break;
    }
    return "0";
}
