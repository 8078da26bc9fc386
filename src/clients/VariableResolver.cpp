#include "clients/VariableResolver.h"

#include "protocol/CommandLineValue.h"

#include <algorithm>
#include <deque>

namespace {

constexpr std::size_t MaxReadSize = 16 * 1024 * 1024;

// A text being resolved: what is left of it and the reference whose value it is, with the value
// as it goes into the line, which `Rest` views (both empty for the text itself).
struct TOpenText {
    std::string Value;
    std::string_view Rest;
    std::string_view Reference;
};

void AppendWithin(std::string& resolved, std::string_view piece, std::size_t maxSize) {
    resolved.append(piece.substr(0, std::min(piece.size(), maxSize - resolved.size())));
}

} // namespace

// The values being expanded form a stack, the innermost on top; a reference is a cycle when its
// value is already on the stack.
std::string TVariableResolver::Resolve(std::string_view text, const TVariables& variables,
                                       const TOnCycle& onNewCycle, std::size_t maxSize) {
    std::string resolved;
    // A deque, so that the views into the values below stay valid while more are opened.
    std::deque<TOpenText> open;
    open.push_back({{}, text, {}});
    std::set<std::string_view> expanding;
    std::size_t read = text.size();
    while (!open.empty() && resolved.size() < maxSize) {
        TOpenText& current = open.back();
        const std::size_t start = current.Rest.find('[');
        const std::size_t end = current.Rest.find(']');
        if (start == std::string_view::npos || end == std::string_view::npos || end < start) {
            AppendWithin(resolved, current.Rest, maxSize);
            expanding.erase(current.Reference);
            open.pop_back();
            continue;
        }
        AppendWithin(resolved, current.Rest.substr(0, start), maxSize);
        const std::string_view reference = current.Rest.substr(start, end - start + 1);
        current.Rest.remove_prefix(end + 1);
        if (expanding.contains(reference)) {
            if (FReportedCycles.emplace(reference).second) {
                onNewCycle(std::string(reference));
            }
            continue;
        }
        const auto variable = variables.find(std::string(reference));
        if (variable == variables.end()) {
            continue;
        }
        read += variable->second.size();
        if (read > MaxReadSize) {
            break;
        }
        expanding.insert(reference);
        TOpenText& value =
            open.emplace_back(CommandLineValue(variable->second), std::string_view(), reference);
        value.Rest = value.Value;
    }
    return resolved;
}
