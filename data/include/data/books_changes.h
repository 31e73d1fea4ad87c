// What a counter hears of the others when the books are on a server: their changes to the items and the
// users, for its open windows to read again, and the connection lost and found again. Nothing of it runs
// on the file, which one counter alone writes.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "data/database.h"

// From now on this thread's connection to the server listens for the changes every counter tells of with
// its commits (an item's price, stock or name, an item made or deleted, a user's balance or lock), and
// listens again each time it is opened anew. Nothing on the file.
void listen_for_books_changes();
// The socket that becomes readable when another counter may have changed something, while the
// connection is open and listens; -1 otherwise.
int get_books_changes_socket();
// Whether another counter changed something since the last call, or the connection was opened again
// after it was lost (what was told meanwhile went unheard): reads only what waits already, never blocks.
bool take_books_changes();

// How many writes this thread has committed on the server so far: an action that failed after this number
// grew had written something before it failed.
std::uint64_t get_books_writes();

// Whether the failure means the books could not be reached: the connection to the server lost, or the
// server not there.
bool is_lost_books(const std::exception& failure);

// A purchase whose commit went out as the connection was lost, with the server not back since to say
// whether it was written: its request says so once the server is back (is_purchase_written).
class UnresolvedPurchaseError : public DatabaseError {
  public:
    UnresolvedPurchaseError(const std::string& message, std::string request)
        : DatabaseError(message, SQLITE_IOERR, std::string(commit_answer_lost)),
          request_(std::move(request)) {}
    const std::string& request() const noexcept { return request_; }

  private:
    std::string request_;
};

// Whether the purchase made under this request is in the books.
bool is_purchase_written(const std::string& request);

// For the tests: runs once, on the server, just before the next transaction's COMMIT goes out.
void set_before_commit_hook(std::function<void()> hook);
