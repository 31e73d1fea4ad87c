// The Event window's own event keys, named once for the window and its tests. The keys that several
// windows raise are in ui/event_keys.h.
#pragma once

namespace keys::event {

inline constexpr const char* title = "-INPUT_TITLE-";
inline constexpr const char* amount = "-INPUT_AMOUNT-";
inline constexpr const char* submit = "-BUTTON_SUBMIT-";

}  // namespace keys::event
