// The data store: the database, the settings file, the history log, the notifications and the money and
// row conversions. Every database function opens its own connection, commits once if it wrote, and closes it,
// unless it runs inside in_transaction.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using Blob = std::vector<std::byte>;
using Value = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;  // monostate = none
using Row = std::vector<Value>;
using Rows = std::vector<Row>;
// A value of a row while it is being read: its text or bytes are the database's own, valid only until the
// next row, so that a long read copies nothing.
using ValueView =
    std::variant<std::monostate, std::int64_t, double, std::string_view, std::span<const std::byte>>;
using SettingValue = std::variant<std::string, bool, double>;

// Typed reads of a stored value or a setting. A wrong type throws std::runtime_error naming what was
// expected and what was found. An amount may be stored as a whole number; a boolean in a table is 0 or 1;
// a whole-number setting is a number without a fraction.
std::string value_text(const Value& value);
double value_amount(const Value& value);
std::int64_t value_whole_number(const Value& value);
bool value_boolean(const Value& value);
std::string value_text(const SettingValue& value);
double value_amount(const SettingValue& value);
std::int64_t value_whole_number(const SettingValue& value);
bool value_boolean(const SettingValue& value);

// Lower case by one Unicode rule for the whole program, whatever the locale: one character for one.
std::string lower_text(std::string_view text);

// Storage creation, called once at start-up in this order.
void init_directory();
void init_settings();
void init_users();
void init_items();
void init_notifications();
void init_history();
void init_attempts();
void init_refunds();
void init_journal();
void init_purchases();
void init_stock_counts();
// What a start creates when it is missing: the folder, the tables (all in one transaction), the settings.
// The database is made only on a true first start: where the file or a table every copy holds is missing
// but anything shows the books were kept before, it throws LostBooksError (data/lost_books.h) having made
// and written nothing. A database of an earlier version is upgraded, after a copy (upgrade_database).
void init_storage();
// Checks what init_storage found against what the program reads: every table of the schema and every
// known setting, so that damage is reported at start and not at the first log-in. Throws naming the
// table or the key and the first difference.
void check_storage();
// init_storage and then check_storage, as the program starts: the database is opened once for the tables'
// checks and their creation, and books that are whole are only read, never written or synced.
void start_storage();
// Takes the Data folder for this process, for the rest of its life, so that two copies never write over
// each other's changes; false when another process holds it. Needs the folder (init_directory).
bool lock_data_folder();
// Lets go of the lock this process holds, if any (a process that ends lets go of it anyway).
void unlock_data_folder();

// Keeps a copy of Database.db in the Data folder's Backups/, "Database YYYY-MM-DD.db", made at the first call
// of each local day with SQLite's online backup and verified by its integrity check. A copy of today that no
// longer passes its check is moved aside and made again. After a new copy, the folder keeps every copy of
// the 14 newest days, then the oldest of each of the 8 weeks before them, then the oldest of each of the 12
// months before those. Only files that open as SQLite, pass quick_check and hold the store's tables are
// counted; a damaged one is moved to Backups/Damaged/, and a name dated after today is left alone. A copy
// that cannot be made or fails the check throws, and no backup is deleted; a stop asked for while the older
// copies are checked deletes none either. Runs on any thread, on connections of its own. The copy lets
// writers in between its steps, so a purchase made meanwhile never waits for it.
void backup_database(std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                     const std::stop_token& stop = {});
// A copy "Database YYYY-MM-DD HHMM.db" taken right before a large change (a History trim, a deletion of
// many rows), unless one was taken within the last hour; kept as a copy of that day. Only the new copy is
// checked: the older ones are counted by their headers alone, as this runs on the window's thread.
void backup_database_before_change(
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Runs writes with every database call inside on one connection, in one transaction (BEGIN IMMEDIATE ...
// COMMIT): a user action that writes several rows is stored whole or not at all. An exception rolls the
// transaction back and is thrown on. A call inside another joins it: its writes are kept only if the
// outermost one commits, and its own exception undoes only its own writes.
void in_transaction(const std::function<void()>& writes);
// Whether a failed write is the database refusing the value itself (a number it cannot store, a value
// another row already holds in a unique column) rather than the database failing (a full disk, a damaged
// file, a refused trigger): only the first is the typed value's fault.
bool is_refused_value(const std::exception& failure);

// Table access. Table and column names must belong to the schema; anything else is refused with
// std::invalid_argument. Values are always bound; a double that is not finite is refused as SQLite's
// failures are (DatabaseError, a std::runtime_error).
Rows get_data_table(std::string_view table);
// Every row of Items as get_data_table gives it, but with none in place of each picture: what the item
// lists read. A picture is read by itself (get_value_table) when it is shown.
Rows get_data_items();
// One item's row as get_data_items gives it, or none when no item has this ID.
std::optional<Row> get_data_item(std::int64_t identifier);
// The ID of the item with this barcode, or none when no item has it (a missing barcode matches nothing).
std::optional<std::int64_t> find_item_by_barcode(const std::string& barcode);
// Every row of Users as get_data_table gives it, but with none in place of each password hash: what the
// Users window reads. A hash is read only to check a password.
Rows get_data_users();
// One user's row as get_data_users gives it, or none when no user has this username.
std::optional<Row> get_data_user(const std::string& username);
Value get_value_table(std::string_view table, std::string_view column, const Value& identifier,
                      std::string_view property);
// Several properties of one row in one read, in the order asked (at least one).
Row get_values_table(std::string_view table, std::string_view column, const Value& identifier,
                     std::span<const std::string_view> properties);
void set_value_table(std::string_view table, std::string_view column, const Value& identifier,
                     std::string_view property, const Value& value);
// true when some row of the table holds exactly this value in the column (texts compare case by case).
bool get_exists_table(std::string_view table, std::string_view column, const Value& value);
void delete_entry_table(std::string_view table, std::string_view column, const Value& identifier);
void append_users(const std::string& name_first, const std::string& name_last, const std::string& username,
                  const std::string& password);
std::int64_t append_items();  // returns the new item's ID
bool authenticate_user(const std::string& username, const std::string& password);
std::string hash_password(const std::string& password);
bool verify_password(const std::string& password, const std::string& stored);

// Wrong password tries in a row, kept in Attempts for a subject: "admin" for the admin password, "user:"
// followed by the username as typed for a user's, "counter" for the log-ins of any username. The subject is
// stored only as a hash of itself keyed with a secret of the database's own.
struct FailedAttempts {
    std::int64_t failures = 0;
    std::int64_t last_failure_ms = 0;  // the attempt clock's time of the last one
    bool operator==(const FailedAttempts&) const = default;
};
FailedAttempts get_failed_attempts(std::string_view subject);
// One more wrong try at `now_ms` for each subject, all in one transaction; the first one ever also makes
// the database's secret (and removes rows keyed before there was one).
void add_failed_attempt(std::string_view subject, std::int64_t now_ms);
void add_failed_attempt(std::span<const std::string> subjects, std::int64_t now_ms);
// A right password: the counts start again, all in one transaction.
void clear_failed_attempts(std::string_view subject);
void clear_failed_attempts(std::span<const std::string> subjects);
// Dates every last failure that lies after `now_ms` (the clock was set back) at `now_ms`, in one
// statement, so that no wait lasts longer than it says.
void clamp_failed_attempts(std::int64_t now_ms);
// The clock of the tries, in milliseconds since 1970; the system clock unless a test set its own (an empty
// function puts the system clock back; reset_data_state does too).
std::int64_t attempt_clock_ms();
void set_attempt_clock(std::function<std::int64_t()> clock);

// Settings file. On a server the shared settings (data/books_server.h) are the server's instead: read there
// at every call, and written there in one transaction before the counter's own go into its file.
SettingValue get_value_setting(std::string_view setting);
void set_value_setting(std::string_view setting, const SettingValue& value);
// Stores every given setting in one replacement of the file, so a kill or a failure leaves all of them
// written or none; of a key given twice the last value counts. An empty list leaves the file untouched.
void set_value_settings(const std::vector<std::pair<std::string, SettingValue>>& settings);
std::string get_default_admin_password();
// How long a window waits for input before it logs out, from two optional settings the program reads but
// never writes: "Idle Log Out Minutes" for the Store and the Profile (3 when absent), "Idle Admin Minutes"
// for the administrator's windows and popups (5 when absent). 0 turns the log-out off; a fraction counts.
// Anything but a number of at least 0 throws SettingsError naming the file and the key.
enum class IdleSide { user, admin };
inline constexpr const char* idle_log_out_minutes_setting = "Idle Log Out Minutes";
inline constexpr const char* idle_admin_minutes_setting = "Idle Admin Minutes";
std::optional<std::chrono::duration<double>> get_idle_time(IdleSide side);
// The maximum debt that the Settings window lets be stored, and so the start takes from the file: a finite
// amount above zero once rounded to cents.
bool is_allowed_max_user_debt(double amount);

// History log and statistics.
// The ten optional columns, named as the callers name them. The empty initialisers let a caller name
// only what it gives without -Wextra warning about the rest.
struct HistoryEntry {
    std::optional<std::string> user{}, mode{}, action{}, description{};
    std::optional<double> total{}, balance_old{}, balance_new{};
    std::optional<std::int64_t> stock_old{}, stock_new{};
    std::optional<double> profit{};
};
// append_history({.mode = "Admin", ...}); returns the new row's ID.
std::int64_t append_history(const HistoryEntry& entry);
// Trims the log when it is due; before_trimming runs first, inside the trim's transaction. The trimmed rows
// move to History Archive in that transaction, and the file then gives their space back.
bool clean_history(const std::function<void()>& before_trimming = {});
// Deletes these History rows by moving them to History Archive, marked deleted by the administrator with
// the date and time, all in one transaction (or inside the enclosing in_transaction), journaled with how
// many and which were deleted. A trim is journaled with how many rows it moved.
void delete_history_rows(const std::vector<Value>& identifiers);
double get_stat_credit();
double get_stat_debt();
double get_stat_profit();

// Notifications.
void append_notifications(const std::string& username, std::int64_t priority,
                          const std::variant<double, std::string>& message);
// Tells the user of money refunded to the balance: merged with the balance messages as a payment is.
void append_refund_notification(const std::string& username, double amount);

// Refunds: marks a purchase (its History ID) as refunded; throws when it already is.
void append_refunds(std::int64_t purchase_identifier);
// Whose purchase a History purchase row was and of which item, as Purchases keeps them current: the
// username (none for a guest, or once the user is deleted) and the item's ID (none once it is deleted).
struct PurchaseParties {
    std::optional<std::string> username;
    std::optional<std::int64_t> item_identifier;
    bool operator==(const PurchaseParties&) const = default;
};
// Written in the purchase's own transaction, beside its History row.
void append_purchases(std::int64_t purchase_identifier, const PurchaseParties& parties);
// None for a purchase written before purchases were recorded (or not by the Store).
std::optional<PurchaseParties> get_purchase_parties(std::int64_t purchase_identifier);
Rows get_notifications(const std::string& username);

// Money and table rows.
// Balances, totals and profits that the program computes are rounded to whole cents with this before they
// are stored or compared, so that 1.20 - 0.40 - 0.80 is 0.00 and not a debt of 1e-16. Never -0.00.
double round_to_cents(double amount);
double convert_money(std::string_view text);  // throws std::invalid_argument when the text is not an amount
std::string convert_money(double value);
std::string get_marker_empty();
// clean_: rows as stored -> a table's layout (data/table_layouts.h); format_: its values as shown there.
Rows clean_items(const Rows& rows);
Rows clean_items(Rows&& rows);  // reshapes the rows it is given in place
Rows clean_items_store(const Rows& rows);
Rows clean_items_store(Rows&& rows);  // the same, reusing the rows it is given
Rows clean_users(const Rows& rows);
Rows clean_users(Rows&& rows);  // moves the values of the rows it is given
// Whether one cleaned user row sorts before another in clean_users' order (rows of equal names keep their
// stored order there, which this cannot tell).
bool users_sorted_before(const Row& left, const Row& right);
Rows format_items_admin(const Rows& rows);
Rows format_users_admin(const Rows& rows);
Rows format_history_admin(const Rows& rows);
Rows format_history_admin(Rows&& rows);  // reshapes the rows it is given in place: no copy of 20,000 rows
// The History window's rows in its layout and order, their values not yet formatted; shown_text then gives
// each cell the text format_history_admin would, when the cell is wanted.
Rows arrange_history_admin(Rows&& rows);
// The text of one value as a table column shown as `shown` (data/table_layouts.h) shows it: the same as
// format_items_admin and the like, then a whole number in digits, an amount as money text and none as the
// empty marker, made for one cell at a time.
enum class Shown;
std::string shown_text(const Value& value, Shown shown);
