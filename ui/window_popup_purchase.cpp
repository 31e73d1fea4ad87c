// The customer picks how many of an item to buy; the popup itself changes nothing.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/data.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/window.h"

namespace {

const char* const details_key = "-TEXT_DETAILS-";
const char* const cancel_key = "-BUTTON_CANCEL-";
const char* const decrease_key = "-BUTTON_DECREASE-";
const char* const increase_key = "-BUTTON_INCREASE-";
const char* const confirm_key = "-BUTTON_CONFIRM-";

std::string details(const std::string& name, std::int64_t quantity, double price) {
    return "Purchase x " + std::to_string(quantity) + " \"" + name + "\" for " +
           convert_money(price * static_cast<double>(quantity)) + "?";
}

}  // namespace

std::optional<std::int64_t> window_popup_purchase(const std::string& name, std::int64_t stock, double price) {
    if (stock < 1) {
        // The Store opens the popup only for items in stock; a quantity range of 1 to 0 cannot be offered.
        throw std::invalid_argument("window_popup_purchase: the stock must be at least 1, not " +
                                    std::to_string(stock));
    }
    std::int64_t quantity = 1;

    ui::Window window(
        "Confirm Purchase", std::nullopt,
        {
            ui::vertical_gap(19),
            ui::centred({ui::image({.picture = ui::picture_data("icon_choice")})}),
            ui::vertical_gap(22),
            ui::centred({ui::gap(4), ui::text({.text = details(name, quantity, price), .key = details_key}),
                         ui::gap(6)}),
            ui::vertical_gap(28),
            ui::centred({ui::gap(5), ui::button({.label = "Cancel [ESC]", .key = cancel_key}),
                         ui::button({.label = "Decrease [DN]", .key = decrease_key}),
                         ui::button({.label = "Increase [UP]", .key = increase_key}),
                         ui::button({.label = "Confirm [ENTER]", .key = confirm_key}), ui::gap(5)}),
            ui::vertical_gap(16),
        });

    for (;;) {
        const ui::Event event = window.read();
        if (event == cancel_key || event == ui::close_attempted) {
            play_sound("tick");
            window.close();
            return std::nullopt;
        }
        if (event == decrease_key) {
            play_sound("tick");
            quantity = quantity - 1 < 1 ? stock : quantity - 1;
            window.set_text(details_key, details(name, quantity, price));
        }
        if (event == increase_key) {
            play_sound("tick");
            quantity = quantity + 1 > stock ? 1 : quantity + 1;
            window.set_text(details_key, details(name, quantity, price));
        }
        if (event == confirm_key) {
            play_sound("tick");
            window.close();
            return quantity;
        }
        if (window.first_pass()) {
            window.bind(Qt::Key_Escape, cancel_key);
            window.bind(Qt::Key_Down, decrease_key);
            window.bind(Qt::Key_Up, increase_key);
            window.bind(Qt::Key_Return, confirm_key);
            move_window_center(window);
            window.wait_from_now_on();
            play_sound("pop");
        }
    }
}
