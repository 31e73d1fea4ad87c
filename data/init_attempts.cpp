/*
 * Makes the attempts table and the one for their secret.
 */
#include "data/data.h"
#include "data/schema.h"

void init_attempts() {
    create_table("Attempts");
    create_table("Attempt Secret");
}
