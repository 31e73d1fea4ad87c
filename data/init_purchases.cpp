#include "data/data.h"
#include "data/schema.h"

// Who bought which item, and the request each purchase was made with.
void init_purchases() {
    create_table("Purchases");
    create_table("Purchase Requests");
}
