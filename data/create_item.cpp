#include "data/database.h"
#include "data/journal.h"
#include "data/operations_admin.h"

ItemCreated create_item() {
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> ItemCreated {
        Connection connection;
        Transaction transaction(connection);
        // The free ID and name are chosen under this transaction's lock, so no second writer can take them
        // before the row is in.
        ItemCreated created;
        created.identifier = append_items();
        Statement name = connection.prepare(R"sql(SELECT "Name" FROM Items WHERE "ID" = ?1)sql");
        name.bind(1, created.identifier);
        name.step();
        created.name = value_text(name.column(0));
        name.reset();
        append_journal({.who = journal_admin,
                        .action = "Item Created",
                        .subject = created.name + " (ID " + std::to_string(created.identifier) + ")"});
        transaction.commit();
        return created;
    });
}
