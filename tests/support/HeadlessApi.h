#pragma once

#include "support/ChildProcess.h"

#include <string>

// The address of the API that `headless`, started with "--api 127.0.0.1:0", says it listens on;
// empty when it says nothing of the kind within 15 s.
std::string HeadlessApiUrl(ChildProcess& headless);
