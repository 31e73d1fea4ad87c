#include <cmath>
#include <string>

#include "data/database.h"
#include "data/journal.h"
#include "data/operations_admin.h"

namespace {

// Whether an item other than this one holds the value in the column (none is held by nobody).
bool taken_by_another(Connection& connection, std::string_view column, std::int64_t identifier,
                      const Value& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        return false;
    }
    Statement other = connection.prepare("SELECT 1 FROM Items WHERE \"" + std::string(column) +
                                         "\" = ?1 AND \"ID\" <> ?2 LIMIT 1");
    other.bind(1, value);
    other.bind(2, identifier);
    return other.step();
}

}  // namespace

ItemPropertyOutcome set_item_property(std::int64_t identifier, ItemProperty property, const Value& value) {
    const ItemPropertyColumn& column = item_property_column(property);
    if (const auto* amount = std::get_if<double>(&value); amount != nullptr && !std::isfinite(*amount)) {
        return Refusal::not_finite;
    }
    // Tried again, as a whole, when another counter's transaction conflicts with it.
    return retry_conflicts([&]() -> ItemPropertyOutcome {
        Connection connection;
        Transaction transaction(connection);
        // Both checks under the transaction's lock: what they find still holds when the value is written.
        Statement stored =
            connection.prepare("SELECT \"" + std::string(column.column) + "\" FROM Items WHERE \"ID\" = ?1");
        stored.bind(1, identifier);
        if (!stored.step()) {
            return Refusal::item_missing;
        }
        PropertySet set{.value_old = stored.column(0), .value_new = value};
        stored.reset();
        if (column.unique && taken_by_another(connection, column.column, identifier, value)) {
            return ValueTaken{};
        }
        set_value_journaled(journal_admin, "Items", Value{identifier}, column.column, value);
        transaction.commit();
        return set;
    });
}
