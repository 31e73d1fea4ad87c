#include <ctime>
#include <fstream>

#include "app/crash_log.h"

std::optional<std::filesystem::path> write_crash_log(std::string_view report,
                                                     const std::filesystem::path& folder) {
    try {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local) == nullptr) {
            return std::nullopt;
        }
        char name[64];
        if (std::strftime(name, sizeof name, "Crash Log %Y%m%d %H%M.txt", &local) == 0) {
            return std::nullopt;
        }
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(report.data(), static_cast<std::streamsize>(report.size()));
        file.close();
        if (!file) {
            return std::nullopt;
        }
        return path;
    } catch (...) {
        // Nothing more can be done for a failure that cannot even be logged; the process still exits 1.
        return std::nullopt;
    }
}
