#include <gtest/gtest.h>

#include <string>

#include "data/data.h"
#include "entry/admin_password.h"

namespace {

class AdminPassword : public testing::Test {
  protected:
    void SetUp() override {
        init_directory();
        init_settings();
    }
};

}  // namespace

TEST_F(AdminPassword, MatchesTheSettingExactlyAsTyped) {
    const std::string password = get_default_admin_password();
    EXPECT_TRUE(is_admin_password(password));
    for (const std::string& typed : {std::string(), std::string("wrong"), " " + password, password + " "}) {
        EXPECT_FALSE(is_admin_password(typed)) << '"' << typed << '"';
    }
}

TEST_F(AdminPassword, ReadsTheSettingAtEveryCheck) {
    // A change made in the Settings window counts at the next prompt; the old password no longer does.
    set_value_setting("Admin Password", hash_password("new secret"));
    EXPECT_TRUE(is_admin_password("new secret"));
    EXPECT_FALSE(is_admin_password(get_default_admin_password()));
    // A password stored as plain text is accepted too.
    set_value_setting("Admin Password", std::string("4321"));
    EXPECT_TRUE(is_admin_password("4321"));
}
