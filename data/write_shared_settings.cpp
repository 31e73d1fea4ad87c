/*
 * Stores each setting as text in its row of the Settings table, adding the row when there is none.
 * It opens no transaction, so a caller needing all or nothing must hold one.
 */
#include "data/books_server.h"

void write_shared_settings(Connection& connection,
                           const std::vector<std::pair<std::string, SettingValue>>& settings) {
    // A key given twice ends with its last value, as in the file.
    for (const auto& [setting, value] : settings) {
        const std::string stored = format_setting_value(value);
        Statement update = connection.prepare(R"sql(UPDATE "Settings" SET "Value" = ?2 WHERE "Key" = ?1)sql");
        update.bind(1, setting);
        update.bind(2, stored);
        update.step();
        // SQLite counts a matched row even when its value stays the same, so zero means the key is
        // absent.
        const bool updated = connection.changes() > 0;
        update.reset();
        if (!updated) {
            Statement insert =
                connection.prepare(R"sql(INSERT INTO "Settings" ("Key", "Value") VALUES (?1, ?2))sql");
            insert.bind(1, setting);
            insert.bind(2, stored);
            insert.step();
            insert.reset();
        }
    }
}
