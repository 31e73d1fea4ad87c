// My Purchases, over the Profile: the logged-in user's last purchases, read by the purchases' record of
// who made them, so that no one sees another user's.
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/reports.h"
#include "entry/profile_keys.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

// Turns each purchase into six text cells, in the order of the table's headings in
// window_my_purchases; a column added there needs its cell here too. The order of the purchases is
// kept as received, with no sorting.
std::vector<std::vector<std::string>> purchase_rows(const std::vector<UserPurchase>& purchases) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(purchases.size());
    for (const UserPurchase& purchase : purchases) {
        // Quantity and new balance may be absent and then show as "-": a quantity of 3 becomes
        // "3", a purchase without one gets "-". Each is tested before it is dereferenced, since
        // there is no value to read otherwise.
        rows.push_back({purchase.date, purchase.time, purchase.item,
                        purchase.quantity ? std::to_string(*purchase.quantity) : "-",
                        convert_money(purchase.total),
                        purchase.balance_new ? convert_money(*purchase.balance_new) : "-"});
    }
    return rows;
}

}  // namespace

bool window_my_purchases(const std::string& username) {
    const std::vector<UserPurchase> purchases = get_user_purchases(username);
    // Tested before the window is built, so a user without purchases sees only the popup. The
    // false returned here is the same answer as Go Back gives, and it keeps the Profile open
    // instead of logging the user out.
    if (purchases.empty()) {
        window_popup_general(
            {.title = "No Purchases", .text = "You have not made any purchases yet.", .button_true = "Okay"});
        return false;
    }
    ui::Window window(ui::main_title("My Purchases"), ui::Size{1500, 930},
                      {
                          ui::vertical_gap(20),
                          ui::centred({ui::heading("MY PURCHASES")}),
                          ui::centred({ui::subheading("Your last 50 purchases, newest first.")}),
                          ui::vertical_gap(24),
                          ui::centred({ui::table(
                              {.key = keys::profile::purchases,
                               .headings = {"Date", "Time", "Item", "Quantity", "Total", "Balance After"},
                               .column_widths = {11, 9, 30, 9, 11, 13},
                               .visible_rows = 15,
                               .font_points = 5})}),
                          ui::vertical_gap(21),
                          ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back})}),
                      });
    // The layout gives the table its headings and widths but no rows; they are filled in here,
    // under the same key, before the loop starts.
    window.set_table_rows(keys::profile::purchases, purchase_rows(purchases));
    // true when the user walked away: the Profile then logs out as it would itself.
    return ui::EventLoop<bool>(window)
        .back_to(keys::go_back, Qt::Key_Escape, false)
        .leaves_when_idle(get_idle_time(IdleSide::user), true)
        .run();
}
