#include "data/database.h"
#include "data/journal.h"
#include "data/operations_entry.h"

Outcome<ProfileUpdated> update_profile(const ProfileChange& change) {
    // Hashed before the transaction, which then holds both changes or neither.
    const std::optional<std::string> hash =
        change.password ? std::optional<std::string>(hash_password(*change.password)) : std::nullopt;
    ProfileUpdated done{.password_set = hash.has_value(), .ask_log_out_set = change.ask_log_out.has_value()};
    if (!hash && !change.ask_log_out) {
        return done;
    }
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<ProfileUpdated> {
        Connection connection;
        Transaction transaction(connection);
        if (!get_exists_table("Users", "Username", Value{change.username})) {
            return Refusal::user_missing;
        }
        // The user's own changes, journaled under the username.
        if (hash) {
            set_value_journaled(change.username, "Users", Value{change.username}, "Password", Value{*hash});
        }
        if (change.ask_log_out) {
            set_value_journaled(change.username, "Users", Value{change.username}, "Ask Log Out",
                                Value{std::int64_t{*change.ask_log_out ? 1 : 0}});
        }
        transaction.commit();
        return done;
    });
}
