#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "forms/event_rules.h"
#include "forms/item_rules.h"
#include "forms/log_in_form.h"
#include "forms/profile_form.h"
#include "forms/register_form.h"
#include "forms/settings_rules.h"
#include "forms/stock_rules.h"
#include "forms/user_rules.h"

namespace {

struct Form {
    std::string name;
    std::span<const forms::Trigger> triggers;
    std::span<const forms::TriggerText> messages;
};

// Every form of the program with its list of triggers and its messages; the Items and Users forms have
// one of each per property.
std::vector<Form> every_form() {
    std::vector<Form> all{
        {"Log In", forms::log_in_triggers, forms::log_in_messages},
        {"Register", forms::register_triggers, forms::register_messages},
        {"Profile", forms::profile_triggers, forms::profile_messages},
        {"Event", forms::event_triggers, forms::event_messages},
        {"Settings", forms::settings_triggers, forms::settings_messages},
        {"Stock Receive", forms::receive_triggers, forms::receive_messages},
        {"Stock Count", forms::count_triggers, forms::count_messages},
    };
    for (const forms::ItemFieldForm& field : forms::item_field_forms()) {
        all.push_back({"Items " + std::string(field.name), field.triggers, field.messages});
    }
    for (const forms::UserFieldForm& field : forms::user_field_forms()) {
        all.push_back({"Users " + std::string(field.name), field.triggers, field.messages});
    }
    return all;
}

}  // namespace

// A trigger without its row would be a Save that throws instead of telling the user what happened; a row
// without its trigger in the list would be a message the list does not account for.
TEST(FormMessages, EveryTriggerOfEveryFormHasOneMessageWithATitleAndAText) {
    for (const Form& form : every_form()) {
        SCOPED_TRACE(form.name);
        for (const forms::Trigger trigger : form.triggers) {
            EXPECT_EQ(std::count(form.triggers.begin(), form.triggers.end(), trigger), 1)
                << trigger << " is listed twice";
            const auto rows =
                std::count_if(form.messages.begin(), form.messages.end(),
                              [trigger](const forms::TriggerText& row) { return row.trigger == trigger; });
            EXPECT_EQ(rows, 1) << trigger << " has " << rows << " rows of messages";
        }
        for (const forms::TriggerText& row : form.messages) {
            EXPECT_NE(std::find(form.triggers.begin(), form.triggers.end(), row.trigger), form.triggers.end())
                << row.trigger << " has a message but is not in the list";
            EXPECT_FALSE(row.title.empty()) << row.trigger;
            EXPECT_FALSE(row.text.empty()) << row.trigger;
            EXPECT_TRUE(row.icon == "warning" || row.icon == "success") << row.trigger << ": " << row.icon;
        }
    }
}
