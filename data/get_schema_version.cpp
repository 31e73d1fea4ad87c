#include "data/schema.h"

std::int64_t get_schema_version(Connection& connection) {
    Statement version = connection.prepare("PRAGMA user_version");
    version.step();
    return value_whole_number(version.column(0));
}
