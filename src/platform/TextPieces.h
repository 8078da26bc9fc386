#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Small pieces of text work that several readers of settings and messages share.

// The space and every control character before it (bytes 0 to 32): what a line may hold unseen.
inline constexpr std::string_view SpaceAndControls{"\0\1\2\3\4\5\6\7\10\11\12\13\14\15\16\17"
                                                   "\20\21\22\23\24\25\26\27\30\31\32\33\34\35\36\37 ",
                                                   33};

// `text` without any of `characters` at either end.
std::string_view Trim(std::string_view text, std::string_view characters);
inline std::string_view Trim(std::string_view text, char character) {
    return Trim(text, std::string_view(&character, 1));
}

// The pieces of `text` between the `separator`s: one more than there are separators, empty ones
// included, so an empty text is one empty piece.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// `parts` one after the other with `separator` between them.
std::string Joined(std::span<const std::string> parts, std::string_view separator);
