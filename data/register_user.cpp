#include "data/database.h"
#include "data/journal.h"
#include "data/operations_entry.h"

std::variant<UserRegistered, RegistrationRefusal> register_user(const NewUser& user) {
    // Hashed before the transaction: the hash takes a while and needs no lock.
    const std::string stored = hash_password(user.password);
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> std::variant<UserRegistered, RegistrationRefusal> {
        Connection connection;
        Transaction transaction(connection);
        // Looked up under the transaction's lock, so no other account can take the username before the
        // insert.
        if (get_exists_table("Users", "Username", Value{user.username})) {
            return RegistrationRefusal::username_taken;
        }
        Statement insert = connection.prepare(
            R"sql(INSERT INTO Users ("First Name", "Last Name", "Username", "Password") VALUES (?1, ?2, ?3, ?4))sql");
        insert.bind(1, user.name_first);
        insert.bind(2, user.name_last);
        insert.bind(3, user.username);
        insert.bind(4, stored);
        insert.step();
        append_journal({.who = journal_admin,
                        .action = "User Registered",
                        .subject = journal_user_subject(user.username)});
        transaction.commit();
        return UserRegistered{};
    });
}
