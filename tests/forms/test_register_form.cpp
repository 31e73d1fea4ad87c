/*
 * Tests the check of a filled-in registration form: the triggers it raises, the texts its fields
 * are left with and the field that gets the focus. check_registration takes the five texts and a
 * callback that tells whether a username is taken, which runs only once the username has passed
 * the other checks. Names are corrected in place, whereas a failing username or password is
 * emptied. The rule for reserved usernames is also tested by itself, under a Turkish locale.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/turkish_locale.h"
#include "forms/register_form.h"
#include "refused_characters.h"

namespace {

using Field = forms::RegistrationField;
using Triggers = std::vector<forms::Trigger>;

// A form that passes every check; each case changes what it tests.
struct Typed {
    std::string name_first = "Bob";
    std::string name_last = "Jones";
    std::string username = "bob";
    std::string password = "hunter2";
    std::string confirm_password = "hunter2";
    // Implicit, so that a Typed with one changed field can be handed straight to
    // check_registration. The five values go by position and must stay in the order in which
    // RegistrationInput takes them.
    operator forms::RegistrationInput() const {
        return {name_first, name_last, username, password, confirm_password};
    }
};

}  // namespace

TEST(RegisterForm, TriggersFieldsAndFocus) {
    struct Case {
        std::string name;
        Typed typed;
        Triggers triggers;  // in the order found, from the bottom field up
        // A field left out here is expected to show the good form's text, not the text in typed. A
        // case therefore has to repeat each changed field, even one that stays as typed, like the
        // passwords holding a tab.
        Typed shown;
        // No value leaves the focus alone, as when the names only needed correcting. A field that
        // ends up empty after a failed check claims it, and the topmost one wins: in the last case
        // " Bob" becomes "Bob" and claims nothing, so the blank last name gets it ahead of the
        // username and the passwords.
        std::optional<Field> focus;
    };
    // Texts with a null byte give their length, since a string built from the plain literal would
    // end at that byte: "Lee", the null and 0x7f make 5; "nul", the null and "byte" make 8.
    const std::vector<Case> cases{
        {.name = "a good form", .typed = {}, .triggers = {}, .shown = {}, .focus = std::nullopt},
        {.name = "every field empty",
         .typed = {.name_first = "", .name_last = "", .username = "", .password = "", .confirm_password = ""},
         .triggers = {forms::register_trigger::confirm_password_blank,
                      forms::register_trigger::password_blank, forms::register_trigger::username_blank,
                      forms::register_trigger::last_name_blank, forms::register_trigger::first_name_blank},
         .shown = {.name_first = "", .name_last = "", .username = "", .password = "", .confirm_password = ""},
         .focus = Field::name_first},
        {.name = "a name of spaces is blank and emptied",
         .typed = {.name_first = "   "},
         .triggers = {forms::register_trigger::first_name_blank},
         .shown = {.name_first = ""},
         .focus = Field::name_first},
        {.name = "a name corrected to text keeps the focus where it was",
         .typed = {.name_first = "Ann  Marie", .name_last = "Lee "},
         .triggers = {forms::register_trigger::last_name_space, forms::register_trigger::first_name_space},
         .shown = {.name_first = "Ann Marie", .name_last = "Lee"},
         .focus = std::nullopt},
        {.name = "a name of tabs is no blank but corrects to empty and takes the focus",
         .typed = {.name_last = "\t\t"},
         .triggers = {forms::register_trigger::last_name_space},
         .shown = {.name_last = ""},
         .focus = Field::name_last},
        {.name = "a username of spaces contains spaces",
         .typed = {.username = "   "},
         .triggers = {forms::register_trigger::username_space},
         .shown = {.username = ""},
         .focus = Field::username},
        {.name = "pasted control characters in the names count as spaces, the field corrected",
         .typed = {.name_first = "Ann\nMarie", .name_last = std::string("Lee\0\x7f", 5)},
         .triggers = {forms::register_trigger::last_name_space, forms::register_trigger::first_name_space},
         .shown = {.name_first = "Ann Marie", .name_last = "Lee"},
         .focus = std::nullopt},
        {.name = "a username holding a control character is refused as one with a space",
         .typed = {.username = std::string("nul\0byte", 8)},
         .triggers = {forms::register_trigger::username_space},
         .shown = {.username = ""},
         .focus = Field::username},
        {.name = "passwords are left as typed, control characters and all",
         .typed = {.password = "hun\tter2", .confirm_password = "hun\tter2"},
         .triggers = {},
         .shown = {.password = "hun\tter2", .confirm_password = "hun\tter2"},
         .focus = std::nullopt},
        {.name = "a reserved username",
         .typed = {.username = "GuEsT"},
         .triggers = {forms::register_trigger::username_same},
         .shown = {.username = ""},
         .focus = Field::username},
        {.name = "a taken username",
         .typed = {.username = "alice"},
         .triggers = {forms::register_trigger::username_same},
         .shown = {.username = ""},
         .focus = Field::username},
        {.name = "different passwords empty both",
         .typed = {.confirm_password = "hunter3"},
         .triggers = {forms::register_trigger::password_mismatch},
         .shown = {.password = "", .confirm_password = ""},
         .focus = Field::password},
        {.name = "the same space in both is no mismatch",
         .typed = {.password = "hun ter2", .confirm_password = "hun ter2"},
         .triggers = {forms::register_trigger::confirm_password_space,
                      forms::register_trigger::password_space},
         .shown = {.password = "", .confirm_password = ""},
         .focus = Field::password},
        {.name = "a missing confirmation is no mismatch",
         .typed = {.confirm_password = ""},
         .triggers = {forms::register_trigger::confirm_password_blank},
         .shown = {.confirm_password = ""},
         .focus = Field::confirm_password},
        {.name = "every check sees the texts as submitted; the topmost failure with a focus takes it",
         .typed = {.name_first = " Bob",
                   .name_last = "   ",
                   .username = "admin",
                   .password = "a b",
                   .confirm_password = "c d"},
         .triggers = {forms::register_trigger::confirm_password_space,
                      forms::register_trigger::password_space, forms::register_trigger::password_mismatch,
                      forms::register_trigger::username_same, forms::register_trigger::last_name_blank,
                      forms::register_trigger::first_name_space},
         .shown =
             {.name_first = "Bob", .name_last = "", .username = "", .password = "", .confirm_password = ""},
         .focus = Field::name_last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only "alice" is taken, so username_same for "GuEsT" and "admin" can come only from the
        // reserved names.
        const forms::RegistrationCheck check = forms::check_registration(
            c.typed, [](const std::string& username) { return username == "alice"; });
        EXPECT_EQ(check.triggers, c.triggers);
        // All five texts are compared, so a check that alters a field it should leave alone fails
        // as well.
        EXPECT_EQ(check.shown, forms::RegistrationInput(c.shown));
        EXPECT_EQ(check.focus, c.focus);
    }
}

// Each refused character in each name and the username: the names corrected in their fields, the username
// emptied. The joiners, accents, CJK and emoji pass in every field.
TEST(RegisterForm, RefusedCharactersInTheNamesAndTheUsername) {
    using refused_characters::utf8;
    for (const char32_t code : refused_characters::every_refused()) {
        // The cast is needed because a char stream in C++20 accepts no char32_t.
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(code));
        const std::string character = utf8(code);
        // The character stands between letters in the first name, before the text in the last name
        // and after it in the username, so the check has to find it in each position.
        const forms::RegistrationCheck check =
            forms::check_registration(Typed{.name_first = "Ann" + character + "Marie",
                                            .name_last = character + "Lee",
                                            .username = "bob" + character},
                                      [](const std::string&) { return false; });
        EXPECT_EQ(check.triggers,
                  (Triggers{forms::register_trigger::username_space, forms::register_trigger::last_name_space,
                            forms::register_trigger::first_name_space}));
        // Some refused characters part words and turn into a space, the others vanish. For code
        // 0x0A the first name is expected as "Ann Marie", for a code above 0x9F other than the two
        // separators as "AnnMarie". The last name is "Lee" either way, because a leading space is
        // trimmed off.
        const bool shows_as_space = code <= 0x9F || code == 0x2028 || code == 0x2029;
        EXPECT_EQ(check.shown,
                  forms::RegistrationInput(Typed{.name_first = shows_as_space ? "Ann Marie" : "AnnMarie",
                                                 .name_last = "Lee",
                                                 .username = ""}));
        // Both names still hold text after their correction, so only the emptied username claims
        // the focus.
        EXPECT_EQ(check.focus, Field::username);
    }
    for (const std::string& word : refused_characters::accepted_words) {
        // The lookup calls every name free, so a trigger could come only from the word itself. One
        // word fills all three fields, so it has to suit the username too, which allows no space.
        const forms::RegistrationCheck check =
            forms::check_registration(Typed{.name_first = word, .name_last = word, .username = word},
                                      [](const std::string&) { return false; });
        EXPECT_EQ(check.triggers, Triggers{}) << word;
    }
}

TEST(RegisterForm, TheDatabaseIsAskedOnlyAboutAUsernameThatPassedTheOtherChecks) {
    struct Case {
        std::string username;
        bool asked;  // whether the database is asked if the username is taken
    };
    const std::vector<Case> cases{
        {.username = "", .asked = false},      {.username = "bo b", .asked = false},
        {.username = "admin", .asked = false}, {.username = "ADMIN", .asked = false},
        {.username = "bob", .asked = true},    {.username = "Alice", .asked = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.username);
        std::vector<std::string> lookups;
        const forms::RegistrationCheck check =
            forms::check_registration(Typed{.username = c.username}, [&lookups](const std::string& name) {
                lookups.push_back(name);
                return false;
            });
        // At most one lookup, with the text exactly as typed: "Alice" is asked about with its
        // capital. "ADMIN" never gets that far, since reserved names are matched in any case
        // before the database is asked.
        EXPECT_EQ(lookups, c.asked ? std::vector<std::string>{c.username} : std::vector<std::string>{});
    }
}

TEST(RegisterForm, ReservedUsernamesInAnyAsciiCaseWhateverTheLocale) {
    // Under tr_TR, std::tolower leaves 'I' as it is, so a locale-bound lower case would let "ADMIN" in.
    const tests::LocaleGuard guard;
    // Stops the test when the locale is missing, because under another locale the checks below
    // could pass without showing anything about Turkish casing.
    ASSERT_TRUE(tests::use_turkish_locale()) << "no tr_TR.UTF-8 locale, and localedef could not make one";
    for (const std::string reserved : {"admin", "ADMIN", "Admin", "guest", "GUEST"}) {
        EXPECT_TRUE(forms::is_reserved_username(reserved)) << reserved;
    }
    // Only the names themselves: no trimming and no look-alike letters.
    for (const std::string free : {"admin ", "administrator", "guests", "\u0130dmin", "adm\u0131n"}) {
        EXPECT_FALSE(forms::is_reserved_username(free)) << free;
    }
}
