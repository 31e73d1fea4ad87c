/*
 * Gives the server connection's changes socket, or -1 when the books are not in server form.
 */
#include "data/books_changes.h"
#include "server_connection.h"

int get_books_changes_socket() {
    return books_form() == BooksForm::server ? server_connection::changes_socket() : -1;
}
