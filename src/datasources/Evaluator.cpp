/*
 * Parses and evaluates expression text in a single recursive-descent pass. TExpressionParser pulls
 * tokens from TExpressionLexer, reads relational, adding and multiplying operators at three levels
 * of precedence over signed factors, and computes each value as soon as its operands are read.
 * Syntax faults are thrown as TSyntaxFailure and become an EVorlixError message in UsingValue, or
 * are returned as a TSyntaxError by SyntaxError, which runs the same parser with computing off.
 * Texts stay in the parser's list and values point at them, so a TValue is used only while its
 * parser lives; UsingValue hands the top value to its callback inside that lifetime.
 */
#include "datasources/Evaluator.h"

#include "datasources/ExpressionLexer.h"
#include "datasources/ExpressionOperators.h"
#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"
#include "platform/SprintF.h"
#include "platform/VorlixError.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <list>
#include <optional>
#include <span>
#include <string>

namespace {

template <typename TOperator> struct TSpelling {
    std::string_view Text;
    TOperator Operator;
};

using TBinarySpelling = TSpelling<TExpressionOperator>;

// The lowest level: Expression joins SimpleExpressions with these, so "1+2=3" compares 3 with 3.
constexpr TBinarySpelling RelationalOperators[] = {
    {"=", TExpressionOperator::Equal},     {"<>", TExpressionOperator::NotEqual},
    {"<", TExpressionOperator::Less},      {"<=", TExpressionOperator::LessEqual},
    {">", TExpressionOperator::Greater},   {">=", TExpressionOperator::GreaterEqual},
    {"cmp", TExpressionOperator::Compare},
};

// The middle level: "or" ranks with addition, so "a or b and c" reads as "a or (b and c)".
constexpr TBinarySpelling AddingOperators[] = {
    {"+", TExpressionOperator::Add},     {"-", TExpressionOperator::Subtract},
    {"or", TExpressionOperator::Or},     {"xor", TExpressionOperator::Xor},
    {"bor", TExpressionOperator::BitOr}, {"bxor", TExpressionOperator::BitXor},
};

// The highest binary level: "2+3*4" is 14.
constexpr TBinarySpelling MultiplyingOperators[] = {
    {"*", TExpressionOperator::Multiply},        {"/", TExpressionOperator::Divide},
    {"div", TExpressionOperator::IntegerDivide}, {"mod", TExpressionOperator::Modulo},
    {"and", TExpressionOperator::And},           {"shl", TExpressionOperator::ShiftLeft},
    {"shr", TExpressionOperator::ShiftRight},    {"band", TExpressionOperator::BitAnd},
};

// A prefix operator applies to a whole SignedFactor, so it binds tighter than every binary
// operator: "-2*3" is (-2)*3 and "not 1 = 0" is (not 1) = 0.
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

[[noreturn]] void Fail(TSyntaxFault fault, std::string_view symbol = {}, std::size_t parameter = 0) {
    throw TSyntaxFailure{{fault, std::string(symbol), parameter}};
}

// A value while parsing: a text when Text is set, else a number. Texts live in the parser, so
// that numbers pass between the levels of the grammar as cheaply as before texts existed.
struct TValue {
    long double Number = 0;
    const std::string* Text = nullptr;
};

// One level of nesting for as long as it lives; refuses to go deeper than TEvaluator::MaxNesting,
// so that a hostile expression cannot exhaust the stack.
class TNestingLevel {
public:
    // Checked before the increment: up to MaxNesting levels pass, and the next one fails. A
    // refused level never incremented, and its destructor does not run, so the count stays right.
    explicit TNestingLevel(int& depth) : FDepth(depth) {
        if (FDepth == TEvaluator::MaxNesting) {
            Fail(TSyntaxFault::TooDeeplyNested);
        }
        ++FDepth;
    }
    // Runs on every exit, including when a TSyntaxFailure unwinds through the level.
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

    TValue Parse() {
        // Loads the first token; every parsing method expects the current token to be the one it
        // starts with.
        FLexer.Next();
        const TValue value = Expression();
        // Anything left after a complete expression, as the second number in "1 2", is reported as
        // an unknown symbol.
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
    TValue LeftAssociative(std::span<const TBinarySpelling> operators,
                           TValue (TExpressionParser::*operand)()) {
        // Chains of binary operators loop rather than recurse, so they take no nesting level.
        // "1-2-3" reads 1, then 1-2 = -1, then -1-3 = -4.
        TValue value = (this->*operand)();
        while (const std::optional<TExpressionOperator> op = MatchOperator(operators)) {
            FLexer.Next();
            // The left value is checked before the right operand is read, so a text on the left
            // fails with NumberExpected there.
            const long double left = NumberOf(value);
            const long double right = NumberOf((this->*operand)());
            // With computing off no operator runs, so a division by zero cannot stop the search
            // for a later fault.
            value = {FComputing ? ApplyOperator(*op, left, right) : 0};
        }
        return value;
    }

    TValue Expression() { return LeftAssociative(RelationalOperators, &TExpressionParser::SimpleExpression); }
    TValue SimpleExpression() { return LeftAssociative(AddingOperators, &TExpressionParser::Term); }
    TValue Term() { return LeftAssociative(MultiplyingOperators, &TExpressionParser::SignedFactor); }

    TValue SignedFactor() {
        const std::optional<TPrefixOperator> op = MatchOperator<TPrefixOperator>(PrefixOperators);
        if (!op) {
            return Factor();
        }
        // Each prefix operator recurses, so a long run of them is held to MaxNesting like
        // parentheses.
        const TNestingLevel level(FDepth);
        FLexer.Next();
        const long double operand = NumberOf(SignedFactor());
        return {FComputing ? ApplyPrefixOperator(*op, operand) : 0};
    }

    // Operators take numbers only.
    static long double NumberOf(const TValue& value) {
        if (value.Text != nullptr) {
            Fail(TSyntaxFault::NumberExpected);
        }
        return value.Number;
    }

    TValue Factor() {
        switch (Token().Kind) {
        case TTokenKind::Number: {
            const long double value = Token().Value;
            FLexer.Next();
            return {value};
        }
        case TTokenKind::Text:
            return TextLiteral();
        case TTokenKind::Identifier:
            return FunctionCall();
        default:
            // Any other token, such as the end after "1+" or a ")", cannot start a factor.
            if (!Token().Is("(")) {
                Fail(TSyntaxFault::FactorExpected);
            }
            return Parenthesized();
        }
    }

    TValue Parenthesized() {
        const TNestingLevel level(FDepth);
        FLexer.Next();
        const TValue value = Expression();
        Close(TSyntaxFault::ParenthesisNotClosed);
        return value;
    }

    void Close(TSyntaxFault closingMissing) {
        if (!Token().Is(")")) {
            Fail(closingMissing);
        }
        FLexer.Next();
    }

    TValue TextLiteral() {
        std::optional<std::string> text = TExpressionLexer::Unquoted(Token().Text);
        if (!text) {
            Fail(TSyntaxFault::TextNotClosed);
        }
        FLexer.Next();
        // A list element keeps its address as more are added, so the pointer stays valid while the
        // parser lives.
        return {0, &FTexts.emplace_back(std::move(*text))};
    }

    TValue FunctionCall() {
        const std::string_view name = Token().Text;
        // Looked up before "(" is checked, so an unknown name fails as UnknownSymbol even without
        // parentheses.
        const TExpressionFunction* function = FSymbols.FindFunc(name);
        if (function == nullptr) {
            UnknownSymbol(name);
        }
        FLexer.Next();
        if (!Token().Is("(")) {
            Fail(TSyntaxFault::FunctionWithoutParenthesis);
        }
        // Taken before the arguments, so nested calls like f(f(f(1))) count toward MaxNesting.
        const TNestingLevel level(FDepth);
        FLexer.Next();
        std::array<TExpressionArgument, TExpressionFunction::MaxParameters> arguments;
        std::size_t count = 0;
        // Only a function without parameters takes "()". For a function with parameters, "f()"
        // sends ")" into Argument and fails as FactorExpected; for one without, "f(1)" fails as
        // ParameterCount before the 1 is read.
        if (!function->Parameters.empty() || !Token().Is(")")) {
            arguments[count] = Argument(*function, name, count);
            ++count;
            // Argument refuses an index equal to the parameter count before it reads, so at most
            // Parameters.size() slots fill. For a one-parameter f, "f(1;2)" fails on the second
            // argument with 1.
            while (Token().Is(";")) {
                FLexer.Next();
                arguments[count] = Argument(*function, name, count);
                ++count;
            }
        }
        Close(TSyntaxFault::FunctionArgumentNotClosed);
        // Catches too few arguments: "f(1)" for a two-parameter function has count 1, not 2.
        if (count != function->Parameters.size()) {
            Fail(TSyntaxFault::ParameterCount, name, function->Parameters.size());
        }
        if (!FComputing) {
            // Without computing no function is called; a text function yields the empty NoText, so
            // the kind checks of an enclosing call or operator still apply.
            return {0, function->GivesText ? &NoText : nullptr};
        }
        return Result(function->Call(std::span(arguments.data(), count)));
    }

    // The argument at `index` (from 0), of the kind the function takes there.
    TExpressionArgument Argument(const TExpressionFunction& function, std::string_view name,
                                 std::size_t index) {
        if (index == function.Parameters.size()) {
            Fail(TSyntaxFault::ParameterCount, name, function.Parameters.size());
        }
        const TValue value = Expression();
        const TParameterKind kind = function.Parameters[index];
        // A NumberOrText parameter passes both checks.
        if (value.Text != nullptr && kind == TParameterKind::Number) {
            Fail(TSyntaxFault::NumberParameterExpected, name, index + 1);
        }
        if (value.Text == nullptr && kind == TParameterKind::Text) {
            Fail(TSyntaxFault::TextParameterExpected, name, index + 1);
        }
        if (value.Text != nullptr) {
            // The view points into FTexts or NoText, both alive until the call returns.
            return {0, *value.Text};
        }
        return {FComputing ? AsDouble(value.Number) : 0, std::nullopt};
    }

    TValue Result(TExpressionResult result) {
        if (result.Text) {
            return {0, &FTexts.emplace_back(std::move(*result.Text))};
        }
        return {CheckedResult(result.Number)};
    }

    // Functions take a 64-bit double.
    static double AsDouble(long double value) {
        // Infinities also exceed DBL_MAX; the check runs only while computing.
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
    // Every text of the expression; a list, so that a text stays where a value points to it (and
    // an expression without texts allocates nothing for them).
    std::list<std::string> FTexts;
    // The text results of functions while only the syntax is checked.
    const std::string NoText;
};

// What `use` makes of the value of `text`; a fault of the text fails with EVorlixError and its message.
template <typename TUse> auto UsingValue(const TEasyEvaluator& symbols, std::string_view text, TUse use) {
    // Numbers are read with the user's decimal separator.
    TExpressionLexer lexer(text, RegionalSettings().DecimalSeparator);
    try {
        TExpressionParser parser(lexer, symbols, true);
        // The callback runs while the parser, and so every text a value points to, still exists.
        // An EVorlixError from the lexer or from arithmetic passes out unchanged.
        return use(parser.Parse());
    } catch (const TSyntaxFailure& failure) {
        throw EVorlixError(SyntaxMessage(failure.Error));
    }
}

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
    case TSyntaxFault::TextNotClosed:
        return "Parse error: '\"' expected";
    case TSyntaxFault::NumberExpected:
        return "Parse error: Number expected";
    case TSyntaxFault::ParameterCount:
        // Singular for one: "1 parameter expected for 'f'".
        return SprintF("Parse error: %d parameter%s expected for '%s'", error.Parameter,
                       error.Parameter == 1 ? "" : "s", error.Symbol);
    case TSyntaxFault::NumberParameterExpected:
        return SprintF("Parse error: Number expected as parameter %d of '%s'", error.Parameter, error.Symbol);
    case TSyntaxFault::TextParameterExpected:
        return SprintF("Parse error: Text expected as parameter %d of '%s'", error.Parameter, error.Symbol);
    case TSyntaxFault::InvalidNumber:
        // InvalidNumber leaves the switch for the message after it.
        break;
    }
    return SprintF("'%s' is not a valid floating point value", error.Symbol);
}

long double TEvaluator::Evaluate(std::string_view text) const {
    return UsingValue(*this, text, [](const TValue& value) {
        if (value.Text != nullptr) {
            throw EVorlixError("Text result where a number is expected");
        }
        return value.Number;
    });
}

std::string TEvaluator::EvaluateToText(std::string_view text) const {
    return UsingValue(*this, text, [](const TValue& value) {
        // A number result goes through FloatToText.
        return value.Text != nullptr ? *value.Text : FloatToText(value.Number);
    });
}

std::optional<TSyntaxError> TEvaluator::SyntaxError(std::string_view text) const {
    TExpressionLexer lexer(text, RegionalSettings().DecimalSeparator);
    try {
        // A temporary parser: only its faults matter here.
        TExpressionParser(lexer, *this, false).Parse();
    } catch (const TSyntaxFailure& failure) {
        return failure.Error;
    } catch (const EVorlixError&) {
        // Without computing, only the lexer fails: on the number it has just read.
        return TSyntaxError{TSyntaxFault::InvalidNumber, std::string(lexer.Token().Text)};
    }
    return std::nullopt;
}
