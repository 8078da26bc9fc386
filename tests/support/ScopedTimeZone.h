#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Sets the C library's time zone for its lifetime, then restores the one before.
class TScopedTimeZone {
public:
    explicit TScopedTimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            FPrevious = previous;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TScopedTimeZone() {
        if (FPrevious) {
            setenv("TZ", FPrevious->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TScopedTimeZone(const TScopedTimeZone&) = delete;
    TScopedTimeZone& operator=(const TScopedTimeZone&) = delete;

private:
    std::optional<std::string> FPrevious;
};
