/*
 * Gathers what a refund decision needs to know about one highlighted purchase: its History row,
 * whether it was refunded, and the item and user as they stand now. read_refund_facts fills one
 * RefundFacts step by step and returns early with what it has when a step fails. The parties come
 * from the recorded username and ID if there are any, otherwise from the names in the row, checked
 * against the journal. A fact left unset tells the decision that the thing wasn't found.
 */
#include <optional>
#include <string>
#include <variant>

#include "data/database.h"
#include "data/journal.h"
#include "data/table_layouts.h"
#include "refund_facts.h"

namespace {

std::optional<std::string> optional_text(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return std::nullopt;
}

// A null sum counts as zero here, so it isn't passed on to value_amount.
double amount_or_zero(const Value& value) {
    return std::holds_alternative<std::monostate>(value) ? 0.0 : value_amount(value);
}

void read_item(RefundFacts& facts, std::int64_t identifier) {
    constexpr std::size_t name_column = schema_position("Items", "Name");
    constexpr std::size_t stock_column = schema_position("Items", "Stock");
    const std::optional<Row> item = get_data_item(identifier);
    // The ID, name and stock are set together or not at all, so a deleted item leaves all three
    // unset.
    if (!item) {
        return;
    }
    facts.item_identifier = identifier;
    facts.item_name = value_text((*item)[name_column]);
    facts.item_stock = value_whole_number((*item)[stock_column]);
}

void read_user(RefundFacts& facts, const std::string& username) {
    Connection connection;
    Statement user = connection.prepare(R"sql(SELECT "Balance" FROM Users WHERE "Username" = ?1)sql");
    user.bind(1, username);
    // The username is set only when the user still exists, so it comes with a balance.
    if (user.step()) {
        facts.username = username;
        facts.user_balance = value_amount(user.column(0));
    }
}

// A purchase recorded with its parties: the buyer and the item themselves, as they are now.
void read_recorded_parties(RefundFacts& facts, const PurchaseParties& parties) {
    if (parties.item_identifier) {
        read_item(facts, *parties.item_identifier);
    }
    // The buyer is looked up only if the History row names a user as well; a guest's purchase
    // names none.
    if (facts.user && parties.username) {
        read_user(facts, *parties.username);
    }
}

// A purchase from before: the names it gives, as long as the journal since shows them standing for the same
// user and item.
void read_named_parties(RefundFacts& facts, const PurchaseLine& line, const Value& date, const Value& time) {
    // Only what the journal holds from the moment of the purchase on can show that a name has
    // passed to another item or user.
    const std::vector<JournalEntry> since = get_journal_since(value_text(date), value_text(time));
    const bool named = get_exists_table("Items", "Name", Value{line.name});
    switch (judge_item_name(line.name, named, since)) {
        // The name still means the item that was sold, so its present ID can be looked up by it.
        // An unclear name only sets a flag, and one that is gone leaves the item unset.
        case NameStanding::same:
            read_item(facts, value_whole_number(get_value_table("Items", "Name", Value{line.name}, "ID")));
            break;
        case NameStanding::unclear:
            facts.item_unclear = true;
            break;
        case NameStanding::gone:
            break;
    }
    const std::optional<std::string> username =
        facts.user ? read_history_username(*facts.user) : std::nullopt;
    // Without a username in the row there is no user to judge, and the user facts stay unset.
    if (!username) {
        return;
    }
    const bool registered = get_exists_table("Users", "Username", Value{*username});
    switch (judge_username(*username, registered, since)) {
        case NameStanding::same:
            read_user(facts, *username);
            break;
        case NameStanding::unclear:
            facts.user_unclear = true;
            break;
        case NameStanding::gone:
            break;
    }
}

}  // namespace

RefundFacts read_refund_facts(const std::vector<Value>& highlighted) {
    RefundFacts facts{.highlighted = highlighted.size()};
    // The count is kept even when it isn't one, so the decision can tell none from several.
    if (highlighted.size() != 1) {
        return facts;
    }
    const Value& identifier = highlighted.front();
    facts.purchase_identifier = value_whole_number(identifier);
    // The row in one read, with whether it was refunded.
    Connection connection;
    Statement row = connection.prepare(
        R"sql(SELECT "Action", "Description", "User", "Total", "Profit", "Date", "Time",
EXISTS (SELECT 1 FROM Refunds WHERE "Purchase ID" = History."ID") FROM History WHERE "ID" = ?1)sql");
    row.bind(1, identifier);
    if (!row.step()) {
        return facts;
    }
    facts.action = optional_text(row.column(0)).value_or("");
    facts.description = optional_text(row.column(1)).value_or("");
    const std::optional<PurchaseLine> line = read_purchase_description(facts.description);
    // For another action, or a description that can't be read, the sums and parties keep their
    // defaults.
    if (facts.action != "Purchase" || !line) {
        return facts;
    }
    facts.user = optional_text(row.column(2));
    facts.total = amount_or_zero(row.column(3));
    facts.profit = amount_or_zero(row.column(4));
    facts.refunded = value_boolean(row.column(7));
    // Taken out before the reset, since the row's columns are no longer there to read after it.
    const Value date = row.column(5);
    const Value time = row.column(6);
    row.reset();
    // Recorded parties come first, because a username and an ID are carried along when they
    // change, while the names in the description stay as they were written.
    if (const std::optional<PurchaseParties> parties = get_purchase_parties(facts.purchase_identifier)) {
        read_recorded_parties(facts, *parties);
    } else {
        read_named_parties(facts, *line, date, time);
    }
    return facts;
}
