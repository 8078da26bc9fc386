#include "clients/DisplayClient.h"

#include "clients/DisplayBase.h"
#include "clients/DisplayKinds.h"

std::unique_ptr<TDisplayClientBase> TDisplayClientBase::CreateClient(const TDisplayBase& displaybase,
                                                                     bool runningFromStart) {
    const TDisplayKind* kind = DisplayKindOf(displaybase.DisplayType);
    return kind != nullptr && kind->Create != nullptr ? kind->Create(displaybase, runningFromStart) : nullptr;
}
