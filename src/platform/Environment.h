#pragma once

#include <functional>

// Reads an environment variable (std::getenv, or a test's table); nullptr when it is not set.
using TEnvironment = std::function<const char*(const char* name)>;
