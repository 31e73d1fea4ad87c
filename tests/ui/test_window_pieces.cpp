/*
 * Checks the helpers that windows share: popups raised by triggers, the end of a first pass, the
 * search over a table, fonts loaded on demand and the tooltip of an info marker. Tests that need a
 * user's answers go through run_script, which plays steps against the window the program opens.
 * The others build a window and call the helper directly, reading the result back from the window
 * or its widgets. The table tests share one list of names and refer to its rows by index.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <stdexcept>
#include <string>

#include "assets/assets.h"
#include "hover_info_marker.h"
#include "testing/test_driver.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/table_search.h"
#include "ui/window.h"

using namespace ui::testing;

namespace {

constexpr ui::Key key_table{"-TABLE_ITEMS-"};
constexpr ui::Key key_done{"-DONE-"};
constexpr ui::Key key_first{"-FIRST-"};
constexpr ui::Key key_second{"-SECOND-"};
constexpr ui::Key key_third{"-THIRD-"};
constexpr ui::Key key_plain_table{"-TABLE-"};

ui::Layout table_layout() {
    return {{ui::table({.key = key_table, .headings = {"Name"}, .column_widths = {10}, .visible_rows = 3})}};
}

// The tests count on these positions: rows 0 to 2 start with C, rows 3 and 4 with T, and Cola
// alone is row 1.
const std::vector<std::vector<std::string>> snack_names{{"Chips"}, {"Cola"}, {"Crisps"}, {"Tea"}, {"Toffee"}};

constexpr names::Trigger name_blank{"-NAME_BLANK-"};
constexpr names::Trigger name_space{"-NAME_SPACE-"};
constexpr names::Trigger saved{"-SAVED-"};
// Has no entry in name_popups, which is what the test of a missing message needs.
constexpr names::Trigger unknown{"-UNKNOWN-"};

// The order of these entries is the order in which popups appear, whatever order the triggers are
// raised in.
const std::vector<TriggerPopup> name_popups{
    {.trigger = name_blank,
     .title = "Incomplete Form",
     .icon = "warning",
     .text = "Your name must not be left blank."},
    {.trigger = name_space,
     .title = "Invalid Input",
     .icon = "warning",
     .text = "Your name must not contain any spaces."},
    {.trigger = saved, .title = "Saved", .icon = "success", .text = "Your name has been saved."},
};

}  // namespace

TEST(WindowPieces, TriggerPopupsShowInTheTablesOrderOnlyForTheTriggersRaised) {
    run_script(
        [] {
            // Raised with saved first, yet the blank name is expected first, as in the table. The
            // space message was not raised, so no step waits for it.
            show_trigger_popups({saved, name_blank}, name_popups);
        },
        {
            expect_popup("Incomplete Form", "Your name must not be left blank."),
            press(Qt::Key_Return),
            expect_popup("Saved", "Your name has been saved."),
            press(Qt::Key_Return),
        });
    run_script([] { show_trigger_popups({}, name_popups); }, {});  // nothing raised, nothing shown
}

// A trigger its form has no message for is a mistake in the program, never a Save that says nothing: it
// throws before any popup of the others is shown.
TEST(WindowPieces, ATriggerWithoutItsMessageIsAProgrammingError) {
    run_script(
        [] {
            // Caught inside the program so that the message can be checked here. The script has no
            // steps because no popup may open, although saved and name_blank do have messages.
            try {
                show_trigger_popups({saved, unknown, name_blank}, name_popups);
                ADD_FAILURE() << "no error for a trigger without its message";
            } catch (const std::logic_error& error) {
                EXPECT_NE(std::string(error.what()).find("-UNKNOWN-"), std::string::npos) << error.what();
            }
        },
        {});
}

TEST(WindowPieces, TheFirstPassEndsCentredWaitingAndWithPop) {
    run_script(
        [] {
            ui::Window window("First", ui::Size{400, 200},
                              {{ui::button({.label = "Done", .key = key_done})}});
            for (;;) {
                const ui::Event event = window.read();
                if (event == key_done) {
                    window.close();
                    return;
                }
                if (window.first_pass()) {
                    finish_first_pass(window);
                    // The pass must be over once the helper returns, or the loop would finish it
                    // again after the next event.
                    EXPECT_FALSE(window.first_pass());
                }
            }
        },
        {
            expect_sounds({"pop"}),
            check("centred on 1920 x 1080",
                  [](ui::Window& window) { EXPECT_EQ(window.dialog()->pos(), QPoint(752, 400)); }),
            click(key_done),
        });
}

TEST(TableSearch, FiltersByTheRuleAndHighlightsTheOnlyMatch) {
    ui::Window window("Search", std::nullopt, table_layout());
    ui::TableSearch search(key_table);
    // The search speaks in indices of the rows given here, while the window's selected_rows counts
    // the rows as shown. The two agree only while nothing before a row is filtered out.
    search.set_rows(window, snack_names);
    const auto starting = [](char letter) {
        return [letter](std::size_t row) { return snack_names[row][0].front() == letter; };
    };

    // Three matches, so none is picked for the user. They are the first three rows, so row 2 is
    // also shown at position 2.
    search.filter(window, starting('C'));
    EXPECT_EQ(search.shown(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(search.highlighted(window), std::nullopt);
    EXPECT_TRUE(search.highlight(window, 2));
    EXPECT_EQ(window.selected_rows(key_table), std::vector<int>{2});
    EXPECT_EQ(search.highlighted(window), 2U);

    search.filter(window, starting('T'));  // the highlighted row is no longer shown
    EXPECT_EQ(window.table_rows(key_table), (std::vector<std::vector<std::string>>{{"Tea"}, {"Toffee"}}));
    EXPECT_EQ(search.highlighted(window), std::nullopt);
    // Row 0 is filtered out, so it cannot be highlighted and the call says so.
    EXPECT_FALSE(search.highlight(window, 0));
    EXPECT_TRUE(search.highlight(window, 4));
    EXPECT_EQ(search.highlighted(window), 4U);  // shown second, row 4 of the rows

    // A single match is highlighted without being asked for: it is row 1 of the names but position
    // 0 in the table.
    search.filter(window, [](std::size_t row) { return snack_names[row][0] == "Cola"; });
    EXPECT_EQ(search.highlighted(window), 1U);  // the one match, highlighted
    EXPECT_EQ(window.selected_rows(key_table), std::vector<int>{0});

    search.filter(window, [](std::size_t) { return false; });
    EXPECT_EQ(window.table_row_count(key_table), 0);
    search.show_all(window);
    EXPECT_EQ(window.table_rows(key_table), snack_names);
    // With every row shown again, a row's position equals its index.
    EXPECT_EQ(search.position_of(3), 3);
}

TEST(TableSearch, TheWindowsOwnChangesRaiseNoTableEventAndOtherEventsKeepTheirOrder) {
    ui::Window window("Search", std::nullopt, table_layout());
    ui::TableSearch search(key_table);
    // The pushed events stand between the search's own changes, so the reads below show both that
    // those changes leave no event and that the pushed ones are neither lost nor reordered.
    window.push_event(key_first);
    search.set_rows(window, snack_names);
    window.push_event(key_second);
    search.highlight(window, 1);
    // Two changes in one call: row 1 loses its highlight as it disappears, and row 3 gains one as
    // the only match.
    search.filter(window, [](std::size_t row) { return row == 3; });  // drops the highlight, highlights 3
    window.push_event(key_third);
    search.clear_highlight(window);
    window.select_rows(key_table, {0});  // a change the search did not make is still reported
    EXPECT_EQ(window.read_without_waiting(), key_first);
    EXPECT_EQ(window.read_without_waiting(), key_second);
    EXPECT_EQ(window.read_without_waiting(), key_third);
    EXPECT_EQ(window.read_without_waiting(), key_table);
    // Nothing is left in the queue, so the one table event came from select_rows.
    EXPECT_EQ(window.read_without_waiting(), ui::no_event);
}

// A family left for later is loaded once, by the first window that asks for it, before its font is made.
TEST(WindowFonts, AFamilyLeftForLaterIsLoadedOnceByTheFirstWindowThatAsksForIt) {
    int loads = 0;
    // Registering only stores the loader; the count has to stay 0 until a window uses the family.
    ui::load_font_when_first_used("Later Family", [&loads] { ++loads; });
    const ui::Layout plain{{ui::text({.text = "Nothing in it", .font = {"Roboto", 12, false}})}};
    ui::Window first("First", std::nullopt, plain);
    EXPECT_EQ(loads, 0);
    // Asks for the family twice, in two sizes and weights, and two windows use this layout: four
    // requests that must lead to one load.
    const ui::Layout asking{{ui::text({.text = "Later", .font = {"Later Family", 12, false}})},
                            {ui::text({.text = "Again", .font = {"Later Family", 8, true}})}};
    ui::Window second("Second", std::nullopt, asking);
    ui::Window third("Third", std::nullopt, asking);
    EXPECT_EQ(loads, 1);

    // The tables' monospaced font, registered only then, is the one the table is drawn in.
    ui::load_font_when_first_used("Roboto Mono", [] {
        // fromRawData wraps the bytes without copying them, so the asset's data must outlive the
        // array.
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(assets::roboto_mono_regular.data),
                                    static_cast<qsizetype>(assets::roboto_mono_regular.size)));
    });
    ui::Window table(
        "Table", std::nullopt,
        {{ui::table({.key = key_plain_table, .headings = {"ID"}, .column_widths = {4}, .visible_rows = 2})}});
    // QFontInfo tells the family really used for drawing. The font's own family() would repeat the
    // name asked for even if Qt had fallen back to another.
    EXPECT_EQ(QFontInfo(table.widget(key_plain_table)->font()).family(), QStringLiteral("Roboto Mono"));
}

TEST(WindowPieces, AnInfoMarkersTooltipIsInTheFontOfTheLabelBesideIt) {
    ui::Window window("Markers", std::nullopt,
                      {{ui::text("Total Money:"), ui::info_marker("Total money held.")}});
    // The window is never read here, so it is shown by hand before the marker is hovered over.
    window.dialog()->show();
    const auto [marker, label, tooltip] = hover_info_marker(window);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(tooltip, nullptr) << "no tooltip shown";
    EXPECT_EQ(qobject_cast<QLabel*>(tooltip)->text().toStdString(), "Total money held.");
    EXPECT_EQ(tooltip->font().family().toStdString(), "Roboto");
    // Compared with the label and not with fixed numbers, so the tooltip has to follow the label's
    // size and weight.
    EXPECT_EQ(tooltip->font().pixelSize(), label->font().pixelSize());
    EXPECT_EQ(tooltip->font().bold(), label->font().bold());
}
