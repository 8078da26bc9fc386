/*
 * Bounds how long exit waits for database driver threads.
 */
#include "app/ProgramEnd.h"

#include "datasources/DriverThreads.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int EndProgram(int status) {
    constexpr std::chrono::milliseconds DriverWait{500};
    if (!WaitForDriverThreads(DriverWait)) {
        // Flushed by hand because quick_exit skips stdio's flush.
        std::fflush(stdout);
        std::fflush(stderr);
        std::quick_exit(status);
    }
    return status;
}
