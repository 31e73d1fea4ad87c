/*
 * Asks the server connection for changes only when the books are on a server.
 */
#include "data/books_changes.h"
#include "server_connection.h"

bool take_books_changes() {
    return books_form() == BooksForm::server && server_connection::take_changes();
}
