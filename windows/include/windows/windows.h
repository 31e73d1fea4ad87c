// Every window of the program: each builds its window, runs its loop and returns the next state.
#pragma once

#include <optional>
#include <string>

// The states of the program's window loop: the window each opens, or the end of the program.
enum class WindowState {
    welcome,
    store,
    profile,
    register_user,
    info,
    admin,
    history,
    users,
    test,
    stats,
    event,
    settings,
    items,
    stock,
    reports,
    exit
};

// Whom a Store serves: a logged-in user, a guest paying at once, or the administrator buying as a user.
enum class Mode { user, guest, admin };

// What the Welcome, Store and Users windows return: the next state and whom the next Store serves.
struct WindowResult {
    WindowState state;
    std::optional<std::string> username;  // none for guests and when nobody is logged in
    Mode mode = Mode::user;
    bool operator==(const WindowResult&) const = default;
};

WindowResult window_welcome();
WindowState window_register();
WindowResult window_store(const std::optional<std::string>& username, Mode mode);
WindowState window_profile(const std::string& username);
// The user's own last purchases over the Profile; true when it was left idle, for the Profile to log out.
bool window_my_purchases(const std::string& username);
WindowState window_info();
void window_donate();
std::string get_info();
std::string get_year();
WindowState window_admin_control_panel();
WindowResult window_users();
WindowState window_test();
WindowState window_stats();
WindowState window_event();
WindowState window_settings();
WindowState window_history();
WindowState window_items();
WindowState window_stock();
WindowState window_reports();
bool window_program_setup_wizard();
std::string get_onboarding_1();
std::string get_onboarding_2();
std::string get_onboarding_3();
std::string get_onboarding_4();
