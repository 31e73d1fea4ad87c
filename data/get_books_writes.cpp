/*
 * Passes on the server connection's count of committed writes, without asking for the books' form.
 */
#include "data/books_changes.h"
#include "server_connection.h"

std::uint64_t get_books_writes() {
    return server_connection::committed_writes();
}
