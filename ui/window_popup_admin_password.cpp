// The prompt that stands between the customer side and the administrator's functions.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/event_loop.h"
#include "ui/play_sound.h"
#include "ui/popup_admin_password_keys.h"
#include "ui/popups.h"
#include "ui/window.h"

namespace {

namespace key = keys::admin_password;
constexpr ui::Size password_box{398, 65};

ui::Layout admin_password_layout() {
    return {
        ui::vertical_gap(19),
        ui::centred({ui::image({.picture = ui::picture_data("icon_input")})}),
        ui::vertical_gap(24),
        {ui::gap(12), ui::text("Admin Password:"), ui::gap(42),
         ui::box(
             {.size = password_box,
              .children = {{ui::input({.key = key::password, .width_characters = 14, .masked = true})}}})},
        ui::vertical_gap(21),
        ui::centred({ui::button({.label = "Cancel [ESC]", .key = key::cancel}),
                     ui::button({.label = "Confirm [ENTER]", .key = key::confirm})}),
    };
}

}  // namespace

// Returns true only when check answers accepted. Cancel, Escape, the idle log-out, a wrong
// password and a wait all return false, so a caller cannot tell them apart by the result. One
// opening allows one attempt: Confirm ends the loop whatever the verdict, and another try needs
// another call.
bool window_popup_admin_password(const std::function<PasswordAnswer(const std::string&)>& check) {
    ui::Window window("Enter Admin Password", ui::Size{880, 425}, admin_password_layout());

    return ui::EventLoop<bool>(window)
        .back_to(key::cancel, Qt::Key_Escape, false)
        .on_idle([&] {
            // Closes without the "tick" and without a message, as nobody is there to dismiss one.
            window.close();
            return std::optional<bool>(false);
        })
        .ends_on(key::confirm, Qt::Key_Return,
                 [&]() -> std::optional<bool> {
                     play_sound("tick");
                     // Exactly as typed: leading and trailing spaces are part of the password.
                     const std::string typed = window.text_of(key::password);
                     // Asked once per Confirm, even for a blank entry, and before the window
                     // closes.
                     const PasswordAnswer answer = check(typed);
                     // The prompt goes first, so a message never sits over a prompt that still takes input.
                     window.close();
                     if (answer.verdict == PasswordAnswer::Verdict::accepted) {
                         return true;
                     }
                     // Tested before the blank entry, so an empty field during a wait is answered
                     // with the seconds left and not with "Incomplete Form".
                     if (answer.verdict == PasswordAnswer::Verdict::wait) {
                         window_popup_too_many_attempts(answer.wait_seconds);
                     } else if (typed.empty()) {
                         window_popup_general({.title = "Incomplete Form",
                                               .text = "The password must not be left blank.",
                                               .button_true = "Okay"});
                     } else {
                         window_popup_general({.title = "Invalid Input",
                                               .text = "The password entered is invalid.",
                                               .button_true = "Okay"});
                     }
                     return false;
                 })
        .first_pass([&] { window.focus(key::password); })
        .run();
}

// Adapts a plain yes-or-no check to the overload above, so this form never shows the waiting
// message. The lambda returns a PasswordAnswer, which is what picks that overload rather than this
// one again. Holding is_admin_password by reference is enough, since the prompt has finished
// before this call returns.
bool window_popup_admin_password(const std::function<bool(const std::string&)>& is_admin_password) {
    return window_popup_admin_password([&](const std::string& typed) {
        return PasswordAnswer{.verdict = is_admin_password(typed) ? PasswordAnswer::Verdict::accepted
                                                                  : PasswordAnswer::Verdict::wrong};
    });
}

// Takes whole seconds: 1 reads "Please wait 1 second before trying again.", while 30 and 0 take
// "seconds".
void window_popup_too_many_attempts(std::int64_t wait_seconds) {
    window_popup_general({.title = "Too Many Attempts",
                          .text = "Please wait " + std::to_string(wait_seconds) +
                                  (wait_seconds == 1 ? " second" : " seconds") + " before trying again.",
                          .button_true = "Okay"});
}
