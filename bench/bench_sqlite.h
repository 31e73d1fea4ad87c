// The floors' raw SQLite: one statement with its values bound, stepped to its end on a bare connection.
#pragma once

#include <sqlite3.h>

#include <cstdlib>
#include <initializer_list>

namespace bench {

inline void step_bound(sqlite3* database, const char* sql, std::initializer_list<double> values) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    int place = 0;
    for (const double value : values) {
        sqlite3_bind_double(statement, ++place, value);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
        std::abort();
    }
    sqlite3_finalize(statement);
}

}  // namespace bench
