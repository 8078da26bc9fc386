#pragma once

#include <string>
#include <string_view>

// `text` with each %XX (two hex digits) replaced by the byte it stands for and each %uXXXX, as
// JavaScript's escape() writes a character, by that character in UTF-8 (a lone surrogate by
// nothing). A '%' that begins neither stays as it is; so does '+', which means a blank only in a
// query.
std::string PercentDecoded(std::string_view text);
