#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

#include "assets/assets.h"
#include "hover_info_marker.h"
#include "testing/test_driver.h"
#include "ui/play_sound.h"
#include "ui/popups.h"
#include "ui/table_search.h"
#include "ui/window.h"

using namespace ui::testing;

namespace {

constexpr const char* key_table = "-TABLE_ITEMS-";

ui::Layout table_layout() {
    return {{ui::table({.key = key_table, .headings = {"Name"}, .column_widths = {10}, .visible_rows = 3})}};
}

const std::vector<std::vector<std::string>> names{{"Chips"}, {"Cola"}, {"Crisps"}, {"Tea"}, {"Toffee"}};

}  // namespace

TEST(WindowPieces, TriggerPopupsShowInTheTablesOrderOnlyForTheTriggersRaised) {
    const std::vector<TriggerPopup> popups{
        {.trigger = "-NAME_BLANK-",
         .title = "Incomplete Form",
         .icon = "warning",
         .text = "Your name must not be left blank."},
        {.trigger = "-NAME_SPACE-",
         .title = "Invalid Input",
         .icon = "warning",
         .text = "Your name must not contain any spaces."},
        {.trigger = "-SAVED-", .title = "Saved", .icon = "success", .text = "Your name has been saved."},
    };
    run_script(
        [&] {
            show_trigger_popups({"-SAVED-", "-UNKNOWN-", "-NAME_BLANK-"}, popups);
        },
        {
            expect_popup("Incomplete Form", "Your name must not be left blank."),
            press(Qt::Key_Return),
            expect_popup("Saved", "Your name has been saved."),
            press(Qt::Key_Return),
        });
    run_script([&] { show_trigger_popups({}, popups); }, {});  // nothing raised, nothing shown
}

TEST(WindowPieces, TheFirstPassEndsCentredWaitingAndWithPop) {
    run_script(
        [] {
            ui::Window window("First", ui::Size{400, 200},
                              {{ui::button({.label = "Done", .key = "-DONE-"})}});
            for (;;) {
                const ui::Event event = window.read();
                if (event == "-DONE-") {
                    window.close();
                    return;
                }
                if (window.first_pass()) {
                    finish_first_pass(window);
                    EXPECT_FALSE(window.first_pass());
                }
            }
        },
        {
            expect_sounds({"pop"}),
            check("centred on 1920 x 1080",
                  [](ui::Window& window) { EXPECT_EQ(window.dialog()->pos(), QPoint(752, 400)); }),
            click("-DONE-"),
        });
}

TEST(TableSearch, FiltersByTheRuleAndHighlightsTheOnlyMatch) {
    ui::Window window("Search", std::nullopt, table_layout());
    ui::TableSearch search(key_table);
    search.set_rows(window, names);
    const auto starting = [](char letter) {
        return [letter](std::size_t row) { return names[row][0].front() == letter; };
    };

    search.filter(window, starting('C'));
    EXPECT_EQ(search.shown(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(search.highlighted(window), std::nullopt);
    EXPECT_TRUE(search.highlight(window, 2));
    EXPECT_EQ(window.selected_rows(key_table), std::vector<int>{2});
    EXPECT_EQ(search.highlighted(window), 2U);

    search.filter(window, starting('T'));  // the highlighted row is no longer shown
    EXPECT_EQ(window.table_rows(key_table), (std::vector<std::vector<std::string>>{{"Tea"}, {"Toffee"}}));
    EXPECT_EQ(search.highlighted(window), std::nullopt);
    EXPECT_FALSE(search.highlight(window, 0));
    EXPECT_TRUE(search.highlight(window, 4));
    EXPECT_EQ(search.highlighted(window), 4U);  // shown second, row 4 of the rows

    search.filter(window, [](std::size_t row) { return names[row][0] == "Cola"; });
    EXPECT_EQ(search.highlighted(window), 1U);  // the one match, highlighted
    EXPECT_EQ(window.selected_rows(key_table), std::vector<int>{0});

    search.filter(window, [](std::size_t) { return false; });
    EXPECT_EQ(window.table_row_count(key_table), 0);
    search.show_all(window);
    EXPECT_EQ(window.table_rows(key_table), names);
    EXPECT_EQ(search.position_of(3), 3);
}

TEST(TableSearch, TheWindowsOwnChangesRaiseNoTableEventAndOtherEventsKeepTheirOrder) {
    ui::Window window("Search", std::nullopt, table_layout());
    ui::TableSearch search(key_table);
    window.push_event("-FIRST-");
    search.set_rows(window, names);
    window.push_event("-SECOND-");
    search.highlight(window, 1);
    search.filter(window, [](std::size_t row) { return row == 3; });  // drops the highlight, highlights 3
    window.push_event("-THIRD-");
    search.clear_highlight(window);
    window.select_rows(key_table, {0});  // a change the search did not make is still reported
    EXPECT_EQ(window.read_without_waiting(), "-FIRST-");
    EXPECT_EQ(window.read_without_waiting(), "-SECOND-");
    EXPECT_EQ(window.read_without_waiting(), "-THIRD-");
    EXPECT_EQ(window.read_without_waiting(), key_table);
    EXPECT_EQ(window.read_without_waiting(), ui::no_event);
}

// A family left for later is loaded once, by the first window that asks for it, before its font is made.
TEST(WindowFonts, AFamilyLeftForLaterIsLoadedOnceByTheFirstWindowThatAsksForIt) {
    int loads = 0;
    ui::load_font_when_first_used("Later Family", [&loads] { ++loads; });
    const ui::Layout plain{{ui::text({.text = "Nothing in it", .font = {"Roboto", 12, false}})}};
    ui::Window first("First", std::nullopt, plain);
    EXPECT_EQ(loads, 0);
    const ui::Layout asking{{ui::text({.text = "Later", .font = {"Later Family", 12, false}})},
                            {ui::text({.text = "Again", .font = {"Later Family", 8, true}})}};
    ui::Window second("Second", std::nullopt, asking);
    ui::Window third("Third", std::nullopt, asking);
    EXPECT_EQ(loads, 1);

    // The tables' monospaced font, registered only then, is the one the table is drawn in.
    ui::load_font_when_first_used("Roboto Mono", [] {
        QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(assets::roboto_mono_regular.data),
                                    static_cast<qsizetype>(assets::roboto_mono_regular.size)));
    });
    ui::Window table(
        "Table", std::nullopt,
        {{ui::table({.key = "-TABLE-", .headings = {"ID"}, .column_widths = {4}, .visible_rows = 2})}});
    EXPECT_EQ(QFontInfo(table.widget("-TABLE-")->font()).family(), QStringLiteral("Roboto Mono"));
}

TEST(WindowPieces, AnInfoMarkersTooltipIsInTheFontOfTheLabelBesideIt) {
    ui::Window window("Markers", std::nullopt,
                      {{ui::text("Total Money:"), ui::info_marker("Total money held.")}});
    window.dialog()->show();
    const auto [marker, label, tooltip] = hover_info_marker(window);
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(tooltip, nullptr) << "no tooltip shown";
    EXPECT_EQ(qobject_cast<QLabel*>(tooltip)->text().toStdString(), "Total money held.");
    EXPECT_EQ(tooltip->font().family().toStdString(), "Roboto");
    EXPECT_EQ(tooltip->font().pixelSize(), label->font().pixelSize());
    EXPECT_EQ(tooltip->font().bold(), label->font().bold());
}
