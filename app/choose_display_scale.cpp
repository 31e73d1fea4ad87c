#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/display_scale.h"

namespace {

constexpr double design_width = 1920;
constexpr double design_height_for_windows = 1040;  // 1080 less the 40 pixels the centring leaves a panel

const char* const person_factors[] = {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"};
const char* const platform_ratio = "QT_ENABLE_HIGHDPI_SCALING";

bool is_set(const Environment& set, const std::string& name) {
    const auto found = set.find(name);
    return found != set.end() && !found->second.empty();
}

// The program draws on X unless it is told to use another platform, and X is there to ask.
bool draws_on_x(const Environment& set) {
    if (is_set(set, "QT_QPA_PLATFORM")) {
        return set.at("QT_QPA_PLATFORM").starts_with("xcb");
    }
    return is_set(set, "DISPLAY");
}

Environment read_scaling_environment() {
    Environment set;
    for (const char* name :
         {person_factors[0], person_factors[1], platform_ratio, "QT_QPA_PLATFORM", "DISPLAY"}) {
        if (const char* value = std::getenv(name)) {
            set[name] = value;
        }
    }
    return set;
}

}  // namespace

double design_scale_factor(DisplayArea available) {
    if (available.width <= 0 || available.height <= 0) {
        return 1;
    }
    const double factor =
        std::min(available.width / design_width, available.height / design_height_for_windows);
    return std::floor(factor * 1000) / 1000;
}

Environment choose_scaling_variables(const Environment& set, std::optional<DisplayArea> available) {
    Environment chosen;
    if (is_set(set, person_factors[0]) || is_set(set, person_factors[1])) {
        if (!set.contains(platform_ratio)) {
            chosen[platform_ratio] = "0";
        }
        return chosen;
    }
    if (set.contains(platform_ratio)) {
        if (set.at(platform_ratio) != "0") {
            return chosen;
        }
    } else {
        chosen[platform_ratio] = "0";
    }
    // The toolkit's painter (Qt 6.4) applies only pixel ratios above 1: below 1 the windows would shrink but
    // their contents would be drawn at full size and cut off. So on a display smaller than the design the
    // toolkit keeps the factor 1 and each window is shown scaled down through a frame of the framework's.
    const double factor = available ? design_scale_factor(*available) : 1;
    if (factor > 1) {
        chosen[person_factors[0]] = std::to_string(factor);
    } else if (factor < 1) {
        chosen["TUCKBOOK_WINDOW_SCALE"] = std::to_string(factor);
    }
    return chosen;
}

void choose_display_scale() {
    const Environment set = read_scaling_environment();
    const bool factor_by_hand = is_set(set, person_factors[0]) || is_set(set, person_factors[1]);
    const bool platform_ratio_on = set.contains(platform_ratio) && set.at(platform_ratio) != "0";
    std::optional<DisplayArea> available;
    if (!factor_by_hand && !platform_ratio_on && draws_on_x(set)) {
        available = read_available_display_area();
    }
    for (const auto& [name, value] : choose_scaling_variables(set, available)) {
        setenv(name.c_str(), value.c_str(), 1);
    }
}
