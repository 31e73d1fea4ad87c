/*
 * Changes one column of a user's row and returns the old value beside the new one. The old value
 * is read in the same transaction that writes and journals the new one, so the pair returned
 * matches the change made.
 */
#include <string_view>

#include "data/database.h"
#include "data/journal.h"
#include "data/operations_admin.h"

namespace {

std::string_view user_column(UserProperty property) {
    switch (property) {
        case UserProperty::first_name:
            return "First Name";
        case UserProperty::last_name:
            return "Last Name";
        case UserProperty::locked:
            break;
    }
    // Reached for locked, and for a value outside the enumeration.
    return "Locked";
}

}  // namespace

Outcome<PropertySet> set_user_property(const std::string& username, UserProperty property,
                                       const Value& value) {
    const std::string_view column = user_column(property);
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<PropertySet> {
        Connection connection;
        Transaction transaction(connection);
        // The column name is joined into the text because a placeholder can stand only for a
        // value; it comes from user_column's fixed names, never from the caller.
        Statement stored =
            connection.prepare("SELECT \"" + std::string(column) + "\" FROM Users WHERE \"Username\" = ?1");
        stored.bind(1, username);
        if (!stored.step()) {
            return Refusal::user_missing;
        }
        PropertySet set{.value_old = stored.column(0), .value_new = value};
        stored.reset();
        set_value_journaled(journal_admin, "Users", Value{username}, column, value);
        transaction.commit();
        return set;
    });
}
