/*
 * Reads the database URL and passes it on to choose the books' server.
 */
#include "data/books_server.h"

void choose_books() {
    choose_books_server(read_database_url());
}
