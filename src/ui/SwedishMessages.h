#pragma once

#include <string>

// The text the window shows the operator for a message of the program, whose log keeps the
// English text: written in Swedish and shown in the window's language (platform/UiText.h). A
// message it does not know is shown as it is.
std::string SwedishMessage(const std::string& message);
