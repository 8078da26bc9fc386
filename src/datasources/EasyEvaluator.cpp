/*
 * Holds the functions of the expression language in a map keyed by the name in lower case, so that
 * "Sin", "SIN" and "sin" find the same function. The one-number AddFunc wraps its function as a
 * TExpressionFunction with a single Number parameter and a number result.
 */
#include "datasources/EasyEvaluator.h"

#include <stdexcept>
#include <utility>

namespace {

std::string SymbolKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        // Only ASCII letters change; other bytes, UTF-8 ones included, stay as they are.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

} // namespace

void TEasyEvaluator::AddFunc(const std::string& name, TEvaluatorFunction function) {
    AddFunc(name, TExpressionFunction{
                      {TParameterKind::Number},
                      false,
                      [function = std::move(function)](std::span<const TExpressionArgument> arguments) {
                          // The parser checks the argument count before Call, so arguments[0]
                          // exists.
                          return TExpressionResult{function(arguments[0].Number), std::nullopt};
                      }});
}

void TEasyEvaluator::AddFunc(const std::string& name, TExpressionFunction function) {
    // Checked at registration, so the parser's fixed array of MaxParameters arguments always has
    // room.
    if (function.Parameters.size() > TExpressionFunction::MaxParameters) {
        throw std::invalid_argument("too many parameters for " + name);
    }
    FSymbols.insert_or_assign(SymbolKey(name), std::move(function));
}

const TExpressionFunction* TEasyEvaluator::FindFunc(std::string_view name) const {
    const auto found = FSymbols.find(SymbolKey(name));
    return found == FSymbols.end() ? nullptr : &found->second;
}
