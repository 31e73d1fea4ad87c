// Start-up timed from outside the process, as a user sees it: a private Xvfb server, and a small X client
// that watches every window made on it. It starts a program, selects the Expose events of each top-level
// window as soon as the window exists and follows its contents (DAMAGE), and stops the clock at the first
// Expose, when the server asks the program to paint its first window, and again when the first pixels of
// that window are drawn; the program is then ended.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

extern "C" char** environ;

namespace bench {

// The first folder on PATH that holds the program, if any does.
inline std::optional<std::string> find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

inline pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) {
        throw std::runtime_error("cannot start " + arguments[0]);
    }
    return child;
}

// This process's environment with the given variables set (NAME=value) in place of their own.
inline std::vector<std::string> environment_with(const std::vector<std::string>& set) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        bool replaced = false;
        for (const std::string& setting : set) {
            replaced = replaced || text.compare(0, setting.find('=') + 1, setting, 0, setting.find('=') + 1) == 0;
        }
        if (!replaced) {
            environment.push_back(text);
        }
    }
    environment.insert(environment.end(), set.begin(), set.end());
    return environment;
}

// A private Xvfb of the design's display size on the first free display number, for as long as it lives.
class XvfbServer {
  public:
    explicit XvfbServer(const std::string& program) {
        int ready[2];
        if (::pipe(ready) != 0) {
            throw std::runtime_error("no pipe for Xvfb");
        }
        pid_ = spawn({program, "-displayfd", std::to_string(ready[1]), "-screen", "0", "1920x1080x24", "-nolisten",
                      "tcp", "-noreset"},
                     environment_with({}));
        ::close(ready[1]);
        // Xvfb writes its display number once it takes connections.
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        while (::poll(&wait, 1, 10000) > 0) {
            char byte = 0;
            if (::read(ready[0], &byte, 1) != 1 || byte == '\n') {
                break;
            }
            number += byte;
        }
        ::close(ready[0]);
        if (number.empty()) {
            stop();
            throw std::runtime_error("Xvfb did not start");
        }
        display_ = ":" + number;
    }
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    const std::string& display() const { return display_; }

  private:
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }
    pid_t pid_ = 0;
    std::string display_;
};

struct FirstPaint {
    double seconds = 0;                                    // from the start to the first Expose
    std::chrono::system_clock::time_point wall_clock_at;  // the moment of that Expose, by the wall clock
    std::string title;                                    // of the window painted
    double drawn_seconds = 0;                             // from the start to its first pixels drawn
};

// The X client: one connection that hears of every window made on the server's root.
class FirstPaintWatch {
  public:
    explicit FirstPaintWatch(const std::string& display) : display_(display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            xcb_disconnect(connection_);
            throw std::runtime_error("cannot connect to " + display);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) {
            xcb_disconnect(connection_);
            throw std::runtime_error("the X server has no DAMAGE extension");
        }
        damage_event_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~FirstPaintWatch() { xcb_disconnect(connection_); }
    FirstPaintWatch(const FirstPaintWatch&) = delete;
    FirstPaintWatch& operator=(const FirstPaintWatch&) = delete;

    // Starts the program (arguments[0]) with the display and the xcb platform, waits for the first Expose
    // of a window of its and for the first pixels drawn in one, then ends the process it started (`to_end` picks another one, such as the program
    // a tracer started, by the tracer's id) and waits for it.
    template <typename PickEnded = std::nullptr_t>
    FirstPaint run(const std::vector<std::string>& arguments, PickEnded to_end = nullptr) {
        drain();
        const auto start = std::chrono::steady_clock::now();
        const pid_t child =
            spawn(arguments, environment_with({"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy"}));
        std::optional<FirstPaint> painted;
        auto deadline = start + std::chrono::seconds(30);
        std::optional<double> drawn;
        while (!(painted && drawn) && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&wait, 1, 100);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const std::uint8_t type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                    if (created->parent == root_) {
                        const std::uint32_t mask = XCB_EVENT_MASK_EXPOSURE;
                        xcb_change_window_attributes(connection_, created->window, XCB_CW_EVENT_MASK, &mask);
                        xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                          XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                        xcb_flush(connection_);
                    }
                } else if ((type == XCB_EXPOSE || type == XCB_MAP_NOTIFY) && !painted) {
                    // The map reaches this client through the root, so it is never missed; a window's Expose
                    // follows its map at once on a server without a window manager.
                    const xcb_window_t window =
                        type == XCB_EXPOSE ? reinterpret_cast<xcb_expose_event_t*>(event)->window
                                           : reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                    painted = FirstPaint{
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                        std::chrono::system_clock::now(), title_of(window)};
                }
                else if (type == damage_event_ && !drawn) {
                    drawn = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                }
                std::free(event);
            }
            if (xcb_connection_has_error(connection_) != 0) {
                break;
            }
            if (painted && !drawn) {
                // A window mapped before this client could follow its contents is never seen drawn.
                deadline = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(2));
            }
        }
        pid_t ended = child;
        if constexpr (!std::is_same_v<PickEnded, std::nullptr_t>) {
            ended = to_end(child);
        }
        ::kill(ended, SIGKILL);
        ::waitpid(child, nullptr, 0);  // a tracer ends once its tracee has
        if (!painted) {
            throw std::runtime_error(arguments[0] + " showed no window");
        }
        painted->drawn_seconds = drawn.value_or(0);
        return *painted;
    }

    // The same, started again (at most three times) when the window's drawing was not seen.
    template <typename PickEnded = std::nullptr_t>
    FirstPaint run_seen_drawn(const std::vector<std::string>& arguments, PickEnded to_end = nullptr) {
        FirstPaint first = run(arguments, to_end);
        for (int retry = 0; retry < 2 && first.drawn_seconds == 0; ++retry) {
            first = run(arguments, to_end);
        }
        return first;
    }

  private:
    std::string title_of(xcb_window_t window) {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
        std::string title;
        if (reply != nullptr) {
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
        }
        return title;
    }
    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::free(event);
        }
    }
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t damage_event_ = 0;
};

// The first child of a process, once it has one (a tracer's tracee).
inline pid_t first_child_of(pid_t parent) {
    for (int round = 0; round < 2000; ++round) {
        std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                               "/children");
        pid_t child = 0;
        if (children >> child && child > 0) {
            return child;
        }
        ::usleep(1000);
    }
    return parent;
}

// The disk syncs a trace written by strace -f -ttt shows before a moment of the wall clock.
inline int syncs_before(const std::string& trace_file, std::chrono::system_clock::time_point moment,
                        std::string* calls = nullptr) {
    const double limit = std::chrono::duration<double>(moment.time_since_epoch()).count();
    std::ifstream trace(trace_file);
    std::string line;
    int count = 0;
    while (std::getline(trace, line)) {
        std::istringstream fields(line);
        std::string process;
        double seconds = 0;
        std::string call;
        if (!(fields >> process >> seconds >> call) || seconds >= limit || call.find("resumed>") != std::string::npos ||
            call.rfind("+++", 0) == 0 || call.rfind("---", 0) == 0) {
            continue;
        }
        if (call.rfind("<...", 0) == 0 || line.find("MS_ASYNC") != std::string::npos) {
            continue;  // the end of a call already counted; an msync that does not wait for the disk
        }
        ++count;
        if (calls != nullptr) {
            *calls += (calls->empty() ? "" : "; ") + line;
        }
    }
    return count;
}

}  // namespace bench
