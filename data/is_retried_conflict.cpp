#include <chrono>
#include <random>
#include <thread>

#include "data/database.h"
#include "server_connection.h"

namespace {

// Enough for a handful of counters buying the same item at the same moment; each wait is drawn at random
// so that two counters that met once do not meet again at once.
constexpr int conflict_attempts = 30;
// A connection lost is tried again once it is back; a server that stays away fails the action.
constexpr int lost_connection_attempts = 3;

bool is_conflict(const std::string& state) {
    return state == "40001" || state == "40P01";
}

bool is_lost_connection(const std::string& state) {
    return state.starts_with("08");
}

void wait_before(int attempt) {
    thread_local std::minstd_rand random{std::random_device{}()};
    const int ceiling = 1 << std::min(attempt, 6);  // 2 to 64 milliseconds
    std::uniform_int_distribution<int> microseconds(0, ceiling * 1000);
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
}

}  // namespace

bool is_retried_conflict(const DatabaseError& failure, int attempt) {
    if (books_form() != BooksForm::server) {
        return false;
    }
    // Inside an enclosing transaction, which the failure has ended: that one is tried again as a whole.
    if (server_connection::open_transactions() > 0) {
        return false;
    }
    const std::string& state = failure.sqlstate();
    if (is_conflict(state) && attempt < conflict_attempts) {
        wait_before(attempt);
        return true;
    }
    return is_lost_connection(state) && attempt < lost_connection_attempts;
}
