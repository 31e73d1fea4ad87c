/*
 * Works out how long a side may stay idle, reading minutes from the books' server when the setting
 * is kept there and from the settings file otherwise. Both ways refuse a bad value with an
 * exception, and both give the time in seconds.
 */
#include <cmath>
#include <string>

#include "data/books_server.h"
#include "data/data.h"
#include "data/settings_file.h"

std::optional<std::chrono::duration<double>> get_idle_time(IdleSide side) {
    const std::string setting =
        side == IdleSide::user ? idle_log_out_minutes_setting : idle_admin_minutes_setting;
    // These defaults stand when the setting is absent from the place it is looked for in.
    double minutes = side == IdleSide::user ? 3 : 5;
    if (is_setting_on_server(setting)) {
        Connection connection;
        if (const std::optional<SettingValue> value = read_shared_setting(connection, setting)) {
            if (setting_type_fault(setting, *value) != nullptr) {
                throw SharedSettingError(
                    "The setting \"" + setting +
                    "\" in the books' server's table \"Settings\" is not a number of minutes of "
                    "at least 0.");
            }
            minutes = std::get<double>(*value);
        }
        // 0 minutes means no limit and so gives no duration, not one of zero length; 2.5 minutes
        // gives 150 seconds.
        return minutes == 0 ? std::nullopt : std::optional(std::chrono::duration<double>(minutes * 60));
    }
    const std::optional<YAML::Node> node = find_setting_node(read_settings_file(), setting);
    if (node) {
        const SettingScalar scalar = read_setting_scalar(*node, setting);
        const bool number =
            scalar.kind == SettingScalar::Kind::integer || scalar.kind == SettingScalar::Kind::floating;
        // YAML can write infinity and NaN as floating numbers, and NaN would pass the test for
        // being below 0.
        if (!number || !std::isfinite(scalar.number) || scalar.number < 0) {
            throw SettingsError("The setting \"" + setting + "\" in " + settings_path() +
                                " is not a number of minutes of at least 0.");
        }
        minutes = scalar.number;
    }
    if (minutes == 0) {
        return std::nullopt;
    }
    return std::chrono::duration<double>(minutes * 60);
}
