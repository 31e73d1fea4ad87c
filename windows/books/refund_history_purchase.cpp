// The History window's Refund Purchase: the purchase's row read back, its refund decided and written.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "books/history.h"
#include "data/data.h"
#include "data/journal.h"
#include "forms/refund_rules.h"
#include "ui/popups.h"

namespace {

std::optional<std::string> optional_text(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return std::nullopt;
}

double amount_or_zero(const Value& value) {
    return std::holds_alternative<std::monostate>(value) ? 0.0 : value_amount(value);
}

// What the refund rule needs of the one highlighted row, the item of its name and its user.
forms::RefundFacts read_refund_facts(const std::vector<Value>& highlighted) {
    forms::RefundFacts facts{.highlighted = highlighted.size()};
    if (highlighted.size() != 1) {
        return facts;
    }
    const Value& identifier = highlighted.front();
    const auto column = [&](std::string_view name) {
        return get_value_table("History", "ID", identifier, name);
    };
    facts.purchase_identifier = value_whole_number(identifier);
    facts.action = optional_text(column("Action")).value_or("");
    facts.description = optional_text(column("Description")).value_or("");
    if (facts.action != "Purchase") {
        return facts;
    }
    facts.user = optional_text(column("User"));
    facts.total = amount_or_zero(column("Total"));
    facts.profit = amount_or_zero(column("Profit"));
    facts.refunded = get_exists_table("Refunds", "Purchase ID", identifier);
    if (const auto line = forms::read_purchase_description(facts.description);
        line && get_exists_table("Items", "Name", Value{line->name})) {
        facts.item_stock = value_whole_number(get_value_table("Items", "Name", Value{line->name}, "Stock"));
    }
    if (const auto username = facts.user ? forms::read_history_username(*facts.user) : std::nullopt;
        username && get_exists_table("Users", "Username", Value{*username})) {
        facts.user_balance = value_amount(get_value_table("Users", "Username", Value{*username}, "Balance"));
    }
    return facts;
}

}  // namespace

forms::RefundDecision decide_history_refund(const std::vector<Value>& highlighted) {
    return forms::decide_refund(read_refund_facts(highlighted));
}

// Stock, balance, the refund's mark, its History row and the user's notification: stored whole or not at all.
void write_history_refund(const forms::RefundPlan& plan) {
    in_transaction([&] {
        append_refunds(plan.purchase_identifier);
        if (plan.stock_new) {
            set_value_table("Items", "Name", Value{plan.item_name}, "Stock", Value{*plan.stock_new});
        }
        if (plan.username) {
            set_value_table("Users", "Username", Value{*plan.username}, "Balance", Value{*plan.balance_new});
        }
        append_history({.user = plan.user,
                        .mode = "Admin",
                        .action = "Refund",
                        .description = plan.description,
                        .total = plan.total,
                        .balance_old = plan.balance_old,
                        .balance_new = plan.balance_new,
                        .stock_old = plan.stock_old,
                        .stock_new = plan.stock_new,
                        .profit = plan.profit});
        if (plan.username) {
            append_refund_notification(*plan.username, plan.refunded);
        }
        append_journal({.who = journal_admin,
                        .action = "Purchase Refunded",
                        .subject = plan.user.value_or("Guest"),
                        .value_new = plan.description + ", " + convert_money(plan.refunded) + " refunded"});
    });
}

bool refund_history_purchase(const std::vector<Value>& highlighted) {
    const forms::RefundDecision decision = decide_history_refund(highlighted);
    if (const auto* refusal = std::get_if<forms::RefundRefusal>(&decision)) {
        window_popup_general(
            {.title = refusal->title, .icon = "warning", .text = refusal->text, .button_true = "Okay"});
        return false;
    }
    const auto& plan = std::get<forms::RefundPlan>(decision);
    if (window_popup_general({.title = "Confirm Refund",
                              .icon = "choice",
                              .text = plan.question,
                              .button_false = "Cancel",
                              .button_true = "Confirm"}) != true) {
        return false;
    }
    write_history_refund(plan);
    return true;
}
