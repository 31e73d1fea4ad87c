/*
 * Asks create_table for the "Users" table, passing only its name.
 */
#include "data/data.h"
#include "data/schema.h"

void init_users() {
    create_table("Users");
}
