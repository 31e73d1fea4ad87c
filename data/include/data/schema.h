// The tables of the books: their column names, in column order, and their definitions, in the version of
// the layout this program keeps and in every earlier one, for Data/Database.db and for a server. Every
// table or column name that reaches SQL text is checked against these lists first.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "data/database.h"

struct TableSchema {
    std::string_view name;
    std::span<const std::string_view> columns;
    std::string_view definition;  // the CREATE TABLE statement
    // Whether every backup must hold the table: the books do; a table the program added later (the
    // password tries) is made at start when a copy from before it is put back.
    bool in_every_copy = true;
    // The CREATE TABLE statement on a server: the same columns in the same order, NOT NULL, keys, UNIQUE,
    // defaults and references, in standard SQL's types (BIGINT, DOUBLE PRECISION, TEXT, BYTEA), identity
    // columns for the IDs SQLite counts with AUTOINCREMENT, and CHECK rules only where they say more than
    // the type. A server's books are made at the newest version, so only the newest tables have one.
    std::string_view server_definition = {};
};

namespace schema_detail {

inline constexpr std::array<std::string_view, 8> users_columns{
    "First Name", "Last Name", "Username", "Password", "Locked", "Ask Log Out", "Search Mode", "Balance"};
inline constexpr std::array<std::string_view, 7> items_columns{"ID",    "Name",    "Price", "Profit",
                                                               "Stock", "Barcode", "Image"};
inline constexpr std::array<std::string_view, 4> notifications_columns{"ID", "Username", "Priority",
                                                                       "Message"};
inline constexpr std::array<std::string_view, 13> history_columns{
    "ID",    "Date",        "Time",        "User",      "Mode",      "Action", "Description",
    "Total", "Old Balance", "New Balance", "Old Stock", "New Stock", "Profit"};
// The History columns, then whether the administrator deleted the row (1) or a trim moved it (0), and when.
inline constexpr std::array<std::string_view, 16> archive_columns{
    "ID",          "Date",    "Time",         "User",        "Mode",      "Action",
    "Description", "Total",   "Old Balance",  "New Balance", "Old Stock", "New Stock",
    "Profit",      "Deleted", "Deleted Date", "Deleted Time"};
inline constexpr std::array<std::string_view, 3> attempts_columns{"Key", "Failures", "Last Failure"};
inline constexpr std::array<std::string_view, 2> attempt_secret_columns{"ID", "Secret"};
inline constexpr std::array<std::string_view, 1> refunds_columns{"Purchase ID"};
inline constexpr std::array<std::string_view, 8> journal_columns{
    "ID", "Date", "Time", "Who", "Action", "Subject", "Old Value", "New Value"};
inline constexpr std::array<std::string_view, 3> purchases_columns{"Purchase ID", "Username", "Item ID"};
inline constexpr std::array<std::string_view, 2> purchase_requests_columns{"Request", "Purchase ID"};

inline constexpr TableSchema users_table{
    .name = "Users",
    .columns = users_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS Users (
    "First Name" TEXT NOT NULL CHECK (typeof("First Name") = 'text'),
    "Last Name" TEXT NOT NULL CHECK (typeof("Last Name") = 'text'),
    "Username" TEXT NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Username") = 'text'),
    "Password" TEXT NOT NULL CHECK (typeof("Password") = 'text'),
    "Locked" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Locked") = 'integer'),
    "Ask Log Out" INTEGER NOT NULL DEFAULT 1 CHECK (typeof("Ask Log Out") = 'integer'),
    "Search Mode" TEXT NOT NULL DEFAULT 'Name' CHECK (typeof("Search Mode") = 'text'),
    "Balance" REAL NOT NULL DEFAULT 0 CHECK (typeof("Balance") = 'real')
))sql",
    .server_definition = R"sql(CREATE TABLE "Users" (
    "First Name" TEXT NOT NULL,
    "Last Name" TEXT NOT NULL,
    "Username" TEXT NOT NULL PRIMARY KEY,
    "Password" TEXT NOT NULL,
    "Locked" BIGINT NOT NULL DEFAULT 0,
    "Ask Log Out" BIGINT NOT NULL DEFAULT 1,
    "Search Mode" TEXT NOT NULL DEFAULT 'Name',
    "Balance" DOUBLE PRECISION NOT NULL DEFAULT 0
))sql",
};

inline constexpr TableSchema items_table{
    .name = "Items",
    .columns = items_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS Items (
    "ID" INTEGER NOT NULL DEFAULT 0 UNIQUE CHECK (typeof("ID") = 'integer'),
    "Name" TEXT NOT NULL UNIQUE CHECK (typeof("Name") = 'text'),
    "Price" REAL NOT NULL DEFAULT 0 CHECK (typeof("Price") = 'real'),
    "Profit" REAL NOT NULL DEFAULT 0 CHECK (typeof("Profit") = 'real'),
    "Stock" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Stock") = 'integer'),
    "Barcode" TEXT UNIQUE CHECK (typeof("Barcode") = 'text' OR "Barcode" IS NULL),
    "Image" BLOB CHECK (typeof("Image") = 'blob' OR "Image" IS NULL)
))sql",
    .server_definition = R"sql(CREATE TABLE "Items" (
    "ID" BIGINT NOT NULL DEFAULT 0 UNIQUE,
    "Name" TEXT NOT NULL UNIQUE,
    "Price" DOUBLE PRECISION NOT NULL DEFAULT 0,
    "Profit" DOUBLE PRECISION NOT NULL DEFAULT 0,
    "Stock" BIGINT NOT NULL DEFAULT 0,
    "Barcode" TEXT UNIQUE,
    "Image" BYTEA
))sql",
};

inline constexpr TableSchema notifications_table{
    .name = "Notifications",
    .columns = notifications_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS Notifications (
    "ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE CHECK (typeof("ID") = 'integer'),
    "Username" TEXT NOT NULL REFERENCES Users ("Username") ON DELETE CASCADE
        CHECK (typeof("Username") = 'text'),
    "Priority" INTEGER NOT NULL CHECK (typeof("Priority") = 'integer'),
    "Message" TEXT NOT NULL CHECK (typeof("Message") = 'text')
))sql",
    .server_definition = R"sql(CREATE TABLE "Notifications" (
    "ID" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    "Username" TEXT NOT NULL REFERENCES "Users" ("Username") ON DELETE CASCADE,
    "Priority" BIGINT NOT NULL,
    "Message" TEXT NOT NULL
))sql",
};

inline constexpr TableSchema history_table{
    .name = "History",
    .columns = history_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS History (
    "ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE CHECK (typeof("ID") = 'integer'),
    "Date" TEXT NOT NULL CHECK (typeof("Date") = 'text'),
    "Time" TEXT NOT NULL CHECK (typeof("Time") = 'text'),
    "User" TEXT DEFAULT NULL CHECK (typeof("User") = 'text' OR "User" IS NULL),
    "Mode" TEXT NOT NULL CHECK (typeof("Mode") = 'text'),
    "Action" TEXT NOT NULL CHECK (typeof("Action") = 'text'),
    "Description" TEXT NOT NULL CHECK (typeof("Description") = 'text'),
    "Total" REAL DEFAULT NULL CHECK (typeof("Total") = 'real' OR "Total" IS NULL),
    "Old Balance" REAL DEFAULT NULL CHECK (typeof("Old Balance") = 'real' OR "Old Balance" IS NULL),
    "New Balance" REAL DEFAULT NULL CHECK (typeof("New Balance") = 'real' OR "New Balance" IS NULL),
    "Old Stock" INTEGER DEFAULT NULL CHECK (typeof("Old Stock") = 'integer' OR "Old Stock" IS NULL),
    "New Stock" INTEGER DEFAULT NULL CHECK (typeof("New Stock") = 'integer' OR "New Stock" IS NULL),
    "Profit" REAL DEFAULT NULL CHECK (typeof("Profit") = 'real' OR "Profit" IS NULL)
))sql",
    .server_definition = R"sql(CREATE TABLE "History" (
    "ID" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    "Date" TEXT NOT NULL,
    "Time" TEXT NOT NULL,
    "User" TEXT DEFAULT NULL,
    "Mode" TEXT NOT NULL,
    "Action" TEXT NOT NULL,
    "Description" TEXT NOT NULL,
    "Total" DOUBLE PRECISION DEFAULT NULL,
    "Old Balance" DOUBLE PRECISION DEFAULT NULL,
    "New Balance" DOUBLE PRECISION DEFAULT NULL,
    "Old Stock" BIGINT DEFAULT NULL,
    "New Stock" BIGINT DEFAULT NULL,
    "Profit" DOUBLE PRECISION DEFAULT NULL
))sql",
};

// Wrong password tries in a row: "Key" is a hash of whose password it was, keyed with this database's
// Attempt Secret, never the name itself; "Last Failure" is in milliseconds of the wall clock, so a wait
// goes on across a restart.
inline constexpr TableSchema attempts_table{
    .name = "Attempts",
    .columns = attempts_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS Attempts (
    "Key" TEXT NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Key") = 'text'),
    "Failures" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Failures") = 'integer'),
    "Last Failure" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Last Failure") = 'integer')
))sql",
    .in_every_copy = false,
    .server_definition = R"sql(CREATE TABLE "Attempts" (
    "Key" TEXT NOT NULL PRIMARY KEY,
    "Failures" BIGINT NOT NULL DEFAULT 0,
    "Last Failure" BIGINT NOT NULL DEFAULT 0
))sql",
};

// The key of the hashes in Attempts: 32 random bytes in the one row there is, made with the first wrong
// try. Without it a key could be tried against every guess of what was typed as a username, a password
// typed there by mistake included.
inline constexpr TableSchema attempt_secret_table{
    .name = "Attempt Secret",
    .columns = attempt_secret_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS "Attempt Secret" (
    "ID" INTEGER NOT NULL PRIMARY KEY CHECK ("ID" = 1),
    "Secret" BLOB NOT NULL CHECK (typeof("Secret") = 'blob' AND length("Secret") = 32)
))sql",
    .in_every_copy = false,
    .server_definition = R"sql(CREATE TABLE "Attempt Secret" (
    "ID" BIGINT NOT NULL PRIMARY KEY CHECK ("ID" = 1),
    "Secret" BYTEA NOT NULL CHECK (octet_length("Secret") = 32)
))sql",
};

// Every row that left History, with its ID and values, so that nothing the books held is lost.
inline constexpr TableSchema archive_table{
    .name = "History Archive",
    .columns = archive_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS "History Archive" (
    "ID" INTEGER NOT NULL PRIMARY KEY CHECK (typeof("ID") = 'integer'),
    "Date" TEXT NOT NULL CHECK (typeof("Date") = 'text'),
    "Time" TEXT NOT NULL CHECK (typeof("Time") = 'text'),
    "User" TEXT DEFAULT NULL CHECK (typeof("User") = 'text' OR "User" IS NULL),
    "Mode" TEXT NOT NULL CHECK (typeof("Mode") = 'text'),
    "Action" TEXT NOT NULL CHECK (typeof("Action") = 'text'),
    "Description" TEXT NOT NULL CHECK (typeof("Description") = 'text'),
    "Total" REAL DEFAULT NULL CHECK (typeof("Total") = 'real' OR "Total" IS NULL),
    "Old Balance" REAL DEFAULT NULL CHECK (typeof("Old Balance") = 'real' OR "Old Balance" IS NULL),
    "New Balance" REAL DEFAULT NULL CHECK (typeof("New Balance") = 'real' OR "New Balance" IS NULL),
    "Old Stock" INTEGER DEFAULT NULL CHECK (typeof("Old Stock") = 'integer' OR "Old Stock" IS NULL),
    "New Stock" INTEGER DEFAULT NULL CHECK (typeof("New Stock") = 'integer' OR "New Stock" IS NULL),
    "Profit" REAL DEFAULT NULL CHECK (typeof("Profit") = 'real' OR "Profit" IS NULL),
    "Deleted" INTEGER NOT NULL DEFAULT 0 CHECK ("Deleted" IN (0, 1)),
    "Deleted Date" TEXT NOT NULL CHECK (typeof("Deleted Date") = 'text'),
    "Deleted Time" TEXT NOT NULL CHECK (typeof("Deleted Time") = 'text')
))sql",
    .in_every_copy = false,
    .server_definition = R"sql(CREATE TABLE "History Archive" (
    "ID" BIGINT NOT NULL PRIMARY KEY,
    "Date" TEXT NOT NULL,
    "Time" TEXT NOT NULL,
    "User" TEXT DEFAULT NULL,
    "Mode" TEXT NOT NULL,
    "Action" TEXT NOT NULL,
    "Description" TEXT NOT NULL,
    "Total" DOUBLE PRECISION DEFAULT NULL,
    "Old Balance" DOUBLE PRECISION DEFAULT NULL,
    "New Balance" DOUBLE PRECISION DEFAULT NULL,
    "Old Stock" BIGINT DEFAULT NULL,
    "New Stock" BIGINT DEFAULT NULL,
    "Profit" DOUBLE PRECISION DEFAULT NULL,
    "Deleted" BIGINT NOT NULL DEFAULT 0 CHECK ("Deleted" IN (0, 1)),
    "Deleted Date" TEXT NOT NULL,
    "Deleted Time" TEXT NOT NULL
))sql",
};

// The History IDs of the purchases already refunded: a purchase is refunded at most once, even when its
// History rows have been deleted or trimmed since.
inline constexpr TableSchema refunds_table{
    .name = "Refunds",
    .columns = refunds_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS Refunds (
    "Purchase ID" INTEGER NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Purchase ID") = 'integer')
))sql",
    .in_every_copy = false,
    .server_definition = R"sql(CREATE TABLE "Refunds" (
    "Purchase ID" BIGINT NOT NULL PRIMARY KEY
))sql",
};

// Every change that History does not record, appended in the change's own transaction and never trimmed:
// who made it ("Admin" or the username), what it was, what it was made to, and the values before and
// after where it has them. No password or its hash is ever written here.
inline constexpr TableSchema journal_table{
    .name = "Journal",
    .columns = journal_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS Journal (
    "ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE CHECK (typeof("ID") = 'integer'),
    "Date" TEXT NOT NULL CHECK (typeof("Date") = 'text'),
    "Time" TEXT NOT NULL CHECK (typeof("Time") = 'text'),
    "Who" TEXT NOT NULL CHECK (typeof("Who") = 'text'),
    "Action" TEXT NOT NULL CHECK (typeof("Action") = 'text'),
    "Subject" TEXT NOT NULL CHECK (typeof("Subject") = 'text'),
    "Old Value" TEXT DEFAULT NULL CHECK (typeof("Old Value") = 'text' OR "Old Value" IS NULL),
    "New Value" TEXT DEFAULT NULL CHECK (typeof("New Value") = 'text' OR "New Value" IS NULL)
))sql",
    .in_every_copy = false,
    .server_definition = R"sql(CREATE TABLE "Journal" (
    "ID" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    "Date" TEXT NOT NULL,
    "Time" TEXT NOT NULL,
    "Who" TEXT NOT NULL,
    "Action" TEXT NOT NULL,
    "Subject" TEXT NOT NULL,
    "Old Value" TEXT DEFAULT NULL,
    "New Value" TEXT DEFAULT NULL
))sql",
};

// Whose purchase each one was (its History ID) and of which item, written in the purchase's own
// transaction and kept current: the username until the user is deleted, the item's ID through every
// change of it until the item is deleted, NULL after that (and for a guest). A refund thus reaches the
// buyer and the item themselves, whatever was renamed, renumbered or registered again since.
inline constexpr TableSchema purchases_table{
    .name = "Purchases",
    .columns = purchases_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS Purchases (
    "Purchase ID" INTEGER NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Purchase ID") = 'integer'),
    "Username" TEXT DEFAULT NULL CHECK (typeof("Username") = 'text' OR "Username" IS NULL),
    "Item ID" INTEGER DEFAULT NULL CHECK (typeof("Item ID") = 'integer' OR "Item ID" IS NULL)
))sql",
    .in_every_copy = false,
    .server_definition = R"sql(CREATE TABLE "Purchases" (
    "Purchase ID" BIGINT NOT NULL PRIMARY KEY,
    "Username" TEXT DEFAULT NULL,
    "Item ID" BIGINT DEFAULT NULL
))sql",
};

// The request each purchase was made with: a random text the counter makes for it once, however often the
// purchase is tried. A purchase tried again after its commit's answer was lost finds its request here and
// is not booked twice.
inline constexpr TableSchema purchase_requests_table{
    .name = "Purchase Requests",
    .columns = purchase_requests_columns,
    .definition = R"sql(CREATE TABLE IF NOT EXISTS "Purchase Requests" (
    "Request" TEXT NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Request") = 'text'),
    "Purchase ID" INTEGER NOT NULL UNIQUE CHECK (typeof("Purchase ID") = 'integer')
))sql",
    .in_every_copy = false,
    .server_definition = R"sql(CREATE TABLE "Purchase Requests" (
    "Request" TEXT NOT NULL PRIMARY KEY,
    "Purchase ID" BIGINT NOT NULL UNIQUE
))sql",
};
}  // namespace schema_detail

inline constexpr std::array<TableSchema, 11> database_tables{{
    schema_detail::users_table,
    schema_detail::items_table,
    schema_detail::notifications_table,
    schema_detail::history_table,
    schema_detail::attempts_table,
    schema_detail::attempt_secret_table,
    schema_detail::archive_table,
    schema_detail::refunds_table,
    schema_detail::journal_table,
    schema_detail::purchases_table,
    schema_detail::purchase_requests_table,
}};

// One version of the database's layout, which the database carries as its user_version: every table of
// the version, laid out as it lays it out, and what its upgrade step does besides making the tables that
// the version before lacked (CREATE TABLE IF NOT EXISTS, in the list's order).
//
// A change of the layout is a new version at the end of schema_versions, never an edit of an earlier one:
// databases of every earlier version are out there, and each is brought up one step at a time. A new
// table is listed in the new version's tables. A new column is one ALTER TABLE ... ADD COLUMN in
// `columns_added` (SQLite adds no UNIQUE or key column, and a NOT NULL one needs a default), and the
// table's new layout is its layout before with ", " and the column's definition put right before the
// statement's closing parenthesis, as SQLite writes the statement of a table it altered: the stored
// statements of an upgraded database and of a new one are then the same text, which the start check takes
// at once.
struct SchemaVersion {
    std::span<const TableSchema> tables;
    std::span<const std::string_view> columns_added;  // run after the new tables are made
};

namespace schema_detail {

// The first releases' four tables.
inline constexpr std::array<TableSchema, 4> version_0_tables{{
    users_table,
    items_table,
    notifications_table,
    history_table,
}};
// Then the password tries, the History archive, the refunds and the journal.
inline constexpr std::array<TableSchema, 8> version_1_tables{{
    users_table,
    items_table,
    notifications_table,
    history_table,
    attempts_table,
    archive_table,
    refunds_table,
    journal_table,
}};
// Then the Attempt Secret and Purchases.
inline constexpr std::array<TableSchema, 10> version_2_tables{{
    users_table,
    items_table,
    notifications_table,
    history_table,
    attempts_table,
    attempt_secret_table,
    archive_table,
    refunds_table,
    journal_table,
    purchases_table,
}};

}  // namespace schema_detail

// Version 3, database_tables, adds the Purchase Requests.
inline constexpr std::array<SchemaVersion, 4> schema_versions{{
    {schema_detail::version_0_tables, {}},
    {schema_detail::version_1_tables, {}},
    {schema_detail::version_2_tables, {}},
    {database_tables, {}},
}};

// The version this program makes and keeps: the last one.
inline constexpr std::int64_t schema_version = static_cast<std::int64_t>(schema_versions.size()) - 1;

// The server's own table of the version its books are of (the file keeps it as its user_version): one
// row, made with the tables.
inline constexpr std::string_view server_version_table = R"sql(CREATE TABLE "Schema Version" (
    "ID" BIGINT NOT NULL PRIMARY KEY CHECK ("ID" = 1),
    "Version" BIGINT NOT NULL
))sql";

// What a whole table's rows are read in order of: the file's insertion order (its rowid), or on the
// server, which keeps none, the table's key (Users by username, the others by their first column).
std::string storage_order(const TableSchema& table);

// Whether the books hold a table of this name (one an older file may lack).
bool books_hold_table(Connection& connection, std::string_view name);

// The schema entry of a table, or std::invalid_argument for a name outside the schema.
const TableSchema& find_table_schema(std::string_view table);

// The column name itself once checked, or std::invalid_argument when the table has no such column.
std::string_view check_column_name(const TableSchema& table, std::string_view column);

// Makes the table on its own connection (which creates the file) when the database lacks it; writes
// nothing when it is there.
void create_table(std::string_view table);

// The tables of the list (database_tables unless another is given) that the database lacks, in the
// list's order, from one read of its schema.
std::vector<const TableSchema*> get_missing_tables(Connection& connection);
std::vector<const TableSchema*> get_missing_tables(Connection& connection,
                                                   std::span<const TableSchema> tables);

// Makes the tables in one transaction. A database that holds no table yet first gets auto_vacuum =
// INCREMENTAL, which only a new database can take: it can then give the pages of trimmed rows back (PRAGMA
// incremental_vacuum); and since every table made is laid out as the newest version lays it out, the
// transaction writes that version.
void create_tables(Connection& connection, const std::vector<const TableSchema*>& tables);

// A database whose tables are not the ones above; the message names the table and the first difference.
class SchemaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Compares every table above with the one stored in Data/Database.db: its columns (names, order, types,
// defaults, NOT NULL and key) and then each column's whole definition with its constraints, as written in
// the stored CREATE statement. Throws SchemaError at the first difference; other tables are left alone.
// A missing table is a difference unless `missing_tables_skipped` (the caller reports those itself). The
// tables compared are database_tables unless another list is given.
void check_database_schema();
void check_database_schema(Connection& connection, bool missing_tables_skipped = false);
void check_database_schema(Connection& connection, std::span<const TableSchema> tables,
                           bool missing_tables_skipped);

// The version the database says it is of (PRAGMA user_version): 0 for every database made before the
// versions were written, whatever tables it holds.
std::int64_t get_schema_version(Connection& connection);

// A database of a version this program does not know, a newer program's: its books are never opened.
class SchemaVersionError : public std::runtime_error {
  public:
    SchemaVersionError(std::int64_t found, std::int64_t known);
    std::int64_t found() const noexcept { return found_; }
    std::int64_t known() const noexcept { return known_; }

  private:
    std::int64_t found_;
    std::int64_t known_;
};

// The tables a database of `version` is checked against before it is upgraded: the version's own, then
// each table of a later version that it may hold already (every database from before the versions says 0
// whatever tables it holds), as the version that adds the table lays it out, since that version's step
// leaves such a table as it is and the later steps change it as they change their own.
std::vector<TableSchema> get_version_tables(std::int64_t version,
                                            std::span<const SchemaVersion> versions = schema_versions);

// Brings a database of `version` to the last of `versions`. Its tables are checked against
// get_version_tables first, so that nothing is written to one the start would refuse; then the tables of
// `version` that it lacks are made, a copy "Backups/Database YYYY-MM-DD HHMM.db" is made (whatever copies
// this hour has already), and each step runs in a transaction of its own that writes the step's version: a
// step cut short leaves the one before it whole.
void upgrade_database(Connection& connection, std::int64_t version,
                      std::span<const SchemaVersion> versions = schema_versions);
