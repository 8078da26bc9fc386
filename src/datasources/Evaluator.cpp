#include "datasources/Evaluator.h"

#include "datasources/ExpressionLexer.h"
#include "datasources/ExpressionOperators.h"
#include "platform/RegionalSettings.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <span>
#include <string>

namespace {

template <typename TOperator> struct TSpelling {
    std::string_view Text;
    TOperator Operator;
};

using TBinarySpelling = TSpelling<TExpressionOperator>;

constexpr TBinarySpelling RelationalOperators[] = {
    {"=", TExpressionOperator::Equal},     {"<>", TExpressionOperator::NotEqual},
    {"<", TExpressionOperator::Less},      {"<=", TExpressionOperator::LessEqual},
    {">", TExpressionOperator::Greater},   {">=", TExpressionOperator::GreaterEqual},
    {"cmp", TExpressionOperator::Compare},
};

constexpr TBinarySpelling AddingOperators[] = {
    {"+", TExpressionOperator::Add},     {"-", TExpressionOperator::Subtract},
    {"or", TExpressionOperator::Or},     {"xor", TExpressionOperator::Xor},
    {"bor", TExpressionOperator::BitOr}, {"bxor", TExpressionOperator::BitXor},
};

constexpr TBinarySpelling MultiplyingOperators[] = {
    {"*", TExpressionOperator::Multiply},        {"/", TExpressionOperator::Divide},
    {"div", TExpressionOperator::IntegerDivide}, {"mod", TExpressionOperator::Modulo},
    {"and", TExpressionOperator::And},           {"shl", TExpressionOperator::ShiftLeft},
    {"shr", TExpressionOperator::ShiftRight},    {"band", TExpressionOperator::BitAnd},
};

constexpr TSpelling<TPrefixOperator> PrefixOperators[] = {
    {"+", TPrefixOperator::Plus},
    {"-", TPrefixOperator::Minus},
    {"not", TPrefixOperator::Not},
    {"bnot", TPrefixOperator::BitNot},
};

// Thrown while parsing and turned into the caller's outcome at the top.
struct TSyntaxFailure {
    TSyntaxError Error;
};

[[noreturn]] void Fail(TSyntaxFault fault, std::string_view symbol = {}) {
    throw TSyntaxFailure{{fault, std::string(symbol)}};
}

// One level of nesting for as long as it lives; refuses to go deeper than TEvaluator::MaxNesting,
// so that a hostile expression cannot exhaust the stack.
class TNestingLevel {
public:
    explicit TNestingLevel(int& depth) : FDepth(depth) {
        if (FDepth == TEvaluator::MaxNesting) {
            Fail(TSyntaxFault::TooDeeplyNested);
        }
        ++FDepth;
    }
    ~TNestingLevel() { --FDepth; }
    TNestingLevel(const TNestingLevel&) = delete;
    TNestingLevel& operator=(const TNestingLevel&) = delete;

private:
    int& FDepth;
};

// Recursive descent over the grammar, lowest precedence first, evaluating while it reads unless
// it only checks the syntax.
class TExpressionParser {
public:
    TExpressionParser(TExpressionLexer& lexer, const TEasyEvaluator& symbols, bool computing)
        : FLexer(lexer), FSymbols(symbols), FComputing(computing) {}

    long double Parse() {
        FLexer.Next();
        const long double value = Expression();
        if (Token().Kind != TTokenKind::End) {
            UnknownSymbol(FLexer.LastSymbol());
        }
        return value;
    }

private:
    const TExpressionToken& Token() const { return FLexer.Token(); }

    template <typename TOperator>
    std::optional<TOperator> MatchOperator(std::span<const TSpelling<TOperator>> spellings) const {
        for (const auto& spelling : spellings) {
            if (Token().Is(spelling.Text)) {
                return spelling.Operator;
            }
        }
        return std::nullopt;
    }

    // operand { operator operand }, left-associative; both operands are always evaluated.
    long double LeftAssociative(std::span<const TBinarySpelling> operators,
                                long double (TExpressionParser::*operand)()) {
        long double value = (this->*operand)();
        while (const std::optional<TExpressionOperator> op = MatchOperator(operators)) {
            FLexer.Next();
            const long double right = (this->*operand)();
            value = FComputing ? ApplyOperator(*op, value, right) : 0;
        }
        return value;
    }

    long double Expression() {
        return LeftAssociative(RelationalOperators, &TExpressionParser::SimpleExpression);
    }
    long double SimpleExpression() { return LeftAssociative(AddingOperators, &TExpressionParser::Term); }
    long double Term() { return LeftAssociative(MultiplyingOperators, &TExpressionParser::SignedFactor); }

    long double SignedFactor() {
        const std::optional<TPrefixOperator> op = MatchOperator<TPrefixOperator>(PrefixOperators);
        if (!op) {
            return Factor();
        }
        const TNestingLevel level(FDepth);
        FLexer.Next();
        const long double operand = SignedFactor();
        return FComputing ? ApplyPrefixOperator(*op, operand) : 0;
    }

    long double Factor() {
        switch (Token().Kind) {
        case TTokenKind::Number: {
            const long double value = Token().Value;
            FLexer.Next();
            return value;
        }
        case TTokenKind::Identifier:
            return FunctionCall();
        default:
            if (!Token().Is("(")) {
                Fail(TSyntaxFault::FactorExpected);
            }
            return Parenthesized();
        }
    }

    long double Parenthesized() { return Enclosed(TSyntaxFault::ParenthesisNotClosed); }

    // At an opening parenthesis: the expression up to its closing one, one level deeper.
    long double Enclosed(TSyntaxFault closingMissing) {
        const TNestingLevel level(FDepth);
        FLexer.Next();
        const long double value = Expression();
        if (!Token().Is(")")) {
            Fail(closingMissing);
        }
        FLexer.Next();
        return value;
    }

    long double FunctionCall() {
        const TEvaluatorFunction* function = FSymbols.FindFunc(Token().Text);
        if (function == nullptr) {
            UnknownSymbol(Token().Text);
        }
        FLexer.Next();
        if (!Token().Is("(")) {
            Fail(TSyntaxFault::FunctionWithoutParenthesis);
        }
        const long double argument = Enclosed(TSyntaxFault::FunctionArgumentNotClosed);
        return FComputing ? CheckedResult((*function)(AsDouble(argument))) : 0;
    }

    // Functions take a 64-bit double.
    static double AsDouble(long double value) {
        if (std::fabs(value) > DBL_MAX) {
            throw EVorlixError("Floating point overflow");
        }
        return static_cast<double>(value);
    }

    [[noreturn]] static void UnknownSymbol(std::string_view symbol) {
        Fail(TSyntaxFault::UnknownSymbol, symbol);
    }

    TExpressionLexer& FLexer;
    const TEasyEvaluator& FSymbols;
    const bool FComputing;
    int FDepth = 0;
};

} // namespace

std::string SyntaxMessage(const TSyntaxError& error) {
    switch (error.Fault) {
    case TSyntaxFault::FactorExpected:
        return "Parse error: Factor expected";
    case TSyntaxFault::ParenthesisNotClosed:
        return "Parse error: ')' expected";
    case TSyntaxFault::FunctionWithoutParenthesis:
        return "Parse error: '(' and function's first parameter expected";
    case TSyntaxFault::FunctionArgumentNotClosed:
        return "Parse error: ')' to close function's parameters expected";
    case TSyntaxFault::UnknownSymbol:
        return SprintF("Parse error: Unknown symbol: '%s'", error.Symbol);
    case TSyntaxFault::TooDeeplyNested:
        return "Parse error: Expression too deeply nested";
    case TSyntaxFault::InvalidNumber:
        break;
    }
    return SprintF("'%s' is not a valid floating point value", error.Symbol);
}

long double TEvaluator::Evaluate(std::string_view text) const {
    TExpressionLexer lexer(text, RegionalSettings().DecimalSeparator);
    try {
        return TExpressionParser(lexer, *this, true).Parse();
    } catch (const TSyntaxFailure& failure) {
        throw EVorlixError(SyntaxMessage(failure.Error));
    }
}

std::optional<TSyntaxError> TEvaluator::SyntaxError(std::string_view text) const {
    TExpressionLexer lexer(text, RegionalSettings().DecimalSeparator);
    try {
        TExpressionParser(lexer, *this, false).Parse();
    } catch (const TSyntaxFailure& failure) {
        return failure.Error;
    } catch (const EVorlixError&) {
        // Without computing, only the lexer fails: on the number it has just read.
        return TSyntaxError{TSyntaxFault::InvalidNumber, std::string(lexer.Token().Text)};
    }
    return std::nullopt;
}
