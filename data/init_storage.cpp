#include "data/books_server.h"
#include "data/data.h"
#include "data/journal.h"
#include "data/lost_books.h"

void init_storage() {
    init_directory();
    choose_books();
    // Before anything is made or written: books kept here before are never begun anew.
    static_cast<void>(open_books());
    // A Settings Save cut short between its journal's commit and its file's rename is finished (or one cut
    // short before the commit undone) before anything reads the settings.
    recover_pending_settings();
    init_settings();
}
