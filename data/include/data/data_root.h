// Where the program keeps its files: one Data folder, chosen once at start, and every path into it.
#pragma once

#include <filesystem>
#include <string>

// The folder's own name, as it stands in the working directory and beside the executable.
inline constexpr const char* data_folder_name = "Data";

// The Data folder. Until set_data_root chooses another it is "Data", relative to the working directory, so
// the paths below (and the messages that name them) read "Data/Settings.yaml" and so on.
const std::filesystem::path& data_root();
// Chooses the Data folder for every later access; the program does so once, at start.
void set_data_root(const std::filesystem::path& folder);

// The files and folders inside it.
std::string database_path();        // Database.db
std::string settings_path();        // Settings.yaml
std::string lock_path();            // Tuckbook.lock
std::string backups_folder_path();  // Backups

// Gives back the folder lock (if this process holds it) and returns the Data folder to its first choice:
// a process that runs one start after another, as a test program does, begins each from nothing.
// A backup's failure and step hook are forgotten too.
void reset_data_state();
