/*
 * Puts real widgets under mouse clicks, typed keys and small displays, and checks what a user
 * would then see. The first two tests run the same small form: run_script starts it and plays the
 * listed steps against its window until a press of Return ends its loop. The popup test works the
 * same way, but sets the size of the display before the popup opens. The remaining tests build a
 * window themselves, read it once and inspect the Qt widget behind a key.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "data/data.h"
#include "testing/test_driver.h"
#include "ui/popups.h"
#include "ui/window.h"

using namespace ui::testing;

namespace {

constexpr ui::Key key_search{"-INPUT_SEARCH-"};
constexpr ui::Key key_mode{"-INPUT_MODE-"};
constexpr ui::Key key_choice{"-COMBO_CHOICE-"};
constexpr ui::Key key_done{"-BUTTON_DONE-"};
constexpr ui::Key key_text_page{"-TEXT_PAGE-"};

// A search field, a display beside it that gives the focus back to the search like the Store does, and
// a drop-down; Done (Return) ends it.
void run_form() {
    ui::Window window("Mends", std::nullopt,
                      {{ui::input({.key = key_search, .width_characters = 15, .events = true}),
                        ui::display({.key = key_mode, .width_characters = 8, .text = "Name"}),
                        ui::combo({.key = key_choice, .items = {"True", "False"}, .width_characters = 8})},
                       {ui::button({.label = "Done [ENTER]", .key = key_done})}});
    // The first pass binds Return and puts the focus on the search. The scripts below rely on
    // both, because they leave the loop by pressing Return.
    for (;;) {
        const ui::Event event = window.read();
        if (event == key_done) {
            window.close();
            return;
        }
        // A click on the display arrives here as its event, and only this answer moves the focus
        // back to the search. Without it, keys typed next would not reach the search.
        if (event == key_mode) {
            window.set_text(key_mode, "Name");
            window.focus(key_search);
        }
        if (window.first_pass()) {
            window.bind(Qt::Key_Return, key_done);
            window.focus(key_search);
            window.wait_from_now_on();
        }
    }
}

Step mouse_click(ui::Key key) {
    return act("a mouse click on " + key, [key](ui::Window& window) {
        QWidget* target = window.widget(key);
        if (auto* choice = qobject_cast<QComboBox*>(target)) {
            // lineEdit() is null for a combo that is not editable, so this step needs an editable
            // one.
            target = choice->lineEdit();  // the text, not the arrow
        }
        // The button goes down on the element; it comes up wherever the system sends it: to a popup that
        // opened meanwhile, since a popup takes the mouse while it is open.
        const QPoint point = target->rect().center();
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, point);
        // Looked up after the press and not before, because the press itself may be what opens the
        // popup.
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* receiver = popup != nullptr ? popup : target;
        // The release happens at the same place on the screen, so the point goes through global
        // coordinates into those of whichever widget receives it.
        QTest::mouseRelease(receiver, Qt::LeftButton, Qt::NoModifier,
                            receiver->mapFromGlobal(target->mapToGlobal(point)));
    });
}

// Names no element on purpose: the text goes to the child of the dialog that has the focus, which
// shows where a user's typing would really land.
Step keys_as_typed(const std::string& text) {
    return act("type " + text + " wherever the focus is", [text](ui::Window& window) {
        QTest::keyClicks(window.dialog()->focusWidget(), QString::fromStdString(text));
    });
}

}  // namespace

TEST(WindowMends, AClickIntoADisplayFieldLeavesTheNextKeysToTheSearch) {
    run_script(run_form, {mouse_click(key_mode), keys_as_typed("potato"), expect_text(key_search, "potato"),
                          expect_focus(key_search), press(Qt::Key_Return)});
}

TEST(WindowMends, AClickOnAComboTextOpensItsListAndKeepsItOpen) {
    run_script(run_form, {mouse_click(key_choice),
                          check("the list is open",
                                [](ui::Window& window) {
                                    // Lets the events left over from the click run first, so a
                                    // list that opens and closes again at once is caught here.
                                    QApplication::processEvents();
                                    auto* choice = qobject_cast<QComboBox*>(window.widget(key_choice));
                                    EXPECT_TRUE(choice->view()->isVisible());
                                    // An open list would take the Return that follows, and the
                                    // form would not end.
                                    choice->hidePopup();
                                }),
                          press(Qt::Key_Return)});
}

TEST(WindowMends, ADisplayFieldTooNarrowForItsTextShowsItsStart) {
    ui::Window window(
        "Narrow", std::nullopt,
        {{ui::display({.key = key_mode, .width_characters = 4, .text = "A very long item name"})}});
    window.read();
    auto* line = qobject_cast<QLineEdit*>(window.widget(key_mode));
    // QLineEdit puts the cursor at the end of a text it is given and scrolls to it, so a field of
    // 4 characters would show the tail of these 21. Position 0 keeps the start in view, both at
    // creation and after set_text.
    EXPECT_EQ(line->cursorPosition(), 0);
    window.set_text(key_mode, "Another rather long item name");
    EXPECT_EQ(line->cursorPosition(), 0);
}

TEST(WindowMends, APopupNeverGrowsWiderThanTheDisplay) {
    std::string name;
    // Makes a name of 40 * 10 + 3 = 403 characters, to be far too long for one line.
    for (int word = 0; word < 40; ++word) {
        name += "Chocolate ";
    }
    name += "Bar";
    const auto whole_on_display = [](int display_width) {
        return check("the popup is whole on the display", [display_width](ui::Window& window) {
            const QRect frame = window.dialog()->geometry();
            // Leaves at least 16 pixels of the display free: at most 1904 wide on 1920, and 1264
            // on 1280.
            EXPECT_LE(frame.width(), display_width - 16);
            EXPECT_GE(frame.x(), 0);
            EXPECT_LE(frame.x() + frame.width(), display_width);
        });
    };
    for (const int display_width : {1920, 1280}) {
        run_script(
            [&] {
                // Set inside the program that run_script runs, before the popup opens, so that the
                // popup is laid out for this display.
                ui::set_display_dimensions_override(ui::DisplayDimensions{display_width, 1080});
                window_popup_general({.title = "Item Added", .text = name, .button_true = "Okay"});
            },
            {whole_on_display(display_width), expect_popup("Item Added", name), press(Qt::Key_Return)});
        // Sets no display size of its own and is measured against 1920 in both rounds. One press
        // of Up brings the quantity to 2, and 1.5 * 2 gives the $3.00 expected.
        run_script(
            [&] {
                window_popup_purchase({.name = name, .stock = 20, .total_text = [](std::int64_t quantity) {
                                           return convert_money(1.5 * static_cast<double>(quantity));
                                       }});
            },
            {press(Qt::Key_Up), whole_on_display(1920),
             expect_text(keys::popup_purchase::details, "Purchase x 2 \"" + name + "\" for $3.00?"),
             press(Qt::Key_Escape)});
    }
}

TEST(WindowMends, AMultilineTextOfItsFullHeightShowsNoScrollBar) {
    std::string ten_lines;
    for (int line = 1; line <= 10; ++line) {
        // Each line is 66 times one letter, from b to k, which is exactly the width given below.
        // The last line has no line break, since that would add an eleventh line.
        ten_lines += std::string(66, static_cast<char>('a' + line)) + (line < 10 ? "\n" : "");
    }
    ui::Window window(
        "Page", std::nullopt,
        {{ui::multiline(
            {.key = key_text_page, .text = ten_lines, .width_characters = 66, .height_lines = 10})}});
    window.read();
    auto* area = qobject_cast<QPlainTextEdit*>(window.widget(key_text_page));
    // A scroll bar whose maximum is 0 has nowhere to scroll to, so the text fits.
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    window.set_text(key_text_page, ten_lines + "\nan eleventh line");
    QApplication::processEvents();
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);  // a longer text still scrolls
}
