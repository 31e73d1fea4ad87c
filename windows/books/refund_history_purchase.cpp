// The History window's Refund Purchase: the purchase's row read back, its refund decided and written.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "books/history.h"
#include "data/data.h"
#include "data/journal.h"
#include "data/table_layouts.h"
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

void read_item(forms::RefundFacts& facts, const Value& identifier) {
    constexpr std::size_t name_column = schema_position("Items", "Name");
    constexpr std::size_t stock_column = schema_position("Items", "Stock");
    const std::optional<Row> item = get_data_item(value_whole_number(identifier));
    if (!item) {
        return;
    }
    facts.item_identifier = value_whole_number(identifier);
    facts.item_name = value_text((*item)[name_column]);
    facts.item_stock = value_whole_number((*item)[stock_column]);
}

void read_user(forms::RefundFacts& facts, const std::string& username) {
    if (get_exists_table("Users", "Username", Value{username})) {
        facts.username = username;
        facts.user_balance = value_amount(get_value_table("Users", "Username", Value{username}, "Balance"));
    }
}

// A purchase recorded with its parties: the buyer and the item themselves, as they are now.
void read_recorded_parties(forms::RefundFacts& facts, const PurchaseParties& parties) {
    if (parties.item_identifier) {
        read_item(facts, Value{*parties.item_identifier});
    }
    if (facts.user && parties.username) {
        read_user(facts, *parties.username);
    }
}

// A purchase from before: the names it gives, as long as the journal since shows them standing for the same
// user and item.
void read_named_parties(forms::RefundFacts& facts, const forms::PurchaseLine& line, const Value& date,
                        const Value& time) {
    const std::vector<JournalEntry> since = get_journal_since(value_text(date), value_text(time));
    const bool named = get_exists_table("Items", "Name", Value{line.name});
    switch (forms::judge_item_name(line.name, named, since)) {
        case forms::NameStanding::same:
            read_item(facts, get_value_table("Items", "Name", Value{line.name}, "ID"));
            break;
        case forms::NameStanding::unclear:
            facts.item_unclear = true;
            break;
        case forms::NameStanding::gone:
            break;
    }
    const std::optional<std::string> username =
        facts.user ? forms::read_history_username(*facts.user) : std::nullopt;
    if (!username) {
        return;
    }
    const bool registered = get_exists_table("Users", "Username", Value{*username});
    switch (forms::judge_username(*username, registered, since)) {
        case forms::NameStanding::same:
            read_user(facts, *username);
            break;
        case forms::NameStanding::unclear:
            facts.user_unclear = true;
            break;
        case forms::NameStanding::gone:
            break;
    }
}

// What the refund rule needs of the one highlighted row, its item and its user.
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
    const std::optional<forms::PurchaseLine> line = forms::read_purchase_description(facts.description);
    if (facts.action != "Purchase" || !line) {
        return facts;
    }
    facts.user = optional_text(column("User"));
    facts.total = amount_or_zero(column("Total"));
    facts.profit = amount_or_zero(column("Profit"));
    facts.refunded = get_exists_table("Refunds", "Purchase ID", identifier);
    if (const std::optional<PurchaseParties> parties = get_purchase_parties(facts.purchase_identifier)) {
        read_recorded_parties(facts, *parties);
    } else {
        read_named_parties(facts, *line, column("Date"), column("Time"));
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
        if (plan.item_identifier) {
            set_value_table("Items", "ID", Value{*plan.item_identifier}, "Stock", Value{*plan.stock_new});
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
