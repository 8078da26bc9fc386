#pragma once

#include <span>
#include <string>
#include <string_view>

// `parts` one after the other with `separator` between them.
inline std::string Joined(std::span<const std::string> parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += parts[i];
    }
    return joined;
}
