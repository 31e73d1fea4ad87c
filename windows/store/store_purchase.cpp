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
struct ItemAmounts {
    double price = 0;
    double profit = 0;
};

// The profit as stored now, which the list does not hold; an item gone meanwhile is refused by the purchase.
ItemAmounts read_item_amounts(const Row& item) {
    ItemAmounts amounts{.price = item_amount(item, item_price)};
    if (const std::optional<Row> stored = get_data_item(item_integer(item, item_id))) {
        amounts.profit = item_amount(*stored, schema_position("Items", "Profit"));
    }
    return amounts;
}

bool purchase_stays_finite(const StoreState& state, const ItemAmounts& item, std::int64_t quantity) {
    const auto count = static_cast<double>(quantity);
    const double total = round_to_cents(item.price * count);
    const double profit = round_to_cents(item.profit * count);
    const double money_new = state.mode == Mode::guest ? state.money + total : state.money - total;
    return std::isfinite(total) && std::isfinite(profit) && std::isfinite(money_new);
}

// The largest quantity from 1 to the stock whose purchase stays finite, 0 when not even one does. The
// amounts grow with the quantity, so the quantities that stay finite run from 1 up to some bound.
std::int64_t largest_finite_quantity(const StoreState& state, const ItemAmounts& item, std::int64_t stock) {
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

Outcome<PurchaseDone> write_store_purchase(StoreState& state, const Row& item, std::int64_t quantity) {
    const Buyer buyer = state.mode == Mode::guest   ? Buyer::guest
                        : state.mode == Mode::admin ? Buyer::admin
                                                    : Buyer::user;
    Outcome<PurchaseDone> outcome =
        purchase_item({.buyer = buyer,
                       .username = buyer == Buyer::guest ? std::nullopt : state.username,
                       .item_identifier = item_integer(item, item_id),
                       .quantity = quantity});
    if (const auto* done = std::get_if<PurchaseDone>(&outcome)) {
        // A guest's amount due grows; a user's balance is the one the books now hold.
        state.money = done->balance_new ? *done->balance_new : round_to_cents(state.money + done->total);
    }
    return outcome;
}

namespace {

// A purchase the stored books refused: nothing was written.
void report_refused_purchase(Refusal refusal) {
    switch (refusal) {
        case Refusal::out_of_stock:
            window_popup_general({.title = "Insufficient Stock",
                                  .text = "This item is currently out of stock.",
                                  .button_true = "Okay"});
            return;
        case Refusal::not_finite:
            window_popup_general({.title = "Price Too Large",
                                  .text = "The price of this item is too large to be charged.",
                                  .button_true = "Okay"});
            return;
        case Refusal::item_missing:
            window_popup_general(
                {.title = "Item Unavailable", .text = "This item is no longer sold.", .button_true = "Okay"});
            return;
        case Refusal::user_missing:
            break;
    }
    window_popup_general(
        {.title = "Account Unavailable", .text = "This account no longer exists.", .button_true = "Okay"});
}

}  // namespace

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
    const std::int64_t offered = largest_finite_quantity(state, read_item_amounts(item), stock);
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
    const Outcome<PurchaseDone> outcome = write_store_purchase(state, item, quantity);
    const auto* done = std::get_if<PurchaseDone>(&outcome);
    if (done == nullptr) {
        // The list shows what the books hold now, so that the next try starts from it.
        reset_store(window, state);
        report_refused_purchase(std::get<Refusal>(outcome));
        state.selection.reset();
        clear_events(window);
        return;
    }

    reset_store(window, state);
    window_popup_general({.title = "Purchase Complete",
                          .icon = "success",
                          .text = "You purchased " + std::to_string(quantity) + " x \"" + done->item_name +
                                  "\" for " + convert_money(done->total) + ".",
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
