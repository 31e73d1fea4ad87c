/*
 * Turns a double into its money text and gives any other value back unchanged.
 */
#include "data/rows.h"

Value format_money_value(const Value& value) {
    if (const auto* money = std::get_if<double>(&value)) {
        return convert_money(*money);
    }
    return value;
}
