/*
 * Records in the journal that the administrator logged in as a user. The user's row is read for
 * the entry's subject, such as "Ann Lee (ann)", and an unknown username is refused before anything
 * is written.
 */
#include "data/database.h"
#include "data/journal.h"
#include "data/operations_admin.h"

Outcome<LoggedInAsUser> log_in_as_user(const std::string& username) {
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<LoggedInAsUser> {
        Connection connection;
        Transaction transaction(connection);
        Statement stored =
            connection.prepare(R"sql(SELECT "First Name", "Last Name" FROM Users WHERE "Username" = ?1)sql");
        stored.bind(1, username);
        if (!stored.step()) {
            return Refusal::user_missing;
        }
        const std::string subject =
            value_text(stored.column(0)) + " " + value_text(stored.column(1)) + " (" + username + ")";
        // Ends the SELECT, so that it is not still open during the write and the commit.
        stored.reset();
        append_journal({.who = journal_admin, .action = "Logged In As User", .subject = subject});
        transaction.commit();
        return LoggedInAsUser{};
    });
}
