// The floors' raw SQLite: a connection opened as the program opens its own (read-write, NOMUTEX) and kept
// with its prepared statements for the process's life, as the program keeps its own; one statement with
// its values bound, stepped to its end.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace bench {

// The kept connection to the database file, by its path from the working directory now.
inline sqlite3* kept_floor_connection(const char* file) {
    static std::map<std::string, sqlite3*> connections;
    char folder[4096];
    if (getcwd(folder, sizeof folder) == nullptr) {
        std::abort();
    }
    sqlite3*& database = connections[std::string(folder) + "/" + file];
    if (database == nullptr &&
        sqlite3_open_v2(file, &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::abort();
    }
    return database;
}

inline void step_bound(sqlite3* database, const char* sql, std::initializer_list<double> values) {
    static std::map<std::pair<sqlite3*, std::string>, sqlite3_stmt*> statements;
    sqlite3_stmt*& statement = statements[{database, sql}];
    if (statement == nullptr &&
        sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        std::abort();
    }
    int place = 0;
    for (const double value : values) {
        sqlite3_bind_double(statement, ++place, value);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
        std::abort();
    }
    sqlite3_reset(statement);
}

}  // namespace bench
