#include <array>
#include <utility>

#include "assets/assets.h"

namespace assets {

namespace {

// Addresses of constants are constant expressions, so this table is ready before any code runs.
constexpr std::array<std::pair<std::string_view, const EmbeddedAsset*>, 12> pictures{{
    {"banner_tuckbook", &banner_tuckbook},
    {"icon_tuckbook", &icon_tuckbook},
    {"icon_warning", &icon_warning},
    {"icon_success", &icon_success},
    {"icon_choice", &icon_choice},
    {"icon_exit", &icon_exit},
    {"icon_input", &icon_input},
    {"icon_info", &icon_info},
    {"logo_wrenfold", &logo_wrenfold},
    {"preview_no_selection", &preview_no_selection},
    {"preview_no_image", &preview_no_image},
    {"qr_donate", &qr_donate},
}};

}  // namespace

const EmbeddedAsset* find_picture(std::string_view name) {
    for (const auto& [picture_name, picture] : pictures) {
        if (picture_name == name) {
            return picture;
        }
    }
    return nullptr;
}

}  // namespace assets
