#pragma once

#include <chrono>
#include <functional>

// Threads that nobody waits for and that may be at work in a database driver: a query that does not
// answer, a cancel that must reach the database.

// Runs `work` on a detached thread of its own; everything `work` holds is released before the thread
// counts as ended. Fails with an EVorlixError when no thread can be had.
void StartDriverThread(std::function<void()> work);

// Waits up to `wait` until every thread that StartDriverThread started has ended; answers whether
// they all have. The clean-up that libraries register for the program's exit (OpenSSL's, for one,
// which a driver may register while it connects) must not run under a thread still inside a driver:
// a program calls this before it returns from main, once its sources are gone, and ends with
// std::quick_exit when it answers false.
bool WaitForDriverThreads(std::chrono::milliseconds wait);
