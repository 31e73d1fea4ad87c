/*
 * Supplies the wizard's last page, the steps for reaching the admin panel and changing its
 * password. The password in step 4 is fetched when the page is built, so the instructions follow
 * the setting without an edit here.
 */
#include <string>

#include "data/data.h"
#include "entry/onboarding.h"
#include "windows/windows.h"

std::string get_onboarding_4() {
    // The same build setting that completing the wizard writes as the admin password.
    return frame_onboarding_page(
        4, "Admin Notice",
        {
            " To access the Admin Control Panel & set Admin Password:",
            "   1. Copy and paste these instructions if needed.",
            "   2. Navigate to the \"Info\" window.",
            "   3. Press the \"End\" key 3 times.",
            "   4. Enter \"" + get_default_admin_password() + "\" as the Admin Password.",
            "   5. Navigate to the \"Settings\" window.",
            "   6. Change Admin Password and save.",
        },
        " Click the \"Complete Setup\" button to continue.");
}
