#include <utility>

#include "data/database.h"
#include "data/operations_entry.h"

namespace {

// The lock's first key sets the program's locks apart from any other's on the server; the second is the
// user's, from the username.
constexpr const char* try_lock = "SELECT pg_try_advisory_lock(7061, hashtext(?1))";
constexpr const char* unlock = "SELECT pg_advisory_unlock(7061, hashtext(?1))";

}  // namespace

NotificationsShown::NotificationsShown(std::string username) : username_(std::move(username)) {
    if (books_form() != BooksForm::server) {
        return;
    }
    Connection connection;
    Statement lock = connection.prepare(try_lock);
    lock.bind(1, username_);
    lock.step();
    held_ = value_boolean(lock.column(0));
    locked_ = held_;
}

NotificationsShown::~NotificationsShown() {
    if (!locked_) {
        return;
    }
    try {
        Connection connection;
        Statement release = connection.prepare(unlock);
        release.bind(1, username_);
        release.step();
    } catch (...) {
        // A session that went away took its lock with it.
    }
}
