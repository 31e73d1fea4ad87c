// The idle log-out's two optional settings, as typed into Settings.yaml by hand.
#include <optional>
#include <string>
#include <vector>

#include "data/settings_file.h"
#include "data_fixture.h"

namespace {

// Holds neither idle key, so a test appends just the one it is about. The final newline matters:
// without it the appended key would run into the debt line.
const char* const defaults =
    "Admin Password: '7061'\n"
    "Guest Mode Enabled: false\n"
    "Launch Program Setup Wizard: false\n"
    "Max User Debt: 30.0\n";

struct IdleCase {
    std::string line;  // "" for the key left out
    // Expected time in seconds, sixty times the typed minutes; nullopt means no log-out. It is
    // ignored when the line is empty, as each side then has its own default.
    std::optional<double> seconds;
};

class IdleTime : public testing::Test {
  protected:
    void SetUp() override { init_directory(); }
};

}  // namespace

TEST_F(IdleTime, MinutesAsTypedWithTheDefaultsWhenAbsentAndZeroForNever) {
    const std::vector<IdleCase> cases{
        {"", std::nullopt},  // the defaults, checked below by side
        {"0", std::nullopt}, {"0.0", std::nullopt}, {"0.1", 6.0}, {"2", 120.0}, {"1e3", 60000.0},
    };
    for (const IdleCase& idle : cases) {
        // Runs each case for both sides, with the default in seconds: 180 is three minutes for a
        // user, 300 is five for an admin.
        for (const auto& [side, key, absent] :
             {std::tuple{IdleSide::user, std::string(idle_log_out_minutes_setting), 180.0},
              std::tuple{IdleSide::admin, std::string(idle_admin_minutes_setting), 300.0}}) {
            SCOPED_TRACE(key + ": " + idle.line);
            write_text_file(settings_path(),
                            std::string(defaults) + (idle.line.empty() ? "" : key + ": " + idle.line + "\n"));
            const std::optional<double> expected = idle.line.empty() ? std::optional(absent) : idle.seconds;
            const auto time = get_idle_time(side);
            // Stops the test on a mismatch, so the dereference below never meets an empty
            // optional.
            ASSERT_EQ(time.has_value(), expected.has_value());
            if (expected) {
                EXPECT_DOUBLE_EQ(time->count(), *expected);
            }
        }
    }
    // Each key is read for its own side only.
    write_text_file(settings_path(), std::string(defaults) + "Idle Admin Minutes: 0\n");
    EXPECT_DOUBLE_EQ(get_idle_time(IdleSide::user)->count(), 180.0);
    EXPECT_FALSE(get_idle_time(IdleSide::admin).has_value());
}

TEST_F(IdleTime, AnythingButMinutesOfAtLeastZeroIsRefusedNamingTheFileAndTheKey) {
    // The quoted '2' is a YAML string, not a number, and ~ is null: a key that is present without
    // a value is refused rather than treated as absent.
    for (const std::string value : {"true", "three", "'2'", "-1", "-0.5", ".inf", ".nan", "[1, 2]", "~"}) {
        SCOPED_TRACE(value);
        write_text_file(settings_path(), std::string(defaults) + "Idle Log Out Minutes: " + value + "\n");
        try {
            get_idle_time(IdleSide::user);
            // Reached only when nothing was thrown; an exception of another type escapes the
            // handler and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("\"Idle Log Out Minutes\""), std::string::npos) << message;
            EXPECT_NE(message.find(settings_path()), std::string::npos) << message;
        }
    }
}

// The program only reads the two keys: a new file lacks them, and a Save of another key keeps a typed one.
TEST_F(IdleTime, TheProgramNeverWritesTheKeys) {
    init_settings();
    const std::string fresh = read_text_file(settings_path());
    EXPECT_EQ(fresh.find("Idle"), std::string::npos) << fresh;

    write_text_file(settings_path(), std::string(defaults) + "Idle Admin Minutes: 0.5\n");
    set_value_setting("Max User Debt", 40.0);
    // Half a minute is 30 seconds, not the default 300, so the typed line survived the save.
    EXPECT_DOUBLE_EQ(get_idle_time(IdleSide::admin)->count(), 30.0);
}
