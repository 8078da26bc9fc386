# cmake -DOUTPUT=file.cpp -DFILES="a|b" -P EmbedFiles.cmake
# Writes a C++ source defining EmbeddedConsoleFiles(): each file's name (without its folder) and
# its bytes, as a string literal of hexadecimal escapes, so that any byte survives.
string(REPLACE "|" ";" FILES "${FILES}")
set(entries "")
foreach(path ${FILES})
  get_filename_component(name "${path}" NAME)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(APPEND entries "    {\"${name}\", std::string_view(\"${escaped}\", ${size})},\n")
endforeach()
list(LENGTH FILES count)
file(WRITE "${OUTPUT}"
"// Made by cmake/EmbedFiles.cmake from the web console's folder at build time.
#include \"integration/ConsoleFiles.h\"

#include <array>

std::span<const TEmbeddedFile> EmbeddedConsoleFiles() {
    static constexpr std::array<TEmbeddedFile, ${count}> files{{
${entries}    }};
    return files;
}
")
