// Settings.yaml in the Data folder: one block mapping, read and written whole on every access. The helpers
// here parse it as plain data only and write it back in the program's one text form (sorted keys, one line
// each).
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/data.h"
#include "data/data_root.h"

// Settings are a few short lines; anything larger is refused before it is parsed, and no text longer than
// this is read or written.
inline constexpr std::size_t largest_settings_file = std::size_t{64} * 1024;
inline constexpr std::size_t longest_setting_text = 4096;

// A settings file that cannot be read, parsed or written, or that lacks a key; the message names which.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads and parses the whole file: exactly one document holding a mapping, no tag that asks for anything
// but plain data, no text over longest_setting_text; in bounded time and memory whatever the file holds.
YAML::Node read_settings_file();
// The same checks on text already read.
YAML::Node parse_settings_text(const std::string& content);

// The first value under the key (a hand-edited file may repeat a key; the first one counts).
std::optional<YAML::Node> find_setting_node(const YAML::Node& settings, std::string_view setting);

// A scalar as a YAML 1.2 core-schema reader types it: plain text may read as null, a boolean or a number.
struct SettingScalar {
    enum class Kind { null, boolean, integer, floating, text };
    Kind kind = Kind::text;
    std::string text;  // the scalar's own text; for numbers and booleans their written form
    bool boolean = false;
    double number = 0.0;
};
SettingScalar read_setting_scalar(const YAML::Node& node, std::string_view setting);
// The value as get_value_setting gives it: text, boolean or number, as written; SettingsError otherwise.
SettingValue read_setting_value(const YAML::Node& node, std::string_view setting);

// Reads the file once and checks every key the program knows for its type: the four it keeps (the maximum
// debt an amount the Settings window would take), and the optional idle minutes (a finite number of at
// least 0 when present) and "Counter Name" (a text); no key may be given twice. On a server the shared
// keys are checked there instead (check_shared_settings), and the setup wizard's key may be absent. Throws
// SettingsError naming the file and the first key that is repeated, missing or of the wrong type.
void check_settings_file();

// What is wrong with a value of a key the program reads ("is not a text", "is not true or false", ...), or
// nothing when it has the type the key needs or the key is none the program reads.
const char* setting_type_fault(std::string_view setting, const SettingValue& value);
// Whether the program does without the key (the idle limits, "Counter Name", any key it does not read).
bool is_optional_setting(std::string_view setting);

// Whether some YAML reader (1.1 or 1.2) would read this plain text as something other than text; true
// for any long text, which is then quoted.
bool is_typed_plain_scalar(std::string_view text);

// The value text that the writer puts after "key: ". Plain, else single-quoted, else double-quoted; a text
// longer than longest_setting_text is refused (SettingsError), since it could not be read back.
std::string format_setting_text(std::string_view text);
std::string format_setting_number(double number);  // shortest round trip, always with a point
std::string format_setting_node(const YAML::Node& node, std::string_view setting);  // keeps a found value
std::string format_setting_value(const SettingValue& value);
// One entry of the file, from the forms of its key and value, with its line break.
std::string setting_line(std::string_view key, std::string_view value);

// The file's lines once the settings are stored over what it holds: every other key kept as found.
std::map<std::string, std::string> settings_lines(
    const YAML::Node& file, const std::vector<std::pair<std::string, SettingValue>>& settings);

// Replaces the file by one line per key, in key order, through a temporary file renamed over it, so a
// failed write leaves the old file whole. Keys are written with format_setting_text. Given another path in
// the Data folder, writes the whole file there in the same way (with the settings file's permissions), to be
// put in place later by place_settings_file.
void write_settings_file(const std::map<std::string, std::string>& lines);
void write_settings_file(const std::map<std::string, std::string>& lines, const std::string& path);
// Renames a file written by write_settings_file(lines, path) over the settings file, durably.
void place_settings_file(const std::string& path);

// At start, with the Data folder held: removes the temporary files of writes that a kill cut short (they
// may hold the admin password's hash), and no other file. Returns how many it removed.
int remove_settings_temporaries();
