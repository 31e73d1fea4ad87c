/*
 * Has create_table make the one table that holds the refunds.
 */
#include "data/data.h"
#include "data/schema.h"

void init_refunds() {
    create_table("Refunds");
}
