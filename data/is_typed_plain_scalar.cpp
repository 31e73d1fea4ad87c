#include <regex>

#include "data/settings_file.h"

bool is_typed_plain_scalar(std::string_view text) {
    // std::regex recurses once per character: a long text is not matched but simply taken as typed, which
    // only means that it is written quoted.
    constexpr std::size_t longest_matched = 256;
    if (text.size() > longest_matched) {
        return true;
    }
    // Every implicit type of YAML 1.2's core schema and of YAML 1.1 (its yes/no/on/off booleans, numbers
    // with "_", sexagesimal numbers, binary and old octal, dates, merge and value keys). Text that any
    // of them would type is quoted, so that every reader sees text.
    static const std::regex typed(
        "(~|null|Null|NULL)?"
        "|y|Y|yes|Yes|YES|n|N|no|No|NO|true|True|TRUE|false|False|FALSE|on|On|ON|off|Off|OFF"
        "|[-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+"
        "|[-+]?(\\.[0-9]+|[0-9]+(\\.[0-9]*)?)([eE][-+]?[0-9]+)?|[-+]?\\.(inf|Inf|INF)|\\.(nan|NaN|NAN)"
        "|[-+]?0b[01_]+|[-+]?0[0-7_]+|[-+]?(0|[1-9][0-9_]*)|[-+]?0x[0-9a-fA-F_]+"
        "|[-+]?[1-9][0-9_]*(:[0-5]?[0-9])+"
        "|[-+]?([0-9][0-9_]*)?\\.[0-9._]*([eE][-+][0-9]+)?|[-+]?[0-9][0-9_]*(:[0-5]?[0-9])+\\.[0-9_]*"
        "|[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}(([Tt]|[ \\t]+).*)?"
        "|<<|=");
    return std::regex_match(text.begin(), text.end(), typed);
}
