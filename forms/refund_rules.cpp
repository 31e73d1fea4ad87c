#include "forms/refund_rules.h"

#include <charconv>
#include <cmath>

#include "data/data.h"

namespace forms {

std::optional<PurchaseLine> read_purchase_description(const std::string& description) {
    // The name stands between the first " x \"" and the last "\" for ": a name may hold quotes itself.
    const std::string marker = " x \"";
    const std::string price_marker = "\" for ";
    const std::string suffix = " each";
    const std::size_t name_start = description.find(marker);
    const std::size_t name_end = description.rfind(price_marker);
    if (name_start == std::string::npos || name_start == 0 || name_end == std::string::npos ||
        name_end < name_start + marker.size() || !description.ends_with(suffix) ||
        description.size() < name_end + price_marker.size() + suffix.size()) {
        return std::nullopt;
    }
    PurchaseLine line;
    const char* first = description.data();
    const char* last = first + name_start;
    const auto [end, error] = std::from_chars(first, last, line.quantity);
    if (error != std::errc{} || end != last || line.quantity < 1) {
        return std::nullopt;
    }
    line.name = description.substr(name_start + marker.size(), name_end - name_start - marker.size());
    const std::size_t each_start = name_end + price_marker.size();
    line.each = description.substr(each_start, description.size() - suffix.size() - each_start);
    return line;
}

std::optional<std::string> read_history_username(const std::string& user) {
    const std::size_t open = user.rfind(" (");
    if (open == std::string::npos || user.size() < open + 4 || user.back() != ')') {
        return std::nullopt;
    }
    return user.substr(open + 2, user.size() - open - 3);
}

namespace {

// The item's name in a journal subject, "Cola (ID 3)".
std::string subject_item_name(const std::string& subject) {
    const std::size_t open = subject.rfind(" (ID ");
    return open == std::string::npos ? subject : subject.substr(0, open);
}

}  // namespace

NameStanding judge_item_name(const std::string& name, bool named_now,
                             const std::vector<JournalEntry>& since) {
    bool touched = false;
    bool only_deleted = true;
    for (const JournalEntry& entry : since) {
        const bool concerns = entry.action == "Name Set"
                                  ? entry.value_old == name || entry.value_new == name
                                  : (entry.action == "Item Created" || entry.action == "Item Deleted") &&
                                        subject_item_name(entry.subject) == name;
        if (concerns) {
            touched = true;
            only_deleted = only_deleted && entry.action == "Item Deleted";
        }
    }
    if (named_now) {
        return touched ? NameStanding::unclear : NameStanding::same;
    }
    // Renamed away, it still exists under another name, which the purchase does not tell.
    return only_deleted ? NameStanding::gone : NameStanding::unclear;
}

NameStanding judge_username(const std::string& username, bool registered_now,
                            const std::vector<JournalEntry>& since) {
    if (!registered_now) {
        return NameStanding::gone;
    }
    for (const JournalEntry& entry : since) {
        if ((entry.action == "User Registered" || entry.action == "User Deleted") &&
            read_history_username(entry.subject) == username) {
            return NameStanding::unclear;
        }
    }
    return NameStanding::same;
}

namespace {

RefundRefusal refuse(const std::string& title, const std::string& text) {
    return {.title = title, .text = text};
}

std::string refund_question(const RefundPlan& plan, const PurchaseLine& line,
                            const std::optional<std::string>& item_name_now) {
    std::string text = "Refund " + std::to_string(line.quantity) + " x \"" + line.name + "\" for " +
                       line.each + " each to " + (plan.user ? *plan.user : std::string("the guest")) + "? ";
    text += plan.balance_old
                ? "Balance " + convert_money(*plan.balance_old) + " → " + convert_money(*plan.balance_new)
                : "The " + convert_money(plan.refunded) + " is handed back in cash";
    if (plan.stock_old) {
        // An item renamed since the purchase is named as it is now, so that its stock can be found.
        text += item_name_now && *item_name_now != line.name ? ", stock of \"" + *item_name_now + "\" "
                                                             : std::string(", stock ");
        text += std::to_string(*plan.stock_old) + " → " + std::to_string(*plan.stock_new) + ".";
    } else {
        text += ". The item no longer exists, so no stock is put back.";
    }
    return text;
}

}  // namespace

RefundDecision decide_refund(const RefundFacts& facts) {
    if (facts.highlighted == 0) {
        return refuse("Missing Selection", "A purchase must be selected to refund.");
    }
    if (facts.highlighted > 1) {
        return refuse("Too Many Rows", "Only one purchase can be refunded at a time.");
    }
    const std::optional<PurchaseLine> line = read_purchase_description(facts.description);
    if (facts.action != "Purchase" || !line) {
        return refuse("Not a Purchase", "Only a purchase can be refunded.");
    }
    if (facts.refunded) {
        return refuse("Already Refunded", "This purchase has already been refunded.");
    }
    RefundPlan plan;
    plan.purchase_identifier = facts.purchase_identifier;
    plan.user = facts.user;
    if (facts.user) {
        if (facts.user_unclear) {
            return refuse("User Unclear",
                          "The user of this purchase can no longer be told apart, so the money cannot be "
                          "refunded.");
        }
        if (!facts.username || !facts.user_balance) {
            return refuse("User Deleted",
                          "The user of this purchase no longer exists, so the money cannot be refunded.");
        }
        plan.username = facts.username;
        plan.balance_old = *facts.user_balance;
        plan.balance_new = round_to_cents(*facts.user_balance + facts.total);
        // A balance written into the database by hand can be so large that the refund would take it past
        // what any amount can hold.
        if (!std::isfinite(*plan.balance_new)) {
            return refuse("Refund Too Large", "The refund is too large to be added to the user's balance.");
        }
    }
    if (facts.item_unclear) {
        return refuse("Item Unclear",
                      "The item of this purchase can no longer be told apart, so the purchase cannot be "
                      "refunded.");
    }
    if (facts.item_identifier && facts.item_stock) {
        plan.item_identifier = facts.item_identifier;
        plan.stock_old = *facts.item_stock;
        plan.stock_new = *facts.item_stock + line->quantity;
    }
    plan.refunded = facts.total;
    plan.total = round_to_cents(-facts.total);
    plan.profit = round_to_cents(-facts.profit);
    plan.description =
        "Refund of purchase " + std::to_string(facts.purchase_identifier) + ": " + facts.description;
    plan.question = refund_question(plan, *line, facts.item_name);
    return plan;
}

}  // namespace forms
