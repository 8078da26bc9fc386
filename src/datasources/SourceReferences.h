#pragma once

#include <string>
#include <vector>

// How rows, expressions and display configuration strings name a source: "[name]".
std::string SourceReference(const std::string& name);

// The names an expression reads, in order of occurrence: each text from a "[" to the next "]",
// without the brackets around it ("[[a]]" reads a).
std::vector<std::string> ExpressionReferences(const std::string& expression);
