#include "data/refund_rules.h"

namespace {

// The item's name in a journal subject, "Cola (ID 3)".
std::string subject_item_name(const std::string& subject) {
    const std::size_t open = subject.rfind(" (ID ");
    return open == std::string::npos ? subject : subject.substr(0, open);
}

}  // namespace

NameStanding judge_item_name(const std::string& name, bool named_now,
                             const std::vector<JournalEntry>& since) {
    bool touched = false;
    bool only_deleted = true;
    for (const JournalEntry& entry : since) {
        const bool concerns = entry.action == "Name Set"
                                  ? entry.value_old == name || entry.value_new == name
                                  : (entry.action == "Item Created" || entry.action == "Item Deleted") &&
                                        subject_item_name(entry.subject) == name;
        if (concerns) {
            touched = true;
            only_deleted = only_deleted && entry.action == "Item Deleted";
        }
    }
    if (named_now) {
        return touched ? NameStanding::unclear : NameStanding::same;
    }
    // Renamed away, it still exists under another name, which the purchase does not tell.
    return only_deleted ? NameStanding::gone : NameStanding::unclear;
}
