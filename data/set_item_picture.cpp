/*
 * Replaces or clears an item's picture in one journaled transaction and reports whether it had one
 * before.
 */
#include "data/database.h"
#include "data/journal.h"
#include "data/operations_admin.h"

Outcome<PictureSet> set_item_picture(std::int64_t identifier, const std::optional<Blob>& picture) {
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> Outcome<PictureSet> {
        // Opened inside the retried function, so each attempt reads the item afresh.
        Connection connection;
        Transaction transaction(connection);
        Statement stored =
            connection.prepare(R"sql(SELECT "Image" IS NOT NULL FROM Items WHERE "ID" = ?1)sql");
        stored.bind(1, identifier);
        if (!stored.step()) {
            return Refusal::item_missing;
        }
        const PictureSet set{.had_picture = value_boolean(stored.column(0))};
        // The value is already copied into set; the reset ends the read before the write.
        stored.reset();
        // No picture given writes NULL, which clears the stored one.
        set_value_journaled(journal_admin, "Items", Value{identifier}, "Image",
                            picture ? Value{*picture} : Value{});
        transaction.commit();
        return set;
    });
}
