#include <filesystem>

#include "data/data.h"
#include "data/settings_file.h"

void init_settings() {
    // Anything at that path, even a broken link, counts as an existing file and is left alone.
    if (std::filesystem::exists(std::filesystem::symlink_status(settings_path()))) {
        return;
    }
    write_settings_file({
        {"Admin Password", format_setting_text(hash_password(get_default_admin_password()))},
        {"Guest Mode Enabled", "false"},
        {"Launch Program Setup Wizard", "true"},
        {"Max User Debt", format_setting_number(30.0)},
    });
}
