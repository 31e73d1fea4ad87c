/*
 * Decides what a typed log-in lacks and whether an account may be used. The lookups come in as
 * functions and run only when their answer can change the result.
 */
#include "forms/log_in_form.h"

#include "data/data.h"
#include "forms/text_rules.h"

namespace forms {

namespace {

double shown_amount(double amount) {
    return convert_money(convert_money(amount));
}

}  // namespace

LogInCheck check_log_in(const LogInInput& typed) {
    LogInCheck check;
    check.shown = typed;
    // The password is checked first so that, when both fields are blank, the username takes the
    // focus last and keeps it.
    if (typed.password.empty()) {
        check.focus = LogInField::password;
        check.triggers.emplace_back(log_in_trigger::password_blank);
    }
    if (is_blank(typed.username)) {
        check.shown.username.clear();
        check.focus = LogInField::username;
        check.triggers.emplace_back(log_in_trigger::username_blank);
    }
    return check;
}

bool is_refused_log_in_username(const std::string& username,
                                const std::function<bool(const std::string&)>& username_exists) {
    return contains_refused_character(username) && !username_exists(username);
}

AccountAccess check_account(double balance, double max_user_debt, const std::function<bool()>& is_locked) {
    // Debt is tested before the lock, on amounts as shown: with a maximum of 30, a balance of
    // -30.00 passes and -30.01 does not.
    if (shown_amount(balance) < -shown_amount(max_user_debt)) {
        return AccountAccess::debt_exceeded;
    }
    return is_locked() ? AccountAccess::locked : AccountAccess::open;
}

}  // namespace forms
