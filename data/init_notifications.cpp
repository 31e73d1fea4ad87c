/*
 * Has create_table make the one table that holds the notifications.
 */
#include "data/data.h"
#include "data/schema.h"

void init_notifications() {
    create_table("Notifications");
}
