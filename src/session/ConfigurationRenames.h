#pragma once

#include "session/ConfigurationDraft.h"

#include <string>
#include <vector>

// Where the source `name` is used, a line each: rows, expressions and display configuration
// strings that refer to it in square brackets.
std::vector<std::string> SourceUses(const TConfigurationDraft& draft, const std::string& name);
// `text` with every reference "[from]" turned into "[to]".
std::string RenameReference(const std::string& text, const std::string& from, const std::string& to);
// Renames every reference to the source `from` in rows, expressions and display configuration
// strings (not the source itself).
void RenameSourceReferences(TConfigurationDraft& draft, const std::string& from, const std::string& to);
// Renames the display at `index`, its rows going with it.
void RenameDisplay(TConfigurationDraft& draft, std::size_t index, const std::string& name);
