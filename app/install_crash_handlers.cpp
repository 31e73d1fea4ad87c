// Fatal signals and std::terminate end in the crash log too. The signal handler does the safe part first
// (the file and the signal's name) and only then symbolises the stack, which is not async-signal-safe; a
// watchdog and a guard against a second fault make sure the process still ends with status 1.
#include <fcntl.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <csignal>
#include <cstring>
#include <ctime>

#include "app/crash_log.h"

namespace {

char crash_folder[4096];
char fallback_folder[4096];
char qt_fatal_message[1024];
volatile std::sig_atomic_t reporting = 0;
QtMessageHandler previous_message_handler = nullptr;

// A stack of its own, so that a stack overflow can still be reported.
alignas(16) char signal_stack[1 << 20];

struct FatalSignal {
    int number;
    const char* name;
    const char* description;
};

constexpr FatalSignal fatal_signals[] = {
    {SIGSEGV, "SIGSEGV", "Segmentation fault"},
    {SIGABRT, "SIGABRT", "Aborted"},
    {SIGFPE, "SIGFPE", "Floating-point exception"},
    {SIGILL, "SIGILL", "Illegal instruction"},
    {SIGBUS, "SIGBUS", "Bus error"},
};

void write_text(int descriptor, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(descriptor, text, left);
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

void append(char* buffer, std::size_t size, const char* text) {
    const std::size_t used = std::strlen(buffer);
    if (used + 1 < size) {
        std::strncat(buffer, text, size - used - 1);
    }
}

// mkdir -p with system calls only; the Data folder itself is its owner's only.
void make_folders(char* path) {
    for (char* slash = std::strchr(path + 1, '/'); slash != nullptr; slash = std::strchr(slash + 1, '/')) {
        *slash = '\0';
        mkdir(path, 0755);
        *slash = '/';
    }
    mkdir(path, 0700);
}

// Opens the crash log in the folder, which is made first; the path is left in `path`.
int open_crash_log(char* folder, const char* name, char* path, std::size_t size) {
    path[0] = '\0';
    append(path, size, folder);
    append(path, size, "/");
    append(path, size, name);
    make_folders(folder);
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

// Writes the text to the crash log (when there is one) and to standard error.
void write_both(int descriptor, const char* text) {
    if (descriptor >= 0) {
        write_text(descriptor, text);
    }
    write_text(STDERR_FILENO, text);
}

void on_watchdog(int) {
    _exit(1);
}

// The instruction that faulted, from the context the kernel saved, or null where it is unknown. The kernel
// saves it as a number: only the cast makes it the address it is.
// NOLINTBEGIN(performance-no-int-to-ptr)
const void* faulting_instruction(void* context) {
    const auto* saved = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(saved->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(saved->uc_mcontext.pc);
#else
    static_cast<void>(saved);
    return nullptr;
#endif
    // NOLINTEND(performance-no-int-to-ptr)
}

void on_fatal_signal(int number, siginfo_t*, void* context) {
    if (reporting != 0) {
        _exit(1);  // a fault while reporting the first one
    }
    reporting = 1;
    struct sigaction watchdog {};
    watchdog.sa_handler = on_watchdog;
    sigaction(SIGALRM, &watchdog, nullptr);
    alarm(10);

    const FatalSignal* fatal = nullptr;
    for (const FatalSignal& candidate : fatal_signals) {
        if (candidate.number == number) {
            fatal = &candidate;
        }
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char name[64] = "Crash Log.txt";
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(name, sizeof name, "Crash Log %Y%m%d %H%M.txt", &local);
    }
    char path[sizeof crash_folder + sizeof name + 2] = "";
    int descriptor = open_crash_log(crash_folder, name, path, sizeof path);
    if (descriptor < 0 && fallback_folder[0] != '\0' && std::strcmp(fallback_folder, crash_folder) != 0) {
        descriptor = open_crash_log(fallback_folder, name, path, sizeof path);
    }
    write_both(descriptor, fatal != nullptr ? fatal->name : "signal");
    write_both(descriptor, ": ");
    write_both(descriptor, fatal != nullptr ? fatal->description : "fatal signal");
    if (qt_fatal_message[0] != '\0') {
        write_both(descriptor, " (");
        write_both(descriptor, qt_fatal_message);
        write_both(descriptor, ")");
    }
    write_both(descriptor, "\n");
    // Frames are collected safely; naming them is what may not be, and comes last. The trace starts at the
    // faulting instruction, below this handler and the signal's trampoline.
    boost::stacktrace::frame::native_frame_ptr_t frames[128];
    const std::size_t stored = boost::stacktrace::safe_dump_to(frames, sizeof frames);
    const void* fault = faulting_instruction(context);
    std::size_t first = 0;
    while (first < stored && frames[first] != nullptr && frames[first] != fault) {
        ++first;
    }
    const bool found = first < stored && frames[first] != nullptr;
    write_both(
        descriptor,
        boost::stacktrace::to_string(make_call_trace(frames + (found ? first : 0), stored, found)).c_str());
    if (descriptor >= 0) {
        close(descriptor);
        write_text(STDERR_FILENO, "The crash log is ");
        write_text(STDERR_FILENO, path);
        write_text(STDERR_FILENO, "\n");
    } else {
        write_text(STDERR_FILENO, "The crash log could not be written\n");
    }
    _exit(1);
}

[[noreturn]] void on_terminate() noexcept {
    std::string report;
    if (const std::exception_ptr failure = std::current_exception()) {
        report = get_crash_report(failure);
    } else {
        report = "std::terminate: called without an active exception\n" +
                 boost::stacktrace::to_string(boost::stacktrace::stacktrace());
    }
    report_crash(report, crash_folder, fallback_folder);
    _exit(1);
}

// Qt's fatal messages (such as a missing display) end in abort(); keep the text for the SIGABRT report.
void on_qt_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const QByteArray text = message.toLocal8Bit();
        std::strncpy(qt_fatal_message, text.trimmed().constData(), sizeof qt_fatal_message - 1);
    }
    if (previous_message_handler != nullptr) {
        previous_message_handler(type, context, message);
    }
}

}  // namespace

void install_crash_handlers(const std::filesystem::path& folder, const std::filesystem::path& fallback) {
    std::strncpy(crash_folder, folder.c_str(), sizeof crash_folder - 1);
    std::strncpy(fallback_folder, fallback.c_str(), sizeof fallback_folder - 1);

    stack_t alternate{};
    alternate.ss_sp = signal_stack;
    alternate.ss_size = sizeof signal_stack;
    sigaltstack(&alternate, nullptr);

    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    // NODEFER lets a second fault inside the handler reach the guard instead of killing the process.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const FatalSignal& fatal : fatal_signals) {
        sigaction(fatal.number, &action, nullptr);
    }
    std::set_terminate(on_terminate);
    const QtMessageHandler previous = qInstallMessageHandler(on_qt_message);
    if (previous != on_qt_message) {  // installed twice: keep forwarding to the original
        previous_message_handler = previous;
    }
}
