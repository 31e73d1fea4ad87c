/*
 * Drives the registration window with scripted input and checks its popups, field texts, focus,
 * return value and the rows it leaves behind. A test nests then() calls, which put one list of
 * steps before another, and passes the result to run_script together with window_register. Helpers
 * turn a Form into typing steps or expected field texts and a popup list into steps that meet and
 * close it, so a script runs as fill in, messages, state of the form, way out. Scripts end by
 * leaving the window, and a form that holds text is left through the go-back question. The fixture
 * prepares storage with the single account alice, against which the tests compare the user table.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>
#include <clocale>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "common/popup_seen.h"
#include "common/turkish_locale.h"
#include "data/data.h"
#include "data/journal.h"
#include "entry/register_keys.h"
#include "testing/test_driver.h"
#include "ui/event_keys.h"
#include "ui/play_sound.h"
#include "ui/popup_admin_password_keys.h"
#include "ui/popups.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

namespace key = keys::register_user;

class WindowRegister : public testing::Test {
  protected:
    void SetUp() override {
        init_directory();
        init_settings();
        init_users();
        init_attempts();
        init_journal();
        // Several tests compare the whole username list with {"alice"}, so setup has to leave
        // exactly this one row. It sits at index 0, which is why an account registered by a test
        // is looked up at index 1.
        append_users("Alice", "Smith", "alice", "secret");
    }
};

// The defaults make a form that passes all checks, so a test names just the fields it is about:
// {.username = "ADMIN"} still brings Bob, Jones and two equal passwords. Designated initializers
// must follow the order of declaration, so reordering the members breaks the tests that name
// several.
struct Form {
    std::string name_first = "Bob";
    std::string name_last = "Jones";
    std::string username = "bob";
    std::string password = "hunter2";
    std::string confirm_password = "hunter2";
};

// Types every non-empty field, top to bottom, and submits with Return from the last field typed.
Script fill_and_submit(const Form& form) {
    Script steps;
    // Only the first element spells out std::pair. It fixes the element type of the braced list,
    // and the other entries are converted to it.
    for (const auto& [field, text] : {std::pair{key::first_name, form.name_first},
                                      {key::last_name, form.name_last},
                                      {key::username, form.username},
                                      {key::password, form.password},
                                      {key::confirm_password, form.confirm_password}}) {
        // An empty text adds no step, so the focus stays on the field typed before it: without a
        // confirmation, Return is pressed in the password field. If all five texts were empty, the
        // script would be a lone Return.
        if (!text.empty()) {
            steps.push_back(type(field, text));
        }
    }
    steps.push_back(press(Qt::Key_Return));
    return steps;
}

// Popups are met strictly in the order given, and each is closed with Return before the next is
// expected. The order of the list is therefore part of what a test checks. An empty list adds no
// steps.
Script messages(const std::vector<tests::Popup>& shown) {
    Script steps;
    for (const tests::Popup& popup : shown) {
        steps.push_back(expect_popup(popup.title, popup.text));
        steps.push_back(press(Qt::Key_Return));
    }
    return steps;
}

// Compares all five fields and changes nothing, so it can stand anywhere in a script. Fields left
// at their defaults are checked as well: {.username = ""} also demands that the names and both
// passwords still hold what was typed.
Script form_reads(const Form& form) {
    return {expect_text(key::first_name, form.name_first), expect_text(key::last_name, form.name_last),
            expect_text(key::username, form.username), expect_text(key::password, form.password),
            expect_text(key::confirm_password, form.confirm_password)};
}

// The title is checked before anything is typed, so a script that did not reach the prompt shows
// it at that step and not through a later, less clear mismatch.
Script admin_password(const std::string& password) {
    return {expect_title("Enter Admin Password"), type(keys::admin_password::password, password),
            press(Qt::Key_Return)};
}

// Closing this popup leads back to the registration window, not out of it. Scripts that use these
// steps still need an Escape at the end, which asks nothing because the form has been emptied.
const Script registered{expect_popup("User Registered", "Your new account is ready to use."),
                        press(Qt::Key_Return)};

// Leaves a filled form through the go-back question.
const Script leave_form{
    press(Qt::Key_Escape),
    expect_popup("Confirm Go Back", "Are you sure you want to go back? This form will be lost."),
    press(Qt::Key_Return)};

// Gives the names in table order, so comparisons with the result check the order of the rows as
// well as their content.
std::vector<std::string> usernames() {
    std::vector<std::string> names;
    for (const Row& user : get_data_table("Users")) {
        // Column 2 holds the username, after the first name in 0 and the last name in 1. std::get
        // throws if the cell holds another type, and at() throws if the row is too short.
        names.push_back(std::get<std::string>(user.at(2)));
    }
    return names;
}

}  // namespace

// Return on the untouched form has to bring up five separate popups, one per field from top to
// bottom, and then put the focus on the first of them. The closing Escape meets no question
// because nothing was typed.
TEST_F(WindowRegister, EmptyFormReportsEveryFieldInOrder) {
    EXPECT_EQ(
        run_script(window_register,
                   then({expect_title(ui::main_title("Register")), expect_focus(key::first_name),
                         press(Qt::Key_Return)},
                        then(messages({
                                 {"Incomplete Form", "Your first name must not be left blank."},
                                 {"Incomplete Form", "Your last name must not be left blank."},
                                 {"Incomplete Form", "Your username must not be left blank."},
                                 {"Incomplete Form", "Your password must not be left blank."},
                                 {"Incomplete Form", "Your password confirmation must not be left blank."},
                             }),
                             {expect_focus(key::first_name), press(Qt::Key_Escape)}))),
        WindowState::welcome);
}

// Badly spaced names are reported and repaired in place: "Ann  Marie" loses one of its two inner
// spaces and "Lee " its trailing one. Nothing is retyped afterwards; the second Return submits the
// repaired texts, which now pass and lead to the admin prompt.
TEST_F(WindowRegister, ExcessiveSpacesInNamesAreCorrected) {
    Form form{.name_first = "Ann  Marie", .name_last = "Lee "};
    run_script(window_register,
               then(fill_and_submit(form),
                    then(messages({{"Invalid Input", "Your first name must not contain excessive spaces."},
                                   {"Invalid Input", "Your last name must not contain excessive spaces."}}),
                         then({expect_text(key::first_name, "Ann Marie"), expect_text(key::last_name, "Lee"),
                               // A name corrected to text keeps the focus where the user was.
                               expect_focus(key::confirm_password), press(Qt::Key_Return)},
                              then(admin_password(get_default_admin_password()),
                                   then(registered, {press(Qt::Key_Escape)}))))));
    const Rows users = get_data_table("Users");
    // ASSERT stops the test here if no row was added, since the lines below index users[1].
    ASSERT_EQ(users.size(), 2U);
    EXPECT_EQ(users[1].at(0), Value{std::string("Ann Marie")});
    EXPECT_EQ(users[1].at(1), Value{std::string("Lee")});
}

// Blank and badly spaced are told apart even where both end as an empty field: three spaces give
// "Incomplete Form", two tabs give "Invalid Input". The first name is typed after the tabs are
// set, so the focus starts there and must be moved to the last name by the window itself.
TEST_F(WindowRegister, NamesOfOnlySpacesAreBlankAndNameOfTabsIsCorrectedToEmpty) {
    run_script(
        window_register,
        then(
            fill_and_submit({.name_first = "   ", .name_last = "Jones"}),
            then(messages({{"Incomplete Form", "Your first name must not be left blank."}}),
                 then({expect_text(key::first_name, ""), expect_focus(key::first_name),
                       // Tabs are no U+0020, so not blank; their normal form is empty and takes the focus.
                       act("put tabs into the last name",
                           [](ui::Window& window) { window.set_text(key::last_name, "\t\t"); }),
                       type(key::first_name, "Bob"), press(Qt::Key_Return)},
                      then(messages({{"Invalid Input", "Your last name must not contain excessive spaces."}}),
                           then({expect_text(key::last_name, ""), expect_focus(key::last_name)},
                                leave_form))))));
}

// Reserved names are refused in whatever case they are written, as "Admin" and "GUEST" show, while
// "alice" is refused because the fixture stored it. The refusal comes before the admin prompt, and
// it empties the username alone.
TEST_F(WindowRegister, ReservedAndTakenUsernamesAreUnavailable) {
    for (const std::string username : {"Admin", "GUEST", "guest", "admin", "alice"}) {
        SCOPED_TRACE(username);
        run_script(window_register,
                   then(fill_and_submit({.username = username}),
                        then(messages({{"Username Unavailable", "Please choose a different username."}}),
                             then({expect_text(key::username, ""), expect_focus(key::username)},
                                  then(form_reads({.username = ""}), leave_form)))));
    }
    // One check after the loop is enough: a row added in any of the five rounds would still be in
    // the table.
    EXPECT_EQ(usernames(), std::vector<std::string>{"alice"});
}

// Lowered by the rules of this locale, "ADMIN" would become "admIn", which differs from the
// reserved "admin" and would pass as a free name. The check has to give the same answer under any
// locale.
TEST_F(WindowRegister, ReservedUsernamesAreRefusedWhateverTheLocale) {
    // Under tr_TR, std::tolower leaves 'I' as it is, so a locale-bound lower case would let "ADMIN" in.
    const tests::LocaleGuard guard;
    // A missing locale fails the test outright. Carrying on without it would let the test pass
    // without having exercised the Turkish rules.
    ASSERT_TRUE(tests::use_turkish_locale()) << "no tr_TR.UTF-8 locale, and localedef could not make one";
    run_script(
        window_register,
        then(fill_and_submit({.username = "ADMIN"}),
             then(messages({{"Username Unavailable", "Please choose a different username."}}), leave_form)));
    EXPECT_EQ(usernames(), std::vector<std::string>{"alice"});
}

// The check for taken names compares exactly, unlike the one for reserved names: "Alice" is free
// although "alice" exists, and the two become separate accounts.
TEST_F(WindowRegister, ExistingUsernameInAnotherCaseIsAccepted) {
    run_script(window_register,
               then(fill_and_submit({.username = "Alice"}), then(admin_password(get_default_admin_password()),
                                                                 then(registered, {press(Qt::Key_Escape)}))));
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(usernames(), (std::vector<std::string>{"alice", "Alice"}));
}

TEST_F(WindowRegister, SpacesInUsernameAndPasswords) {
    // One submission and its outcome: form is typed in, shown lists the popups in order, after is
    // what all five fields must read once they are closed, and focus is the field the user is put
    // in.
    struct Case {
        std::string name;
        Form form;
        std::vector<tests::Popup> shown;
        Form after;
        ui::Key focus;
    };
    // Unlike a name, a bad username is emptied and not repaired. A bad password or a mismatch
    // empties both password fields, because neither can be judged without the other. Two equal
    // passwords with a space give two spacing messages and no mismatch, whereas "hun ter2" against
    // "hunter2" gives one of each. A missing confirmation counts as incomplete, not as a mismatch,
    // and the password typed above it stays.
    const std::vector<Case> cases{
        {.name = "username of only spaces",
         .form = {.username = "   "},
         .shown = {{.title = "Invalid Input", .text = "Your username must not contain any spaces."}},
         .after = {.username = ""},
         .focus = key::username},
        {.name = "username with a space",
         .form = {.username = "bo b"},
         .shown = {{.title = "Invalid Input", .text = "Your username must not contain any spaces."}},
         .after = {.username = ""},
         .focus = key::username},
        // A right-to-left override and an invisible space get the messages of bad spacing.
        {.name = "username with a bidirectional override or an invisible space",
         .form = {.name_first = "Bad\u202eklim", .username = "bob\u202emi\u200b"},
         .shown = {{.title = "Invalid Input", .text = "Your first name must not contain excessive spaces."},
                   {.title = "Invalid Input", .text = "Your username must not contain any spaces."}},
         .after = {.name_first = "Badklim", .username = ""},
         .focus = key::username},
        {.name = "different passwords",
         .form = {.confirm_password = "hunter3"},
         .shown = {{.title = "Invalid Input", .text = "Your password and password confirmation must match."}},
         .after = {.password = "", .confirm_password = ""},
         .focus = key::password},
        {.name = "password with a space, confirmation differs",
         .form = {.password = "hun ter2"},
         .shown = {{.title = "Invalid Input", .text = "Your password must not contain any spaces."},
                   {.title = "Invalid Input", .text = "Your password and password confirmation must match."}},
         .after = {.password = "", .confirm_password = ""},
         .focus = key::password},
        {.name = "both with the same space",
         .form = {.password = "hun ter2", .confirm_password = "hun ter2"},
         .shown = {{.title = "Invalid Input", .text = "Your password must not contain any spaces."},
                   {.title = "Invalid Input",
                    .text = "Your password confirmation must not contain any spaces."}},
         .after = {.password = "", .confirm_password = ""},
         .focus = key::password},
        {.name = "confirmation missing",
         .form = {.confirm_password = ""},
         .shown = {{.title = "Incomplete Form",
                    .text = "Your password confirmation must not be left blank."}},
         .after = {.confirm_password = ""},
         .focus = key::confirm_password},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case has steps for the admin prompt, so the go-back question must be the next thing
        // to appear after the messages. A form that wrongly passed would meet the prompt there
        // instead.
        run_script(window_register,
                   then(fill_and_submit(c.form),
                        then(messages(c.shown),
                             then({expect_focus(c.focus)}, then(form_reads(c.after), leave_form)))));
    }
    EXPECT_EQ(usernames(), std::vector<std::string>{"alice"});
}

// The first name has the topmost message but does not get the focus: " Bob" is repaired to "Bob"
// and needs no retyping, so the last name is the first field left empty. "a b" and "c d" both
// contain a space and also differ, which is why the mismatch message follows the two about spaces.
TEST_F(WindowRegister, AllFailuresTogetherKeepTheTableOrder) {
    // Checks run bottom-up but the messages follow the fixed table; the focus is on the topmost failure.
    run_script(window_register,
               then(fill_and_submit({.name_first = " Bob",
                                     .name_last = "   ",
                                     .username = "guest",
                                     .password = "a b",
                                     .confirm_password = "c d"}),
                    then(messages({
                             {"Invalid Input", "Your first name must not contain excessive spaces."},
                             {"Incomplete Form", "Your last name must not be left blank."},
                             {"Username Unavailable", "Please choose a different username."},
                             {"Invalid Input", "Your password must not contain any spaces."},
                             {"Invalid Input", "Your password confirmation must not contain any spaces."},
                             {"Invalid Input", "Your password and password confirmation must match."},
                         }),
                         then({expect_focus(key::last_name)}, then(form_reads({.name_first = "Bob",
                                                                               .name_last = "",
                                                                               .username = "",
                                                                               .password = "",
                                                                               .confirm_password = ""}),
                                                                   leave_form)))));
}

// After the cancelled prompt a single Return submits the form again, which works only because all
// five fields kept their text. The wrong password is then reported over the same intact form, and
// leaving it still raises the question.
TEST_F(WindowRegister, NothingIsStoredWithoutTheAdminPassword) {
    const Form form;
    // Cancel in the prompt, then a wrong password: both keep the whole form.
    run_script(
        window_register,
        then(fill_and_submit(form),
             then({expect_title("Enter Admin Password"), press(Qt::Key_Escape)},
                  then(form_reads(form),
                       then({press(Qt::Key_Return)},
                            then(admin_password("wrong"),
                                 then(messages({{"Invalid Input", "The password entered is invalid."}}),
                                      then(form_reads(form), leave_form))))))));
    EXPECT_EQ(usernames(), std::vector<std::string>{"alice"});
}

TEST_F(WindowRegister, APausedAdminPasswordStoresNothing) {
    // Clock and failures share the time 5000, so none of the pause has run off and the popup must
    // name the full second. With a moving clock the remaining time would depend on how fast the
    // test runs.
    set_attempt_clock([] { return std::int64_t{5000}; });
    // Three failures are what it takes to start a pause. They are entered directly under "admin",
    // without going through the prompt, which still opens and takes the right password before
    // refusing it.
    for (int failure = 0; failure < 3; ++failure) {
        add_failed_attempt("admin", 5000);
    }
    const Form form;
    run_script(window_register,
               then(fill_and_submit(form),
                    then(admin_password(get_default_admin_password()),
                         then(messages({{"Too Many Attempts", "Please wait 1 second before trying again."}}),
                              then(form_reads(form), leave_form)))));
    EXPECT_EQ(usernames(), std::vector<std::string>{"alice"});
}

// After success the window stays open with an empty form and the focus back at the top, ready for
// another registration. The rest of the test reads what was stored.
TEST_F(WindowRegister, RegistrationEmptiesTheFormAndStoresAHashedPassword) {
    EXPECT_EQ(run_script(
                  window_register,
                  then(fill_and_submit({}),
                       then(admin_password(get_default_admin_password()),
                            then(registered, then(form_reads({.name_first = "",
                                                              .name_last = "",
                                                              .username = "",
                                                              .password = "",
                                                              .confirm_password = ""}),
                                                  // An empty form goes back without a question.
                                                  {expect_focus(key::first_name), press(Qt::Key_Escape)}))))),
              WindowState::welcome);
    const Rows users = get_data_table("Users");
    ASSERT_EQ(users.size(), 2U);
    EXPECT_EQ(users[1].at(2), Value{std::string("bob")});
    EXPECT_NE(users[1].at(3), Value{std::string("hunter2")});
    // Goes with the line above: the stored cell must differ from the typed password, and yet that
    // password must be accepted. Either check alone would let through a stored plain text or an
    // unusable value.
    EXPECT_TRUE(authenticate_user("bob", "hunter2"));
    // The defaults: not locked, asked before log-out, search by name, no balance.
    EXPECT_EQ(users[1].at(4), Value{std::int64_t{0}});
    EXPECT_EQ(users[1].at(5), Value{std::int64_t{1}});
    EXPECT_EQ(users[1].at(6), Value{std::string("Name")});
    // Values are equal only if their types match too, so an integer 0 stored as the balance would
    // fail here against 0.0.
    EXPECT_EQ(users[1].at(7), Value{0.0});
    // Journaled as the administrator's, who confirmed it, without the password.
    const Rows journal = get_data_journal();
    // The account alice, appended directly by the fixture, leaves no entry, so the single one
    // found must come from the registration.
    ASSERT_EQ(journal.size(), 1U);
    // The first three columns are left out of the comparison. The rest must match in number as
    // well as in content, including the two empty values at the end.
    EXPECT_EQ(Row(journal.front().begin() + 3, journal.front().end()),
              (Row{std::string("Admin"), std::string("User Registered"), std::string("Bob Jones (bob)"),
                   Value{}, Value{}}));
}

// Another counter registers the username while the admin password is asked: refused where it is written,
// as a taken username is, with only the username given back to be chosen again.
TEST_F(WindowRegister, AUsernameTakenWhileThePasswordIsAskedIsUnavailable) {
    // The other counter's row is added after the form has passed its own check and while the
    // prompt is open. The earlier check therefore cannot catch it, and the clash has to be found
    // when the account is written.
    const Form form;
    run_script(
        window_register,
        then(fill_and_submit(form),
             then({act("another counter registers bob",
                       [](ui::Window&) { append_users("Bobby", "Tables", "bob", "other"); })},
                  then(admin_password(get_default_admin_password()),
                       then(messages({{"Username Unavailable", "Please choose a different username."}}),
                            then({expect_focus(key::username)},
                                 then(form_reads({.username = ""}), leave_form)))))));
    EXPECT_EQ(usernames(), (std::vector<std::string>{"alice", "bob"}));
    // The stored bob has the password "other". If the typed password worked, the refused
    // registration would have overwritten the other counter's account.
    EXPECT_FALSE(authenticate_user("bob", form.password));
    EXPECT_TRUE(get_data_journal().empty());
}

// Text made of spaces counts as nothing to lose. Real text is guarded on the close button and on
// the go-back button alike, and the question can be confirmed with its button just as with Return.
TEST_F(WindowRegister, GoingBack) {
    // Only spaces typed: no question, by Escape and by the close button alike.
    EXPECT_EQ(run_script(window_register, {type(key::first_name, "  "), type(key::confirm_password, " "),
                                           press(Qt::Key_Escape)}),
              WindowState::welcome);
    EXPECT_EQ(run_script(window_register, {type(key::username, "   "), close_window()}),
              WindowState::welcome);
    // Something typed: the question, and Cancel keeps the form as it was.
    EXPECT_EQ(
        run_script(
            window_register,
            {type(key::password, "x"), close_window(),
             expect_popup("Confirm Go Back", "Are you sure you want to go back? This form will be lost."),
             press(Qt::Key_Escape), expect_text(key::password, "x"), click(keys::go_back),
             expect_popup("Confirm Go Back", "Are you sure you want to go back? This form will be lost."),
             click(keys::popup_general::button_true)}),
        WindowState::welcome);
}

TEST_F(WindowRegister, TheFieldsStandInOneColumn) {
    run_script(window_register,
               then({check("every field's left edge at one x",
                           [](ui::Window& window) {
                               // QPoint() is the widget's own top left corner. Mapping it to the
                               // dialog gives positions that can be compared even if the fields
                               // have different parents; the dialog must be an ancestor of the
                               // field for this to work.
                               const auto left = [&window](ui::Key field) {
                                   return window.widget(field)->mapTo(window.dialog(), QPoint()).x();
                               };
                               for (const ui::Key field :
                                    {key::last_name, key::username, key::password, key::confirm_password}) {
                                   // The first name serves as the reference for the other four,
                                   // and the streamed key tells which field is out of line.
                                   EXPECT_EQ(left(field), left(key::first_name)) << field;
                               }
                           })},
                    {press(Qt::Key_Escape)}));  // an empty form leaves without asking
}
