/*
 * Decides whether a setting's YAML value is null, a boolean, an integer, a floating number or
 * text, and reads it accordingly. The node's tag steers it: quoted text is taken as it is, a plain
 * value is tried against one form after another, and an explicit tag demands its own form. The is_
 * functions only test the spelling, and the read_ functions then set kind and value. What can't be
 * read ends in refuse, which throws with the setting's name and the file's path.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include "data/settings_file.h"

namespace {

// The YAML 1.2 core schema, which is how the program types what it reads. Matched by hand in one pass:
// std::regex recurses once per character and overflows the stack on a long number.
bool is_one_of(std::string_view text, std::initializer_list<std::string_view> forms) {
    for (const std::string_view form : forms) {
        if (text == form) {
            return true;
        }
    }
    return false;
}

// Compared by range, so neither the locale nor a negative char value matters.
bool is_decimal_digit(char character) {
    return character >= '0' && character <= '9';
}

bool is_hexadecimal_digit(char character) {
    return is_decimal_digit(character) || (character >= 'a' && character <= 'f') ||
           (character >= 'A' && character <= 'F');
}

template <typename Predicate>
bool all_of_nonempty(std::string_view text, Predicate&& predicate) {
    // The forms ask for at least one digit, so a bare sign or a bare 0x isn't a number.
    if (text.empty()) {
        return false;
    }
    for (const char character : text) {
        if (!predicate(character)) {
            return false;
        }
    }
    return true;
}

std::string_view without_sign(std::string_view text) {
    // Takes off one sign at most: "+-5" keeps its minus and then fails the digit test.
    return !text.empty() && (text.front() == '-' || text.front() == '+') ? text.substr(1) : text;
}

// The digits at the front of the text, removed from it; returns how many there were.
std::size_t take_digits(std::string_view& text) {
    std::size_t count = 0;
    while (count < text.size() && is_decimal_digit(text[count])) {
        ++count;
    }
    text.remove_prefix(count);
    return count;
}

bool is_null_form(std::string_view text) {
    return is_one_of(text, {"", "null", "Null", "NULL", "~"});
}

bool is_boolean_form(std::string_view text) {
    return is_one_of(text, {"true", "True", "TRUE", "false", "False", "FALSE"});
}

bool is_decimal_form(std::string_view text) {  // [-+]?[0-9]+
    // Leading zeros are allowed and don't mean octal: "010" is ten.
    return all_of_nonempty(without_sign(text), is_decimal_digit);
}

bool is_octal_form(std::string_view text) {  // 0o[0-7]+
    return text.starts_with("0o") && all_of_nonempty(text.substr(2), [](char character) {
               return character >= '0' && character <= '7';
           });
}

bool is_hexadecimal_form(std::string_view text) {  // 0x[0-9a-fA-F]+
    return text.starts_with("0x") && all_of_nonempty(text.substr(2), is_hexadecimal_digit);
}

bool is_floating_form(std::string_view text) {  // [-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?
    // Consumes the text from the front and accepts it only if nothing is left. In "-.5e+3" the
    // sign goes first, then the point with its 5, then the e with its sign and 3.
    text = without_sign(text);
    const std::size_t whole = take_digits(text);
    if (whole == 0) {
        if (!text.starts_with('.')) {
            return false;
        }
        text.remove_prefix(1);
        // With no digits before the point there must be some after it, so "." alone fails, while
        // "5." passes below.
        if (take_digits(text) == 0) {
            return false;
        }
    } else if (text.starts_with('.')) {
        text.remove_prefix(1);
        take_digits(text);
    }
    if (text.starts_with('e') || text.starts_with('E')) {
        text = without_sign(text.substr(1));
        if (take_digits(text) == 0) {
            return false;
        }
    }
    return text.empty();
}

bool is_infinity_form(std::string_view text) {  // [-+]?\.(inf|Inf|INF)
    return is_one_of(without_sign(text), {".inf", ".Inf", ".INF"});
}

bool is_not_a_number_form(std::string_view text) {
    return is_one_of(text, {".nan", ".NaN", ".NAN"});
}

[[noreturn]] void refuse(std::string_view setting, const std::string& why) {
    throw SettingsError("The setting \"" + std::string(setting) + "\" in " + settings_path() + " " + why);
}

double read_decimal(const std::string& text, std::string_view setting) {
    // std::from_chars reads a leading minus but not a plus, so the plus is dropped. The text is
    // never empty here, because the forms tested before need a digit.
    const std::string_view digits = text.front() == '+' ? std::string_view(text).substr(1) : text;
    double number = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A number too large for a double, such as 1e999, has the right form but is refused here.
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        refuse(setting, "is not a number that can be read: " + text);
    }
    return number;
}

double read_with_base(std::string_view digits, int base) {
    double number = 0.0;
    for (const char digit : digits) {
        // Setting bit 0x20 turns a capital letter into a small one, so F and f both give 15. "1f"
        // in base 16 goes from 1 to 1 * 16 + 15 = 31.
        const int value = digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
        number = number * base + value;
    }
    return number;
}

// Sets kind and value when the text has the form; returns whether it had.
bool read_number(SettingScalar& scalar, std::string_view setting) {
    const std::string& text = scalar.text;
    // Whole numbers are tested before floating ones, because the floating form also accepts plain
    // digits and would turn "12" into a floating value.
    if (is_decimal_form(text)) {
        scalar.kind = SettingScalar::Kind::integer;
        scalar.number = read_decimal(text, setting);
    } else if (is_octal_form(text)) {
        scalar.kind = SettingScalar::Kind::integer;
        scalar.number = read_with_base(std::string_view(text).substr(2), 8);
    } else if (is_hexadecimal_form(text)) {
        scalar.kind = SettingScalar::Kind::integer;
        scalar.number = read_with_base(std::string_view(text).substr(2), 16);
    } else if (is_floating_form(text)) {
        scalar.kind = SettingScalar::Kind::floating;
        scalar.number = read_decimal(text, setting);
    } else if (is_infinity_form(text)) {
        scalar.kind = SettingScalar::Kind::floating;
        scalar.number = text.front() == '-' ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::infinity();
    } else if (is_not_a_number_form(text)) {
        scalar.kind = SettingScalar::Kind::floating;
        scalar.number = std::numeric_limits<double>::quiet_NaN();
    } else {
        return false;
    }
    return true;
}

bool read_boolean(SettingScalar& scalar) {
    if (!is_boolean_form(scalar.text)) {
        return false;
    }
    scalar.kind = SettingScalar::Kind::boolean;
    // The text is one of the six accepted spellings by now, so its first letter is enough.
    scalar.boolean = scalar.text.front() == 't' || scalar.text.front() == 'T';
    return true;
}

bool read_null(SettingScalar& scalar) {
    if (!is_null_form(scalar.text)) {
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
    // A list or a map can't be a setting's single value.
    if (!node.IsScalar()) {
        refuse(setting, "is not a single value");
    }
    scalar.text = node.Scalar();
    const std::string& tag = node.Tag();
    if (tag == "!" || tag == "tag:yaml.org,2002:str") {
        return scalar;  // quoted or marked as text: text whatever it looks like
    }
    if (tag == "?") {
        // Tried in turn until one fits; only what is neither null, boolean nor number is text.
        if (!read_null(scalar) && !read_boolean(scalar) && !read_number(scalar, setting)) {
            scalar.kind = SettingScalar::Kind::text;
        }
        return scalar;
    }
    bool read = false;
    if (tag == "tag:yaml.org,2002:bool") {
        read = read_boolean(scalar);
    } else if (tag == "tag:yaml.org,2002:int") {
        // A number of the wrong kind fails as well: 1.5 tagged as an integer is refused.
        read = read_number(scalar, setting) && scalar.kind == SettingScalar::Kind::integer;
    } else if (tag == "tag:yaml.org,2002:float") {
        read = read_number(scalar, setting);
        // A whole number is welcome under the float tag, so its kind is changed to floating. If
        // the read failed, the refusal below throws and the kind no longer matters.
        scalar.kind = SettingScalar::Kind::floating;
    } else if (tag == "tag:yaml.org,2002:null") {
        read = read_null(scalar);
    }
    // A tag that none of the branches knows also ends here, since nothing was read for it.
    if (!read) {
        refuse(setting, "does not match its tag \"" + tag + "\"");
    }
    return scalar;
}
