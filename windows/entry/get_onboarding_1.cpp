/*
 * Supplies the wizard's first page, a welcome that asks for a large enough display. The body lines
 * are broken by hand and carry their own leading space, because the frame neither wraps nor
 * indents them.
 */
#include <string>

#include "entry/onboarding.h"
#include "windows/windows.h"

std::string get_onboarding_1() {
    return frame_onboarding_page(1, "Introduction",
                                 {
                                     " Thank you for downloading Tuckbook, the cash-based snack bar",
                                     " manager! It looks like you are running this program for the",
                                     " first time. First, please confirm your display is set to at",
                                     " least 1920 x 1080, or you will experience visibility issues.",
                                 },
                                 " Click the \"Next\" button to continue.");
}
