#pragma once

#include <string>
#include <string_view>
#include <vector>

// A JSON text taken apart into the pieces it was written with, without a tree: the members of an
// object and the elements of an array, each as the exact text of its value. What a reader does not
// know of a document can so be written back byte for byte, and what it refuses can be quoted as it
// stands in the file. Each piece may be taken apart again; nothing nests on the stack.

enum class TJsonKind { Object, Array, String, Number, Literal };

// The kind of a piece of valid JSON (true, false and null are literals).
TJsonKind JsonKindOf(std::string_view piece);

struct TJsonMemberPiece {
    std::string Name;
    std::string_view Value;
};

// The members of a JSON object in the order written, names with their escapes resolved. The text
// must be valid JSON (see CheckJsonSyntax) and an object; blanks around it do not matter.
std::vector<TJsonMemberPiece> ObjectPieces(std::string_view object);

// The elements of a JSON array in order, under the same conditions.
std::vector<std::string_view> ArrayPieces(std::string_view array);

// The text of a JSON string piece with its escapes resolved.
std::string StringOfPiece(std::string_view piece);
