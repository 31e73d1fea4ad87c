/*
 * Recognises a lost connection by SQLSTATE class 08; other exceptions give false.
 */
#include "data/books_changes.h"

bool is_lost_books(const std::exception& failure) {
    const auto* database = dynamic_cast<const DatabaseError*>(&failure);
    return database != nullptr && database->sqlstate().starts_with("08");
}
