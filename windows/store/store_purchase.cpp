// The Store's purchase and a guest's deposit confirmation before leaving.
#include <cmath>
#include <cstdint>
#include <variant>

#include "store/store.h"
#include "ui/popups.h"

namespace {

const std::string& item_text(const Row& item, std::size_t column) {
    static const std::string none;
    const auto* text = std::get_if<std::string>(&item[column]);
    return text != nullptr ? *text : none;
}

std::int64_t item_integer(const Row& item, std::size_t column) {
    const auto* number = std::get_if<std::int64_t>(&item[column]);
    return number != nullptr ? *number : 0;
}

double item_amount(const Row& item, std::size_t column) {
    if (const auto* amount = std::get_if<double>(&item[column])) {
        return *amount;
    }
    return static_cast<double>(item_integer(item, column));
}

void show_money(ui::Window& window, const StoreState& state) {
    window.set_text(keys::store::money, convert_money(state.money));
    window.set_background(keys::store::money, get_store_money_colour(state));
}

// After a purchase the window starts over: everything listed, nothing selected, an empty search. Only the
// bought item's stock is read again: nothing else a full reload would read has changed.
void reset_store(ui::Window& window, StoreState& state) {
    window.set_text(keys::store::selection, "None");
    window.set_background(keys::store::selection, ui::colour_grey28);
    state.query.clear();
    window.set_text(keys::store::search, "");
    window.focus(keys::store::search);
    show_money(window, state);
    show_store_picture(window, ui::picture_data("preview_no_selection"));
    state.table.clear_highlight(window);
    if (state.selection) {
        refresh_store_item(window, state, (*state.selection)[item_id]);
    }
    state.table.show_all(window);
    window.scroll_table_to_fraction(keys::store::table, 0);
}

// Whether every amount that buying this many stores stays finite: the total, the profit and the balance
// (or a guest's amount due) after it. A price or balance written into the database by hand can be so
// large that a few of the item would come to more than any amount can hold.
bool purchase_stays_finite(const StoreState& state, const Row& item, std::int64_t quantity) {
    const auto count = static_cast<double>(quantity);
    const double total = round_to_cents(item_amount(item, item_price) * count);
    const double profit = round_to_cents(item_amount(item, item_profit) * count);
    const double money_new = state.mode == "guest" ? state.money + total : state.money - total;
    return std::isfinite(total) && std::isfinite(profit) && std::isfinite(money_new);
}

// The largest quantity from 1 to the stock whose purchase stays finite, 0 when not even one does. The
// amounts grow with the quantity, so the quantities that stay finite run from 1 up to some bound.
std::int64_t largest_finite_quantity(const StoreState& state, const Row& item, std::int64_t stock) {
    if (purchase_stays_finite(state, item, stock)) {
        return stock;
    }
    std::int64_t finite = 0;
    std::int64_t too_large = stock;
    while (too_large - finite > 1) {
        const std::int64_t middle = finite + (too_large - finite) / 2;
        (purchase_stays_finite(state, item, middle) ? finite : too_large) = middle;
    }
    return finite;
}

}  // namespace

double write_store_purchase(StoreState& state, const Row& item, std::int64_t quantity) {
    const std::string& name = item_text(item, item_name);
    const std::int64_t stock = item_integer(item, item_stock);
    const double price = item_amount(item, item_price);
    const double total = round_to_cents(price * static_cast<double>(quantity));
    const double profit = round_to_cents(item_amount(item, item_profit) * static_cast<double>(quantity));
    const std::string description =
        std::to_string(quantity) + " x \"" + name + "\" for " + convert_money(price) + " each";

    // Stock, balance, History row and whose purchase of which item it was are one transaction, written in
    // this order: a purchase is stored whole or not at all, whenever the program is stopped.
    const double money_old = state.money;
    const double money_new = round_to_cents(state.mode == "guest" ? money_old + total : money_old - total);
    in_transaction([&] {
        set_value_table("Items", "ID", item[item_id], "Stock", Value{stock - quantity});
        std::int64_t purchase = 0;
        if (state.mode == "guest") {
            purchase = append_history({.user = std::nullopt,
                                       .mode = "Guest",
                                       .action = "Purchase",
                                       .description = description,
                                       .total = total,
                                       .balance_old = std::nullopt,
                                       .balance_new = std::nullopt,
                                       .stock_old = stock,
                                       .stock_new = stock - quantity,
                                       .profit = profit});
        } else {
            set_value_table("Users", "Username", Value{*state.username}, "Balance", Value{money_new});
            purchase = append_history(
                {.user = state.name_first + " " + state.name_last + " (" + *state.username + ")",
                 .mode = state.mode == "admin" ? "Admin" : "User",
                 .action = "Purchase",
                 .description = description,
                 .total = total,
                 .balance_old = money_old,
                 .balance_new = money_new,
                 .stock_old = stock,
                 .stock_new = stock - quantity,
                 .profit = profit});
        }
        append_purchases(purchase, {.username = state.mode == "guest" ? std::nullopt : state.username,
                                    .item_identifier = item_integer(item, item_id)});
    });
    state.money = money_new;
    return total;
}

void purchase_store_item(ui::Window& window, StoreState& state) {
    if (!state.selection) {
        window_popup_general({.title = "Missing Selection",
                              .text = "An item must be selected to purchase.",
                              .button_true = "Okay"});
        return;
    }
    const Row item = *state.selection;
    const std::string& name = item_text(item, item_name);
    const std::int64_t stock = item_integer(item, item_stock);
    const double price = item_amount(item, item_price);
    if (stock <= 0) {
        window_popup_general({.title = "Insufficient Stock",
                              .text = "This item is currently out of stock.",
                              .button_true = "Okay"});
        return;
    }
    // The quantity offered stops where the amounts would stop being finite, the stock for any real price.
    const std::int64_t offered = largest_finite_quantity(state, item, stock);
    if (offered < 1) {
        window_popup_general({.title = "Price Too Large",
                              .text = "The price of this item is too large to be charged.",
                              .button_true = "Okay"});
        return;
    }
    const std::optional<std::int64_t> chosen =
        window_popup_purchase({.name = name, .stock = offered, .total_text = [price](std::int64_t quantity) {
                                   return convert_money(price * static_cast<double>(quantity));
                               }});
    if (!chosen) {
        return;
    }
    const std::int64_t quantity = *chosen;
    const double total = write_store_purchase(state, item, quantity);

    reset_store(window, state);
    window_popup_general({.title = "Purchase Complete",
                          .icon = "success",
                          .text = "You purchased " + std::to_string(quantity) + " x \"" + name + "\" for " +
                                  convert_money(total) + ".",
                          .button_true = "Okay",
                          .sound = "chaching"});
    state.selection.reset();  // dropped quietly: the reset already showed that nothing is selected
    clear_events(window);
}

bool confirm_store_deposit(ui::Window& window, StoreState& state) {
    const std::optional<bool> deposited =
        window_popup_general({.title = "Confirm Deposit",
                              .icon = "choice",
                              .text = "I have deposited " + convert_money(state.money) + " to the vendor.",
                              .button_false = "Cancel",
                              .button_true = "Confirm"});
    if (deposited != true) {
        return false;
    }
    state.money = 0;
    show_money(window, state);
    window_popup_general({.title = "Confirm Log Out",
                          .icon = "exit",
                          .text = "You will now be logged out.",
                          .button_true = "Okay"});
    return true;
}
