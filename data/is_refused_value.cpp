/*
 * Tells failures caused by the value itself, a wrong type or a duplicate key, from all others,
 * which give false.
 */
#include "data/data.h"
#include "data/database.h"

bool is_refused_value(const std::exception& failure) {
    const auto* database = dynamic_cast<const DatabaseError*>(&failure);
    if (database == nullptr) {
        return false;
    }
    const int code = database->code();
    return code == SQLITE_MISMATCH || code == SQLITE_CONSTRAINT_UNIQUE ||
           code == SQLITE_CONSTRAINT_PRIMARYKEY;
}
