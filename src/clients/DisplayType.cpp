/*
 * Names a display type by its kind's Name, or by its number when no kind has that code.
 */
#include "clients/DisplayType.h"

#include "clients/DisplayKinds.h"

std::string DisplayTypeName(TDisplayType type) {
    const TDisplayKind* kind = DisplayKindOf(type);
    return kind != nullptr ? kind->Name : std::to_string(static_cast<int>(type));
}
