#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "data/ledger.h"
#include "data/lost_books.h"

namespace {

bool digits_at(const std::string& text, std::size_t start, std::size_t count) {
    return start + count <= text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start),
                       text.begin() + static_cast<std::ptrdiff_t>(start + count),
                       [](unsigned char character) { return std::isdigit(character) != 0; });
}

struct DatedName {
    std::string day;
    int rank = 0;  // the day's own copy above every copy before a change, which go by their minute
};

// "Database YYYY-MM-DD.db" and "Database YYYY-MM-DD HHMM.db", the names --restore takes a day's copy from.
std::optional<DatedName> dated_name(const std::string& name) {
    const std::string prefix = "Database ";
    if (!name.starts_with(prefix) || !digits_at(name, 9, 4) || name.substr(13, 1) != "-" ||
        !digits_at(name, 14, 2) || name.substr(16, 1) != "-" || !digits_at(name, 17, 2)) {
        return std::nullopt;
    }
    const std::string day = name.substr(9, 10);
    const std::string rest = name.substr(19);
    if (rest == ".db") {
        return DatedName{day, 24 * 60};
    }
    if (rest.size() == 8 && rest[0] == ' ' && digits_at(rest, 1, 4) && rest.substr(5) == ".db") {
        return DatedName{day, std::stoi(rest.substr(1, 2)) * 60 + std::stoi(rest.substr(3, 2))};
    }
    return std::nullopt;
}

}  // namespace

std::optional<RestorableCopy> get_newest_restorable_copy(const std::vector<BackupListing>& listing) {
    // For each day, the copy that --restore of that day takes, and whether it is sound.
    struct Taken {
        int rank = -1;
        const BackupListing* copy = nullptr;
    };
    std::map<std::string, Taken> days;
    for (const BackupListing& copy : listing) {
        if (const std::optional<DatedName> name = dated_name(copy.path.filename().string())) {
            Taken& taken = days[name->day];
            if (name->rank > taken.rank) {
                taken = {name->rank, &copy};
            }
        }
    }
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
        if (!day->second.copy->fault) {
            return RestorableCopy{day->second.copy->path, day->first};
        }
    }
    return std::nullopt;
}
