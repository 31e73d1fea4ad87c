/*
 * Plays a scripted user against real windows: a script is a list of described steps, each acting
 * on a window or checking it. While a driver lives, its hook runs when a waiting read finds
 * nothing queued, and each call performs one step, so the window handles the events of one step
 * before the next. A failed check throws out of that read into the code that called it. The script
 * in progress is held in one shared pointer, so there is one driver at a time.
 */
#include "ui/test_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <sstream>

#include "ui/play_sound.h"

namespace ui::testing {

namespace {

struct RunningScript {
    Script steps;
    std::size_t next = 0;
};

RunningScript* running = nullptr;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string join(const std::vector<std::string>& texts) {
    std::string result = "[";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        result += (index == 0 ? "" : ", ") + quoted(texts[index]);
    }
    return result + "]";
}

[[noreturn]] void fail(const Window& window, const std::string& what) {
    throw ScriptFailure(what + " (in window " + quoted(window.title()) + ")");
}

QWidget* focus_target(Window& window) {
    // Qt remembers this child even while the dialog is not the active window, so keys find their
    // field on a display without activation.
    QWidget* focused = window.dialog()->focusWidget();
    return focused != nullptr ? focused : window.dialog();
}

}  // namespace

Driver::Driver(Script script) {
    // Throwing here leaves the running script alone, as the destructor does not run for a driver
    // whose constructor threw.
    if (running != nullptr) {
        throw ScriptFailure("a script is already running");
    }
    running = new RunningScript{std::move(script), 0};
    set_wait_hook(&Driver::on_wait);
    set_display_dimensions_override(DisplayDimensions{1920, 1080});
    take_played_sounds();
}

Driver::~Driver() {
    delete running;
    running = nullptr;
    set_wait_hook(nullptr);
    set_display_dimensions_override(std::nullopt);
}

// The destructor says nothing of steps left over; only this call reports them, and it needs the
// driver still alive, since it reads the shared script.
void Driver::finish() {
    if (running->next < running->steps.size()) {
        std::string left;
        for (std::size_t index = running->next; index < running->steps.size(); ++index) {
            left += "\n  " + running->steps[index].description;
        }
        throw ScriptFailure("the windows closed before the script ended; steps left:" + left);
    }
}

void Driver::on_wait(Window& window) {
    if (running->next >= running->steps.size()) {
        fail(window, "the script ran dry while a window waits");
    }
    // The index moves on before the action runs, so an action that makes a window wait again gets
    // the following step and not itself.
    Step& step = running->steps[running->next++];
    step.action(window);
}

Step act(const std::string& description, std::function<void(Window& window)> action) {
    return {description, std::move(action)};
}

Step type(const std::string& key, const std::string& text) {
    return act("type " + quoted(text) + " into " + key, [key, text](Window& window) {
        QWidget* element = window.widget(key);
        // The keys act on the cursor or selection the field has; its present text is not cleared
        // first.
        element->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(element, to_qstring(text));
    });
}

Step press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    return act("press " + QKeySequence(key).toString().toStdString(),
               [key, modifiers](Window& window) { QTest::keyClick(focus_target(window), key, modifiers); });
}

Step click(const std::string& key) {
    return act("click " + key, [key](Window& window) {
        QWidget* element = window.widget(key);
        if (auto* button = qobject_cast<QAbstractButton*>(element)) {
            button->click();
        } else {
            QTest::mouseClick(element, Qt::LeftButton);
        }
    });
}

Step click_row(const std::string& key, int row) {
    return act("click row " + std::to_string(row) + " of " + key, [key, row](Window& window) {
        auto* view = qobject_cast<QTableView*>(window.widget(key));
        if (view == nullptr || row < 0 || row >= view->model()->rowCount()) {
            fail(window, "no row " + std::to_string(row) + " to click in " + key);
        }
        const QModelIndex index = view->model()->index(row, 0);
        // Rows count from 0 in the view. The row is scrolled to first because its rectangle is
        // measured in the viewport, and one scrolled out of sight would put the click outside it.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    });
}

Step pick(const std::string& key, const std::string& item) {
    return act("pick " + quoted(item) + " in " + key, [key, item](Window& window) {
        auto* choice = qobject_cast<QComboBox*>(window.widget(key));
        const int index = choice == nullptr ? -1 : choice->findText(to_qstring(item));
        if (index < 0) {
            fail(window, "no choice " + quoted(item) + " in " + key);
        }
        choice->setCurrentIndex(index);
        // Setting the index does not emit activated, which Qt keeps for a choice made by the user,
        // so it is sent by hand.
        emit choice->activated(index);
    });
}

Step close_window() {
    return act("close the window with its close button", [](Window& window) { window.dialog()->close(); });
}

// Place this step before the one that opens the file dialog, as the answer is queued ahead.
Step answer_file_dialog(const std::string& path) {
    return act("answer the next file dialog with " + quoted(path),
               [path](Window&) { push_file_dialog_answer(path); });
}

Step expect_title(const std::string& title) {
    return act("expect the window " + quoted(title), [title](Window& window) {
        if (window.title() != title) {
            fail(window, "expected the window " + quoted(title));
        }
    });
}

Step expect_popup(const std::string& title, const std::string& text) {
    return act(
        "expect the popup " + quoted(title) + " saying " + quoted(text), [title, text](Window& window) {
            const std::vector<std::string> texts = window.all_texts();
            // The text must equal one whole label; a part of it does not match.
            if (window.title() != title || std::find(texts.begin(), texts.end(), text) == texts.end()) {
                fail(window, "expected the popup " + quoted(title) + " saying " + quoted(text) +
                                 ", saw texts " + join(texts));
            }
        });
}

Step expect_text(const std::string& key, const std::string& text) {
    return act("expect " + key + " to read " + quoted(text), [key, text](Window& window) {
        const std::string seen = window.text_of(key);
        if (seen != text) {
            fail(window, "expected " + key + " to read " + quoted(text) + ", saw " + quoted(seen));
        }
    });
}

Step expect_colour(const std::string& key, const std::string& colour) {
    return act("expect " + key + " on " + colour, [key, colour](Window& window) {
        // Compares the colour name last set on the element, not painted pixels; one never set
        // reads as empty.
        const std::string seen = window.background_of(key);
        if (seen != colour) {
            fail(window, "expected " + key + " on " + quoted(colour) + ", saw " + quoted(seen));
        }
    });
}

Step expect_focus(const std::string& key) {
    return act("expect the focus in " + key, [key](Window& window) {
        const std::string seen = window.focused_key();
        if (seen != key) {
            fail(window, "expected the focus in " + key + ", saw it in " + quoted(seen));
        }
    });
}

Step expect_sounds(const std::vector<std::string>& sounds) {
    return act("expect the sounds " + join(sounds), [sounds](Window& window) {
        const std::vector<std::string> seen = take_played_sounds();
        if (seen != sounds) {
            fail(window, "expected the sounds " + join(sounds) + ", heard " + join(seen));
        }
    });
}

// The condition returns nothing, so it reports a failure by throwing.
Step check(const std::string& description, std::function<void(Window& window)> condition) {
    return act(description, std::move(condition));
}

// `first` is taken by value, so both scripts can be reused: then(a, b) leaves a and b as they
// were.
Script then(Script first, const Script& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

}  // namespace ui::testing
