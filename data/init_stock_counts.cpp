/*
 * Asks create_table for the "Stock Counts" table, passing only its name.
 */
#include "data/data.h"
#include "data/schema.h"

void init_stock_counts() {
    create_table("Stock Counts");
}
