#pragma once

// What main returns with `status`, once the program's sessions are gone. A thread still inside a
// database driver (a query that does not answer, a cancel on its way) is given half a second; then
// the program ends at once with `status`, without the clean-up registered for its exit, which must
// not run under such a thread.
int EndProgram(int status);
