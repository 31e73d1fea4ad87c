/*
 * Keeps the process's one data folder and builds each path from it on every call, so a changed
 * root shows in the next path asked for.
 */
#include "data/data_root.h"

#include "data/backup_state.h"
#include "data/data.h"
#include "data/database.h"

namespace {

std::filesystem::path& root() {
    static std::filesystem::path folder = data_folder_name;
    return folder;
}

std::string inside(const char* name) {
    return (root() / name).string();
}

}  // namespace

const std::filesystem::path& data_root() {
    return root();
}

void set_data_root(const std::filesystem::path& folder) {
    root() = folder;
}

std::string database_path() {
    return inside("Database.db");
}

std::string settings_path() {
    return inside("Settings.yaml");
}

std::string lock_path() {
    return inside("Tuckbook.lock");
}

std::string backups_folder_path() {
    return inside("Backups");
}

void reset_data_state() {
    // Connections are closed and the folder unlocked while the root still names the folder in use.
    choose_books_server(std::nullopt);
    unlock_data_folder();
    root() = data_folder_name;
    set_attempt_clock({});
    take_backup_failure();
    set_backup_step_hook({});
}
