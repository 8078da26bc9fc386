/*
 * Reads the host name into a zeroed buffer, keeping its last byte as terminator; returns
 * "localhost" on failure or an empty name.
 */
#include "platform/HostName.h"

#include <unistd.h>

std::string MachineHostName() {
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') {
        return "localhost";
    }
    return name;
}
