#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A function the expression language calls with one number.
using TEvaluatorFunction = std::function<long double(double argument)>;

// What a parameter of a function takes.
enum class TParameterKind { Number, Text, NumberOrText };

// An argument as a function receives it: a text, or else a number reduced to a 64-bit double.
struct TExpressionArgument {
    double Number = 0;
    std::optional<std::string_view> Text;
};

// A function's result: a text, or else a number.
struct TExpressionResult {
    long double Number = 0;
    std::optional<std::string> Text;
};

// A function of the language with a fixed number of parameters. It gets arguments of the kinds
// it declares and fails with EVorlixError on values it cannot take.
struct TExpressionFunction {
    static constexpr std::size_t MaxParameters = 4;
    // At most MaxParameters.
    std::vector<TParameterKind> Parameters;
    bool GivesText = false;
    std::function<TExpressionResult(std::span<const TExpressionArgument> arguments)> Call;
};

// The symbol table of the expression language: named functions, found without regard to the case
// of ASCII letters.
class TEasyEvaluator {
public:
    // Registers `function` under `name`, replacing a function of the same name.
    void AddFunc(const std::string& name, TEvaluatorFunction function);
    void AddFunc(const std::string& name, TExpressionFunction function);
    // The function registered under `name`; nullptr when there is none.
    const TExpressionFunction* FindFunc(std::string_view name) const;

private:
    // Keyed by the name with its ASCII letters in lower case.
    std::map<std::string, TExpressionFunction, std::less<>> FSymbols;
};
