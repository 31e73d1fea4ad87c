// The event keys of the Info window and of the Donate window it opens, shared with their tests.
#pragma once

namespace keys::info {

inline constexpr const char* donate = "-BUTTON_DONATE-";
inline constexpr const char* access = "-ACCESS_KEY-";  // the hidden road to the admin password
inline constexpr const char* info_text = "-TEXT_INFO-";

}  // namespace keys::info

namespace keys::donate {

inline constexpr const char* close = "-BUTTON_CLOSE-";
inline constexpr const char* qr_code = "-IMAGE_QR_DONATE-";

}  // namespace keys::donate
