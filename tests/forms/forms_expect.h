// What the form rule tables expect of a decision, and the check that compares it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "forms/decision.h"

namespace forms_expect {

// A refusal names only its trigger; a change also names what it writes and asks.
struct Expected {
    forms::Trigger trigger;          // the refusal's, or the one raised once written
    std::optional<Value> written{};  // set for a change
    std::string question{};
    std::string shown{};
    std::optional<std::string> field_text{};
    std::optional<forms::Trigger> refused{};
};

inline void expect_decision(const forms::Decision& decision, const Expected& expected) {
    if (!expected.written) {
        ASSERT_TRUE(std::holds_alternative<forms::Refusal>(decision)) << "a change where a refusal was due";
        EXPECT_EQ(std::get<forms::Refusal>(decision).trigger, expected.trigger);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<forms::Change>(decision))
        << "refused with " << std::get<forms::Refusal>(decision).trigger;
    const forms::Change& change = std::get<forms::Change>(decision);
    EXPECT_EQ(change.trigger, expected.trigger);
    EXPECT_EQ(change.value, *expected.written);
    EXPECT_EQ(change.question, expected.question);
    EXPECT_EQ(change.shown, expected.shown);
    EXPECT_EQ(change.field_text, expected.field_text);
    EXPECT_EQ(change.refused, expected.refused);
}

}  // namespace forms_expect
