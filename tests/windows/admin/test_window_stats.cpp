/*
 * Runs the statistics window through scripted key presses and checks the text, colour, focus and
 * sounds that follow. Each test first fills a fresh storage with balances and history amounts,
 * because the window has figures to show as soon as it opens, and then hands run_script a list of
 * steps. The steps run in order against one open window, so an expectation sees whatever the steps
 * before it left behind, including a total calculated earlier. The helpers at the top build single
 * steps or short scripts, which the tests join into longer ones ending with a key or step that
 * closes the window.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "admin/stats_keys.h"
#include "data/data.h"
#include "testing/test_driver.h"
#include "ui/play_sound.h"
#include "ui/window.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

// Total is the field a person types into. The other four only display: credit, debt and profit
// come from the stored data, while vendor is worked out as total less credit less debt.
constexpr ui::Key total = keys::stats::total_money;
constexpr ui::Key credit = keys::stats::customer_credit;
constexpr ui::Key debt = keys::stats::customer_debt;
constexpr ui::Key profit = keys::stats::estimated_profit;
constexpr ui::Key vendor = keys::stats::vendor_money;

// The row is added first and its balance set afterwards by looking the username up, so each call
// within a test needs a username of its own. A positive balance counts as credit and a negative
// one as debt.
void add_user_with_balance(const std::string& username, double balance) {
    append_users("Test", "User", username, "secret");
    set_value_table("Users", "Username", Value{username}, "Balance", Value{balance});
}

// The profit figure is the sum of these amounts over the history; the texts are fillers that no
// test here looks at.
void add_event(double amount) {
    append_history({.mode = "Admin", .action = "Event", .description = "Event", .profit = amount});
}

// Credit $20.00, debt $7.50 and a history that sums to a loss of three dollars.
void init_stats() {
    init_storage();
    add_user_with_balance("a", 20.0);
    // Debts are summed apart from credits and shown without a sign: 5.00 + 2.50 gives $7.50, and
    // the credit stays $20.00 instead of being netted to $12.50.
    add_user_with_balance("b", -5.0);
    add_user_with_balance("c", -2.5);
    // 1.50 - 4.50 = -3.00, which the window shows as -$3.00.
    add_event(1.5);
    add_event(-4.5);
}

// Replaces the field's text as a person would: select everything, then type over it.
Step retype(ui::Key key, const std::string& text) {
    // The key and text are captured by copy because the step runs later, when the arguments of
    // this call are gone.
    return act("retype \"" + text + "\" into " + key, [key, text](ui::Window& window) {
        QWidget* element = window.widget(key);
        element->setFocus(Qt::OtherFocusReason);
        // With the old text selected, the first typed character replaces it; otherwise "10" would
        // be mixed into a "$27.50" left by the calculation before.
        QTest::keyClick(element, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(element, ui::to_qstring(text));
    });
}

// Text and colour belong together for a figure, so both are checked in one step by running the
// actions of two ready-made steps on the same window.
Step expect_shown(ui::Key key, const std::string& text, const std::string& colour) {
    return act("expect " + key + " to show " + text + " on " + colour,
               [key, text, colour](ui::Window& window) {
                   expect_text(key, text).action(window);
                   expect_colour(key, colour).action(window);
               });
}

Step expect_whole_text_highlighted(ui::Key key) {
    return check(key + " highlighted whole", [key](ui::Window& window) {
        auto* line = qobject_cast<QLineEdit*>(window.widget(key));
        // The cast gives null for a widget that is not a line edit. Empty text is refused
        // separately, since an empty selection equals an empty text and would pass for a
        // highlight.
        if (line == nullptr || line->selectedText() != line->text() || line->text().isEmpty()) {
            throw ScriptFailure(key + " does not have its whole text highlighted");
        }
    });
}

// Return is what makes the window take the typed total and work out the vendor money.
Script calculate(const std::string& typed) {
    return {retype(total, typed), press(Qt::Key_Return)};
}

Script joined(std::initializer_list<Script> parts) {
    // The parts are appended one after another in the order given. They are copied, as the
    // elements of an initializer list are const and cannot be moved from.
    Script script;
    for (const Script& part : parts) {
        script.insert(script.end(), part.begin(), part.end());
    }
    return script;
}

// The popup has to be checked before the key is pressed, because Return closes it and the steps
// after this one act on the window again.
Script okay(const std::string& title, const std::string& text) {
    return {expect_popup(title, text), press(Qt::Key_Return)};
}

}  // namespace

// With no users and no history the three stored figures are zero, but the vendor money is "?"
// instead of $0.00, as there is no total yet to work it out from.
TEST(WindowStats, EmptyStoreShowsZerosOnGreyAndGoesBack) {
    init_storage();
    const WindowState result = run_script(window_stats, {
                                                            expect_title(ui::main_title("Stats")),
                                                            expect_text(total, ""),
                                                            expect_shown(credit, "$0.00", ui::colour_grey28),
                                                            expect_shown(debt, "$0.00", ui::colour_grey28),
                                                            expect_shown(profit, "$0.00", ui::colour_grey28),
                                                            expect_shown(vendor, "?", ui::colour_grey28),
                                                            expect_focus(total),
                                                            expect_sounds({"pop"}),
                                                            close_window(),
                                                        });
    EXPECT_EQ(result, WindowState::admin);
    // The opening "pop" was already taken by expect_sounds in the script, so just the "tick" of
    // closing is left.
    EXPECT_EQ(ui::take_played_sounds(), std::vector<std::string>{"tick"});
}

// Vendor money is total - credit - debt, here total - 27.50. Its colour follows the sign of the
// result: green above zero, grey at zero, red below.
TEST(WindowStats, FiguresAndVendorMoneyWithTheirColours) {
    init_stats();
    Script script{
        expect_shown(credit, "$20.00", ui::colour_green),
        expect_shown(debt, "$7.50", ui::colour_red),
        expect_shown(profit, "-$3.00", ui::colour_red),
    };
    // One calculation: what is typed, how the total field rewrites it once accepted, and the
    // vendor money with its colour.
    struct Case {
        std::string typed, total_shown, vendor_shown, colour;
    };
    // 100 - 27.50 = 72.50 is green, 27.50 - 27.50 = 0 is grey and 10 - 27.50 = -17.50 is red. The
    // typed forms vary as well: a dollar sign, a minus before it, a thousands comma and a single
    // decimal are all accepted and rewritten in the full form, so "1,000.5" becomes "$1,000.50".
    const std::vector<Case> cases{
        {.typed = "100", .total_shown = "$100.00", .vendor_shown = "$72.50", .colour = ui::colour_green},
        {.typed = "$27.50", .total_shown = "$27.50", .vendor_shown = "$0.00", .colour = ui::colour_grey28},
        {.typed = "10", .total_shown = "$10.00", .vendor_shown = "-$17.50", .colour = ui::colour_red},
        {.typed = "-$5", .total_shown = "-$5.00", .vendor_shown = "-$32.50", .colour = ui::colour_red},
        {.typed = "1,000.5",
         .total_shown = "$1,000.50",
         .vendor_shown = "$973.00",
         .colour = ui::colour_green},
    };
    // All cases run in the same window, so each total replaces the one before. Neighbouring cases
    // must therefore differ in amount, or the window would answer with its "No Change" popup.
    for (const Case& c : cases) {
        script = then(script, calculate(c.typed));
        script.push_back(expect_text(total, c.total_shown));
        script.push_back(expect_focus(total));
        // The accepted total stays focused and selected whole, so that the next one can be typed
        // straight over it.
        script.push_back(expect_whole_text_highlighted(total));
        script.push_back(expect_shown(vendor, c.vendor_shown, c.colour));
    }
    // No earlier step takes the sounds, so this list covers the whole run: one "pop" for opening
    // and one "tick" for each of the five calculations. A further case needs a further "tick".
    script.push_back(expect_sounds({"pop", "tick", "tick", "tick", "tick", "tick"}));
    script.push_back(press(Qt::Key_Escape));
    EXPECT_EQ(run_script(window_stats, script), WindowState::admin);
}

// The window remembers the last accepted total and compares amounts, not spellings: "100",
// "100.00" and "$100" are the same to it. A refused total clears the field, turns the vendor money
// back to "?" and drops the remembered amount, which is why "100" is calculated again afterwards
// without a popup.
TEST(WindowStats, TheSameTotalAgainChangesNothingUntilATotalIsRefused) {
    init_stats();
    const std::string no_change = "No changes have been made to total money.";
    run_script(window_stats, joined({
                                 calculate("100"),
                                 calculate("100.00"),
                                 okay("No Change", no_change),
                                 calculate("$100"),
                                 okay("No Change", no_change),
                                 {
                                     expect_text(total, "$100.00"),
                                     expect_whole_text_highlighted(total),
                                     expect_shown(vendor, "$72.50", ui::colour_green),
                                 },
                                 // A blank total forgets the last one, so the same total works it out again.
                                 calculate("   "),
                                 okay("Incomplete Form", "The total money must not be left blank."),
                                 {
                                     expect_text(total, ""),
                                     expect_focus(total),
                                     expect_shown(vendor, "?", ui::colour_grey28),
                                 },
                                 calculate("100"),
                                 {expect_shown(vendor, "$72.50", ui::colour_green)},
                                 // So does one that is not an amount.
                                 calculate("ten dollars"),
                                 okay("Invalid Input", "The total money must be a dollar amount."),
                                 {
                                     expect_text(total, ""),
                                     expect_focus(total),
                                     expect_shown(vendor, "?", ui::colour_grey28),
                                 },
                                 calculate("100"),
                                 {
                                     expect_shown(vendor, "$72.50", ui::colour_green),
                                     press(Qt::Key_Escape),
                                 },
                             }));
}

TEST(WindowStats, TypingIntoAFigurePutsItBackAndReturnsToTheTotal) {
    init_stats();
    Script script = calculate("100");
    // The figures are checked after all four have been typed into, so a later field must not
    // disturb one already restored.
    for (ui::Key key : {credit, debt, profit, vendor}) {
        script.push_back(type(key, "9"));
    }
    script.push_back(expect_shown(credit, "$20.00", ui::colour_green));
    script.push_back(expect_shown(debt, "$7.50", ui::colour_red));
    script.push_back(expect_shown(profit, "-$3.00", ui::colour_red));
    script.push_back(expect_shown(vendor, "$72.50", ui::colour_green));
    script.push_back(expect_focus(total));
    // None of the four nines ended up in the total, although the focus returned to it each time.
    script.push_back(expect_text(total, "$100.00"));
    script.push_back(press(Qt::Key_Escape));
    run_script(window_stats, script);
}

// A person clicks into a figure and types there: the mouse button goes down and up on the field, then the
// key goes wherever the focus is.
Step click_and_type(ui::Key key, const QString& typed) {
    return act("a click into " + key + " and \"" + typed.toStdString() + "\" typed",
               [key, typed](ui::Window& window) {
                   QWidget* field = window.widget(key);
                   QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
                   // The focus widget is asked for after the click, because the window may have
                   // moved the focus by then. Sending the key to the clicked field itself would
                   // miss that.
                   QTest::keyClicks(window.dialog()->focusWidget(), typed);
               });
}

TEST(WindowStats, AKeyTypedAfterAClickIntoAFigureIsDroppedAndTheTotalKept) {
    init_stats();
    Script script = calculate("100");
    // This matters for the loop below: with the whole total highlighted, a stray "x" that got
    // through to it would replace "$100.00" altogether.
    script.push_back(expect_whole_text_highlighted(total));
    for (ui::Key key : {profit, credit, debt, vendor}) {
        script.push_back(click_and_type(key, "x"));
        script.push_back(expect_focus(total));
        script.push_back(expect_text(total, "$100.00"));
    }
    script.push_back(expect_shown(credit, "$20.00", ui::colour_green));
    script.push_back(expect_shown(debt, "$7.50", ui::colour_red));
    script.push_back(expect_shown(profit, "-$3.00", ui::colour_red));
    script.push_back(expect_shown(vendor, "$72.50", ui::colour_green));
    // The keys after the dropped one go to the total, after its text.
    script.push_back(
        act("type 5", [](ui::Window& window) { QTest::keyClicks(window.dialog()->focusWidget(), "5"); }));
    // The 5 lands behind the text, so the highlight is gone by now; had it remained, the field
    // would hold "5" alone.
    script.push_back(expect_text(total, "$100.005"));
    script.push_back(press(Qt::Key_Escape));
    run_script(window_stats, script);
}

// Sums of cents carry binary noise (0.1 + 0.2 is not 0.3); what nets to nothing is shown as nothing.
TEST(WindowStats, SumsThatNetToZeroAreZeroNotASliver) {
    // In binary 0.1 + 0.2 is 0.30000000000000004. Less 0.3 that leaves about 5.6e-17, so a colour
    // chosen by the bare sign would put green on a profit of $0.00, and red on the vendor money,
    // where the sliver is negative.
    init_storage();
    add_user_with_balance("a", 0.1);
    add_user_with_balance("b", 0.2);
    add_event(0.1);
    add_event(0.2);
    add_event(-0.3);
    run_script(window_stats, then(calculate("0.30"), {
                                                         expect_shown(credit, "$0.30", ui::colour_green),
                                                         expect_shown(profit, "$0.00", ui::colour_grey28),
                                                         expect_shown(vendor, "$0.00", ui::colour_grey28),
                                                         press(Qt::Key_Escape),
                                                     }));
}

// Balances and profits written into the database by hand as 1e308: each sum of two is beyond what a number
// holds. The window opens on the largest amounts, calculates and goes back.
TEST(WindowStats, SumsBeyondWhatANumberHoldsShowTheLargestAmount) {
    // A double ends near 1.8e308, so a single 1e308 fits but two of them add up to infinity.
    // Credit, debt and profit each get such a pair.
    init_storage();
    add_user_with_balance("a", 1e308);
    add_user_with_balance("b", 1e308);
    add_user_with_balance("c", -1e308);
    add_user_with_balance("d", -1e308);
    add_event(1e308);
    add_event(1e308);
    // Confirms that the stored balances really overflow the sum; if they did not, the rest of the
    // test would prove nothing about the limit.
    ASSERT_TRUE(std::isinf(get_stat_debt()));
    // The expected text is made with convert_money from the largest double, so it need not be
    // spelled out with its hundreds of digits.
    const std::string largest = convert_money(std::numeric_limits<double>::max());
    // The three figures are checked as the window opens, before any total. Then 100 less two
    // amounts of the largest size goes past the lower end and is shown as the largest amount with
    // a minus.
    const Script script = then(
        {expect_shown(credit, largest, ui::colour_green), expect_shown(debt, largest, ui::colour_red),
         expect_shown(profit, largest, ui::colour_green)},
        then(calculate("100"), {expect_shown(vendor, "-" + largest, ui::colour_red), press(Qt::Key_Escape)}));
    EXPECT_EQ(run_script(window_stats, script), WindowState::admin);
}
