// The factor that makes the 1920 x 1080 design fill a display, and which scaling variables are set for it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/display_scale.h"

namespace {

TEST(DisplayScale, TheDesignFillsTheAvailableAreaAtTheLargestFittingFactor) {
    struct Case {
        DisplayArea available;
        double factor;
    };
    const std::vector<Case> cases = {
        {{1920, 1080}, 1.0},    // the design's own display
        {{1920, 1040}, 1.0},    // the same with a panel of 40 pixels
        {{1920, 1200}, 1.0},    // taller: the width decides
        {{3840, 2160}, 2.0},    // 4K fills it the same way
        {{3840, 2100}, 2.0},    // 4K less a panel of 60 pixels still leaves 2 x 1040
        {{2560, 1440}, 1.333},  // rounded down, so that it still fits
        {{1366, 768}, 0.711},   // the laptop: the width decides
        {{1280, 720}, 0.666},   // 1280 / 1920 = 0.6667 rounded down
        {{3840, 1080}, 1.038},  // a wide display: the height decides
        {{1920, 1000}, 0.961},  // a 1920 x 1080 display with a tall panel
        {{0, 0}, 1.0},          // nothing known
    };
    for (const Case& item : cases) {
        EXPECT_DOUBLE_EQ(design_scale_factor(item.available), item.factor)
            << item.available.width << " x " << item.available.height;
    }
}

TEST(DisplayScale, APersonsSettingWinsAndTheDisplayDecidesOtherwise) {
    struct Case {
        const char* what;
        Environment set;
        std::optional<DisplayArea> available;
        Environment chosen;
    };
    const std::vector<Case> cases = {
        {"1920 x 1080 changes nothing but the platform's ratio",
         {},
         DisplayArea{1920, 1080},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}},
        {"4K doubles",
         {},
         DisplayArea{3840, 2160},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"QT_SCALE_FACTOR", "2.000000"}}},
        {"2560 x 1440",
         {},
         DisplayArea{2560, 1440},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"QT_SCALE_FACTOR", "1.333000"}}},
        {"a smaller display: the windows are drawn scaled down by the program's own frames",
         {},
         DisplayArea{1366, 768},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"TUCKBOOK_WINDOW_SCALE", "0.711000"}}},
        {"1280 x 720",
         {},
         DisplayArea{1280, 720},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"TUCKBOOK_WINDOW_SCALE", "0.666000"}}},
        {"a person's factor wins on a small display too",
         {{"QT_SCALE_FACTOR", "1"}},
         DisplayArea{1366, 768},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}},
        {"no display information: factor 1", {}, std::nullopt, {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}},
        {"a person's factor wins",
         {{"QT_SCALE_FACTOR", "1.5"}},
         DisplayArea{3840, 2160},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}},
        {"a person's factors per screen win",
         {{"QT_SCREEN_SCALE_FACTORS", "2"}},
         DisplayArea{3840, 2160},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}},
        {"a person's factor with the platform's ratio on keeps both",
         {{"QT_SCALE_FACTOR", "1.5"}, {"QT_ENABLE_HIGHDPI_SCALING", "1"}},
         DisplayArea{3840, 2160},
         {}},
        {"the platform's ratio switched on by hand is respected",
         {{"QT_ENABLE_HIGHDPI_SCALING", "1"}},
         DisplayArea{3840, 2160},
         {}},
        {"the platform's ratio switched off by hand still gets the factor",
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}},
         DisplayArea{3840, 2160},
         {{"QT_SCALE_FACTOR", "2.000000"}}},
        {"an empty factor counts as none",
         {{"QT_SCALE_FACTOR", ""}},
         DisplayArea{3840, 2160},
         {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"QT_SCALE_FACTOR", "2.000000"}}},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(choose_scaling_variables(item.set, item.available), item.chosen) << item.what;
    }
}

}  // namespace
