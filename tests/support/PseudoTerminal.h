#pragma once

#include <termios.h>

#include <cstddef>
#include <string>

// A pseudo-terminal whose master side plays a serial display; the program under test opens the
// other side by Path(). Both sides stay open while the object lives, so that a display that never
// reads can be played by not calling Read. Fails with std::runtime_error when none can be had.
class TPseudoTerminal {
public:
    TPseudoTerminal();
    ~TPseudoTerminal();
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    const std::string& Path() const { return FPath; }

    // The display sends `bytes`.
    void Write(const std::string& bytes) const;
    // The next `count` bytes the other side wrote, or fewer when they do not come within 10 s.
    std::string Read(std::size_t count) const;
    // The line settings the other side made.
    termios LineSettings() const;

private:
    int FMaster = -1;
    int FSlave = -1;
    std::string FPath;
};
