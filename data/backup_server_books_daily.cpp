/*
 * Makes one daily copy of a server's books for the counters sharing them. A sound copy in this
 * counter's own folder ends the work; then an advisory lock turns away a counter arriving during
 * another's copy, and the journal one arriving later that day. The entry is written after the copy
 * succeeds and before the lock is let go, so the next holder finds it.
 */
#include <unistd.h>

#include <array>
#include <mutex>
#include <string>

#include "backup_copies.h"
#include "data/journal.h"
#include "journal_row.h"
#include "server_backups.h"

namespace fs = std::filesystem;
using namespace backup_copies;

namespace {

constexpr const char* daily_action = "Daily Backup Made";

// Held while this counter makes the day's copy, so that a counter starting meanwhile makes none; let go
// however the copy ends.
class DailyCopyClaim {
  public:
    explicit DailyCopyClaim(Connection& connection) : connection_(connection) {
        // The try form answers at once instead of waiting. The schema's hash is part of the key,
        // so books in another schema of the same database normally don't compete for this lock.
        Statement claim =
            connection_.prepare("SELECT pg_try_advisory_lock(" + std::to_string(daily_copy_lock_key) +
                                ", hashtext(current_schema()))");
        claim.step();
        held_ = value_boolean(claim.column(0));
    }
    ~DailyCopyClaim() {
        if (held_) {
            connection_.execute_quietly(("SELECT pg_advisory_unlock(" + std::to_string(daily_copy_lock_key) +
                                         ", hashtext(current_schema()))")
                                            .c_str());
        }
    }
    DailyCopyClaim(const DailyCopyClaim&) = delete;
    DailyCopyClaim& operator=(const DailyCopyClaim&) = delete;
    bool held() const noexcept { return held_; }

  private:
    Connection& connection_;
    bool held_ = false;
};

std::string host_name() {
    // The size passed below is one less than the array's, so the last byte stays zero and a name
    // cut short still ends.
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) {
        return "this computer";
    }
    return name.data();
}

}  // namespace

void backup_server_books_daily(std::chrono::system_clock::time_point now, const std::stop_token& stop) {
    const std::scoped_lock folder_held(folder_mutex());
    const fs::path copy = backups_folder() / daily_copy_name(now);
    if (fs::exists(copy)) {
        if (!copy_fault(copy)) {
            return;  // made here today and still sound
        }
        move_aside(copy);
    }
    // Declared before the claim and so destroyed after it: the lock belongs to this session and
    // must be released through it.
    Connection connection;
    const DailyCopyClaim claim(connection);
    if (!claim.held()) {
        return;  // another counter is making it now
    }
    // The subject is the dated file name, such as "Database 2026-03-01.dump", so yesterday's entry
    // doesn't match.
    Statement made =
        connection.prepare(R"sql(SELECT 1 FROM Journal WHERE "Action" = ?1 AND "Subject" = ?2)sql");
    made.bind(1, std::string(daily_action));
    made.bind(2, copy.filename().string());
    if (made.step()) {
        return;  // another counter made it earlier today
    }
    made.reset();
    // A stopped or failed copy leaves no entry, so a later call can still make the day's copy.
    if (!make_copy(copy, stop)) {
        return;
    }
    append_journal(connection, {.who = journal_admin,
                                .action = daily_action,
                                .subject = copy.filename().string(),
                                .value_new = host_name() + ":" + fs::absolute(copy).string()});
    keep_retained_copies(now, stop);
}
