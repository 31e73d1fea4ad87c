/*
 * Puts the generated licence text into the frame of the wizard's second page.
 */
#include <string>

#include "entry/onboarding.h"
#include "windows/windows.h"

std::string get_onboarding_2() {
    return frame_onboarding_page(2, "License Agreement", get_license_agreement(),
                                 " Click the \"Agree\" button to continue.");
}
