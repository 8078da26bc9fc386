#pragma once

#include <string>
#include <string_view>

// A data source's value as it goes into a command line. The display ends a command line at a
// carriage return or a line feed, and the configuration string is cut into lines at '|', so a
// value could otherwise end the line it stands in and add commands of its own. Its lines are
// joined with one blank (the break after the last line is dropped, as a value's text ends every
// line with one), every other control character (C0, DEL, C1) is dropped and '|' becomes '/'.
std::string CommandLineValue(std::string_view value);
