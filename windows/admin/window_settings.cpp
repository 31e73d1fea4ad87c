// The Settings: the admin password, the maximum debt of a user, guest mode and whether the setup wizard runs
// at the next start.
#include <string>
#include <utility>
#include <vector>

#include "admin/info_field_row.h"
#include "admin/settings_keys.h"
#include "common/trigger_popups.h"
#include "data/data.h"
#include "data/operations_entry.h"
#include "forms/settings_rules.h"
#include "ui/event_keys.h"
#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/save_flow.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

namespace key = keys::settings;
namespace trigger = forms::settings_trigger;
constexpr ui::Size combo_box{368, 65};

constexpr const char* setting_admin_password = "Admin Password";
constexpr const char* setting_max_user_debt = "Max User Debt";
constexpr const char* setting_guest_mode = "Guest Mode Enabled";
constexpr const char* setting_launch_configuration = "Launch Program Setup Wizard";

bool stored_boolean(const char* setting) {
    return value_boolean(get_value_setting(setting));
}

ui::Element choice_combo(ui::Key combo_key, bool choice) {
    return ui::box({.size = combo_box,
                    .children = {{ui::combo({.key = combo_key,
                                             .items = {"True", "False"},
                                             .initial = forms::choice_text(choice),
                                             .width_characters = 13})}}});
}

ui::Layout settings_layout(const forms::SettingsKept& state) {
    return {
        ui::vertical_gap(20),
        ui::centred({ui::heading("SETTINGS")}),
        ui::centred({ui::subheading("Manage program settings.")}),
        ui::vertical_gap(31),
        info_field_row(8, "New Admin Password:", 231, "Only required if changing admin password.",
                       ui::input({.key = key::new_password, .width_characters = 13, .masked = true})),
        ui::vertical_gap(24),
        info_field_row(10, "Confirm New Admin Password:", 37, "Must match new admin password.",
                       ui::input({.key = key::confirm_password, .width_characters = 13, .masked = true})),
        ui::vertical_gap(24),
        info_field_row(9, "Max User Debt:", 398, "Denies a user access if exceeded.",
                       ui::input({.key = key::max_user_debt,
                                  .width_characters = 13,
                                  .text = convert_money(state.max_user_debt)})),
        ui::vertical_gap(24),
        info_field_row(10, "Guest Mode Enabled:", 263, "Allow guests to log in.",
                       choice_combo(key::guest_mode, state.guest_mode_enabled)),
        ui::vertical_gap(24),
        info_field_row(9, "Launch Program Setup Wizard:", 47, "Prompt setup upon launch.",
                       choice_combo(key::launch_configuration, state.launch_configuration)),
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Go Back [ESC]", .key = keys::go_back}),
                     ui::button({.label = "Save [ENTER]", .key = key::save})}),
    };
}

// What the typed fields and the kept choices mean for the settings, the file's choices read afresh.
forms::SettingsSavePlan check_settings(const forms::SettingsTyped& typed, const forms::SettingsKept& kept) {
    const forms::SettingsStored stored{.guest_mode_enabled = stored_boolean(setting_guest_mode),
                                       .launch_configuration = stored_boolean(setting_launch_configuration)};
    // Checked as the admin password popup checks it, so a password kept in plain text counts too.
    const auto in_use = [](const std::string& password) {
        return verify_password(password, value_text(get_value_setting(setting_admin_password)));
    };
    return forms::plan_settings_save(typed, kept, stored, in_use);
}

// The messages in their order, each naming the value now kept.
std::vector<TriggerPopup> settings_messages(const forms::SettingsKept& state) {
    return trigger_popups(forms::settings_messages, [&state](forms::Trigger raised) {
        if (raised == trigger::debt_changed) {
            return convert_money(state.max_user_debt);
        }
        return forms::choice_text(raised == trigger::guest_mode_changed ? state.guest_mode_enabled
                                                                        : state.launch_configuration);
    });
}

// The fields show what Save left; the focus ends on the password when a password trigger was raised or
// nothing was, and on the maximum debt otherwise. A Save that raised nothing says so.
void report_settings(ui::Window& window, const forms::SettingsSavePlan& plan, const ui::Triggers& triggers,
                     const forms::SettingsKept& kept) {
    window.set_text(key::max_user_debt, convert_money(kept.max_user_debt));
    window.focus(key::max_user_debt);
    if (plan.clear_passwords) {
        window.set_text(key::new_password, "");
        window.set_text(key::confirm_password, "");
        window.focus(key::new_password);
    }
    if (triggers.empty()) {
        window.focus(key::new_password);
        window_popup_general(
            {.title = "No Change", .text = "No changes have been made to settings.", .button_true = "Okay"});
    }
}

// Stores every change of the plan in one replacement of the settings file and gives the triggers of what was
// stored, in the order setup wizard, guest mode, maximum debt, password. The plan holds only amounts the
// rules took, so a failure here is the file's or the disk's, never the typed amount's: it ends the program
// through the crash log with nothing of the Save stored.
std::vector<forms::Trigger> store_settings(const forms::SettingsSavePlan& plan, forms::SettingsKept& kept) {
    update_settings({.launch_configuration = plan.launch_configuration,
                     .guest_mode_enabled = plan.guest_mode_enabled,
                     .max_user_debt = plan.max_user_debt,
                     .admin_password = plan.admin_password});
    std::vector<forms::Trigger> stored;
    if (plan.launch_configuration) {
        stored.emplace_back(trigger::launch_configuration_changed);
    }
    if (plan.guest_mode_enabled) {
        stored.emplace_back(trigger::guest_mode_changed);
    }
    if (plan.max_user_debt) {
        stored.emplace_back(trigger::debt_changed);
        kept.max_user_debt = *plan.max_user_debt;
    }
    if (plan.admin_password) {
        stored.emplace_back(trigger::password_changed);
    }
    return stored;
}

// Save asks no question: it stores at once, in one write, what every part changes, whatever another part
// refuses.
void save_settings(ui::Window& window, forms::SettingsKept& kept) {
    play_sound("tick");
    const forms::SettingsTyped typed{.new_password = window.text_of(key::new_password),
                                     .confirm_password = window.text_of(key::confirm_password),
                                     .max_user_debt = window.text_of(key::max_user_debt)};
    forms::SettingsSavePlan plan;
    ui::run_save(ui::SaveSteps<forms::SettingsSavePlan>{
        .check =
            [&](ui::Triggers& triggers) {
                plan = check_settings(typed, kept);
                triggers.insert(triggers.end(), plan.refusals.begin(), plan.refusals.end());
                return std::optional<forms::SettingsSavePlan>(plan);
            },
        .write =
            [&](const forms::SettingsSavePlan& checked, ui::Triggers& triggers) {
                const std::vector<forms::Trigger> stored = store_settings(checked, kept);
                triggers.insert(triggers.end(), stored.begin(), stored.end());
            },
        .report = [&](const ui::Triggers& triggers) { report_settings(window, plan, triggers, kept); },
        .messages = [&] { return settings_messages(kept); },
    });
}

// A pick in a True / False combo: "tick" when it changes the kept value, "nope" when it repeats it.
void pick_choice(ui::Window& window, ui::Key combo_key, bool& kept) {
    const bool choice = forms::choice_of(window.text_of(combo_key));
    if (choice != kept) {
        play_sound("tick");
        kept = choice;
    } else {
        play_sound("nope");
    }
    window.clear_highlight(combo_key);
}

}  // namespace

WindowState window_settings() {
    forms::SettingsKept kept{.max_user_debt = value_amount(get_value_setting(setting_max_user_debt)),
                             .guest_mode_enabled = stored_boolean(setting_guest_mode),
                             .launch_configuration = stored_boolean(setting_launch_configuration)};
    ui::Window window(ui::main_title("Settings"), ui::Size{1210, 804}, settings_layout(kept));

    return ui::EventLoop<WindowState>(window)
        .back_to(keys::go_back, Qt::Key_Escape, WindowState::admin)
        .leaves_when_idle(get_idle_time(IdleSide::admin), WindowState::welcome)
        .on(key::guest_mode, [&] { pick_choice(window, key::guest_mode, kept.guest_mode_enabled); })
        .on(key::launch_configuration,
            [&] { pick_choice(window, key::launch_configuration, kept.launch_configuration); })
        .on(key::save, Qt::Key_Return, [&] { save_settings(window, kept); })
        .first_pass([&] { window.focus(key::new_password); })
        .run();
}
