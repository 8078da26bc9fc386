#pragma once

#include "platform/KnownFiles.h"
#include "platform/TextFileSet.h"
#include "rows/RowRule.h"

#include <filesystem>
#include <optional>
#include <string_view>

// A display's rules live beside its rows file, in "<frame name>-rowrules.json" (see FrameName), as
// the JSON text of RowRulesJson.h in UTF-8 without a byte-order mark. A display without the file has
// no rules.

// "<frame name>-rowrules.json" in `directory`; trailing "/" and "\" do not matter.
std::filesystem::path RowRulesFilePath(std::string_view directory, std::string_view displayName);

// The rules in the file, or nothing when there is no file; remembered in `files` when given. Fails with
// "Error while reading row rules from file \"%s\": %s" (the file and the reason, which names the member at
// fault).
std::optional<TRowRules> ReadRowRulesFile(const std::filesystem::path& path, TKnownFiles* files = nullptr);

// Stages `rules` as the file's new content, to be committed with the rows file it belongs to.
void StageRowRulesFile(TTextFileSet& files, const std::filesystem::path& path, const TRowRules& rules);
