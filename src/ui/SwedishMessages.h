#pragma once

#include <string>

// The Swedish text the window shows the operator for a message of the program, whose log keeps the
// English text. A message it does not know is shown as it is.
std::string SwedishMessage(const std::string& message);
