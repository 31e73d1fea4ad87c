/*
 * Starts a program with its standard error tied to a pipe, gathers what it writes there and waits
 * for it to end. The read loop also watches the stop token and passes a stop on as one SIGTERM;
 * once the loop is over, the child is reaped and its status taken. A failure before or at the
 * start comes back as text in the run's error, with the status still -1.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// The descriptors of a pipe, closed when they go.
struct Pipe {
    std::array<int, 2> ends{-1, -1};
    Pipe() {
        // O_CLOEXEC keeps both ends out of the started program; the copy that adddup2 makes as its
        // standard error does not carry the flag and stays open.
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
            ends = {-1, -1};
        }
    }
    ~Pipe() {
        for (const int end : ends) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void close_end(int index) {
        ::close(ends.at(index));
        // Marked as closed, so that the destructor does not close a number that may belong to
        // another file by then.
        ends.at(index) = -1;
    }
};

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& arguments, const std::vector<std::string>& settings,
                       const std::stop_token& stop) {
    ProgramRun run;
    if (arguments.empty()) {
        run.error = "no program was named";
        return run;
    }
    Pipe error;
    if (error.ends[0] < 0) {
        run.error = std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, error.ends[1], STDERR_FILENO);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.push_back(*variable);
    }
    for (const std::string& setting : settings) {
        // For "A=5" the name is "A=", and "A" is looked up.
        const std::string name = setting.substr(0, setting.find('=') + 1);
        if (std::getenv(name.substr(0, name.size() - 1).c_str()) == nullptr) {
            environment.push_back(const_cast<char*>(setting.c_str()));
        }
    }
    environment.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.error = arguments.front() + " could not be started: " + std::strerror(spawned);
        return run;
    }
    // With this process's own write end left open, the read below would never meet the end of the
    // pipe, even after the program ended.
    error.close_end(1);
    std::array<char, 4096> piece{};
    bool signalled = false;
    for (;;) {
        pollfd waiting{.fd = error.ends[0], .events = POLLIN, .revents = 0};
        // Waits 100 ms at most, so that a stop is noticed while the program writes nothing.
        const int ready = ::poll(&waiting, 1, 100);
        if (stop.stop_requested() && !signalled) {
            ::kill(child, SIGTERM);
            signalled = true;
            run.stopped = true;
        }
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            if (ready < 0) {
                break;
            }
            continue;
        }
        const ssize_t count = ::read(error.ends[0], piece.data(), piece.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;  // the program closed its standard error: it has ended, or is about to
        }
        // Reading goes on past the limit, as a full pipe would block the program. The size is
        // tested before the append, so up to 65,535 + 4,096 = 69,631 bytes can be kept.
        if (run.error.size() < std::size_t{64} * 1024) {  // enough for any message; no more is kept
            run.error.append(piece.data(), static_cast<std::size_t>(count));
        }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.error = trimmed(run.error);
    return run;
}
