// A counter whose books are on a server follows the other counters: their changes reach its open windows,
// and a connection lost during an action is reported and found again by the next one.
#pragma once

#include <cstdint>
#include <exception>

// On a server: the windows hear of the other counters' changes (ui::books_changed) and a lost connection
// is reported by report_lost_books, the window going on. Nothing on the file.
void follow_books_changes();
// No more (the end of a run, or a test's).
void stop_following_books_changes();

inline constexpr const char* connection_lost_title = "Connection Lost";
inline constexpr const char* connection_lost_text =
    "The books could not be reached. Nothing was written; try again.";
inline constexpr const char* connection_lost_after_write_text =
    "The books could not be reached after the change was written; the window shows it once they are "
    "back.";
inline constexpr const char* connection_lost_in_doubt_text =
    "The books could not be reached as the change was being written, so it may have been written; the "
    "window shows what they hold once they are back.";
inline constexpr const char* purchase_unresolved_text =
    "The books could not be reached as the purchase was being written, so it may have been written. Check "
    "again once they are back; History shows it if it was.";

// When the failure means the books could not be reached: says so in a popup and answers true. `began` is
// the moment (get_books_writes) the failed action began: a write committed since is not "nothing". A
// purchase whose commit's answer was lost is looked up by its request for as long as the user checks again.
bool report_lost_books(const std::exception& failure, std::uint64_t began);
