// What the start-up check lets through: the files the program makes, tables a person or a later version
// added, a table written by hand with another layout, and the optional idle minutes in their forms.
#include <fstream>
#include <string>

#include "data/schema.h"
#include "data/settings_file.h"
#include "data_fixture.h"

TEST(StorageCheck, FreshStorageExtraTablesAndAnotherLayoutPass) {
    init_storage();
    EXPECT_NO_THROW(check_storage());

    execute_sql("CREATE TABLE \"Ledger Archive\" (\"Note\" TEXT)");
    // The same Notifications, laid out by hand on one line.
    execute_sql(
        "DROP TABLE Notifications; CREATE TABLE Notifications (\"ID\" INTEGER NOT NULL PRIMARY KEY "
        "AUTOINCREMENT UNIQUE CHECK (typeof(\"ID\") = 'integer'),  \"Username\" TEXT NOT NULL REFERENCES "
        "Users (\"Username\") ON DELETE CASCADE CHECK (typeof(\"Username\") = 'text'), \"Priority\" INTEGER "
        "NOT NULL CHECK (typeof(\"Priority\") = 'integer'), \"Message\" TEXT NOT NULL CHECK "
        "(typeof(\"Message\") = 'text'))");
    EXPECT_NO_THROW(check_storage());

    execute_sql("ALTER TABLE Items ADD COLUMN \"Colour\" TEXT");
    EXPECT_THROW(check_database_schema(), SchemaError);
}

TEST(StorageCheck, IdleMinutesAreOptionalNumbersOfAtLeastZero) {
    init_storage();
    const std::string base =
        "Admin Password: '7061'\nGuest Mode Enabled: false\n"
        "Launch Program Setup Wizard: false\nMax User Debt: 30\n";
    const struct {
        std::string lines;
        bool passes;
    } cases[] = {
        {"", true},
        {"Idle Log Out Minutes: 0\nIdle Admin Minutes: 5\n", true},
        {"Idle Log Out Minutes: 0.1\n", true},
        {"Idle Admin Minutes: -0.5\n", false},
        {"Idle Admin Minutes: .nan\n", false},
        {"Idle Admin Minutes: .inf\n", false},
        {"Idle Log Out Minutes: '3'\n", false},
        {"Idle Log Out Minutes: [3]\n", false},
        {"Idle Log Out Minutes:\n", false},
    };
    for (const auto& [lines, passes] : cases) {
        SCOPED_TRACE(lines);
        std::ofstream(settings_path(), std::ios::trunc) << base << lines;
        if (passes) {
            EXPECT_NO_THROW(check_settings_file());
        } else {
            EXPECT_THROW(check_settings_file(), SettingsError);
        }
    }
}
