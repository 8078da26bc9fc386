/*
 * Starts a program with posix_spawn, its standard output and error duplicated onto one pipe whose
 * read end the parent keeps. ReadSome appends whatever poll finds ready to FOutput, and
 * WaitForOutput, DrainOutput and WaitForExit all read through it, so output keeps flowing while
 * the parent waits. After WaitForExit sees the end, FExited stops the destructor from killing the
 * process.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

// Passed to posix_spawn so that the program inherits the test's environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    // Both ends close on exec; dup2 in the child clears that flag on the copies, so the program
    // keeps only its stdout and stderr on the pipe.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot create a pipe");
    }
    FOutputPipe = pipeEnds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // posix_spawn returns an error number and searches no PATH, so argv[0] must be a path to the
    // program.
    const int failure = posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end is closed so that a read sees end of file once the
    // program and its children close theirs.
    close(pipeEnds[1]);
    if (failure != 0) {
        close(FOutputPipe);
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(failure));
    }
}

ChildProcess::~ChildProcess() {
    // Kills and reaps a program that is still running, so none outlives its object.
    if (FPid > 0 && !FExited) {
        kill(FPid, SIGKILL);
        waitpid(FPid, nullptr, 0);
    }
    close(FOutputPipe);
}

bool ChildProcess::ReadSome(std::chrono::milliseconds wait) {
    pollfd watched{FOutputPipe, POLLIN, 0};
    // A timeout or a poll error both count as nothing read.
    if (poll(&watched, 1, static_cast<int>(wait.count())) != 1) {
        return false;
    }
    char buffer[4096];
    const ssize_t count = read(FOutputPipe, buffer, sizeof(buffer));
    // A count of 0 is end of file: every write end is closed.
    if (count <= 0) {
        return false;
    }
    FOutput.append(buffer, static_cast<std::size_t>(count));
    return true;
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds wait, std::size_t from) {
    const auto until = Clock::now() + wait;
    while (FOutput.find(text, from) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        // Time left is recomputed on each pass; when reading stops, the caller still gets true if
        // the text arrived with the last read.
        if (left.count() <= 0 || !ReadSome(left)) {
            return FOutput.find(text, from) != std::string::npos;
        }
    }
    return true;
}

void ChildProcess::DrainOutput(std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    for (auto left = wait; left.count() > 0;
         left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now())) {
        // At end of file ReadSome returns false at once, so sleeping until the deadline keeps the
        // loop from spinning.
        if (!ReadSome(left)) {
            // The time is up, or the output has ended and there is nothing more to read.
            std::this_thread::sleep_until(until);
        }
    }
}

void ChildProcess::Signal(int signal) const {
    kill(FPid, signal);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    int status = 0;
    // While waitpid answers 0 the program still runs, and output is read meanwhile so that it
    // never stalls on a full pipe.
    while (waitpid(FPid, &status, WNOHANG) == 0) {
        if (Clock::now() >= until) {
            return std::nullopt;
        }
        if (!ReadSome(std::chrono::milliseconds(5))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    FExited = true;
    // Collects what the program wrote before it ended and is still in the pipe.
    while (ReadSome(std::chrono::milliseconds(0))) {
    }
    // A program ended by a signal has no exit status and gives nothing.
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

std::string RunToEnd(const std::vector<std::string>& arguments, std::chrono::milliseconds wait) {
    ChildProcess program(arguments);
    // An empty optional is not equal to 0, so a timeout or a signal fails here too, and the
    // destructor then kills the program.
    if (program.WaitForExit(wait) != 0) {
        throw std::runtime_error(arguments[0] + " failed: " + program.Output());
    }
    return program.Output();
}
