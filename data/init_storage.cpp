#include "data/data.h"

void init_storage() {
    init_directory();
    init_settings();
    init_users();
    init_items();
    init_notifications();
    init_history();
    init_attempts();
    init_refunds();
}
