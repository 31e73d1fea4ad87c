// The tables of Data/Database.db: their column names, in column order, and their definitions.
// Every table or column name that reaches SQL text is checked against these lists first.
#pragma once

#include <array>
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

}  // namespace schema_detail

inline constexpr std::array<TableSchema, 10> database_tables{{
    {"Users", schema_detail::users_columns,
     R"sql(CREATE TABLE IF NOT EXISTS Users (
    "First Name" TEXT NOT NULL CHECK (typeof("First Name") = 'text'),
    "Last Name" TEXT NOT NULL CHECK (typeof("Last Name") = 'text'),
    "Username" TEXT NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Username") = 'text'),
    "Password" TEXT NOT NULL CHECK (typeof("Password") = 'text'),
    "Locked" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Locked") = 'integer'),
    "Ask Log Out" INTEGER NOT NULL DEFAULT 1 CHECK (typeof("Ask Log Out") = 'integer'),
    "Search Mode" TEXT NOT NULL DEFAULT 'Name' CHECK (typeof("Search Mode") = 'text'),
    "Balance" REAL NOT NULL DEFAULT 0 CHECK (typeof("Balance") = 'real')
))sql"},
    {"Items", schema_detail::items_columns,
     R"sql(CREATE TABLE IF NOT EXISTS Items (
    "ID" INTEGER NOT NULL DEFAULT 0 UNIQUE CHECK (typeof("ID") = 'integer'),
    "Name" TEXT NOT NULL UNIQUE CHECK (typeof("Name") = 'text'),
    "Price" REAL NOT NULL DEFAULT 0 CHECK (typeof("Price") = 'real'),
    "Profit" REAL NOT NULL DEFAULT 0 CHECK (typeof("Profit") = 'real'),
    "Stock" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Stock") = 'integer'),
    "Barcode" TEXT UNIQUE CHECK (typeof("Barcode") = 'text' OR "Barcode" IS NULL),
    "Image" BLOB CHECK (typeof("Image") = 'blob' OR "Image" IS NULL)
))sql"},
    {"Notifications", schema_detail::notifications_columns,
     R"sql(CREATE TABLE IF NOT EXISTS Notifications (
    "ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE CHECK (typeof("ID") = 'integer'),
    "Username" TEXT NOT NULL REFERENCES Users ("Username") ON DELETE CASCADE
        CHECK (typeof("Username") = 'text'),
    "Priority" INTEGER NOT NULL CHECK (typeof("Priority") = 'integer'),
    "Message" TEXT NOT NULL CHECK (typeof("Message") = 'text')
))sql"},
    {"History", schema_detail::history_columns,
     R"sql(CREATE TABLE IF NOT EXISTS History (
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
))sql"},
    // Wrong password tries in a row: "Key" is a hash of whose password it was, keyed with this database's
    // Attempt Secret, never the name itself; "Last Failure" is in milliseconds of the wall clock, so a wait
    // goes on across a restart.
    {"Attempts", schema_detail::attempts_columns,
     R"sql(CREATE TABLE IF NOT EXISTS Attempts (
    "Key" TEXT NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Key") = 'text'),
    "Failures" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Failures") = 'integer'),
    "Last Failure" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Last Failure") = 'integer')
))sql",
     false},
    // The key of the hashes in Attempts: 32 random bytes in the one row there is, made with the first wrong
    // try. Without it a key could be tried against every guess of what was typed as a username, a password
    // typed there by mistake included.
    {"Attempt Secret", schema_detail::attempt_secret_columns,
     R"sql(CREATE TABLE IF NOT EXISTS "Attempt Secret" (
    "ID" INTEGER NOT NULL PRIMARY KEY CHECK ("ID" = 1),
    "Secret" BLOB NOT NULL CHECK (typeof("Secret") = 'blob' AND length("Secret") = 32)
))sql",
     false},
    // Every row that left History, with its ID and values, so that nothing the books held is lost.
    {"History Archive", schema_detail::archive_columns,
     R"sql(CREATE TABLE IF NOT EXISTS "History Archive" (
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
     false},
    // The History IDs of the purchases already refunded: a purchase is refunded at most once, even when its
    // History rows have been deleted or trimmed since.
    {"Refunds", schema_detail::refunds_columns,
     R"sql(CREATE TABLE IF NOT EXISTS Refunds (
    "Purchase ID" INTEGER NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Purchase ID") = 'integer')
))sql",
     false},
    // Every change that History does not record, appended in the change's own transaction and never trimmed:
    // who made it ("Admin" or the username), what it was, what it was made to, and the values before and
    // after where it has them. No password or its hash is ever written here.
    {"Journal", schema_detail::journal_columns,
     R"sql(CREATE TABLE IF NOT EXISTS Journal (
    "ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE CHECK (typeof("ID") = 'integer'),
    "Date" TEXT NOT NULL CHECK (typeof("Date") = 'text'),
    "Time" TEXT NOT NULL CHECK (typeof("Time") = 'text'),
    "Who" TEXT NOT NULL CHECK (typeof("Who") = 'text'),
    "Action" TEXT NOT NULL CHECK (typeof("Action") = 'text'),
    "Subject" TEXT NOT NULL CHECK (typeof("Subject") = 'text'),
    "Old Value" TEXT DEFAULT NULL CHECK (typeof("Old Value") = 'text' OR "Old Value" IS NULL),
    "New Value" TEXT DEFAULT NULL CHECK (typeof("New Value") = 'text' OR "New Value" IS NULL)
))sql",
     false},
    // Whose purchase each one was (its History ID) and of which item, written in the purchase's own
    // transaction and kept current: the username until the user is deleted, the item's ID through every
    // change of it until the item is deleted, NULL after that (and for a guest). A refund thus reaches the
    // buyer and the item themselves, whatever was renamed, renumbered or registered again since.
    {"Purchases", schema_detail::purchases_columns,
     R"sql(CREATE TABLE IF NOT EXISTS Purchases (
    "Purchase ID" INTEGER NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Purchase ID") = 'integer'),
    "Username" TEXT DEFAULT NULL CHECK (typeof("Username") = 'text' OR "Username" IS NULL),
    "Item ID" INTEGER DEFAULT NULL CHECK (typeof("Item ID") = 'integer' OR "Item ID" IS NULL)
))sql",
     false},
}};

// The schema entry of a table, or std::invalid_argument for a name outside the schema.
const TableSchema& find_table_schema(std::string_view table);

// The column name itself once checked, or std::invalid_argument when the table has no such column.
std::string_view check_column_name(const TableSchema& table, std::string_view column);

// Makes the table on its own connection (which creates the file) when the database lacks it; writes
// nothing when it is there.
void create_table(std::string_view table);

// The tables of the list above that the database lacks, in the list's order, from one read of its schema.
std::vector<const TableSchema*> get_missing_tables(Connection& connection);

// Makes the tables in one transaction. A database that holds no table yet first gets auto_vacuum =
// INCREMENTAL, which only a new database can take: it can then give the pages of trimmed rows back (PRAGMA
// incremental_vacuum).
void create_tables(Connection& connection, const std::vector<const TableSchema*>& tables);

// A database whose tables are not the ones above; the message names the table and the first difference.
class SchemaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Compares every table above with the one stored in Data/Database.db: its columns (names, order, types,
// defaults, NOT NULL and key) and then each column's whole definition with its constraints, as written in
// the stored CREATE statement. Throws SchemaError at the first difference; other tables are left alone.
// A missing table is a difference unless `missing_tables_skipped` (the caller reports those itself).
void check_database_schema();
void check_database_schema(Connection& connection, bool missing_tables_skipped = false);
