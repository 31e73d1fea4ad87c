#include "data/data.h"
#include "data/journal.h"

void init_storage() {
    init_directory();
    // A Settings Save cut short between its journal's commit and its file's rename is finished (or one cut
    // short before the commit undone) before anything reads the settings.
    recover_pending_settings();
    init_settings();
    init_users();
    init_items();
    init_notifications();
    init_history();
    init_attempts();
    init_refunds();
    init_journal();
    init_purchases();
}
