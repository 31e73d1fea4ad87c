/*
 * With level 5, stock 5 is low and 6 is not; without a level, none is.
 */
#include "data/operations_stock.h"

bool is_low_on_stock(std::int64_t stock, const std::optional<std::int64_t>& reorder_level) {
    return reorder_level && stock <= *reorder_level;
}
