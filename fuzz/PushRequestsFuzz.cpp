// The documents of pushed values, notifications and display controls: any body is read or refused
// with the project's error.

#include "FuzzCheck.h"

#include "integration/PushRequests.h"
#include "rows/ConfigurationRow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body = InputText(data, size);
    Accepted([&] { ReadSourceValue(body); });
    Accepted([&] { ReadNotification(body); });
    Accepted([&] { ReadSwitch(body, "paused"); });
    Accepted([&] { ReadBrightness(body); });
    Accepted([&] { ReadNothing(body); });
    return 0;
}
