// The test seam: a scripted driver that plays a user's road through the windows. The framework calls the
// driver whenever a waiting read would block; the driver then runs the next step. A script that runs dry
// while a window waits throws ScriptFailure, so nothing can hang.
#pragma once

#include <QByteArray>
#include <Qt>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/window.h"

namespace ui::testing {

using ScriptFailure = ui::ScriptFailure;

struct Step {
    std::string description;
    std::function<void(Window& window)> action;  // the window that waits (the top one)
};
using Script = std::vector<Step>;

// Acting as the user.
Step type(Key key, const std::string& text);  // focuses the element, then types key by key
Step press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);  // to the focused element
Step click(Key key);                                                        // a button or image
// A mouse click on a table row, as shown; Ctrl or Shift with it in a table that takes several rows.
Step click_row(Key key, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
Step pick(Key key, const std::string& item);  // a drop-down choice, as the user makes it
Step close_window();                          // the title bar's close button
// The next file dialog returns this path. An answer no dialog took fails the script at its end.
Step answer_file_dialog(const std::string& path);
Step act(const std::string& description, std::function<void(Window& window)> action);
// The user walks away: the idle clock, stopped while a script runs, moves on by this many seconds with no
// input. Every step acting as the user (typing, pressing, clicking, picking, closing) counts as input.
Step idle_for(double seconds);

// Checking what the user would see. Each failed check throws ScriptFailure with what was seen.
Step expect_title(const std::string& title);
Step expect_popup(const std::string& title, const std::string& text);
Step expect_text(Key key, const std::string& text);
Step expect_colour(Key key, const std::string& colour);
Step expect_focus(Key key);
Step expect_sounds(const std::vector<std::string>& sounds);        // exactly these, since the last check
Step expect_selected_rows(Key key, const std::vector<int>& rows);  // as shown, ascending
Step expect_table_rows(Key key, const std::vector<std::vector<std::string>>& rows);
Step expect_picture(Key key, const QByteArray& picture);  // the bytes last shown
Step expect_absent(Key key);                              // the window has no such element
Step expect_visible(Key key, bool visible);
// The oldest file dialog opened and not yet checked asked for this.
Step expect_file_dialog(const std::string& title, const std::string& start_folder,
                        const std::string& file_types);
Step check(const std::string& description, std::function<void(Window& window)> condition);

// One script after another: then(log_in, refused).
Script then(Script first, const Script& rest);

// Runs a window function under the script. Also checks that the script was used up and leaves the
// display at 1920 x 1080 unless a step changes it (or the scripts run on the real display).
template <typename Function>
auto run_script(Function&& window_function, Script script);

// Scripts from now on see the display the windows are drawn on, not 1920 x 1080 (the screenshots).
void drive_on_real_display();

class Driver {
  public:
    explicit Driver(Script script);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    void finish();  // throws ScriptFailure when steps were left over

  private:
    static void on_wait(Window& window);
};

template <typename Function>
auto run_script(Function&& window_function, Script script) {
    Driver driver(std::move(script));
    if constexpr (std::is_void_v<decltype(window_function())>) {
        window_function();
        driver.finish();
    } else {
        auto result = window_function();
        driver.finish();
        return result;
    }
}

}  // namespace ui::testing
