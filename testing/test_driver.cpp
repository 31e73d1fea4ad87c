/*
 * Plays a scripted user against real Qt windows. The step functions only build closures with a
 * description; nothing happens until a Driver is alive and its wait hook, on_wait, hands the
 * waiting window to the next step. Action steps send events or drive widgets, while expect steps
 * compare what the window reports and throw ScriptFailure when it differs. The state of the script
 * sits behind one file-level pointer, so only one Driver can exist at a time. After the windows
 * have closed, finish must be called before the Driver is destroyed, or leftover steps go
 * unreported.
 */
#include "testing/test_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <deque>
#include <sstream>

#include "ui/idle.h"
#include "ui/play_sound.h"

namespace ui::testing {

namespace {

// State of the one script in progress, made by the Driver's constructor and deleted by its
// destructor.
struct RunningScript {
    Script steps;
    // Index of the first step not yet started; equal to steps.size() once the script is used up.
    std::size_t next = 0;
    std::deque<FileDialogRequest> file_dialogs;  // opened and not yet checked
};

// Not null exactly while a Driver lives. It is file-level because the wait hook is a static
// function that receives the window and nothing else.
RunningScript* running = nullptr;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Gives ["a", "b"] for two texts and [] for none, so an empty list still shows in a failure
// message.
std::string join(const std::vector<std::string>& texts) {
    std::string result = "[";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        result += (index == 0 ? "" : ", ") + quoted(texts[index]);
    }
    return result + "]";
}

// Turns row numbers into texts so that join can print them.
std::vector<std::string> numbers(const std::vector<int>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const int value : values) {
        texts.push_back(std::to_string(value));
    }
    return texts;
}

// Never returns, so a step can use a pointer right after the test that calls this on null.
[[noreturn]] void fail(const Window& window, const std::string& what) {
    throw ScriptFailure(what + " (in window " + quoted(window.title()) + ")");
}

// Where a key goes: the widget that has the keyboard focus, in whichever window has it, as for a real key;
// the waiting window itself when no widget has the focus.
QWidget* focus_target(Window& window) {
    if (QWidget* focused = QApplication::focusWidget()) {
        return focused;
    }
    // For a window that is not active, Qt still remembers which child would get the focus; keys go
    // there before falling back to the dialog itself.
    QWidget* focused = window.dialog()->focusWidget();
    return focused != nullptr ? focused : window.dialog();
}

// Read once by each Driver as it is built and never set back, so it holds for the rest of the run.
bool on_real_display = false;

}  // namespace

void drive_on_real_display() {
    on_real_display = true;
}

Driver::Driver(Script script) {
    // Throwing here leaves the script in progress untouched: nothing has been changed yet, and the
    // destructor does not run for a Driver whose constructor threw.
    if (running != nullptr) {
        throw ScriptFailure("a script is already running");
    }
    // The script is in place before the hook is set, because on_wait uses the pointer without
    // testing it.
    running = new RunningScript{std::move(script), 0, {}};
    set_wait_hook(&Driver::on_wait);
    if (!on_real_display) {
        set_display_dimensions_override(DisplayDimensions{1920, 1080});
    }
    clear_file_dialog_answers();
    // The result is dropped on purpose: this empties the list, so the first expect_sounds does not
    // hear sounds from before the script.
    take_played_sounds();
    stop_idle_clock(true);
    note_input();  // the script starts where the user sits
}

// Also runs when a step throws out of the window function, so a failed script still removes the
// hook, restores the display and the idle clock, and lets the next Driver start.
Driver::~Driver() {
    delete running;
    running = nullptr;
    set_wait_hook(nullptr);
    set_display_dimensions_override(std::nullopt);
    clear_file_dialog_answers();  // an answer left over never reaches the next script
    stop_idle_clock(false);
}

// Kept apart from the destructor because it throws, and throwing while another exception unwinds
// would end the program. When a step has failed, run_script never gets here, so the first failure
// is the one reported.
void Driver::finish() {
    if (running->next < running->steps.size()) {
        std::string left;
        for (std::size_t index = running->next; index < running->steps.size(); ++index) {
            left += "\n  " + running->steps[index].description;
        }
        throw ScriptFailure("the windows closed before the script ended; steps left:" + left);
    }
    if (const std::size_t unused = unused_file_dialog_answers(); unused > 0) {
        throw ScriptFailure(std::to_string(unused) + " file dialog answer(s) left unused: no dialog opened");
    }
}

void Driver::on_wait(Window& window) {
    if (running->next >= running->steps.size()) {
        fail(window, "the script ran dry while a window waits");
    }
    // The index moves on before the action runs. An action may open another window whose wait
    // calls on_wait again from inside it, and that nested call must get the following step, not
    // this one again. The reference stays valid because the list of steps does not change while
    // the script runs.
    Step& step = running->steps[running->next++];
    step.action(window);
}

// Every other step is built through this. Their closures capture by value, since they run long
// after the arguments are gone.
Step act(const std::string& description, std::function<void(Window& window)> action) {
    return {description, std::move(action)};
}

Step idle_for(double seconds) {
    std::ostringstream text;
    // A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
    text << "stay idle for " << seconds << " seconds";
    return act(text.str(),
               [seconds](Window&) { advance_idle_clock(std::chrono::duration<double>(seconds)); });
}

// Adds to what the element holds, as the step itself clears nothing; an empty text only moves the
// focus.
Step type(Key key, const std::string& text) {
    return act("type " + quoted(text) + " into " + key, [key, text](Window& window) {
        QWidget* element = window.widget(key);
        element->setFocus(Qt::OtherFocusReason);
        // A character beyond Latin-1 has no key of its own: it comes as a key event carrying only its text,
        // as a keyboard layout or an input method sends it.
        const QString typed = to_qstring(text);
        for (qsizetype at = 0; at < typed.size();) {
            // QString counts UTF-16 units, and a character beyond U+FFFF takes two that must
            // travel in one event. For "é€😀", é (U+00E9) is one unit and goes as a key click, €
            // (U+20AC) is one unit but above 0xFF and goes as a text event, and 😀 is a pair, so
            // the length is 2. The length is at least 1, so the loop ends.
            const qsizetype length = typed.at(at).isHighSurrogate() && at + 1 < typed.size() ? 2 : 1;
            const QString character = typed.mid(at, length);
            if (length == 1 && character.at(0).unicode() <= 0xFF) {
                QTest::keyClicks(element, character);
            } else {
                QTest::sendKeyEvent(QTest::Click, element, Qt::Key_unknown, character, Qt::NoModifier);
            }
            at += length;
        }
    });
}

// The target is looked up when the step runs, so the key follows wherever earlier steps left the
// focus.
Step press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    return act("press " + QKeySequence(key).toString().toStdString(),
               [key, modifiers](Window& window) { QTest::keyClick(focus_target(window), key, modifiers); });
}

Step click(Key key) {
    return act("click " + key, [key](Window& window) {
        // Noted by hand because button->click() calls the button directly and sends no mouse event
        // that could count as input.
        note_input();
        QWidget* element = window.widget(key);
        if (auto* button = qobject_cast<QAbstractButton*>(element)) {
            // Qt ignores click() on a disabled button without an error, so a script notices that
            // only through a later expectation.
            button->click();
        } else {
            QTest::mouseClick(element, Qt::LeftButton);
        }
    });
}

Step click_row(Key key, int row, Qt::KeyboardModifiers modifiers) {
    std::string with;
    if (modifiers & Qt::ControlModifier) {
        with += " with Ctrl";
    }
    if (modifiers & Qt::ShiftModifier) {
        with += " with Shift";
    }
    return act(
        "click row " + std::to_string(row) + " of " + key + with, [key, row, modifiers](Window& window) {
            auto* view = qobject_cast<QTableView*>(window.widget(key));
            // Rows count from 0: a table of three accepts 0 to 2. The null test also catches a key
            // whose element is not a table.
            if (view == nullptr || row < 0 || row >= view->model()->rowCount()) {
                fail(window, "no row " + std::to_string(row) + " to click in " + key);
            }
            const QModelIndex index = view->model()->index(row, 0);
            // A row outside the visible part has its rectangle outside the viewport, and a click
            // there would miss it, so it is scrolled into view first.
            view->scrollTo(index);
            // Sent to the viewport and not the view, because visualRect gives viewport
            // coordinates.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
        });
}

Step pick(Key key, const std::string& item) {
    return act("pick " + quoted(item) + " in " + key, [key, item](Window& window) {
        auto* choice = qobject_cast<QComboBox*>(window.widget(key));
        // An element that is no drop-down and an item that is not in the list both give -1 and so
        // share the failure below.
        const int index = choice == nullptr ? -1 : choice->findText(to_qstring(item));
        if (index < 0) {
            fail(window, "no choice " + quoted(item) + " in " + key);
        }
        note_input();
        choice->setCurrentIndex(index);
        // Qt raises activated only for a choice made by the user, not for setCurrentIndex, so it
        // is raised here for the code that listens to it. It is raised even when the item was
        // already the current one.
        emit choice->activated(index);
    });
}

Step close_window() {
    return act("close the window with its close button", [](Window& window) {
        note_input();
        window.dialog()->close();
    });
}

// Belongs before the step that opens the dialog, since the answer must be waiting by then.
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

// The text must equal one of the window's texts in full; a part of one is not enough. Further
// texts in the window do no harm, and a failure lists them all.
Step expect_popup(const std::string& title, const std::string& text) {
    return act(
        "expect the popup " + quoted(title) + " saying " + quoted(text), [title, text](Window& window) {
            const std::vector<std::string> texts = window.all_texts();
            if (window.title() != title || std::find(texts.begin(), texts.end(), text) == texts.end()) {
                fail(window, "expected the popup " + quoted(title) + " saying " + quoted(text) +
                                 ", saw texts " + join(texts));
            }
        });
}

Step expect_text(Key key, const std::string& text) {
    return act("expect " + key + " to read " + quoted(text), [key, text](Window& window) {
        const std::string seen = window.text_of(key);
        if (seen != text) {
            fail(window, "expected " + key + " to read " + quoted(text) + ", saw " + quoted(seen));
        }
    });
}

// Colours are compared as text, so the expected one must be spelled the way background_of gives
// it.
Step expect_colour(Key key, const std::string& colour) {
    return act("expect " + key + " on " + colour, [key, colour](Window& window) {
        const std::string seen = window.background_of(key);
        if (seen != colour) {
            fail(window, "expected " + key + " on " + quoted(colour) + ", saw " + quoted(seen));
        }
    });
}

Step expect_focus(Key key) {
    return act("expect the focus in " + key, [key](Window& window) {
        const Key seen = window.focused_key();
        if (seen != key) {
            // Quoted so that an empty key still shows, as "".
            fail(window, "expected the focus in " + key + ", saw it in " + quoted(std::string(seen.text())));
        }
    });
}

// Order and repeats count. Taking the sounds empties the list, so an empty expectation states that
// nothing has played since the last check.
Step expect_sounds(const std::vector<std::string>& sounds) {
    return act("expect the sounds " + join(sounds), [sounds](Window& window) {
        const std::vector<std::string> seen = take_played_sounds();
        if (seen != sounds) {
            fail(window, "expected the sounds " + join(sounds) + ", heard " + join(seen));
        }
    });
}

Step expect_selected_rows(Key key, const std::vector<int>& rows) {
    return act("expect the rows " + join(numbers(rows)) + " of " + key + " highlighted",
               [key, rows](Window& window) {
                   const std::vector<int> seen = window.selected_rows(key);
                   if (seen != rows) {
                       fail(window, "expected the rows " + join(numbers(rows)) + " of " + key +
                                        " highlighted, saw " + join(numbers(seen)));
                   }
               });
}

Step expect_table_rows(Key key, const std::vector<std::vector<std::string>>& rows) {
    return act("expect " + std::to_string(rows.size()) + " rows in " + key, [key, rows](Window& window) {
        const auto seen = window.table_rows(key);
        if (seen != rows) {
            // The step's description gives just the number of rows, so a failure prints each row
            // seen on its own line.
            std::string shown;
            for (const auto& row : seen) {
                shown += "\n  " + join(row);
            }
            fail(window, "expected other rows in " + key + "; it shows:" + (shown.empty() ? " none" : shown));
        }
    });
}

Step expect_picture(Key key, const QByteArray& picture) {
    return act("expect a picture of " + std::to_string(picture.size()) + " bytes in " + key,
               [key, picture](Window& window) {
                   const QByteArray seen = window.picture_of(key);
                   if (seen != picture) {
                       // Only the size is reported, as the bytes would not be readable; two
                       // different pictures of equal size therefore give the same number.
                       fail(window, "expected another picture in " + key + ", saw one of " +
                                        std::to_string(seen.size()) + " bytes");
                   }
               });
}

Step expect_absent(Key key) {
    return act("expect no element " + key, [key](Window& window) {
        if (window.has(key)) {
            fail(window, "expected no element " + key);
        }
    });
}

Step expect_visible(Key key, bool visible) {
    // Built once and captured, so the step's description and its failure use the same words.
    const std::string what = key + (visible ? " shown" : " hidden");
    return act("expect " + what, [key, visible, what](Window& window) {
        if (window.is_visible(key) != visible) {
            fail(window, "expected " + what);
        }
    });
}

Step expect_file_dialog(const std::string& title, const std::string& start_folder,
                        const std::string& file_types) {
    const FileDialogRequest wanted{title, start_folder, file_types};
    const std::string what =
        "a file dialog " + quoted(title) + " in " + quoted(start_folder) + " for " + quoted(file_types);
    return act("expect " + what, [wanted, what](Window& window) {
        // Several dialogs may have opened since the last check, but a step checks one. All new
        // requests move to the script's own queue: after two dialogs, the first step checks the
        // older and the next step still finds the other.
        for (FileDialogRequest& request : take_file_dialog_requests()) {
            running->file_dialogs.push_back(std::move(request));
        }
        if (running->file_dialogs.empty()) {
            fail(window, "expected " + what + ", but none opened");
        }
        // A copy, because pop_front destroys the queued request before it is compared and printed.
        const FileDialogRequest seen = running->file_dialogs.front();
        running->file_dialogs.pop_front();
        if (!(seen == wanted)) {
            fail(window, "expected " + what + ", saw " + quoted(seen.title) + " in " +
                             quoted(seen.start_folder) + " for " + quoted(seen.file_types));
        }
    });
}

// The condition returns nothing, so it has to throw to fail; one that merely works out a false
// result passes.
Step check(const std::string& description, std::function<void(Window& window)> condition) {
    return act(description, std::move(condition));
}

// The first script is taken by value and the second is copied, so both can be used again in other
// scripts.
Script then(Script first, const Script& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

}  // namespace ui::testing
