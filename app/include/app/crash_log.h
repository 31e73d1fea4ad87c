// The crash log: what main writes when a failure escapes program(), and the handlers that do the same for a
// fatal signal or std::terminate. One plain-text file per failure, "Crash Log %Y%m%d %H%M.txt", in the Data
// folder beside the executable (for the installed program, the data's), or under the working directory
// where that one cannot be written; it holds only the report: the kind of failure, its message, the stack
// trace. The report also goes to standard error, with the log's path.
#pragma once

#include <boost/stacktrace.hpp>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

// Set to "1" in the environment (as the installed launcher does), the crash logs go to the working
// directory's Data folder, with the data, instead of beside the executable.
inline constexpr const char* crash_logs_in_data_variable = "TUCKBOOK_CRASH_LOGS_IN_DATA";

// The Data folder beside the running executable (not the working directory's), or the working directory's
// when crash_logs_in_data_variable says so.
std::filesystem::path get_crash_log_folder();

// Data under the working directory, where the crash log goes when the folder beside the executable cannot
// be written (an installed program).
std::filesystem::path get_crash_log_fallback_folder();

// The report of a caught failure: "kind: message", then the call chain where it was raised.
std::string get_crash_report(const std::exception_ptr& failure);

// Writes the report to the folder's crash log of the current minute, replacing one of the same minute.
// Returns the file written, or nothing when it could not be written; it never throws.
std::optional<std::filesystem::path> write_crash_log(
    std::string_view report, const std::filesystem::path& folder = get_crash_log_folder());

// Writes the crash log into the folder, else into the fallback, and the report and the log's path (or that
// it could not be written) to standard error. Returns the file written; it never throws.
std::optional<std::filesystem::path> report_crash(
    std::string_view report, const std::filesystem::path& folder = get_crash_log_folder(),
    const std::filesystem::path& fallback = get_crash_log_fallback_folder());

// The plain window shown when a failure ends the program: the program's own words for the kind of
// failure, its message, and where the crash log is (or that it could not be written).
struct FailureMessage {
    std::string title;
    std::string text;
    std::string button;
};
FailureMessage describe_failure(const std::exception_ptr& failure,
                                const std::optional<std::filesystem::path>& crash_log);

// Whether there is a display to show the failure on: a real one, or any when the environment variable
// TUCKBOOK_FAILURE_MESSAGE_RECORD names a file (for the tests, which run without one).
bool has_failure_display();
// Shows the message and waits for its one button; without a display it does nothing (standard error has
// the report already). With TUCKBOOK_FAILURE_MESSAGE_RECORD set, the window once shown writes its title,
// text and button into that file and closes itself, as if the button were pressed. Never throws.
void show_failure_message(const FailureMessage& message);

// Makes SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS and std::terminate report the crash as report_crash does
// and end the process with status 1.
void install_crash_handlers(const std::filesystem::path& folder = get_crash_log_folder(),
                            const std::filesystem::path& fallback = get_crash_log_fallback_folder());

// The call chain of return addresses captured by boost::stacktrace::safe_dump_to (null-terminated or
// `count` long), each taken as the call before it so that every frame is named after its own function.
// A fault's own address (the first frame at a signal) is an instruction, not a return address: it is exact.
boost::stacktrace::stacktrace make_call_trace(const boost::stacktrace::frame::native_frame_ptr_t* frames,
                                              std::size_t count, bool first_is_exact = false);

// The call chain at the throw of this thread that raised this object (or, for an object whose address is
// unknown, the newest throw of this type), among its last few throws. Captured at the throw, so it shows
// where the failure arose.
std::optional<boost::stacktrace::stacktrace> get_throw_trace(const void* object, const std::type_info& type);
