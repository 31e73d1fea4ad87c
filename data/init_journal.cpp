/*
 * Has create_table make the one table that holds the journal.
 */
#include "data/data.h"
#include "data/schema.h"

void init_journal() {
    create_table("Journal");
}
