// Every window of the program: each builds its window, runs its loop and returns the next state.
#pragma once

#include <optional>
#include <string>

// What the Welcome, Store and Users windows return: the next state and whom the next Store serves.
struct WindowResult {
    std::string state;
    std::optional<std::string> username;  // none for guests and when nobody is logged in
    std::string mode = "user";            // "user", "guest" or "admin"
    bool operator==(const WindowResult&) const = default;
};

WindowResult window_welcome();
std::string window_register();
WindowResult window_store(const std::optional<std::string>& username, const std::string& mode);
std::string window_profile(const std::string& username);
std::string window_info();
void window_donate();
std::string get_info();
std::string get_year();
std::string window_admin_control_panel();
WindowResult window_users();
std::string window_test();
std::string window_stats();
std::string window_event();
std::string window_settings();
std::string window_history();
std::string window_items();
bool window_program_setup_wizard();
std::string get_onboarding_1();
std::string get_onboarding_2();
std::string get_onboarding_3();
std::string get_onboarding_4();
