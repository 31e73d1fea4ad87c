// The customer picks how many of an item to buy; the popup itself changes nothing. The caller gives the
// money text of each total, so the popup only counts.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"

namespace {

namespace key = keys::popup_purchase;

// For a quantity of 3 and the name Tea this gives: Purchase x 3 "Tea" for, then the caller's text
// for 3 and a question mark. The first display and each later change both use it, so the two
// cannot differ.
std::string details(const PopupPurchase& purchase, std::int64_t quantity) {
    return "Purchase x " + std::to_string(quantity) + " \"" + purchase.name + "\" for " +
           purchase.total_text(quantity) + "?";
}

}  // namespace

// Returns the confirmed quantity, from 1 to the stock, or std::nullopt after Cancel, Escape or the
// idle log-out. The stock is read once, so the range stays fixed while the popup is open.
std::optional<std::int64_t> window_popup_purchase(const PopupPurchase& purchase) {
    const std::int64_t stock = purchase.stock;
    if (stock < 1) {
        // The Store opens the popup only for items in stock; a quantity range of 1 to 0 cannot be offered.
        throw std::invalid_argument("window_popup_purchase: the stock must be at least 1, not " +
                                    std::to_string(stock));
    }
    // Checked before the window is built, because its first text already calls total_text, and
    // calling an empty std::function throws std::bad_function_call.
    if (!purchase.total_text) {
        throw std::invalid_argument("window_popup_purchase: no money text of the total was given");
    }
    std::int64_t quantity = 1;

    ui::Window window(
        "Confirm Purchase", std::nullopt,
        {
            ui::vertical_gap(19),
            ui::centred({ui::image({.picture = ui::picture_data("icon_choice")})}),
            ui::vertical_gap(22),
            ui::centred({ui::gap(4), ui::text({.text = details(purchase, quantity), .key = key::details}),
                         ui::gap(6)}),
            ui::vertical_gap(28),
            ui::centred({ui::gap(5), ui::button({.label = "Cancel [ESC]", .key = key::button_cancel}),
                         ui::button({.label = "Decrease [DN]", .key = key::button_decrease}),
                         ui::button({.label = "Increase [UP]", .key = key::button_increase}),
                         ui::button({.label = "Confirm [ENTER]", .key = key::button_confirm}), ui::gap(5)}),
            ui::vertical_gap(16),
        });

    // The handlers share quantity by reference, which holds because run() returns before this
    // function does. Each change must be followed by this call, or the text shows the old count.
    const auto show_quantity = [&] { window.set_text(key::details, details(purchase, quantity)); };
    return ui::EventLoop<std::optional<std::int64_t>>(window)
        .back_to(key::button_cancel, Qt::Key_Escape, std::nullopt)
        .on_idle([&] {
            window.close();
            // The outer optional is filled and the inner one is empty: an answer that says "no
            // purchase". A bare std::nullopt would leave the outer one empty and carry no answer.
            return std::optional<std::optional<std::int64_t>>(std::in_place, std::nullopt);
        })
        .on(key::button_decrease, Qt::Key_Down,
            [&] {
                play_sound("tick");
                // Wraps below 1 to the full stock: with a stock of 5, 3 becomes 2 and 1 becomes 5.
                // With a stock of 1 it stays 1.
                quantity = quantity - 1 < 1 ? stock : quantity - 1;
                show_quantity();
            })
        .on(key::button_increase, Qt::Key_Up,
            [&] {
                play_sound("tick");
                // Wraps the other way: with a stock of 5, 5 becomes 1.
                quantity = quantity + 1 > stock ? 1 : quantity + 1;
                show_quantity();
            })
        .ends_on(key::button_confirm, Qt::Key_Return,
                 [&] { return ui::leave(window, std::optional<std::int64_t>{quantity}); })
        .run();
}
