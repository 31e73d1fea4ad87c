/*
 * Quotes and joins names for a sentence: A, B, C gives "A", "B" and "C"; no names give an empty
 * string.
 */
#include "data/lost_books.h"

std::string join_table_names(const std::vector<std::string>& tables) {
    std::string joined;
    for (std::size_t index = 0; index < tables.size(); ++index) {
        if (index > 0) {
            joined += index + 1 == tables.size() ? " and " : ", ";
        }
        joined += "\"" + tables[index] + "\"";
    }
    return joined;
}
