#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/crash_log.h"
#include "app/display_scale.h"
#include "app/program.h"
#include "data/data_root.h"

namespace {

constexpr const char* advice = "start it in a desktop session, or set DISPLAY";

// Without any display the toolkit would abort in its constructor, which reads as a crash.
bool has_display() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// While the toolkit opens the display, its messages are held back: a display that is named but cannot be
// reached ends in a fatal message and an abort, which is said in one line instead. Once it is open, what
// was held goes on as it came.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;  // the toolkit's categories and source names live as long as the program
    QString text;
};

std::mutex held_lock;
std::vector<HeldMessage> held_messages;
QtMessageHandler handler_after_opening = nullptr;

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        const std::string line =
            std::string("tuckbook: no display could be opened") +
            (display != nullptr && *display != '\0' ? " (DISPLAY=" + std::string(display) + ")"
                                                    : std::string()) +
            ": " + advice + "\n";
        // Nothing more can be done when even this fails: the status says it.
        if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
            ::_exit(1);
        }
        ::_exit(1);
    }
    const std::lock_guard lock(held_lock);
    held_messages.push_back({type, context.file, context.line, context.function, context.category, text});
}

void start_holding_messages() {
    handler_after_opening = qInstallMessageHandler(hold_message);
}

void stop_holding_messages() {
    qInstallMessageHandler(handler_after_opening);
    const std::lock_guard lock(held_lock);
    for (const HeldMessage& message : held_messages) {
        const QMessageLogContext context(message.file, message.line, message.function, message.category);
        if (handler_after_opening != nullptr) {
            handler_after_opening(message.type, context, message.text);
        } else {
            std::cerr << qFormatLogMessage(message.type, context, message.text).toStdString() << '\n';
        }
    }
    held_messages.clear();
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = handle_command_line(argc, argv, std::cout, std::cerr)) {
        return *status;
    }
    if (!has_display()) {
        std::cerr << "tuckbook: no display: " << advice << '\n';
        return 1;
    }
    // Every file the program keeps lives in the working directory's Data folder.
    set_data_root(data_folder_name);
    install_crash_handlers();
    // The windows are laid out for a 1920 x 1080 display; the toolkit scales them to fill this one.
    choose_display_scale();
    // The application outlives a failure of program(), so that the failure can still be shown.
    start_holding_messages();
    QApplication application(argc, argv);
    stop_holding_messages();
    try {
        program();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        const std::optional<std::filesystem::path> crash_log = report_crash(get_crash_report(failure));
        show_failure_message(describe_failure(failure, crash_log));
        return 1;
    }
    return 0;
}
