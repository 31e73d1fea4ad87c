/*
 * Connects books kept on a server with the user interface: changes made elsewhere are watched, and
 * a lost connection is explained in a popup. follow_books_changes installs both hooks and
 * stop_following_books_changes removes them. A failure handed to report_lost_books either goes on
 * to resolve_purchase, when a purchase's outcome is unknown, or ends in one message.
 */
#include <optional>

#include "data/books_changes.h"
#include "ui/outside_changes.h"
#include "ui/popups.h"
#include "windows/follow_books.h"

namespace {

// Asks the books until they answer or the user stops asking: whether the purchase was written.
void resolve_purchase(const std::string& request) {
    for (;;) {
        // Any answer but true ends the asking, leaving the purchase unresolved.
        if (window_popup_general({.title = connection_lost_title,
                                  .text = purchase_unresolved_text,
                                  .button_false = "Later",
                                  .button_true = "Check Again"}) != true) {
            return;
        }
        std::optional<bool> written;
        try {
            written = is_purchase_written(request);
        } catch (const std::exception& failure) {
            // Only a connection lost again leads back to the question; other failures go to the
            // caller.
            if (!is_lost_books(failure)) {
                throw;
            }
            continue;
        }
        if (*written) {
            window_popup_general({.title = "Purchase Written",
                                  .icon = "success",
                                  .text = "The purchase was written after all.",
                                  .button_true = "Okay"});
        } else {
            window_popup_general({.title = "Purchase Not Written",
                                  .text = "The purchase was not written; try again.",
                                  .button_true = "Okay"});
        }
        return;
    }
}

}  // namespace

// Returns false for a failure that is not about lost books, leaving it to the caller. `began` is
// an earlier value of get_books_writes: with 4 then and 5 now, something was written in between
// and the text says so.
bool report_lost_books(const std::exception& failure, std::uint64_t began) {
    if (!is_lost_books(failure)) {
        return false;
    }
    if (const auto* unresolved = dynamic_cast<const UnresolvedPurchaseError*>(&failure)) {
        resolve_purchase(unresolved->request());
        return true;
    }
    const auto* database = dynamic_cast<const DatabaseError*>(&failure);
    // A lost commit answer is tested first, since the write count cannot settle whether that
    // commit took effect.
    const char* text = database != nullptr && database->sqlstate() == commit_answer_lost
                           ? connection_lost_in_doubt_text
                       : get_books_writes() != began ? connection_lost_after_write_text
                                                     : connection_lost_text;
    window_popup_general({.title = connection_lost_title, .text = text, .button_true = "Okay"});
    return true;
}

void follow_books_changes() {
    if (books_form() != BooksForm::server) {
        return;  // one counter alone writes the file: nothing to hear, nothing watched
    }
    listen_for_books_changes();
    ui::watch_outside_changes(
        ui::OutsideChanges{.socket = get_books_changes_socket, .take = take_books_changes});
    // The count that `moment` reads is of the kind report_lost_books compares as `began`.
    ui::set_failure_hook(ui::FailureHook{.moment = get_books_writes, .deal = report_lost_books});
}

void stop_following_books_changes() {
    ui::watch_outside_changes(std::nullopt);
    ui::set_failure_hook(std::nullopt);
}
