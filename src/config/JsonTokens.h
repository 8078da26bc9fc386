#pragma once

#include <cstddef>
#include <string_view>

// Where the tokens of a JSON text end, found from the characters alone, without a parser.

// Just past the string whose opening quote is at `pos`; the end of `text` when it is not closed.
std::size_t JsonStringEnd(std::string_view text, std::size_t pos);

// The length of the JSON number that starts at `pos` (optional minus, integer part without
// leading zeros, optional fraction, optional exponent), or 0 when none starts there.
std::size_t JsonNumberLength(std::string_view text, std::size_t pos);
