// The real program started as its own process, as a desktop starts it: in a working folder, with its
// standard error kept in a file, optionally under a memory limit.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace program_process {

// A copy of the program in a folder of its own, so that its crash logs (beside the executable) stay in
// the test's folder.
inline std::filesystem::path install_copy(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / "tuckbook";
    std::filesystem::copy_file(TUCKBOOK_EXECUTABLE, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

inline pid_t start(const std::filesystem::path& executable, const std::filesystem::path& working,
                   const std::filesystem::path& standard_error, std::optional<rlim_t> memory_bytes = {}) {
    // Everything the child needs is ready before the fork: after it, only system calls.
    const std::string program = std::filesystem::absolute(executable).string();
    const std::string folder = working.string();
    const std::string errors = std::filesystem::absolute(standard_error).string();
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    const int input = ::open("/dev/null", O_RDONLY);
    const int error_file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (input < 0 || error_file < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
        ::dup2(error_file, STDERR_FILENO) < 0 || ::chdir(folder.c_str()) != 0) {
        ::_exit(127);
    }
    if (memory_bytes) {
        const rlimit limit{*memory_bytes, *memory_bytes};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

// The wait status, or nothing when the process was still running at the limit (it is then killed).
inline std::optional<int> wait_for_end(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return status;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Kills and reaps the process when the scope ends, unless it was waited for: a check that fails midway
// never leaves a copy of the program running (holding the Data folder and the test's output).
class KillAtEnd {
  public:
    explicit KillAtEnd(pid_t pid) : pid_(pid) {}
    ~KillAtEnd() {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
    }
    KillAtEnd(const KillAtEnd&) = delete;
    KillAtEnd& operator=(const KillAtEnd&) = delete;

  private:
    pid_t pid_;
};

inline bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The sanitizers reserve far more address space than any limit that would catch a runaway reader.
inline std::optional<rlim_t> memory_limit(rlim_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    static_cast<void>(bytes);
    return std::nullopt;
#else
    return bytes;
#endif
}

}  // namespace program_process
