#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <vector>

#include "backup_copies.h"

namespace fs = std::filesystem;

namespace backup_copies {

namespace {

constexpr std::size_t days_kept = 14;
constexpr std::size_t weeks_kept = 8;
constexpr std::size_t months_kept = 12;

struct Copy {
    fs::path path;
    CopyName name;
    bool kept = false;
};

// Weeks start on Monday: 1970-01-01 was a Thursday.
int week_of(int day) {
    const int from_monday = day + 3;
    return from_monday >= 0 ? from_monday / 7 : (from_monday - 6) / 7;
}

int month_of(int day) {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
    return static_cast<int>(date.year()) * 12 + static_cast<int>(static_cast<unsigned>(date.month()));
}

// The copies of the folder that count: named as copies, dated today or before, and sound (or, with
// headers_only, whole by their header). The damaged ones are moved aside on the way. False when a stop was
// asked for before every copy was checked.
bool sound_copies(std::chrono::system_clock::time_point now, const std::stop_token& stop, CopyCheck check,
                  std::vector<Copy>& copies) {
    const int today = local_minute(now).day;
    std::vector<Copy> named;
    for (const fs::directory_entry& entry : fs::directory_iterator(backups_folder())) {
        const std::optional<CopyName> name = parse_copy_name(entry.path().filename().string());
        if (entry.is_regular_file() && name && name->day <= today) {
            named.push_back({.path = entry.path(), .name = *name});
        }
    }
    for (Copy& copy : named) {
        if (stop.stop_requested()) {
            return false;
        }
        if (check == CopyCheck::every_copy ? copy_fault(copy.path).has_value() : !looks_whole(copy.path)) {
            move_aside(copy.path);
        } else {
            copies.push_back(std::move(copy));
        }
    }
    return true;
}

// Among the copies not kept yet, newest first: the oldest copy of each of the first `count` periods is kept,
// and every copy of those periods is dealt with.
template <typename PeriodOf>
void keep_oldest_of_each(std::vector<Copy*>& left, std::size_t count, PeriodOf period_of) {
    std::vector<int> periods;
    for (Copy* copy : left) {
        const int period = period_of(copy->name.day);
        if (periods.size() < count && std::find(periods.begin(), periods.end(), period) == periods.end()) {
            periods.push_back(period);
        }
    }
    for (const int period : periods) {
        Copy* oldest = nullptr;
        for (Copy* copy : left) {
            if (period_of(copy->name.day) == period) {
                oldest = copy;  // newest first: the last one met is the oldest
            }
        }
        oldest->kept = true;
    }
    std::vector<Copy*> rest;
    for (Copy* copy : left) {
        if (std::find(periods.begin(), periods.end(), period_of(copy->name.day)) == periods.end()) {
            rest.push_back(copy);
        }
    }
    left = std::move(rest);
}

}  // namespace

void keep_retained_copies(std::chrono::system_clock::time_point now, const std::stop_token& stop,
                          CopyCheck check) {
    std::vector<Copy> copies;
    if (!sound_copies(now, stop, check, copies)) {
        return;
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& first, const Copy& second) {
        return first.name.day != second.name.day ? first.name.day > second.name.day
                                                 : first.name.rank() > second.name.rank();
    });
    // Every copy of the newest days, those made before a change included.
    std::set<int> days;
    std::vector<Copy*> left;
    for (Copy& copy : copies) {
        if (days.contains(copy.name.day) || days.size() < days_kept) {
            days.insert(copy.name.day);
            copy.kept = true;
        } else {
            left.push_back(&copy);
        }
    }
    keep_oldest_of_each(left, weeks_kept, week_of);
    keep_oldest_of_each(left, months_kept, month_of);
    if (stop.stop_requested()) {
        return;
    }
    for (const Copy& copy : copies) {
        if (!copy.kept) {
            fs::remove(copy.path);
        }
    }
}

}  // namespace backup_copies
