#include "data/data.h"
#include "data/schema.h"

void init_history() {
    create_table("History");
}
