/*
 * Judges whether a username still means the same user: gone when not registered now, unclear when
 * the entries since show it registered or deleted, otherwise the same.
 */
#include "data/refund_rules.h"

NameStanding judge_username(const std::string& username, bool registered_now,
                            const std::vector<JournalEntry>& since) {
    if (!registered_now) {
        return NameStanding::gone;
    }
    for (const JournalEntry& entry : since) {
        if ((entry.action == "User Registered" || entry.action == "User Deleted") &&
            read_history_username(entry.subject) == username) {
            return NameStanding::unclear;
        }
    }
    return NameStanding::same;
}
