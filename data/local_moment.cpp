/*
 * Splits one clock reading into date and time; each 16-byte buffer has room for its 10 or 8
 * characters and the terminating null.
 */
#include "local_moment.h"

#include <ctime>
#include <stdexcept>

LocalMoment now_local() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        throw std::runtime_error("The local time could not be read");
    }
    char date[16];
    char time[16];
    return {std::string(date, std::strftime(date, sizeof date, "%Y-%m-%d", &local)),
            std::string(time, std::strftime(time, sizeof time, "%H:%M:%S", &local))};
}
