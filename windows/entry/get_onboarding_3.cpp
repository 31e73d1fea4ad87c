#include <string>
#include <vector>

#include "build_info.h"
#include "entry/onboarding.h"
#include "windows/windows.h"

std::string get_onboarding_3() {
    // The first line is full as it stands; the maker's address, a value of the build, starts the second and
    // the rest of the paragraph is filled around it.
    std::vector<std::string> body = {" If you find this software useful, please consider visiting us at"};
    const std::vector<std::string> rest =
        wrap_text(std::string(TUCKBOOK_MAKER_WEB_ADDRESS) +
                      " to check out our other projects, or throw us a couple bucks! Our promise to you is "
                      "that Tuckbook "
                      "will always be zero-DRM, completely offline and free to use!",
                  onboarding_width, 1, 1);
    body.insert(body.end(), rest.begin(), rest.end());
    return frame_onboarding_page(3, "Like What You See?", body, " Click the \"Next\" button to continue.");
}
