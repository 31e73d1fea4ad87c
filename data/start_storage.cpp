#include "data/books_server.h"
#include "data/data.h"
#include "data/journal.h"
#include "data/lost_books.h"
#include "data/schema.h"
#include "data/settings_file.h"

void start_storage() {
    init_directory();
    // The setting that names a server is read before anything opens the books.
    choose_books();
    // One connection for the tables' checks and their creation: on sound books it only reads.
    Connection connection = open_books();
    recover_pending_settings();
    init_settings();
    check_settings_file();
    check_database_schema(connection);
}
