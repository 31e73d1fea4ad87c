// The journal: every change that History does not record, one row each, written in the same transaction
// as the change itself, so that a change and its entry are kept together or not at all. Never trimmed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/data.h"

// Who makes the administrator's changes; a user's own changes name the username.
inline constexpr const char* journal_admin = "Admin";

struct JournalEntry {
    std::string who;      // journal_admin or the username
    std::string action;   // what happened: "Balance Set", "Item Deleted", ...
    std::string subject;  // what it happened to: a username, an item, a setting, "History"
    std::optional<std::string> value_old{}, value_new{};
    bool operator==(const JournalEntry&) const = default;
};

// The optional setting that names this counter in the journal; the computer's host name where it is absent
// or empty. Each counter's own, in its settings file.
inline constexpr const char* counter_name_setting = "Counter Name";
std::string get_counter_name();

// Appends the entry with the date and time of now and the counter's name (get_counter_name), inside the
// enclosing in_transaction if there is one; returns its ID.
std::int64_t append_journal(const JournalEntry& entry);
// Every entry, newest first: ID, Date, Time, Who, Action, Subject, Old Value, New Value (none when absent).
// None at all in a database that has no journal yet.
Rows get_data_journal();
// The same entries, each with its Counter last, given one at a time to `each` as the database reads them,
// valid only during the call, in one read transaction; nothing of the whole is held. None in a database that
// has no journal yet.
void read_data_journal(const std::function<void(std::span<const ValueView> entry)>& each);
// The entries written since a moment given as History writes it ("%Y-%m-%d", "%H:%M:%S"), oldest first.
// Those of the hour before it come too, since a clock set back in autumn writes an hour's times twice;
// a moment that is no date and time gives every entry.
std::vector<JournalEntry> get_journal_since(const std::string& date, const std::string& time);

// How a journal entry names a user and an item: "First Last (username)" as History names a user, and
// "Name (ID n)".
std::string journal_user_subject(const std::string& username);
std::string journal_item_subject(const Value& identifier);

// Sets one property of a user (table "Users", key "Username") or an item ("Items", key "ID") and journals
// it in the same transaction, with the values before and after as the windows show them. A password is
// journaled only as set; a picture as added, changed or removed, never with its bytes.
void set_value_journaled(const std::string& who, std::string_view table, const Value& identifier,
                         std::string_view property, const Value& value);
// Deletes a user (with the balance it had) or an item (with its stock), journaled in the same transaction.
void delete_entry_journaled(const std::string& who, std::string_view table, const Value& identifier);

using SettingChanges = std::vector<std::pair<std::string, SettingValue>>;
// Stores the settings as set_value_settings does, in one replacement of the file, and journals each one
// whose value changes (the admin password only as set, whatever it was), then the extra entries. The file
// is first written in full under a pending name that carries the last entry's ID, inside the transaction
// that appends the entries; after the commit it is renamed over the settings file. A kill in between is
// settled at the next start by recover_pending_settings, so the Save is whole or absent, journal included.
void set_value_settings_journaled(const SettingChanges& settings, const std::string& who,
                                  const std::vector<JournalEntry>& extra = {});
// At start, with the Data folder held and before the settings are read: a pending settings file whose
// journal entry was committed is put in place; any other is deleted, and so are the temporary files of writes
// cut short (remove_settings_temporaries). Returns how many were put in place.
int recover_pending_settings();
// The pending name of the settings file for a journal entry's ID, in the Data folder.
std::string pending_settings_path(std::int64_t journal_identifier);
