/*
 * Checks the calls with which a program changes and queries the elements of its window, and the
 * script driver that these tests rest on. Most tests run run_window, a small program that adds a
 * Done button to the layout under test and reads events until Done is clicked. run_script plays
 * the steps against that window and hands back what the program returned, so scripts meant to
 * succeed end with a click on Done. Tests about sizes build their windows directly and measure the
 * widgets. The driver's own tests give it scripts that must end in a ScriptFailure, next to ones
 * that must pass.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <stdexcept>

#include "testing/test_driver.h"
#include "ui/window.h"

using namespace ui::testing;

namespace {

constexpr ui::Key key_done{"-BUTTON_DONE-"};
constexpr ui::Key key_table{"-TABLE_ROWS-"};
constexpr ui::Key key_input_value{"-INPUT_VALUE-"};
constexpr ui::Key key_button_modify{"-BUTTON_MODIFY-"};
constexpr ui::Key key_button_none{"-BUTTON_NONE-"};
constexpr ui::Key key_combo_value{"-COMBO_VALUE-"};
constexpr ui::Key key_c{"-C-"};
constexpr ui::Key key_input_a{"-INPUT_A-"};
constexpr ui::Key key_input_b{"-INPUT_B-"};
constexpr ui::Key key_button_save{"-BUTTON_SAVE-"};
constexpr ui::Key key_button_a{"-BUTTON_A-"};
constexpr ui::Key key_button_b{"-BUTTON_B-"};
constexpr ui::Key key_button_plain{"-BUTTON_PLAIN-"};
constexpr ui::Key key_image{"-IMAGE-"};
constexpr ui::Key key_input{"-INPUT-"};
constexpr ui::Key key_button_open{"-BUTTON_OPEN-"};

// The IDs count from 1 but the window's row indices count from 0, so row 1 is the one with ID 2.
const std::vector<std::vector<std::string>> four_rows{
    {"1", "one"}, {"2", "two"}, {"3", "three"}, {"4", "four"}};

// Runs a window of the given rows until Done, calling on_event for every other event; returns what
// the window read after its first pass.
std::vector<ui::Event> run_window(const ui::Layout& layout,
                                  const std::function<void(ui::Window&)>& prepare = {},
                                  const std::function<void(ui::Window&, const ui::Event&)>& on_event = {}) {
    // A copy, since the caller's layout is const and may be used for several runs. Done goes in a
    // row of its own at the bottom and leaves the positions above it alone.
    ui::Layout rows = layout;
    rows.push_back({ui::button({.label = "Done", .key = key_done})});
    ui::Window window("Verbs", std::nullopt, rows);
    // Runs before the first read, so that a table is filled by the time the first step looks at
    // it. Calling an empty std::function would throw, hence the test here and for on_event.
    if (prepare) {
        prepare(window);
    }
    std::vector<ui::Event> events;
    for (;;) {
        const ui::Event event = window.read();
        // Tested before anything is recorded, so Done never appears among the events returned.
        if (event == key_done) {
            window.close();
            return events;
        }
        // The first read belongs to setting up the window and not to the user, so it is neither
        // recorded nor passed to on_event.
        if (window.first_pass()) {
            window.wait_from_now_on();
            continue;
        }
        events.push_back(event);
        // Called as soon as the event is read, so the callback sees the window as that event left
        // it, before the next one is read.
        if (on_event) {
            on_event(window, event);
        }
    }
}

// Four visible rows for the four rows of data, so the clicks need no scrolling.
ui::Layout table_layout(bool multiple) {
    return {{ui::table({.key = key_table,
                        .headings = {"ID", "Name"},
                        .column_widths = {4, 10},
                        .visible_rows = 4,
                        .multiple_selection = multiple})}};
}

void fill_table(ui::Window& window) {
    window.set_table_rows(key_table, four_rows);
}

}  // namespace

TEST(WindowVerbs, TwoElementsShareOnePlaceWithOneVisible) {
    const ui::Layout layout{
        {ui::gap(30), ui::input({.key = key_input_value, .width_characters = 10}),
         with_margin(ui::button({.label = "Modify", .key = key_button_modify}), 3)},
    };
    run_script(
        [&] { return run_window(layout); },
        {
            expect_visible(key_input_value, true),
            act("hide the input",
                [](ui::Window& window) {
                    // Hiding the input frees its place, and adjustSize has the dialog laid out
                    // again before the next step measures the button.
                    window.set_visible(key_input_value, false);
                    window.dialog()->adjustSize();
                }),
            expect_visible(key_input_value, false),
            check("the button takes the input's place",
                  [](ui::Window& window) {
                      // The button sits inside its 3-pixel margin, right after the 30-pixel gap.
                      const QWidget* button = window.widget(key_button_modify);
                      // mapTo gives the button's left edge in the dialog's coordinates, however
                      // many widgets lie between them. The expected 33 is 30 + 3; if the hidden
                      // input still held its place, the button would stand further right.
                      if (button->mapTo(window.dialog(), QPoint(0, 0)).x() != 33) {
                          throw ScriptFailure("the button stands at x " +
                                              std::to_string(button->mapTo(window.dialog(), QPoint()).x()));
                      }
                  }),
            act("hide the button, show the input",
                [](ui::Window& window) {
                    // The button goes before the input comes back, so the two are never visible
                    // together.
                    window.set_visible(key_button_modify, false);
                    window.set_visible(key_input_value, true);
                }),
            expect_visible(key_button_modify, false),
            expect_visible(key_input_value, true),
            expect_absent(key_button_none),
            click(key_done),
        });
}

TEST(WindowVerbs, ACombosItemsCanBeSetEmptiedAndOnlyItsItemsChosen) {
    const ui::Layout layout{{ui::combo({.key = key_combo_value, .width_characters = 10})}};
    run_script(
        [&] { return run_window(layout); },
        {
            expect_text(key_combo_value, ""),
            act("set the items",
                [](ui::Window& window) {
                    // The choice is False when the second list arrives. That list contains it too,
                    // so it stays chosen although the other item has changed.
                    window.set_items(key_combo_value, {"True", "False"});
                    window.set_text(key_combo_value, "False");
                    window.set_items(key_combo_value, {"Maybe", "False"});  // the choice stays
                }),
            expect_text(key_combo_value, "False"),
            check(
                "a text not among the items is refused",
                [](ui::Window& window) {
                    // True was an item of the first list only, and false differs from an item just
                    // by its case. Both must be refused, and the two checks after them show that a
                    // refused text leaves the choice and the list as they were.
                    EXPECT_THROW(window.set_text(key_combo_value, "True"), std::invalid_argument);
                    EXPECT_THROW(window.set_text(key_combo_value, "false"), std::invalid_argument);
                    EXPECT_EQ(window.text_of(key_combo_value), "False");
                    EXPECT_EQ(window.items_of(key_combo_value), (std::vector<std::string>{"Maybe", "False"}));
                }),
            act("a list without the choice picks the first",
                [](ui::Window& window) {
                    // False is not in this list, so the choice cannot stay and falls to A, the
                    // first item. An empty list, set further down, leaves an empty text.
                    window.set_items(key_combo_value, {"A", "B"});
                }),
            expect_text(key_combo_value, "A"),
            pick(key_combo_value, "B"),
            act("empty it", [](ui::Window& window) { window.set_items(key_combo_value, {}); }),
            expect_text(key_combo_value, ""),
            click(key_done),
        });
    // The same rule holds while a window is being built: an initial choice that is not among the
    // items stops the constructor.
    EXPECT_THROW(
        ui::Window("Bad", std::nullopt, {{ui::combo({.key = key_c, .items = {"A"}, .initial = "Z"})}}),
        std::invalid_argument);
}

TEST(WindowVerbs, HighlightTextSelectsTheWholeTextAndFocusDoesNot) {
    const ui::Layout layout{{ui::input({.key = key_input_a, .width_characters = 10}),
                             ui::input({.key = key_input_b, .width_characters = 10})}};
    // The typed keys tell the two calls apart. After highlight_text the 9 replaces all of "12.50";
    // after focus nothing is selected and the cursor is at the end, so S turns "Chips" into
    // "Chipss".
    run_script([&] { return run_window(layout); },
               {
                   type(key_input_a, "12.50"),
                   type(key_input_b, "Chips"),
                   act("highlight A", [](ui::Window& window) { window.highlight_text(key_input_a); }),
                   expect_focus(key_input_a),
                   press(Qt::Key_9),  // replaces what is highlighted
                   expect_text(key_input_a, "9"),
                   act("focus B", [](ui::Window& window) { window.focus(key_input_b); }),
                   press(Qt::Key_S),
                   expect_text(key_input_b, "Chipss"),
                   click(key_done),
               });
}

TEST(WindowVerbs, AFillingButtonTakesTheWidthOfItsBox) {
    ui::Window window(
        "Fill", std::nullopt,
        {{ui::box({.size = {300, 80},
                   .children = {{ui::button({.label = "Save", .key = key_button_save, .fill = true})},
                                {ui::button({.label = "A", .key = key_button_a, .fill = true}),
                                 ui::button({.label = "B", .key = key_button_b, .fill = true})},
                                {ui::button({.label = "Plain", .key = key_button_plain})}},
                   .padding = 10})}});
    window.read();
    // The box is 300 wide with a padding of 10 on both sides, which leaves 300 - 2 * 10 = 280.
    EXPECT_EQ(window.widget(key_button_save)->width(), 280);
    // Two filling buttons in one row split the same 280 evenly, with no gap between them.
    EXPECT_EQ(window.widget(key_button_a)->width() + window.widget(key_button_b)->width(), 280);
    EXPECT_EQ(window.widget(key_button_a)->width(), window.widget(key_button_b)->width());
    const QWidget* plain = window.widget(key_button_plain);
    // Without fill a button keeps the width its label asks for.
    EXPECT_EQ(plain->width(), plain->sizeHint().width());
    // For a centred button, twice the left edge plus the width is the width of the box. An odd
    // remainder costs one pixel: a width of 61 leaves 239, so an edge at 119 gives 2 * 119 + 61 =
    // 299.
    EXPECT_NEAR(plain->mapTo(window.dialog(), QPoint()).x() * 2 + plain->width(), 300, 1);  // centred
}

TEST(WindowVerbs, SeveralRowsHighlightedByCtrlAndShiftClicksEachReported) {
    std::vector<std::vector<int>> seen;  // the highlight at each event
    // run_script returns the events that run_window collected, while seen is filled by the
    // callback along the way. Comparing both shows that every click was reported, and with which
    // highlight.
    const auto events = run_script(
        [&] {
            return run_window(table_layout(true), fill_table, [&](ui::Window& window, const ui::Event&) {
                // Read at the moment of the event, so a highlight reported before it had changed,
                // or only after a later click, would show up as a wrong entry.
                seen.push_back(window.selected_rows(key_table));
            });
        },
        {
            click_row(key_table, 0),
            click_row(key_table, 2, Qt::ControlModifier),
            expect_selected_rows(key_table, {0, 2}),
            click_row(key_table, 3, Qt::ShiftModifier),  // extends the last range, keeps the others
            expect_selected_rows(key_table, {0, 2, 3}),
            click_row(key_table, 3, Qt::ControlModifier),  // takes it out again
            expect_selected_rows(key_table, {0, 2}),
            click_row(key_table, 0),  // out of a larger highlight: one change, one event
            click_row(key_table, 0),  // changes nothing, still reported
            expect_selected_rows(key_table, {0}),
            click(key_done),
        });
    // Six clicks on rows give six events, including the last, which changes nothing. The plain
    // click that takes {0, 2} down to {0} counts once, although one row leaves the highlight and
    // another stays.
    EXPECT_EQ(events, std::vector<ui::Event>(6, key_table));
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0}, {0, 2}, {0, 2, 3}, {0, 2}, {0}, {0}}));
}

// The keys highlight as the mouse does (Shift+Home and Shift+End to the first and the last row, since a
// table highlights whole rows), and ranges that overlap (a Ctrl+Shift-click over rows already
// highlighted) are reported as each row once, ascending.
TEST(WindowVerbs, RowsHighlightedByKeysAndOverlappingRangesEachReportedOnce) {
    std::vector<std::vector<int>> seen;
    // A Shift key extends from the row clicked last. After the click on row 0, three presses of
    // Down reach row 3, Home shrinks the range back to row 0 alone, and End stretches it to row 3
    // again.
    const auto events = run_script(
        [&] {
            return run_window(table_layout(true), fill_table, [&](ui::Window& window, const ui::Event&) {
                seen.push_back(window.selected_rows(key_table));
            });
        },
        {
            click_row(key_table, 1),
            press(Qt::Key_A, Qt::ControlModifier),
            expect_selected_rows(key_table, {0, 1, 2, 3}),
            click_row(key_table, 0),
            press(Qt::Key_Down, Qt::ShiftModifier),
            press(Qt::Key_Down, Qt::ShiftModifier),
            press(Qt::Key_Down, Qt::ShiftModifier),
            expect_selected_rows(key_table, {0, 1, 2, 3}),
            press(Qt::Key_Home, Qt::ShiftModifier),
            expect_selected_rows(key_table, {0}),
            press(Qt::Key_End, Qt::ShiftModifier),
            expect_selected_rows(key_table, {0, 1, 2, 3}),
            press(Qt::Key_Up, Qt::ShiftModifier),
            expect_selected_rows(key_table, {0, 1, 2}),
            click_row(key_table, 2, Qt::ControlModifier),
            click_row(key_table, 3, Qt::ControlModifier),
            click_row(key_table, 1, Qt::ControlModifier | Qt::ShiftModifier),
            expect_selected_rows(key_table, {0, 1, 2, 3}),
            click_row(key_table, 2, Qt::ControlModifier),
            expect_selected_rows(key_table, {0, 1, 3}),
            click(key_done),
        });
    // One event for each of the 13 clicks and key presses before Done.
    EXPECT_EQ(events, std::vector<ui::Event>(13, key_table));
    // The last entries come from the overlap: with {0, 1, 3} highlighted and row 3 clicked last,
    // the Ctrl+Shift click on row 1 adds the range 1 to 3. Rows 1 and 3 are then covered twice but
    // must be listed once, giving {0, 1, 2, 3}, and the final Ctrl click takes row 2 out.
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1},
                                                   {0, 1, 2, 3},
                                                   {0},
                                                   {0, 1},
                                                   {0, 1, 2},
                                                   {0, 1, 2, 3},
                                                   {0},
                                                   {0, 1, 2, 3},
                                                   {0, 1, 2},
                                                   {0, 1},
                                                   {0, 1, 3},
                                                   {0, 1, 2, 3},
                                                   {0, 1, 3}}));
}

TEST(WindowVerbs, ATableShowsSomeOfItsRowsByIndex) {
    run_script([&] { return run_window(table_layout(false), fill_table); },
               {
                   act("show rows 1 and 3",
                       [](ui::Window& window) {
                           // These are indices into all the rows set, so the table now shows the
                           // second and the fourth. The selection further down counts the rows as
                           // shown: position 1 there is row 3.
                           window.show_table_rows(key_table, {1, 3});
                       }),
                   expect_table_rows(key_table, {{"2", "two"}, {"4", "four"}}),
                   click_row(key_table, 1),
                   expect_selected_rows(key_table, {1}),  // counted as shown
                   act("change rows 3 (shown) and 0 (hidden)",
                       [](ui::Window& window) {
                           // set_table_row also counts over all the rows, shown or not. Row 3
                           // changes in view at position 1, while the new text of row 0 appears
                           // only once all rows are shown again.
                           window.set_table_row(key_table, 3, {"4", "FOUR"});
                           window.set_table_row(key_table, 0, {"1", "ONE"});
                           // Four rows have the indices 0 to 3, so 4 is the first one out of
                           // range.
                           EXPECT_THROW(window.set_table_row(key_table, 4, {"5", "five"}), std::out_of_range);
                       }),
                   expect_table_rows(key_table, {{"2", "two"}, {"4", "FOUR"}}),
                   expect_selected_rows(key_table, {1}),  // a changed row keeps its highlight
                   check("indices out of range or order are refused",
                         [](ui::Window& window) {
                             // A bad list of indices raises invalid_argument, unlike the
                             // out_of_range of a single bad row. The indices must also ascend, so
                             // {2, 1} is refused although both rows exist.
                             EXPECT_THROW(window.show_table_rows(key_table, {4}), std::invalid_argument);
                             EXPECT_THROW(window.show_table_rows(key_table, {2, 1}), std::invalid_argument);
                             // The refused calls leave the earlier view of two rows in place.
                             EXPECT_EQ(window.table_row_count(key_table), 2);
                         }),
                   act("show them all", [](ui::Window& window) { window.show_all_table_rows(key_table); }),
                   expect_table_rows(key_table, {{"1", "ONE"}, {"2", "two"}, {"3", "three"}, {"4", "FOUR"}}),
                   expect_selected_rows(key_table, {}),  // a new view drops the highlight
                   click(key_done),
               });
}

TEST(Driver, ExpectationsFailOnWhatTheUserWouldNotSee) {
    const QByteArray picture = ui::picture_data("icon_info");
    const ui::Layout layout{
        {ui::image({.key = key_image, .picture = picture}),
         ui::input({.key = key_input, .width_characters = 5})},
        {ui::table(
            {.key = key_table, .headings = {"ID", "Name"}, .column_widths = {4, 10}, .visible_rows = 4})}};
    // Each of these is false for the window above: no row is highlighted, the table has four rows
    // and not one, the picture is another, the input is there and visible, and no file dialog was
    // opened.
    const Step wrong[] = {
        expect_selected_rows(key_table, {0}),
        expect_table_rows(key_table, {{"1", "one"}}),
        expect_picture(key_image, ui::picture_data("icon_tuckbook")),
        expect_absent(key_input),
        expect_visible(key_input, false),
        expect_file_dialog("Open", "/", "*.png"),
    };
    // Every wrong step gets a run and a window of its own, because the first failure ends a script
    // and would hide the steps behind it.
    for (const Step& step : wrong) {
        EXPECT_THROW(run_script([&] { return run_window(layout, fill_table); }, {step, click(key_done)}),
                     ScriptFailure)
            << step.description;
    }
    // The true counterparts pass in the same window, so the failures above come from the
    // expectations and not from the layout.
    run_script([&] { return run_window(layout, fill_table); },
               {expect_picture(key_image, picture), expect_table_rows(key_table, four_rows),
                expect_selected_rows(key_table, {}), click(key_done)});
}

TEST(Driver, FileDialogsAreRecordedAndAnUnusedAnswerFailsTheScript) {
    const ui::Layout layout{{ui::button({.label = "Open", .key = key_button_open})}};
    std::vector<std::string> paths;
    // Adds to paths only when the dialog call returns, so paths lists the answers that really
    // reached the program.
    const auto open = [&](ui::Window&, const ui::Event& event) {
        if (event == key_button_open) {
            paths.push_back(ui::get_open_file_path("Select Image", "/home", "Images (*.png *.jpg)"));
        }
    };
    // The answer is given before the click, since the program asks for the path as soon as it
    // reads the button's event.
    run_script([&] { return run_window(layout, {}, open); },
               {answer_file_dialog("/home/a.png"), click(key_button_open),
                expect_file_dialog("Select Image", "/home", "Images (*.png *.jpg)"), click(key_done)});
    EXPECT_EQ(paths, std::vector<std::string>{"/home/a.png"});

    // Open is never clicked, so the answer is not used up and the run has to fail at its end.
    EXPECT_THROW(run_script([&] { return run_window(layout, {}, open); },
                            {answer_file_dialog("/home/b.png"), click(key_done)}),
                 ScriptFailure);
    // The answer left over is gone: the next dialog finds none.
    EXPECT_THROW(
        run_script([&] { return run_window(layout, {}, open); }, {click(key_button_open), click(key_done)}),
        ScriptFailure);
    // Neither failing run added a path: the first opened no dialog, and the second got no answer
    // to return.
    EXPECT_EQ(paths, std::vector<std::string>{"/home/a.png"});
}

TEST(WindowVerbs, ATablesRowsTakeTheirPaddingOrShareTheHeightGiven) {
    // A height of 0 leaves the table to work out its height from its rows and their padding; any
    // other value is the height the rows have to share.
    const auto table_of = [](int row_padding, int height_pixels) {
        return ui::table({.key = key_table,
                          .headings = {"ID", "Name"},
                          .column_widths = {4, 10},
                          .visible_rows = 10,
                          .font_points = 5,
                          .row_padding = row_padding,
                          .height_pixels = height_pixels});
    };
    ui::Window loose("Rows", std::nullopt, {{table_of(6, 0)}});
    ui::Window tight("Rows", std::nullopt, {{table_of(2, 0)}});
    ui::Window given("Rows", std::nullopt, {{table_of(6, 300)}});
    const int loose_height = loose.widget(key_table)->height();
    // Ten rows with a padding of 2 in place of 6 make the table 10 * 4 = 40 pixels lower. The
    // difference is exactly that, so the heading keeps its height.
    EXPECT_EQ(loose_height - tight.widget(key_table)->height(), 10 * 4);  // four pixels less on each row
    const int given_height = given.widget(key_table)->height();
    EXPECT_LE(given_height, 300);
    // The ten rows grow together, and one more pixel on each would take 10. At most 9 pixels can
    // therefore stay unused, which puts the height between 291 and 300.
    EXPECT_GT(given_height, 300 - 10);  // what is left over is less than one row
    // Both tables ask for a padding of 6, so a different height shows that the given height took
    // its place.
    EXPECT_NE(given_height, loose_height);
}
