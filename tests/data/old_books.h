// Databases as earlier releases of the program left them, made from those releases' own CREATE statements
// (copied here, never taken from the program's lists, which a mistaken edit could change) and holding rows
// in every table: what an upgrade must carry over whole. None of them wrote a version: each says 0.
#pragma once

#include <string>

#include "data/data.h"
#include "data/database.h"
#include "data/schema.h"

namespace old_books {

// The first releases: the four tables, in a database of SQLite's default vacuum mode.
inline constexpr const char* first_tables = R"sql(
CREATE TABLE IF NOT EXISTS Users (
    "First Name" TEXT NOT NULL CHECK (typeof("First Name") = 'text'),
    "Last Name" TEXT NOT NULL CHECK (typeof("Last Name") = 'text'),
    "Username" TEXT NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Username") = 'text'),
    "Password" TEXT NOT NULL CHECK (typeof("Password") = 'text'),
    "Locked" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Locked") = 'integer'),
    "Ask Log Out" INTEGER NOT NULL DEFAULT 1 CHECK (typeof("Ask Log Out") = 'integer'),
    "Search Mode" TEXT NOT NULL DEFAULT 'Name' CHECK (typeof("Search Mode") = 'text'),
    "Balance" REAL NOT NULL DEFAULT 0 CHECK (typeof("Balance") = 'real')
);
CREATE TABLE IF NOT EXISTS Items (
    "ID" INTEGER NOT NULL DEFAULT 0 UNIQUE CHECK (typeof("ID") = 'integer'),
    "Name" TEXT NOT NULL UNIQUE CHECK (typeof("Name") = 'text'),
    "Price" REAL NOT NULL DEFAULT 0 CHECK (typeof("Price") = 'real'),
    "Profit" REAL NOT NULL DEFAULT 0 CHECK (typeof("Profit") = 'real'),
    "Stock" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Stock") = 'integer'),
    "Barcode" TEXT UNIQUE CHECK (typeof("Barcode") = 'text' OR "Barcode" IS NULL),
    "Image" BLOB CHECK (typeof("Image") = 'blob' OR "Image" IS NULL)
);
CREATE TABLE IF NOT EXISTS Notifications (
    "ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE CHECK (typeof("ID") = 'integer'),
    "Username" TEXT NOT NULL REFERENCES Users ("Username") ON DELETE CASCADE
        CHECK (typeof("Username") = 'text'),
    "Priority" INTEGER NOT NULL CHECK (typeof("Priority") = 'integer'),
    "Message" TEXT NOT NULL CHECK (typeof("Message") = 'text')
);
CREATE TABLE IF NOT EXISTS History (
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
);
)sql";

// Values of Users and Items go in by position, so their order must match the CREATE statements.
// The rows agree with each other: Ann's purchase takes 1.5 from 6.0 and leaves the 4.5 in Users,
// and the Cola's stock goes from 21 to the 20 in Items. Deleting notification 2 leaves one row, ID
// 1, while AUTOINCREMENT still remembers 2, so the next ID must be 3; an upgrade that copied only
// the rows would give out 2 again. The barcode's leading zero is lost if it is ever handled as a
// number, and the Gum has NULL for both optional columns.
inline constexpr const char* first_rows = R"sql(
INSERT INTO Users VALUES ('Ann', 'Archer', 'ann', 'plain', 0, 1, 'Name', 4.5),
    ('Bob', 'Baker', 'bob', '$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA', 1, 0, 'Barcode', -12.25);
INSERT INTO Items VALUES (1, 'Cola', 1.5, 0.5, 20, '0123456789', X'89504E470D0A1A0A'),
    (3, 'Gum', 0.25, 0.1, 0, NULL, NULL);
INSERT INTO Notifications ("Username", "Priority", "Message") VALUES ('ann', 1, 'Your balance is $4.50.'),
    ('bob', 0, 'Welcome');
DELETE FROM Notifications WHERE "ID" = 2;
INSERT INTO History ("Date", "Time", "User", "Mode", "Action", "Description", "Total", "Old Balance",
    "New Balance", "Old Stock", "New Stock", "Profit") VALUES
    ('2025-03-01', '10:00:00', 'Ann Archer (ann)', 'User', 'Purchase', '1 x Cola', 1.5, 6.0, 4.5, 21, 20, 0.5),
    ('2025-03-02', '11:30:00', NULL, 'Admin', 'Event', 'Stock counted', NULL, NULL, NULL, NULL, NULL, -2.0);
)sql";

// Then the password tries, the History archive, the refunds and the journal, in a database that gives
// trimmed pages back.
inline constexpr const char* second_tables = R"sql(
CREATE TABLE IF NOT EXISTS Attempts (
    "Key" TEXT NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Key") = 'text'),
    "Failures" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Failures") = 'integer'),
    "Last Failure" INTEGER NOT NULL DEFAULT 0 CHECK (typeof("Last Failure") = 'integer')
);
CREATE TABLE IF NOT EXISTS "History Archive" (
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
);
CREATE TABLE IF NOT EXISTS Refunds (
    "Purchase ID" INTEGER NOT NULL PRIMARY KEY UNIQUE CHECK (typeof("Purchase ID") = 'integer')
);
CREATE TABLE IF NOT EXISTS Journal (
    "ID" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE CHECK (typeof("ID") = 'integer'),
    "Date" TEXT NOT NULL CHECK (typeof("Date") = 'text'),
    "Time" TEXT NOT NULL CHECK (typeof("Time") = 'text'),
    "Who" TEXT NOT NULL CHECK (typeof("Who") = 'text'),
    "Action" TEXT NOT NULL CHECK (typeof("Action") = 'text'),
    "Subject" TEXT NOT NULL CHECK (typeof("Subject") = 'text'),
    "Old Value" TEXT DEFAULT NULL CHECK (typeof("Old Value") = 'text' OR "Old Value" IS NULL),
    "New Value" TEXT DEFAULT NULL CHECK (typeof("New Value") = 'text' OR "New Value" IS NULL)
);
)sql";

// Purchase 5 is only in the archive, since History holds IDs 1 and 2, and the Refunds row names
// it: an upgrade must keep a refund whose purchase has left History. It is a guest's purchase, so
// User and both balances are NULL while the stock still moves from 5 to 4. The archive's ID has no
// AUTOINCREMENT and is written out here, whereas the Journal row leaves its ID to SQLite.
inline constexpr const char* second_rows = R"sql(
INSERT INTO Attempts VALUES ('c2hhMjU2OmFubg', 2, 1740823200000);
INSERT INTO "History Archive" VALUES (5, '2025-01-05', '09:00:00', NULL, 'Guest', 'Purchase', '1 x Gum',
    0.25, NULL, NULL, 5, 4, 0.1, 1, '2025-02-01', '08:00:00');
INSERT INTO Refunds VALUES (5);
INSERT INTO Journal ("Date", "Time", "Who", "Action", "Subject", "Old Value", "New Value") VALUES
    ('2025-03-02', '12:00:00', 'Admin', 'Item Price Set', 'Cola (ID 1)', '$1.25', '$1.50');
)sql";

// Which release left the database.
enum class Release {
    // Its file keeps no auto-vacuum data, and SQLite needs a full VACUUM to change that once
    // tables exist.
    first,   // the four tables
    // Holds everything the first release has, rows included, because make_books builds one release
    // on top of the other.
    second,  // the eight tables of version 1
    // The eight tables and their rows, plus Attempt Secret and Purchases with one row each.
    latest,  // every table of version 2, as the release before the versions made them
};

// The Data folder's database as the release left it, rows in every table.
inline void make_books(Release release) {
    // SQLite creates a missing database file but not a missing folder, so the folder has to come
    // first.
    init_directory();
    // A local that serves every step below, so each return also ends the connection.
    Connection connection(Connection::Open::create);
    if (release != Release::first) {
        // Must run before the first CREATE TABLE: once a table exists, SQLite does not move from
        // the default mode to this one without a VACUUM.
        connection.execute("PRAGMA auto_vacuum = INCREMENTAL");
    }
    // IF NOT EXISTS lets this pass over tables already there, but the rows that follow would then
    // break the unique keys, such as the username 'ann'. The database must therefore be empty when
    // this is called.
    connection.execute(first_tables);
    // Users are inserted before Notifications, whose Username refers to them, so the script also
    // holds with foreign keys enforced.
    connection.execute(first_rows);
    // Each release is a stopping point in one sequence, so a step added above this line changes
    // all three databases.
    if (release == Release::first) {
        return;
    }
    connection.execute(second_tables);
    connection.execute(second_rows);
    // What follows is for the latest release alone.
    if (release == Release::second) {
        return;
    }
    // These names are looked up in the program's schema, so renaming either table there means
    // changing it here too.
    for (const char* table : {"Attempt Secret", "Purchases"}) {
        // Unlike the tables above, these two are built from the program's present definitions, so
        // an edit to those changes this database as well. The temporary string lives until the
        // whole statement ends, which keeps the pointer from c_str() valid during the call;
        // keeping that pointer in a variable for later would leave it dangling.
        connection.execute(std::string(find_table_schema(table).definition).c_str());
    }
    // Both rows are given by position, so a column added to either definition makes the insert
    // fail until a value is added here. The purchase fits the first History row, which gets ID 1:
    // 'ann' bought item 1, the Cola.
    connection.execute(R"sql(INSERT INTO "Attempt Secret" VALUES (1, zeroblob(32));
        INSERT INTO Purchases VALUES (1, 'ann', 1);)sql");
}

}  // namespace old_books
