/*
 * Opens the general popup under a script, answers it by key, button or close button, and checks
 * the answer, the sounds and the layout. The popup is described by a PopupGeneral value; run_popup
 * shows it and hands back an optional bool in which true, false and empty are three different
 * answers. Steps that inspect the window come ahead of the step that answers it, since they need
 * it open. The gaps beside the text are tested twice: as numbers per character from
 * get_padding_text, and as the shift they give the label on screen.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/test_driver.h"
#include "ui/play_sound.h"
#include "ui/popups.h"

using namespace ui::testing;

namespace {

const PopupGeneral okay_message{.title = "Max Debt Exceeded",
                                .text = "Please pay your tab to access your account.",
                                .button_true = "Okay"};

const PopupGeneral image_question{.title = "Modify Image",
                                  .icon = "choice",
                                  .text = "How do you want to modify the selected item's image?",
                                  .button_false = "Cancel",
                                  .button_none = "Delete Image",
                                  .button_true = "Change Image"};

std::optional<bool> run_popup(const PopupGeneral& popup, Script script) {
    return run_script([&popup] { return window_popup_general(popup); }, std::move(script));
}

// Gives an empty text when the key's element is no button, so a comparison with the expected label
// fails with a readable difference instead of a null pointer being used.
std::string label_of(ui::Window& window, ui::Key key) {
    auto* button = qobject_cast<QAbstractButton*>(window.widget(key));
    return button == nullptr ? std::string{} : button->text().toStdString();
}

// Measured in the dialog's coordinates: x() alone is relative to the parent, and elements in
// different containers could not be compared by it.
int left_edge_of(ui::Window& window, ui::Key key) {
    QWidget* element = window.widget(key);
    return element->mapTo(window.dialog(), QPoint(0, 0)).x();
}

struct AnswerCase {
    std::string name;
    PopupGeneral popup;
    Script steps;
    // Empty is an answer of its own, given by the none button; it does not compare equal to false.
    std::optional<bool> expected;
};

}  // namespace

TEST(WindowPopupGeneral, AnswersByButtonKeyAndCloseButton) {
    // An ignored key shows in the answer of the key after it: with okay_message, Delete and then
    // Return must give true, where a Delete that answered would have given the empty value.
    const std::vector<AnswerCase> cases{
        {.name = "okay by Return", .popup = okay_message, .steps = {press(Qt::Key_Return)}, .expected = true},
        {.name = "okay by its button",
         .popup = okay_message,
         .steps = {click(keys::popup_general::button_true)},
         .expected = true},
        {.name = "okay message, Escape",
         .popup = okay_message,
         .steps = {press(Qt::Key_Escape)},
         .expected = false},
        {.name = "okay message, close button",
         .popup = okay_message,
         .steps = {close_window()},
         .expected = false},
        // Unbound keys do nothing: the popup still waits for the next step.
        {.name = "no none button, Delete ignored",
         .popup = okay_message,
         .steps = {press(Qt::Key_Delete), press(Qt::Key_Return)},
         .expected = true},
        {.name = "no true button, Return ignored",
         .popup = {.title = "Note", .text = "Nothing to confirm.", .button_false = "Cancel"},
         .steps = {press(Qt::Key_Return), press(Qt::Key_Escape)},
         .expected = false},
        {.name = "three buttons, Escape",
         .popup = image_question,
         .steps = {press(Qt::Key_Escape)},
         .expected = false},
        {.name = "three buttons, Delete",
         .popup = image_question,
         .steps = {press(Qt::Key_Delete)},
         .expected = std::nullopt},
        {.name = "three buttons, none button",
         .popup = image_question,
         .steps = {click(keys::popup_general::button_none)},
         .expected = std::nullopt},
        {.name = "three buttons, Return",
         .popup = image_question,
         .steps = {press(Qt::Key_Return)},
         .expected = true},
        {.name = "three buttons, false button",
         .popup = image_question,
         .steps = {click(keys::popup_general::button_false)},
         .expected = false},
    };
    for (const AnswerCase& answer : cases) {
        SCOPED_TRACE(answer.name);
        EXPECT_EQ(run_popup(answer.popup, answer.steps), answer.expected);
        // The answer plays one "tick" after the "pop", however it was given; ignored keys play nothing.
        EXPECT_EQ(ui::take_played_sounds(), (std::vector<std::string>{"pop", "tick"}));
    }
}

TEST(WindowPopupGeneral, ShowsTitleTextAndButtonsLeftToRight) {
    const std::optional<bool> answer = run_popup(
        image_question,
        {
            expect_popup("Modify Image", "How do you want to modify the selected item's image?"),
            expect_sounds({"pop"}),
            check("the three labels name their keys",
                  [](ui::Window& window) {
                      // The caller gives the bare words and the popup adds the key in brackets, so
                      // "Cancel" reads "Cancel [ESC]".
                      EXPECT_EQ(label_of(window, keys::popup_general::button_false), "Cancel [ESC]");
                      EXPECT_EQ(label_of(window, keys::popup_general::button_none), "Delete Image [DEL]");
                      EXPECT_EQ(label_of(window, keys::popup_general::button_true), "Change Image [ENTER]");
                  }),
            check("false, none, true from left to right",
                  [](ui::Window& window) {
                      EXPECT_LT(left_edge_of(window, keys::popup_general::button_false),
                                left_edge_of(window, keys::popup_general::button_none));
                      EXPECT_LT(left_edge_of(window, keys::popup_general::button_none),
                                left_edge_of(window, keys::popup_general::button_true));
                  }),
            press(Qt::Key_Return),
        });
    EXPECT_EQ(answer, true);
}

TEST(WindowPopupGeneral, OnlyGivenButtonsExist) {
    run_popup(okay_message, {
                                check("only the true button",
                                      [](ui::Window& window) {
                                          EXPECT_FALSE(window.has(keys::popup_general::button_false));
                                          EXPECT_FALSE(window.has(keys::popup_general::button_none));
                                          EXPECT_EQ(label_of(window, keys::popup_general::button_true),
                                                    "Okay [ENTER]");
                                      }),
                                press(Qt::Key_Return),
                            });
}

// The sounds are checked while the popup is open, so the record holds the opening ones and not yet
// the tick that goes with the answer.
TEST(WindowPopupGeneral, ExtraSoundPlaysRightAfterPop) {
    run_popup({.title = "Purchase Complete",
               .icon = "success",
               .text = "Thank you for your purchase!",
               .button_true = "Okay",
               .sound = "chaching"},
              {expect_sounds({"pop", "chaching"}), press(Qt::Key_Return)});
}

// No argument at all is passed, so title and text both come from defaults, and the answer by
// Escape is false, not empty.
TEST(WindowPopupGeneral, DefaultsFillWhatTheCallerLeavesOut) {
    // With no button at all, Escape still dismisses the popup.
    EXPECT_EQ(run_script([] { return window_popup_general(); },
                         {expect_popup("Title", "My, what great text you have!"), press(Qt::Key_Escape)}),
              false);
}

TEST(WindowPopupGeneral, TextRowIsPaddedByItsEndCharacters) {
    // The row is centred, so the label sits off the middle by half the difference of its two gaps.
    struct Case {
        std::string text;
        // The expected shift is the left gap of the first character minus the right gap of the
        // last. For "jam." that is 10 for 'j' minus 5 for '.', so 5; for "1 in (" it is 5 - 8 =
        // -3, a label left of the middle.
        int left_minus_right;
    };
    const std::vector<Case> cases{
        {.text = "Abc1", .left_minus_right = 8 - 0},
        {.text = "jam.", .left_minus_right = 10 - 5},
        {.text = "1 in (", .left_minus_right = 5 - 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        run_popup({.text = c.text, .button_true = "Okay"},
                  {
                      check("the label is shifted by its gaps",
                            [&c](ui::Window& window) {
                                const QLabel* label = nullptr;
                                // Finds the label by its text and passes over others the popup may
                                // have. If none matches, the failed ASSERT leaves this lambda
                                // before the null pointer is used.
                                for (const QLabel* candidate : window.dialog()->findChildren<QLabel*>()) {
                                    if (candidate->text() == QString::fromStdString(c.text)) {
                                        label = candidate;
                                    }
                                }
                                ASSERT_NE(label, nullptr);
                                const int x = label->mapTo(window.dialog(), QPoint(0, 0)).x();
                                // Twice the distance from the dialog's middle to the label's
                                // middle, which avoids halves. In a dialog 400 wide with a label
                                // 100 wide and gaps of 10 and 5, the row is 115 wide and starts at
                                // 142.5; the label starts at 152.5, and 305 + 100 - 400 gives 5.
                                const int offset = 2 * x + label->width() - window.dialog()->width();
                                // One pixel of leeway, since widget positions are whole numbers:
                                // at x = 152 the same label would give 4.
                                EXPECT_NEAR(offset, c.left_minus_right, 1);
                            }),
                      press(Qt::Key_Return),
                  });
    }
}

TEST(WindowPopupGeneral, TextThatLooksLikeMarkupIsShownAsTyped) {
    // Messages carry typed names; read as markup, the tags would vanish and "&amp;" would show as "&".
    const std::string text = "Bought <b>Chips</b> &amp; more.";
    run_popup({.text = text, .button_true = "Okay"},
              {
                  check("the label is as wide as every character of the text",
                        [&text](ui::Window& window) {
                            for (const QLabel* label : window.dialog()->findChildren<QLabel*>()) {
                                if (label->text() == QString::fromStdString(text)) {
                                    // text() gives back the source string whether or not it is
                                    // read as markup, so the width decides: without the tags and
                                    // with "&" for "&amp;" the label would want less room than the
                                    // plain characters take.
                                    EXPECT_GE(label->sizeHint().width(),
                                              QFontMetrics(label->font()).horizontalAdvance(label->text()));
                                    return;
                                }
                            }
                            ADD_FAILURE() << "no label shows the text";
                        }),
                  press(Qt::Key_Return),
              });
}

TEST(WindowPopupGeneral, UnknownIconIsRefused) {
    EXPECT_THROW(window_popup_general({.icon = "input", .text = "x"}), std::invalid_argument);
}

// Both sides are checked for each character because they can differ: '1' has 5 on its left and 0
// on its right. Characters the table lacks get 5 on both sides, the same as '.' and the space.
TEST(GetPaddingText, GapsBesideFirstAndLastCharacter) {
    struct Case {
        // A plain char may be signed, and '\xe2' is then negative, so the last case also covers a
        // lookup with a value below zero.
        char character;
        int left;
        int right;
    };
    const std::vector<Case> cases{
        {.character = 'A', .left = 8, .right = 8},
        {.character = 'H', .left = 3, .right = 4},
        {.character = 'j', .left = 10, .right = 5},
        {.character = 't', .left = 9, .right = 7},
        {.character = '1', .left = 5, .right = 0},
        {.character = '4', .left = 7, .right = 8},
        {.character = '.', .left = 5, .right = 5},
        {.character = '?', .left = 7, .right = 6},
        {.character = '"', .left = 5, .right = 6},
        {.character = '\'', .left = 6, .right = 6},
        {.character = '[', .left = 5, .right = 9},
        {.character = ']', .left = 9, .right = 5},
        {.character = '\\', .left = 7, .right = 8},
        {.character = '|', .left = 4, .right = 5},
        {.character = '>', .left = 5, .right = 7},
        {.character = '<', .left = 7, .right = 5},
        {.character = ' ', .left = 5, .right = 5},
        {.character = '\t', .left = 5, .right = 5},    // not in the table
        {.character = '\xe2', .left = 5, .right = 5},  // a byte of a multi-byte character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("character ") + c.character);
        EXPECT_EQ(get_padding_text(c.character, "left"), c.left);
        EXPECT_EQ(get_padding_text(c.character, "right"), c.right);
    }
}

TEST(GetPaddingText, RefusesAnUnknownSide) {
    EXPECT_THROW(get_padding_text('A', "top"), std::invalid_argument);
}
