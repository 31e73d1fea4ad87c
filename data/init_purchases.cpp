#include "data/data.h"
#include "data/schema.h"

void init_purchases() {
    create_table("Purchases");
}
