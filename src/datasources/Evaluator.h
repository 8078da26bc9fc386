#pragma once

#include "datasources/EasyEvaluator.h"

#include <cstddef>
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
    TextNotClosed,
    NumberExpected,
    ParameterCount,
    NumberParameterExpected,
    TextParameterExpected,
};
struct TSyntaxError {
    TSyntaxFault Fault;
    // The symbol or number named by UnknownSymbol and InvalidNumber, the function named by the
    // faults of parameters.
    std::string Symbol;
    // The number of parameters the function takes (ParameterCount), or which of them is wrong
    // (from 1).
    std::size_t Parameter = 0;
};
// The message evaluation fails with for `error`, e.g. "Parse error: Factor expected".
std::string SyntaxMessage(const TSyntaxError& error);

// Evaluates expressions of the expression language in one pass over the text (no syntax tree):
// numbers, texts in double quotes, the operators of ExpressionOperators.h (on numbers only) and
// calls of the registered functions, their arguments separated by ';'.
class TEvaluator : public TEasyEvaluator {
public:
    // Expressions nested deeper than this (parentheses or prefix operators) are refused.
    static constexpr int MaxNesting = 256;

    // The value of `text`, with numbers in the user's decimal format. Fails with EVorlixError
    // carrying the message of the first parse or arithmetic error.
    // A text result fails with "Text result where a number is expected".
    long double Evaluate(std::string_view text) const;
    // The value of `text` as a text: a text result as it is, a number in the general number text.
    std::string EvaluateToText(std::string_view text) const;
    // The first syntax fault of `text`, read as Evaluate reads it but computing nothing, so that a
    // division by zero hides no fault after it; nothing for a text that parses.
    std::optional<TSyntaxError> SyntaxError(std::string_view text) const;
};
