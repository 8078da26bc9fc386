#pragma once

#include "datasources/DisplayDataSourceBase.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>

// Refreshes `source` until a refresh answers true, which happens once its fetch or read in flight
// has finished; false when that takes more than 30 s. A failed fetch raises its error from here.
inline bool RefreshUntilTrue(TDisplayDataSourceBase& source) {
    return WaitUntil([&] { return source.RefreshData(); }, std::chrono::seconds(30));
}

// Runs a due refresh of `source`, which starts its fetch or read, then refreshes until that has
// been applied.
inline bool RefreshUntilApplied(TDisplayDataSourceBase& source) {
    EXPECT_FALSE(source.RefreshData())
        << "a due refresh answers false and leaves the fetch or read to the background";
    return RefreshUntilTrue(source);
}
