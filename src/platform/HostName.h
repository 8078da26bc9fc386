#pragma once

#include <string>

// The machine's host name; "localhost" when it has none.
std::string MachineHostName();
