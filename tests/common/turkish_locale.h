// A Turkish locale for the tests that make sure no text rule follows the locale ("I" lower-cases to "ı"
// there). When the system has none installed, the test compiles one into its own working directory.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tests {

// Switches the whole program to tr_TR.UTF-8; false when the locale could neither be found nor made.
inline bool use_turkish_locale() {
    if (std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr) {
        return true;
    }
    const std::filesystem::path folder = std::filesystem::current_path() / "locales";
    std::filesystem::create_directories(folder);
    const std::string command =
        "localedef -c -i tr_TR -f UTF-8 '" + (folder / "tr_TR.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        return false;
    }
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
}

// Puts the locale back as it was when the guard was made.
struct LocaleGuard {
    std::string previous = std::setlocale(LC_ALL, nullptr);
    LocaleGuard() = default;
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;
    ~LocaleGuard() {
        std::setlocale(LC_ALL, previous.c_str());
        unsetenv("LOCPATH");
    }
};

}  // namespace tests
