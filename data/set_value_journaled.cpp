/*
 * Changes or deletes a row of Users or Items and appends the journal entry about it, both within
 * one in_transaction call. The subject and the old value are read before the change, because
 * afterwards the row would give the new name or be gone. Both operations call is_users first, so
 * another table is refused before anything is read.
 */
#include <stdexcept>
#include <string>
#include <variant>

#include "data/journal.h"

namespace {

bool is_users(std::string_view table) {
    if (table == "Users") {
        return true;
    }
    if (table == "Items") {
        return false;
    }
    // Throws rather than returning false, which would have an unknown table handled as Items.
    throw std::invalid_argument("Only users and items are journaled this way, not \"" + std::string(table) +
                                "\"");
}

const char* key_column(std::string_view table) {
    return is_users(table) ? "Username" : "ID";
}

// A stored value as the windows show it: money with its sign, a yes-or-no property as "True" or "False".
std::optional<std::string> shown_value(std::string_view property, const Value& value) {
    // Null and binary values get no text, so the entry's field stays unset.
    if (std::holds_alternative<std::monostate>(value) || std::holds_alternative<Blob>(value)) {
        return std::nullopt;
    }
    // Has to come before the integer test: a flag stored as 1 would otherwise be shown as "1"
    // instead of "True".
    if (property == "Locked" || property == "Ask Log Out") {
        return value_boolean(value) ? "True" : "False";
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*number);
    }
    if (const auto* amount = std::get_if<double>(&value)) {
        return convert_money(*amount);
    }
    // Only text is expected here; std::get throws if the value holds anything else.
    return std::get<std::string>(value);
}

std::string picture_action(const Value& before, const Value& after) {
    // The new value is tested first, so clearing a picture that was already null still counts as
    // removed.
    if (std::holds_alternative<std::monostate>(after)) {
        return "Picture Removed";
    }
    return std::holds_alternative<std::monostate>(before) ? "Picture Added" : "Picture Changed";
}

}  // namespace

// Gives "Ann Lee (alee)" for the username alee with the names Ann and Lee.
std::string journal_user_subject(const std::string& username) {
    const Value first = get_value_table("Users", "Username", Value{username}, "First Name");
    const Value last = get_value_table("Users", "Username", Value{username}, "Last Name");
    return value_text(first) + " " + value_text(last) + " (" + username + ")";
}

std::string journal_item_subject(const Value& identifier) {
    const Value name = get_value_table("Items", "ID", identifier, "Name");
    return value_text(name) + " (ID " + std::to_string(value_whole_number(identifier)) + ")";
}

void set_value_journaled(const std::string& who, std::string_view table, const Value& identifier,
                         std::string_view property, const Value& value) {
    const bool users = is_users(table);
    in_transaction([&] {
        // Read inside the transaction, so the old value is the one the change replaces.
        const std::string subject =
            users ? journal_user_subject(value_text(identifier)) : journal_item_subject(identifier);
        // Must stay ahead of set_value_table, or the entry would show the new value as the old
        // one.
        const Value before = get_value_table(table, key_column(table), identifier, property);
        set_value_table(table, key_column(table), identifier, property, value);
        JournalEntry entry{.who = who, .action = std::string(property) + " Set", .subject = subject};
        // A picture's entry tells what happened through its action alone, and its values stay
        // unset; a change of "Locked" keeps the action "Locked Set" and carries both values.
        if (property == "Image") {
            entry.action = picture_action(before, value);
        } else if (property != "Password") {  // neither a password nor its hash is ever journaled
            entry.value_old = shown_value(property, before);
            entry.value_new = shown_value(property, value);
        }
        append_journal(entry);
    });
}

void delete_entry_journaled(const std::string& who, std::string_view table, const Value& identifier) {
    const bool users = is_users(table);
    in_transaction([&] {
        const std::string subject =
            users ? journal_user_subject(value_text(identifier)) : journal_item_subject(identifier);
        // The one figure of the deleted row that its entry keeps, as the old value; there is no
        // new one.
        const char* kept = users ? "Balance" : "Stock";
        const Value before = get_value_table(table, key_column(table), identifier, kept);
        delete_entry_table(table, key_column(table), identifier);
        append_journal({.who = who,
                        .action = users ? "User Deleted" : "Item Deleted",
                        .subject = subject,
                        .value_old = shown_value(kept, before)});
    });
}
