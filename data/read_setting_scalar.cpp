#include <charconv>
#include <cmath>
#include <limits>
#include <regex>

#include "data/settings_file.h"

namespace {

// The YAML 1.2 core schema, which is how the program types what it reads. Built on first use, so that
// no static initialisation order matters.
struct CoreForms {
    std::regex null_form{"(null|Null|NULL|~)?"};
    std::regex boolean_form{"true|True|TRUE|false|False|FALSE"};
    std::regex decimal_form{"[-+]?[0-9]+"};
    std::regex octal_form{"0o[0-7]+"};
    std::regex hexadecimal_form{"0x[0-9a-fA-F]+"};
    std::regex floating_form{"[-+]?(\\.[0-9]+|[0-9]+(\\.[0-9]*)?)([eE][-+]?[0-9]+)?"};
    std::regex infinity_form{"[-+]?\\.(inf|Inf|INF)"};
    std::regex not_a_number_form{"\\.(nan|NaN|NAN)"};
};

const CoreForms& core_forms() {
    static const CoreForms forms;
    return forms;
}

[[noreturn]] void refuse(std::string_view setting, const std::string& why) {
    throw SettingsError("The setting \"" + std::string(setting) + "\" in " + settings_path + " " + why);
}

double read_decimal(const std::string& text, std::string_view setting) {
    const std::string_view digits = text.front() == '+' ? std::string_view(text).substr(1) : text;
    double number = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        refuse(setting, "is not a number that can be read: " + text);
    }
    return number;
}

double read_with_base(std::string_view digits, int base) {
    double number = 0.0;
    for (const char digit : digits) {
        const int value = digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
        number = number * base + value;
    }
    return number;
}

// Sets kind and value when the text has the form; returns whether it had.
bool read_number(SettingScalar& scalar, std::string_view setting) {
    const std::string& text = scalar.text;
    if (std::regex_match(text, core_forms().decimal_form)) {
        scalar.kind = SettingScalar::Kind::integer;
        scalar.number = read_decimal(text, setting);
    } else if (std::regex_match(text, core_forms().octal_form)) {
        scalar.kind = SettingScalar::Kind::integer;
        scalar.number = read_with_base(std::string_view(text).substr(2), 8);
    } else if (std::regex_match(text, core_forms().hexadecimal_form)) {
        scalar.kind = SettingScalar::Kind::integer;
        scalar.number = read_with_base(std::string_view(text).substr(2), 16);
    } else if (std::regex_match(text, core_forms().floating_form)) {
        scalar.kind = SettingScalar::Kind::floating;
        scalar.number = read_decimal(text, setting);
    } else if (std::regex_match(text, core_forms().infinity_form)) {
        scalar.kind = SettingScalar::Kind::floating;
        scalar.number = text.front() == '-' ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::infinity();
    } else if (std::regex_match(text, core_forms().not_a_number_form)) {
        scalar.kind = SettingScalar::Kind::floating;
        scalar.number = std::numeric_limits<double>::quiet_NaN();
    } else {
        return false;
    }
    return true;
}

bool read_boolean(SettingScalar& scalar) {
    if (!std::regex_match(scalar.text, core_forms().boolean_form)) {
        return false;
    }
    scalar.kind = SettingScalar::Kind::boolean;
    scalar.boolean = scalar.text.front() == 't' || scalar.text.front() == 'T';
    return true;
}

bool read_null(SettingScalar& scalar) {
    if (!std::regex_match(scalar.text, core_forms().null_form)) {
        return false;
    }
    scalar.kind = SettingScalar::Kind::null;
    return true;
}

}  // namespace

SettingScalar read_setting_scalar(const YAML::Node& node, std::string_view setting) {
    SettingScalar scalar;
    if (node.IsNull()) {
        scalar.kind = SettingScalar::Kind::null;
        return scalar;
    }
    if (!node.IsScalar()) {
        refuse(setting, "is not a single value");
    }
    scalar.text = node.Scalar();
    const std::string& tag = node.Tag();
    if (tag == "!" || tag == "tag:yaml.org,2002:str") {
        return scalar;  // quoted or marked as text: text whatever it looks like
    }
    if (tag == "?") {
        if (!read_null(scalar) && !read_boolean(scalar) && !read_number(scalar, setting)) {
            scalar.kind = SettingScalar::Kind::text;
        }
        return scalar;
    }
    bool read = false;
    if (tag == "tag:yaml.org,2002:bool") {
        read = read_boolean(scalar);
    } else if (tag == "tag:yaml.org,2002:int") {
        read = read_number(scalar, setting) && scalar.kind == SettingScalar::Kind::integer;
    } else if (tag == "tag:yaml.org,2002:float") {
        read = read_number(scalar, setting);
        scalar.kind = SettingScalar::Kind::floating;
    } else if (tag == "tag:yaml.org,2002:null") {
        read = read_null(scalar);
    }
    if (!read) {
        refuse(setting, "does not match its tag \"" + tag + "\"");
    }
    return scalar;
}
