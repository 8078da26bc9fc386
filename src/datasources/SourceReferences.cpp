/*
 * Writes a source's name as a bracketed reference and lists the names that an expression's
 * bracketed references hold.
 */
#include "datasources/SourceReferences.h"

#include "datasources/DisplayDataSourceBase.h"

std::string SourceReference(const std::string& name) {
    return "[" + name + "]";
}

std::vector<std::string> ExpressionReferences(const std::string& expression) {
    std::vector<std::string> names;
    // Each search for "[" resumes after the last "]". An unclosed "[" ends the scan, and the
    // substring keeps its opening bracket for StripBrackets.
    for (std::size_t open = expression.find('['); open != std::string::npos;) {
        const std::size_t close = expression.find(']', open);
        if (close == std::string::npos) {
            break;
        }
        names.push_back(StripBrackets(expression.substr(open, close - open)));
        open = expression.find('[', close + 1);
    }
    return names;
}
