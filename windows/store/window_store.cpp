// The Store: find an item by name, ID or barcode and buy it; the balance (or a guest's amount due) beside it.
#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "data/operations_entry.h"
#include "store/store.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "windows/windows.h"

namespace {

// Builds the Store window and runs its event loop until a handler yields a WindowResult that names
// the next window. The handlers share one StoreState, which is filled from the user's row first,
// because the layout takes its texts and colours from it; the items are loaded once the window
// exists. Typed text passes from the search field to search_store_items, whose answer sets, clears
// or keeps the selection. Leaving depends on the mode: an administrator goes back to the users, a
// guest or user to the Welcome window, and only a user's search mode is stored on the way out.
std::string text_or_empty(const Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string{};
}

// Accepts both number kinds, so a whole 5 read as an integer becomes 5.0. Text or none gives 0.0,
// which makes a missing balance zero and a missing flag off.
double amount_or_zero(const Value& value) {
    if (const auto* amount = std::get_if<double>(&value)) {
        return *amount;
    }
    const auto* number = std::get_if<std::int64_t>(&value);
    return number != nullptr ? static_cast<double>(*number) : 0.0;
}

// The system only ever stores these three; anything else opens on "Name".
std::string known_search_mode(const std::string& stored) {
    return (stored == "ID" || stored == "Barcode") ? stored : "Name";
}

std::string next_search_mode(const std::string& search) {
    if (search == "Name") {
        return "ID";
    }
    // Barcode and any unknown text both lead to Name, which closes the cycle Name, ID, Barcode,
    // Name.
    return search == "ID" ? "Barcode" : "Name";
}

ui::Element captioned(const std::string& caption, int width, ui::Element field) {
    return ui::box({.size = {width, 109}, .children = {ui::centred({std::move(field)})}, .caption = caption});
}

ui::Layout store_layout(const StoreState& state, const std::string& greeting) {
    const ui::Element picture = ui::image(
        {.key = keys::store::image, .picture = ui::picture_data("preview_no_selection"), .size = {406, 406}});
    // The sizes nest: 406 plus 2 gives the inner box its 408, and 408 plus 22 of padding on both
    // sides plus 2 gives 454. A change to one has to be carried through the others.
    const ui::Element image_panel = ui::box({.size = {454, 454},
                                             .children = {{ui::box({.size = {408, 408},
                                                                    .children = {{picture}},
                                                                    .frame = ui::Frame::sunken,
                                                                    .background = ui::colour_panel})}},
                                             .frame = ui::Frame::raised,
                                             .background = ui::colour_panel,
                                             .padding = 22});

    ui::ElementRow buttons{ui::button({.label = "Log Out [ESC]", .key = keys::store::button_log_out})};
    // Shown under the same condition that window_store uses to register the Profile handler; the
    // two must change together, or the button would have no handler.
    if (state.mode == Mode::user) {
        buttons.push_back(ui::button({.label = "Profile [END]", .key = keys::store::button_profile}));
    }
    buttons.push_back(ui::button({.label = "Mode [TAB]", .key = keys::store::button_mode}));
    buttons.push_back(ui::button({.label = "Purchase [ENTER]", .key = keys::store::button_purchase}));

    // The widths in the row of captioned fields add up to 14 + 454 + 24 + 454 + 24 + 401 + 24 +
    // 454 = 1849, against a window 1883 wide, so there is little room to widen a field.
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("STORE")}),
        ui::centred({ui::subheading(greeting)}),
        ui::vertical_gap(16),
        {ui::gap(14),
         captioned("Selection:", 454,
                   ui::display({.key = keys::store::selection, .width_characters = 16, .text = "None"})),
         ui::gap(24),
         captioned("Mode:", 454,
                   ui::display({.key = keys::store::mode,
                                .width_characters = 16,
                                .text = state.search,
                                .background = get_store_mode_colour(state.search)})),
         ui::gap(24),
         captioned("Search:", 401,
                   ui::input({.key = keys::store::search, .width_characters = 15, .events = true})),
         ui::gap(24),
         captioned(state.mode == Mode::guest ? "Due:" : "Balance:", 454,
                   ui::display({.key = keys::store::money,
                                .width_characters = 16,
                                .text = convert_money(state.money),
                                .background = get_store_money_colour(state)}))},
        ui::vertical_gap(23),
        {ui::gap(14), image_panel, ui::gap(24),
         ui::table({.key = keys::store::table,
                    .headings = table_layout::store.headings(),
                    .column_widths = table_layout::store.widths(),
                    .visible_rows = 9,
                    .font_points = 8})},
        ui::vertical_gap(21),
        ui::centred(std::move(buttons)),
    };
}

// Waiting messages are shown once each and deleted as soon as their popup has closed; none while another
// counter where the same user logged in shows them.
void show_store_notifications(const std::string& username) {
    // A named local, so that it lives until the last popup has closed; a temporary would be
    // destroyed at the end of its own statement.
    const NotificationsShown shown(username);
    if (!shown.held()) {
        return;
    }
    for (const Row& notification : get_notifications(username)) {
        const auto* message = std::get_if<std::string>(&notification[3]);
        window_popup_general({.title = "User Notification",
                              .icon = "success",
                              .text = message != nullptr ? *message : std::string{},
                              .button_true = "Okay"});
        // Comes after the popup, so a message whose popup was never closed stays stored. A message
        // that is not text is shown empty and dismissed like the others.
        dismiss_notification(value_whole_number(notification[0]));
    }
}

// Kept for the user's next visit; an account deleted meanwhile keeps nothing, and the user leaves all the
// same.
void remember_search_mode(const StoreState& state) {
    // The username must be set, as it is dereferenced unchecked; the callers get here only in user
    // mode.
    static_cast<void>(store_search_mode(*state.username, state.search));
}

bool confirm_log_out() {
    // Only an answer equal to true logs out; any other keeps the window open.
    return window_popup_general({.title = "Confirm Log Out",
                                 .icon = "exit",
                                 .text = "Are you sure you want to log out?",
                                 .button_false = "Cancel",
                                 .button_true = "Confirm"}) == true;
}

// Log Out, Escape or the close button: where the window leaves to, or nothing when it stays.
std::optional<WindowResult> leave_store(ui::Window& window, StoreState& state) {
    play_sound("tick");
    if (state.mode == Mode::admin) {
        window.close();
        return WindowResult{WindowState::users, std::nullopt, Mode::user};
    }
    if (state.mode == Mode::guest) {
        // A guest who owes 2.50 gets the deposit question, one who owes nothing the plain one. The
        // ask_log_out setting plays no part for guests, who are always asked here.
        const bool leave = state.money > 0 ? confirm_store_deposit(window, state) : confirm_log_out();
        if (!leave) {
            return std::nullopt;
        }
        window.close();
        return WindowResult{WindowState::welcome, std::nullopt, Mode::user};
    }
    // The setting is tested first, so with it off no popup opens and the user leaves at once.
    if (state.ask_log_out && !confirm_log_out()) {
        return std::nullopt;
    }
    window.close();
    remember_search_mode(state);
    return WindowResult{WindowState::welcome, std::nullopt, Mode::user};
}

// Left idle: logged out as by Log Out but without its questions (a guest's amount due is dropped), and
// to the Welcome window even from the administrator's Store.
std::optional<WindowResult> log_out_idle_store(ui::Window& window, const StoreState& state) {
    std::optional<WindowResult> result =
        ui::leave(window, WindowResult{WindowState::welcome, std::nullopt, Mode::user});
    // The test is needed as well as wanted: a guest may have no username, which
    // remember_search_mode would dereference.
    if (state.mode == Mode::user) {
        remember_search_mode(state);
    }
    return result;
}

// Mode: the next search mode, everything listed, nothing selected, an empty search.
void change_store_mode(ui::Window& window, StoreState& state) {
    play_sound("tick");
    // Read before anything is reset, since the steps below wipe what it tests. A row highlighted
    // in the table counts even when no item is held in the state.
    const bool had_selection =
        state.selection.has_value() || !window.selected_rows(keys::store::table).empty();
    state.search = next_search_mode(state.search);
    window.set_text(keys::store::mode, state.search);
    window.set_background(keys::store::mode, get_store_mode_colour(state.search));
    state.selection.reset();
    window.set_text(keys::store::selection, "None");
    window.set_background(keys::store::selection, ui::colour_grey28);
    // Emptied along with the field, so that if the cleared field reports a change,
    // follow_store_search finds the query equal and runs no search.
    state.query.clear();
    window.set_text(keys::store::search, "");
    window.focus(keys::store::search);
    state.table.show_all(window);
    window.scroll_table_to_fraction(keys::store::table, 0);
    // This call plays a sound of its own and puts back the placeholder picture, so a mode change
    // with nothing selected gives only the tick.
    if (had_selection) {
        clear_store_selection(window, state);
    }
}

// Display fields: whatever is typed there, the window's own value comes back at once.
void restore_store_displays(ui::Window& window, const StoreState& state) {
    window.set_text(keys::store::selection, get_store_selection_text(state));
    window.set_text(keys::store::mode, state.search);
    window.set_text(keys::store::money, convert_money(state.money));
    window.focus(keys::store::search);
}

// The search field: a changed search text (spaces do not count) runs the search of the mode, and the
// selection follows what the search found.
void follow_store_search(ui::Window& window, StoreState& state) {
    const std::string query = remove_spaces(window.text_of(keys::store::search));
    // With "blue pen" typed after "bluepen", both come to "bluepen" and nothing runs, so the
    // selection is kept.
    if (query == state.query) {
        return;
    }
    // Stored before the search, because search_store_items is handed only the window and the
    // state.
    state.query = query;
    switch (search_store_items(window, state)) {
        case StoreSearchResult::nothing:
            break;
        case StoreSearchResult::select_highlighted:
            apply_store_selection(window, state);
            break;
        case StoreSearchResult::clear_selection:
            clear_store_selection(window, state);
            break;
        case StoreSearchResult::clear_selection_and_scroll_to_top:
            clear_store_selection(window, state);
            window.scroll_table_to_fraction(keys::store::table, 0);
            break;
    }
}

}  // namespace

// The username may be empty only for a guest; in the other modes it is dereferenced at once. The
// handlers capture the locals by reference, which holds because run is called before this function
// returns and its result is what the function returns.
WindowResult window_store(const std::optional<std::string>& username, Mode mode) {
    StoreState state;
    state.username = username;
    state.mode = mode;
    std::string greeting = "Welcome, Guest!";
    if (mode != Mode::guest) {
        // One read of the user's row: each read of its own opens the database afresh.
        constexpr std::array<std::string_view, 5> properties{"First Name", "Last Name", "Search Mode",
                                                             "Balance", "Ask Log Out"};
        // The values come back in the order of the properties, so user[3] is the balance and
        // user[4] the log-out flag. A property added in the middle shifts the numbers used below.
        const Row user = get_values_table("Users", "Username", Value{*username}, properties);
        // Stays false for an administrator whatever the row says, and any number other than zero
        // turns it on for a user.
        state.ask_log_out = mode == Mode::user && amount_or_zero(user[4]) != 0;
        state.name_first = text_or_empty(user[0]);
        state.name_last = text_or_empty(user[1]);
        greeting = "Welcome, " + state.name_first + " " + state.name_last +
                   (mode == Mode::admin ? "! (Admin)" : "!");
        state.search = known_search_mode(text_or_empty(user[2]));
        // Rounded so that the tests against zero agree with the amount displayed: 0.001 becomes
        // 0.00 and is coloured grey, not green.
        state.money = round_to_cents(amount_or_zero(user[3]));
    }

    ui::Window window(ui::main_title("Store"), ui::Size{1883, 954}, store_layout(state, greeting));
    // Must come before the loop runs, since the handlers look up rows in the list filled here.
    load_store_items(window, state);

    ui::EventLoop<WindowResult> loop(window);
    // A handler that returns nothing leaves the loop running, which is how a cancelled log-out
    // keeps the window open. Guests share the idle time of users.
    loop.back(keys::store::button_log_out, Qt::Key_Escape, [&] { return leave_store(window, state); })
        .on_idle(get_idle_time(mode == Mode::admin ? IdleSide::admin : IdleSide::user),
                 [&] { return log_out_idle_store(window, state); });
    if (mode == Mode::user) {
        loop.ends_on(keys::store::button_profile, Qt::Key_End, [&] {
            std::optional<WindowResult> result =
                ui::leave(window, WindowResult{WindowState::profile, username, mode});
            // Stored here too, because going to the profile does not pass through leave_store.
            remember_search_mode(state);
            return result;
        });
    }
    return loop.on(keys::store::button_mode, Qt::Key_Tab, [&] { change_store_mode(window, state); })
        .on(keys::store::button_purchase, Qt::Key_Return,
            [&] {
                play_sound("tick");
                purchase_store_item(window, state);
            })
        .on(keys::store::search, [&] { follow_store_search(window, state); })
        .on(keys::store::table, [&] { select_store_item(window, state); })
        .on(ui::books_changed, [&] { follow_store_changes(window, state); })
        .on({keys::store::selection, keys::store::mode, keys::store::money},
            [&] { restore_store_displays(window, state); })
        .first_pass([&] { window.focus(keys::store::search); })
        .after_shown([&] {
            // Also guards the dereference, as a guest may have no username.
            if (mode == Mode::user) {
                show_store_notifications(*username);
            }
        })
        .run();
}
