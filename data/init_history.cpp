#include "data/data.h"
#include "data/schema.h"

// The archive comes with the log, so a database from before the archive gains it at the next start.
void init_history() {
    create_table("History");
    create_table("History Archive");
}
