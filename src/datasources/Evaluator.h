#pragma once

#include "datasources/EasyEvaluator.h"

#include <optional>
#include <string>
#include <string_view>

// What keeps a text from being an expression of the language, whatever values its names have.
enum class TSyntaxFault {
    FactorExpected,
    ParenthesisNotClosed,
    FunctionWithoutParenthesis,
    FunctionArgumentNotClosed,
    UnknownSymbol,
    TooDeeplyNested,
    InvalidNumber,
};
struct TSyntaxError {
    TSyntaxFault Fault;
    // The symbol or number named by UnknownSymbol and InvalidNumber.
    std::string Symbol;
};
// The message evaluation fails with for `error`, e.g. "Parse error: Factor expected".
std::string SyntaxMessage(const TSyntaxError& error);

// Evaluates expressions of the expression language in one pass over the text (no syntax tree):
// numbers, the operators of ExpressionOperators.h and calls of the registered functions.
class TEvaluator : public TEasyEvaluator {
public:
    // Expressions nested deeper than this (parentheses or prefix operators) are refused.
    static constexpr int MaxNesting = 256;

    // The value of `text`, with numbers in the user's decimal format. Fails with EVorlixError
    // carrying the message of the first parse or arithmetic error.
    long double Evaluate(std::string_view text) const;
    // The first syntax fault of `text`, read as Evaluate reads it but computing nothing, so that a
    // division by zero hides no fault after it; nothing for a text that parses.
    std::optional<TSyntaxError> SyntaxError(std::string_view text) const;
};
