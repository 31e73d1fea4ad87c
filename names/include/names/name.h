// Names the code gives things by a fixed text: an element's key (which is also the event the element
// raises) and a form's trigger. Each kind of name is a type of its own, made only from a text the compiler
// sees, in the constant that names it; so a text where a name belongs, a key where a trigger belongs or a
// misspelt constant fails to compile instead of finding nothing at run time.
#pragma once

#include <compare>
#include <ostream>
#include <string>
#include <string_view>

namespace names {

template <typename Kind>
class Name {
  public:
    constexpr Name() = default;  // no name: an element code never refers to, no event
    // Only in a constant expression, so the text lives as long as the program.
    consteval explicit Name(std::string_view text) : text_(text) {}

    constexpr std::string_view text() const { return text_; }
    constexpr bool empty() const { return text_.empty(); }

    friend constexpr bool operator==(Name, Name) = default;
    friend constexpr std::strong_ordering operator<=>(Name left, Name right) {
        return left.text_.compare(right.text_) <=> 0;
    }
    // For the messages that name it.
    friend std::string operator+(std::string left, Name right) { return left.append(right.text_); }
    friend std::string operator+(Name left, const std::string& right) {
        return std::string(left.text_).append(right);
    }
    friend std::ostream& operator<<(std::ostream& stream, Name name) { return stream << name.text_; }

  private:
    std::string_view text_;
};

// An element's key, and the event the element raises under it ("-BUTTON_GO_BACK-").
using Key = Name<struct KeyKind>;
// What a form's check raises to refuse a typed value or report a change ("-TITLE_BLANK-").
using Trigger = Name<struct TriggerKind>;

}  // namespace names
