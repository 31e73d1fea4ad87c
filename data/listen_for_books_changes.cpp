/*
 * Passes the request to the server connection; for other books it does nothing.
 */
#include "data/books_changes.h"
#include "server_connection.h"

void listen_for_books_changes() {
    if (books_form() == BooksForm::server) {
        server_connection::listen_for_changes();
    }
}
