/*
 * Checks the settings file first; if that throws, the database schema goes unchecked.
 */
#include "data/data.h"
#include "data/schema.h"
#include "data/settings_file.h"

void check_storage() {
    check_settings_file();
    check_database_schema();
}
