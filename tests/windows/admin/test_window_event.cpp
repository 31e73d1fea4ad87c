/*
 * These tests type a title and an amount into the Event window, submit the form and walk through
 * its popups, then check the fields, the focus and the History table. A refused form shows its
 * complaints one after another, tidies the fields and writes nothing. An accepted form asks for
 * confirmation, and only after that adds a row and reports it. Each script is put together from
 * typing steps and the steps that follow them, and storage is set up first because the tests count
 * the rows of the whole table.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "admin/event_keys.h"
#include "common/popup_seen.h"
#include "data/data.h"
#include "testing/test_driver.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

constexpr ui::Key title = keys::event::title;
constexpr ui::Key amount = keys::event::amount;

// The popups are kept as plain data rather than as steps, so that a case can list the ones it
// expects in order and the loop can put a key press after each.
const tests::Popup title_blank{.title = "Incomplete Form", .text = "The title must not be left blank."};
const tests::Popup title_space{.title = "Invalid Input",
                               .text = "The title must not contain excessive spaces."};
const tests::Popup amount_blank{.title = "Incomplete Form", .text = "The amount must not be left blank."};
const tests::Popup amount_invalid{.title = "Invalid Input", .text = "The amount must be a dollar amount."};

// An empty text adds no step at all, so that field stays as the window opened it. The amount is
// typed last and therefore has the focus when both are given.
Script fill(const std::string& typed_title, const std::string& typed_amount) {
    Script script;
    if (!typed_title.empty()) {
        script.push_back(type(title, typed_title));
    }
    if (!typed_amount.empty()) {
        script.push_back(type(amount, typed_amount));
    }
    return script;
}

// The amount is the text as the window formats it, not as it was typed: "-12.5" appears as
// "-$12.50".
Step expect_confirmation(const std::string& shown_title, const std::string& shown_amount) {
    return expect_popup("Confirm Event",
                        "Record \"" + shown_title + "\" for " + shown_amount + " to history?");
}

Step expect_recorded(const std::string& shown_title, const std::string& shown_amount) {
    return expect_popup("Event Recorded",
                        "Recorded \"" + shown_title + "\" for " + shown_amount + " to history.");
}

}  // namespace

// The title's complaints come before the amount's, and one submit reports both fields. A title of
// spaces alone draws two popups, blank and then excessive spaces, while an amount of spaces alone
// counts just as blank.
TEST(WindowEvent, RefusedFormsShowTheirPopupsInOrderAndWriteNothing) {
    struct Case {
        std::string typed_title, typed_amount;
        std::vector<tests::Popup> popups;
        // What the fields hold once the popups are closed. A title loses its surplus spaces, a
        // valid amount is rewritten even though the form was refused ("5" becomes "$5.00"), and an
        // invalid amount is cleared.
        std::string title_after, amount_after;
        // The first field left empty gets the focus, and the repaired title gets it when neither
        // is empty. So " Spoiled milk " with "abc" ends in the amount, although the title was
        // complained about first.
        ui::Key focus;
    };
    // The last two amounts guard against lenient parsing: "1 0" must not pass as 10 or 1, and
    // "inf" is a text that the standard number parsers accept.
    const std::vector<Case> cases{
        {.typed_title = "",
         .typed_amount = "",
         .popups = {title_blank, amount_blank},
         .title_after = "",
         .amount_after = "",
         .focus = title},
        {.typed_title = "   ",
         .typed_amount = "5",
         .popups = {title_blank, title_space},
         .title_after = "",
         .amount_after = "$5.00",
         .focus = title},
        {.typed_title = "Spoiled  milk",
         .typed_amount = "5",
         .popups = {title_space},
         .title_after = "Spoiled milk",
         .amount_after = "$5.00",
         .focus = title},
        {.typed_title = " Spoiled milk ",
         .typed_amount = "abc",
         .popups = {title_space, amount_invalid},
         .title_after = "Spoiled milk",
         .amount_after = "",
         .focus = amount},
        // A right-to-left override would show "Bad" and the rest reversed in History.
        {.typed_title = "Bad\u202eklim",
         .typed_amount = "5",
         .popups = {title_space},
         .title_after = "Badklim",
         .amount_after = "$5.00",
         .focus = title},
        {.typed_title = "Milk",
         .typed_amount = "   ",
         .popups = {amount_blank},
         .title_after = "Milk",
         .amount_after = "",
         .focus = amount},
        {.typed_title = "Milk",
         .typed_amount = "1 0",
         .popups = {amount_invalid},
         .title_after = "Milk",
         .amount_after = "",
         .focus = amount},
        {.typed_title = "",
         .typed_amount = "inf",
         .popups = {title_blank, amount_invalid},
         .title_after = "",
         .amount_after = "",
         .focus = title},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.typed_title + "\" / \"" + c.typed_amount + "\"");
        // New storage for each case, so that the check for an empty History at the end speaks for
        // this case alone.
        init_storage();
        Script script = fill(c.typed_title, c.typed_amount);
        script.push_back(press(Qt::Key_Return));
        // Each popup has to be closed before the next can be met, so a missing, additional or
        // swapped popup makes the script fail.
        for (const tests::Popup& popup : c.popups) {
            script.push_back(expect_popup(popup.title, popup.text));
            script.push_back(press(Qt::Key_Return));
        }
        script.push_back(expect_text(title, c.title_after));
        script.push_back(expect_text(amount, c.amount_after));
        script.push_back(expect_focus(c.focus));
        // Escape leaves at once, without a question, even when the fields still hold text.
        script.push_back(press(Qt::Key_Escape));
        EXPECT_EQ(run_script(window_event, script), WindowState::admin);
        EXPECT_TRUE(get_data_table("History").empty());
    }
}

TEST(WindowEvent, ConfirmRecordsOneAdminEventRow) {
    init_storage();
    // A negative amount is valid and stands for a loss. The single pop shows that typing makes no
    // sound. After the report the form is empty with the focus back on the title, ready for
    // another event.
    run_script(window_event,
               then(fill("Spoiled milk", "-12.5"), {
                                                       expect_focus(amount),
                                                       expect_sounds({"pop"}),
                                                       press(Qt::Key_Return),
                                                       expect_confirmation("Spoiled milk", "-$12.50"),
                                                       press(Qt::Key_Return),
                                                       expect_recorded("Spoiled milk", "-$12.50"),
                                                       press(Qt::Key_Return),
                                                       expect_text(title, ""),
                                                       expect_text(amount, ""),
                                                       expect_focus(title),
                                                       press(Qt::Key_Escape),
                                                   }));
    const Rows rows = get_data_table("History");
    ASSERT_EQ(rows.size(), 1u);
    const Row& row = rows[0];
    // Stops the test if the row has another width, since the indexes below go up to 12.
    ASSERT_EQ(row.size(), 13u);  // ID, Date, Time, User, Mode, Action, Description, Total, ..., Profit
    // Date and time depend on the run, so only their form is checked.
    EXPECT_TRUE(std::regex_match(std::get<std::string>(row[1]), std::regex(R"(\d{4}-\d{2}-\d{2})")));
    EXPECT_TRUE(std::regex_match(std::get<std::string>(row[2]), std::regex(R"(\d{2}:\d{2}:\d{2})")));
    // The User column stays empty, while Mode and Action below are fixed texts.
    EXPECT_EQ(row[3], Value{});
    EXPECT_EQ(row[4], Value{std::string("Admin")});
    EXPECT_EQ(row[5], Value{std::string("Event")});
    EXPECT_EQ(row[6], Value{std::string("Spoiled milk")});
    // An event is no sale, so the columns from Total up to the one before Profit must be empty
    // rather than zero.
    for (std::size_t column = 7; column <= 11; ++column) {
        EXPECT_EQ(row[column], Value{}) << "column " << column;
    }
    // The amount goes into Profit as a number with its sign. An exact comparison works because
    // -12.5 has an exact binary form.
    EXPECT_EQ(row[12], Value{-12.5});
    // With this as the only row, the profit statistic must equal the event's amount.
    EXPECT_DOUBLE_EQ(get_stat_profit(), -12.5);
}

TEST(WindowEvent, CancelKeepsTheFormAndASecondSubmitRecordsIt) {
    init_storage();
    // The typed "$1,000" is read with its sign and comma and rewritten as "$1,000.00". The second
    // submit starts from that rewritten text, so the window must be able to read its own format.
    run_script(window_event, then(fill("Donation", "$1,000"),
                                  {
                                      press(Qt::Key_Return),
                                      expect_confirmation("Donation", "$1,000.00"),
                                      press(Qt::Key_Escape),
                                      check("nothing written",
                                            [](ui::Window&) {
                                                // This has to be checked in the middle of the
                                                // script, because after the run the table also holds
                                                // the rows of the later submits. A step reports
                                                // failure by throwing.
                                                if (!get_data_table("History").empty()) {
                                                    throw ScriptFailure("Cancel wrote a History row");
                                                }
                                            }),
                                      expect_text(title, "Donation"),
                                      expect_text(amount, "$1,000.00"),
                                      click(keys::event::submit),
                                      expect_confirmation("Donation", "$1,000.00"),
                                      press(Qt::Key_Return),
                                      expect_recorded("Donation", "$1,000.00"),
                                      press(Qt::Key_Return),
                                      // A zero amount is an event too.
                                      type(title, "Recount"),
                                      type(amount, "0"),
                                      press(Qt::Key_Return),
                                      expect_confirmation("Recount", "$0.00"),
                                      press(Qt::Key_Return),
                                      expect_recorded("Recount", "$0.00"),
                                      press(Qt::Key_Return),
                                      close_window(),
                                  }));
    const Rows rows = get_data_table("History");
    // Two rows from three confirmations asked: the cancelled one left nothing, and the zero amount
    // was not mistaken for a blank one.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][6], Value{std::string("Donation")});
    EXPECT_EQ(rows[0][12], Value{1000.0});
    EXPECT_EQ(rows[1][6], Value{std::string("Recount")});
    // Zero is stored as a number, which differs from the empty Value of a column without an
    // amount.
    EXPECT_EQ(rows[1][12], Value{0.0});
}

TEST(WindowEvent, ARepairedTitleIsRecordedOnTheNextSubmit) {
    init_storage();
    // The first Return only repairs the title, turning two spaces into one, and refuses the form.
    // The second Return follows with no typing in between, so the repaired text itself must pass
    // the check that failed before.
    run_script(window_event,
               then(fill("Spoiled  milk", "2"), {
                                                    press(Qt::Key_Return),
                                                    expect_popup(title_space.title, title_space.text),
                                                    press(Qt::Key_Return),
                                                    expect_text(title, "Spoiled milk"),
                                                    press(Qt::Key_Return),
                                                    expect_confirmation("Spoiled milk", "$2.00"),
                                                    press(Qt::Key_Return),
                                                    expect_recorded("Spoiled milk", "$2.00"),
                                                    press(Qt::Key_Return),
                                                    press(Qt::Key_Escape),
                                                }));
    const Rows rows = get_data_table("History");
    // One row shows that the refused submit wrote nothing, and its description is the repaired
    // title, not the typed one.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][6], Value{std::string("Spoiled milk")});
}
