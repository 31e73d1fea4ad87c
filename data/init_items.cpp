/*
 * Has create_table make the one table that holds the items.
 */
#include "data/data.h"
#include "data/schema.h"

void init_items() {
    create_table("Items");
}
