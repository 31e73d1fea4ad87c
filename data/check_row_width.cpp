/*
 * Throws std::invalid_argument at the first row whose size differs from the width, naming the
 * function passed in; an empty set passes.
 */
#include <stdexcept>
#include <string>

#include "data/rows.h"

void check_row_width(const Rows& rows, std::size_t width, std::string_view function) {
    for (const Row& row : rows) {
        if (row.size() != width) {
            throw std::invalid_argument(std::string(function) + " takes rows of " + std::to_string(width) +
                                        " values, not " + std::to_string(row.size()));
        }
    }
}
