// The ledger's operations of the users' own windows, the Settings, the Event, the History and the Store's
// own writes: one function for each user action, as operations.h describes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/backup_state.h"
#include "data/data.h"
#include "data/operations.h"
#include "data/refund_rules.h"

// A new account, journaled as the administrator's (who confirmed it with the admin password). The username
// is looked up in the same transaction that inserts it, exactly, letter case included. The password is
// hashed before the transaction, which then holds no lock for the time a hash takes.
struct NewUser {
    std::string name_first;
    std::string name_last;
    std::string username;
    std::string password;  // as typed; stored hashed
};
struct UserRegistered {
    bool operator==(const UserRegistered&) const = default;
};
enum class RegistrationRefusal {
    username_taken,  // another account holds the username already
};
std::variant<UserRegistered, RegistrationRefusal> register_user(const NewUser& user);

// A user's own change of the password and of the Store's log-out question, both in one transaction or
// neither, each journaled under the username. Refused with Refusal::user_missing when no user has the
// username (any more).
struct ProfileChange {
    std::string username;
    std::optional<std::string> password{};  // the new password as typed; stored hashed
    std::optional<bool> ask_log_out{};
};
struct ProfileUpdated {
    bool password_set = false;
    bool ask_log_out_set = false;
    bool operator==(const ProfileUpdated&) const = default;
};
Outcome<ProfileUpdated> update_profile(const ProfileChange& change);

// The Settings window's Save: every setting given, in one replacement of the settings file, each change
// journaled as the administrator's in the same step (set_value_settings_journaled). A failure throws with
// nothing of the Save stored.
struct SettingsChange {
    std::optional<bool> launch_configuration{};
    std::optional<bool> guest_mode_enabled{};
    std::optional<double> max_user_debt{};
    std::optional<std::string> admin_password{};  // as typed; stored hashed
};
void update_settings(const SettingsChange& change);

// The setup wizard completed: the admin password back to its factory default and the wizard no longer due,
// in one replacement of the settings file with the journal's "Setup Wizard Completed". On a server the
// shared admin password stays as it is: only the counter's own flag is cleared.
void complete_setup_wizard();

// An event that changed the profit outside the Store: its History row (the administrator's, with the title
// and the amount as its profit). An amount that is not finite is refused with Refusal::not_finite.
struct EventRecorded {
    std::int64_t history_identifier = 0;
    bool operator==(const EventRecorded&) const = default;
};
Outcome<EventRecorded> record_event(const std::string& title, double amount);

// A large change of the History not made because the copy of the database right before it could not be
// made (a full disk, a folder that cannot be written). A damaged database is no refusal: it throws.
struct BackupNotMade {
    BackupFault fault = BackupFault::other;
};

// The trim of the History when it is due (clean_history), with the copy of the database taken inside the
// trim's transaction, right before the rows move. trimmed is false when the History was not long enough.
struct HistoryTrimmed {
    bool trimmed = false;
};
std::variant<HistoryTrimmed, BackupNotMade> trim_history();

// The deletion of these History rows (delete_history_rows), in one transaction; more rows than
// history_rows_deleted_without_backup are first copied with the whole database, inside that transaction.
inline constexpr std::size_t history_rows_deleted_without_backup = 50;
struct HistoryRowsDeleted {};
std::variant<HistoryRowsDeleted, BackupNotMade> delete_history_selection(
    const std::vector<Value>& identifiers);

// What refunding the highlighted History rows would do, read from the books now: the plan the window asks
// about, or the refusal it shows. Writes nothing.
RefundDecision plan_refund(const std::vector<Value>& highlighted);
// The refund of a confirmed plan. Its facts are read and decided again in the refund's own transaction:
// a refusal the rule gives now is returned, and so is RefundRefusal::changed when the buyer, the item or the
// money differ from the plan's. Otherwise the money goes back onto the balance stored now and the quantity
// onto the stock stored now, with the refund's mark, its History row, the user's notification and the
// journal's entry, all together.
struct PurchaseRefunded {
    std::int64_t history_identifier = 0;  // the refund's own row
    std::optional<double> balance_old{}, balance_new{};
    std::optional<std::int64_t> stock_old{}, stock_new{};
    bool operator==(const PurchaseRefunded&) const = default;
};
std::variant<PurchaseRefunded, RefundRefusal> refund_purchase(const RefundPlan& confirmed);

// A notification the Store has shown: deleted, so that it is shown once. false when it was gone already.
bool dismiss_notification(std::int64_t identifier);

// While one counter shows a user's notifications, another where the same user logs in shows none of them:
// they reach the user once, at the counter that showed them first, and are deleted there as each popup
// closes. On a server the claim is a lock of the counter's session for the user (taken without waiting,
// let go when this goes or the session ends); the file's books have one counter, which always holds it.
class NotificationsShown {
  public:
    explicit NotificationsShown(std::string username);
    NotificationsShown(const NotificationsShown&) = delete;
    NotificationsShown& operator=(const NotificationsShown&) = delete;
    ~NotificationsShown();
    // false while another counter shows them.
    bool held() const noexcept { return held_; }

  private:
    std::string username_;
    bool held_ = true;
    bool locked_ = false;
};

// The Store's search mode, kept for the user's next visit. Refused with Refusal::user_missing when no user
// has the username (any more).
struct SearchModeStored {
    bool operator==(const SearchModeStored&) const = default;
};
Outcome<SearchModeStored> store_search_mode(const std::string& username, const std::string& search_mode);
