#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A file of the web console as the program carries it.
struct TEmbeddedFile {
    std::string_view Name;
    std::string_view Bytes;
};

// The files of src/integration/console, compiled in at build time (cmake/EmbedFiles.cmake).
std::span<const TEmbeddedFile> EmbeddedConsoleFiles();

// The web console: the page at "/", each of its other files at "/" and its name, and "labels.js",
// the labels of the program's option tables made from the tables themselves, so that the page
// never holds a copy of them.
class TConsoleFiles {
public:
    struct TFile {
        std::string_view ContentType;
        std::string_view Bytes;
    };

    // The file at a path given as its segments; nothing for any other path.
    static std::optional<TFile> Find(const std::vector<std::string>& path);
    // The Content-Type of a file name by its extension; empty for an extension the console has no
    // use for.
    static std::string_view ContentTypeOf(std::string_view name);
};
