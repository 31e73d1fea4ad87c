/*
 * Reads each shared setting over the given connection and throws SharedSettingError at the first
 * that is required but absent, or whose value does not fit its key.
 */
#include <string>

#include "data/books_server.h"

void check_shared_settings(Connection& connection) {
    for (const std::string_view setting : shared_settings) {
        const std::optional<SettingValue> value = read_shared_setting(connection, setting);
        const std::string where =
            "The setting \"" + std::string(setting) + "\" in the books' server's table \"Settings\"";
        if (!value) {
            if (is_optional_setting(setting)) {
                continue;
            }
            throw SharedSettingError("The books' server's table \"Settings\" has no setting \"" +
                                     std::string(setting) + "\"");
        }
        // A null result means the value fits; otherwise the text completes the sentence begun in
        // where.
        if (const char* fault = setting_type_fault(setting, *value)) {
            throw SharedSettingError(where + " " + fault);
        }
    }
}
