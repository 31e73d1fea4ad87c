// The Users window: find an account by any of its names, look at it, change it, record a payment, delete
// it, or open the Store as that user.
#include "admin/users.h"
#include "data/operations_admin.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "windows/windows.h"

namespace {

// The Property drop-down: the form's properties in their order.
std::vector<std::string> property_names() {
    // These texts double as lookup keys: choose_property hands the chosen one back to
    // forms::find_user_field, so they have to be the form's names unaltered.
    std::vector<std::string> names;
    for (const forms::UserFieldForm& form : forms::user_field_forms()) {
        names.emplace_back(form.name);
    }
    return names;
}

// The height is fixed at 109 so that the boxes side by side in one row line up; only the width is
// the caller's. The fields are taken by value and moved into the box.
ui::Element captioned(const std::string& caption, int width, ui::ElementRow fields) {
    return ui::box({.size = {width, 109}, .children = {std::move(fields)}, .caption = caption});
}

// The keys set here are the ones window_users registers its handlers on, so an element whose key
// changes has to change there too. The value input and the value combo are both part of the
// layout, and show_users_value_element is called before the loop starts.
ui::Layout users_layout() {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("USERS")}),
        ui::centred({ui::subheading("Select a user to manage, or log in as.")}),
        ui::vertical_gap(16),
        {ui::gap(14),
         captioned("Selection:", 448,
                   {ui::display({.key = keys::users::selection, .width_characters = 16, .text = "None"})}),
         ui::gap(24),
         captioned("Search:", 448,
                   {ui::input({.key = keys::users::search, .width_characters = 16, .events = true})}),
         ui::gap(24),
         captioned(
             "Property:", 446,
             {ui::combo({.key = keys::users::property, .items = property_names(), .width_characters = 16})}),
         ui::gap(24),
         // The input and the combo share one place; only one of them shows at a time.
         captioned(
             "Value:", 448,
             {ui::input({.key = keys::users::value, .width_characters = 16}),
              ui::combo(
                  {.key = keys::users::value_combo, .items = {"True", "False"}, .width_characters = 16})})},
        ui::vertical_gap(23),
        {ui::gap(14), ui::table({.key = keys::users::table,
                                 .headings = table_layout::users.headings(),
                                 .column_widths = table_layout::users.widths(),
                                 .visible_rows = 13,
                                 .font_points = 6,
                                 // Thirteen rows of the 6-point font leave the buttons room with rows a
                                 // little tighter than other tables have.
                                 .row_padding = 4})},
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back}),
                     ui::button({.label = "Log In [END]", .key = keys::users::log_in}),
                     ui::button({.label = "Delete [DEL]", .key = keys::users::delete_user}),
                     ui::button({.label = "Save [ENTER]", .key = keys::users::save})}),
    };
}

void show_missing_selection(const std::string& text) {
    window_popup_general(
        {.title = "Missing Selection", .icon = "warning", .text = text, .button_true = "Okay"});
}

// The selected user is gone from the books: the list is read afresh without the user, none selected.
void report_user_gone(ui::Window& window, UsersState& state) {
    // The selection goes first, because it still holds the row of a user who no longer exists. A
    // successful deletion takes the same three steps in the same order.
    clear_users_selection(window, state);
    load_users(window, state);
    clear_events(window);
    window_popup_general(
        {.title = user_gone_title, .icon = "warning", .text = user_gone_text, .button_true = "Okay"});
}

// Each way out, whether nothing was selected, the question was declined, the user was already gone
// or the deletion succeeded, puts the focus back on the search field.
void delete_selected_user(ui::Window& window, UsersState& state) {
    if (!state.selection) {
        show_missing_selection("A user must be selected to delete.");
        window.focus(keys::users::search);
        return;
    }
    // Only an answer equal to true deletes; anything else leaves the selection and the search as
    // they were.
    const bool confirmed = window_popup_general({.title = "Confirm Delete User",
                                                 .icon = "choice",
                                                 .text = "Delete the selected user?",
                                                 .button_false = "Cancel",
                                                 .button_true = "Confirm"}) == true;
    if (confirmed) {
        // The search is held twice, in the state and in the field, so both are emptied together.
        // This happens before the deletion is tried, so a refusal also leaves an empty search
        // behind.
        state.query.clear();
        window.set_text(keys::users::search, "");
        // The user's notifications go with the row; the History rows that name the user stay.
        if (std::holds_alternative<Refusal>(delete_user(value_text((*state.selection)[user_username])))) {
            // A refusal is treated as the account having vanished since it was selected: the list
            // is read again and the success popup is skipped.
            report_user_gone(window, state);
            window.focus(keys::users::search);
            return;
        }
        // The selection still holds the row just deleted, so it is dropped before the list is read
        // again.
        clear_users_selection(window, state);
        load_users(window, state);
        clear_events(window);
        window_popup_general({.title = "User Deleted",
                              .icon = "success",
                              .text = "The selected user has been deleted.",
                              .button_true = "Okay"});
    }
    window.focus(keys::users::search);
}

void choose_property(ui::Window& window, UsersState& state) {
    // The read-only drop-down offers only the form's properties.
    const forms::UserField chosen = forms::find_user_field(window.text_of(keys::users::property)).value();
    // The sound is picked before the state is overwritten, since afterwards the two would always
    // be equal. Choosing the property already in use plays nope, yet the steps below still run and
    // fill the value afresh.
    play_sound(chosen != state.property ? "tick" : "nope");
    state.property = chosen;
    // These calls are given the state and not the chosen field, so the new property has to be
    // stored before them. The old value is emptied before the new one is filled in.
    show_users_value_element(window, state);
    empty_users_value(window, state);
    fill_users_value(window, state);
    window.focus(keys::users::search);
    window.clear_highlight(keys::users::property);
}

// Nothing is written to the books here: the choice waits in the state as the text "True" or
// "False". With "True" held, choosing "True" again plays nope and choosing "False" plays tick.
void choose_locked_status(ui::Window& window, UsersState& state) {
    const std::string chosen = window.text_of(keys::users::value_combo);
    play_sound(chosen != state.value ? "tick" : "nope");
    state.value = chosen;
    window.focus(keys::users::search);
    window.clear_highlight(keys::users::value_combo);
}

}  // namespace

// The result carries three things: the next window, the user to open it as, and the mode. Going
// back or idling out names no user and gives Mode::user; logging in names the selected user and
// gives Mode::admin, which marks a Store opened from here.
WindowResult window_users() {
    UsersState state;
    ui::Window window(ui::main_title("Users"), ui::Size{1910, 966}, users_layout());
    window.set_text(keys::users::value_combo, "");  // nothing chosen until a user is
    // Called while the state is still untouched, so that the place shared by the input and the
    // combo is settled before the first event.
    show_users_value_element(window, state);
    load_users(window, state);

    // The handlers hold the window and the state by reference. Both are locals of this function,
    // which works because run() returns before they go out of scope.
    return ui::EventLoop<WindowResult>(window)
        .back_to(keys::go_back, Qt::Key_Escape, {WindowState::admin, std::nullopt, Mode::user})
        .leaves_when_idle(get_idle_time(IdleSide::admin), {WindowState::welcome, std::nullopt, Mode::user})
        .ends_on(keys::users::log_in, Qt::Key_End,
                 [&]() -> std::optional<WindowResult> {
                     // Played before the selection is looked at, so the key press is heard even
                     // when the login is then refused.
                     play_sound("tick");
                     if (state.selection) {
                         // Taken as a string of its own, because report_user_gone clears the
                         // selection and the result needs the name after the window is closed.
                         const std::string username = value_text((*state.selection)[user_username]);
                         if (std::holds_alternative<Refusal>(log_in_as_user(username))) {
                             // The user was deleted after being selected. Returning no result
                             // keeps this window open with a fresh list.
                             report_user_gone(window, state);
                             return std::nullopt;
                         }
                         window.close();
                         return WindowResult{WindowState::store, username, Mode::admin};
                     }
                     show_missing_selection("A user must be selected to log in.");
                     return std::nullopt;
                 })
        .on(keys::users::delete_user, Qt::Key_Delete,
            [&] {
                play_sound("tick");
                delete_selected_user(window, state);
            })
        .on(keys::users::save, Qt::Key_Return, [&] { save_users(window, state); })
        .on(keys::users::selection,
            [&] {
                // A display field: whatever is typed there, the selection's label comes back at once.
                window.set_text(keys::users::selection,
                                state.selection ? get_users_selection_label(*state.selection) : "None");
                // Moving the focus away sends further typing to the search field and not to the
                // display.
                window.focus(keys::users::search);
            })
        .on(keys::users::search, [&] { search_users(window, state); })
        .on(keys::users::table, [&] { select_users_row_changed(window, state); })
        .on(keys::users::property, [&] { choose_property(window, state); })
        .on(keys::users::value_combo, [&] { choose_locked_status(window, state); })
        .on(ui::books_changed, [&] { follow_users_changes(window, state); })
        .first_pass([&] { window.focus(keys::users::search); })
        .run();
}
