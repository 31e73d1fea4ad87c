// The three shared popups: the general message or question, the purchase quantity and the admin password.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/key.h"

namespace keys::popup_general {
inline constexpr ui::Key button_false{"-BUTTON_FALSE-"};
inline constexpr ui::Key button_none{"-BUTTON_NONE-"};
inline constexpr ui::Key button_true{"-BUTTON_TRUE-"};
}  // namespace keys::popup_general

struct PopupGeneral {  // every field optional; callers name what they give
    std::string title = "Title";
    std::string icon = "warning";  // "warning", "success", "choice" or "exit"
    std::string text = "My, what great text you have!";
    std::optional<std::string> button_false{};  // "%s [ESC]"
    std::optional<std::string> button_none{};   // "%s [DEL]"
    std::optional<std::string> button_true{};   // "%s [ENTER]"
    std::optional<std::string> sound{};         // played right after "pop"
};

// true, false, or std::nullopt for the none button.
// window_popup_general({.title = "Confirm Exit", .icon = "exit", .text = "...", .button_false = "Cancel",
//                       .button_true = "Confirm"})
std::optional<bool> window_popup_general(const PopupGeneral& popup = {});

// The gap in pixels beside a popup text's first ("left") or last ("right") character.
int get_padding_text(char character, const std::string& side);

namespace keys::popup_purchase {
inline constexpr ui::Key details{"-TEXT_DETAILS-"};
inline constexpr ui::Key button_cancel{"-BUTTON_CANCEL-"};
inline constexpr ui::Key button_decrease{"-BUTTON_DECREASE-"};
inline constexpr ui::Key button_increase{"-BUTTON_INCREASE-"};
inline constexpr ui::Key button_confirm{"-BUTTON_CONFIRM-"};
}  // namespace keys::popup_purchase

struct PopupPurchase {
    std::string name;
    std::int64_t stock = 1;  // at least 1
    // The money text of the total for a quantity ("$4.50"), in the caller's money format.
    std::function<std::string(std::int64_t quantity)> total_text;
};

// The chosen quantity (1 to stock), or std::nullopt when the customer cancels.
std::optional<std::int64_t> window_popup_purchase(const PopupPurchase& purchase);

// What a password check answers: right, wrong, or not checked at all because tries are paused.
struct PasswordAnswer {
    enum class Verdict { accepted, wrong, wait };
    Verdict verdict = Verdict::wrong;
    std::int64_t wait_seconds = 0;  // for wait: how long until the next try is taken
};

// true when the caller's check accepts the password as typed; asked once, at Confirm. A check that answers
// wait refuses the password, right or not, with the "Too Many Attempts" popup.
bool window_popup_admin_password(const std::function<PasswordAnswer(const std::string&)>& check);
bool window_popup_admin_password(const std::function<bool(const std::string&)>& is_admin_password);

// The general popup that says a password is not taken for `wait_seconds` more seconds.
void window_popup_too_many_attempts(std::int64_t wait_seconds);

// One row of a form's messages: the popup shown when its trigger was raised.
struct TriggerPopup {
    names::Trigger trigger;
    std::string title;
    std::string icon = "warning";
    std::string text;
};
// One "Okay" popup per trigger raised, in the order of the table, whatever order the checks raised them in.
// A trigger raised with no row in the table is a programming error: std::logic_error, before any popup.
void show_trigger_popups(const std::vector<names::Trigger>& triggers,
                         const std::vector<TriggerPopup>& popups);
