// The local date and time as the books write them ("YYYY-MM-DD", "HH:MM:SS"), from one clock reading so
// that a row written at midnight cannot mix two days.
#pragma once

#include <string>

struct LocalMoment {
    std::string date, time;
};

LocalMoment now_local();
