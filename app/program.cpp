#include "app/program.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "data/background_task.h"
#include "data/backup_state.h"
#include "data/books_changes.h"
#include "data/data.h"
#include "data/data_root.h"
#include "data/database.h"
#include "data/operations_entry.h"
#include "ui/audio_mixer.h"
#include "ui/popups.h"
#include "ui/window.h"
#include "windows/follow_books.h"
#include "windows/windows.h"

namespace {

constexpr const char* already_running_text = "The program is already running on this Data folder.";

// Never on a server: a counter joins books set up already, whose admin password is every counter's, and
// the wizard's pages would tell the factory's.
bool is_setup_wizard_due() {
    if (books_form() == BooksForm::server) {
        return false;
    }
    const SettingValue value = get_value_setting("Launch Program Setup Wizard");
    if (const bool* launch = std::get_if<bool>(&value)) {
        return *launch;
    }
    throw std::runtime_error("The setting \"Launch Program Setup Wizard\" in " + settings_path() +
                             " is not true or false.");
}

// The mixer opens once the first window is shown and waits for the user, the first time the toolkit is
// about to sleep, and on a helper thread: the window need not wait for the sound library and the device,
// and its "pop" waits for them instead. It stays open for the program's life and is closed however
// program() ends.
class OpenAudioMixer {
  public:
    OpenAudioMixer() {
        await_audio_mixer();
        QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &owner_,
            [] { start_audio_mixer(); }, Qt::SingleShotConnection);
    }
    ~OpenAudioMixer() { close_audio_mixer(); }
    OpenAudioMixer(const OpenAudioMixer&) = delete;
    OpenAudioMixer& operator=(const OpenAudioMixer&) = delete;

  private:
    QObject owner_;  // ends the connection with this object, whether or not it has fired
};

// The day's backup is made once the first window is shown (the first time the toolkit handles its events),
// beside it on a thread of its own: a large database never holds up the start. A copy that cannot be made
// does not end the program: the counter goes on selling, the failure goes to the crash-log folder and to
// standard error, and the Admin Control Panel tells the administrator. The program's end waits for it.
class BackupBesideFirstWindow {
  public:
    BackupBesideFirstWindow() {
        QTimer::singleShot(0, &owner_, [this] { task_.start(make_days_copy); });
    }
    void finish() { task_.finish(); }

  private:
    static void make_days_copy(const std::stop_token& stop) {
        try {
            backup_database(std::chrono::system_clock::now(), stop);
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            const std::string report =
                "The day's backup could not be made; the program went on without it.\n" +
                get_crash_report(failure);
            set_backup_failure(get_backup_fault(failure));
            report_crash(report);
        }
    }

    BackgroundTask task_;
    QObject owner_;  // goes first: a start that has not come yet never comes
};

struct Session {
    WindowState state;
    std::optional<std::string> username;
    Mode mode;
};

// A window that says only where to go next keeps the user and the mode.
Session next(const Session& session, WindowState state) {
    return {state, session.username, session.mode};
}
Session next(const WindowResult& result) {
    return {result.state, result.username, result.mode};
}

// One window of the program: the state that opens it and how it is opened in a session.
struct ProgramWindow {
    WindowState state;
    Session (*open)(const Session& session);
};

// Every window of the program, in the order of the states; the loop ends at WindowState::exit, which
// opens none.
constexpr ProgramWindow program_windows[] = {
    {WindowState::welcome, [](const Session&) { return next(window_welcome()); }},
    {WindowState::store,
     [](const Session& session) { return next(window_store(session.username, session.mode)); }},
    {WindowState::profile,
     [](const Session& session) {
         if (!session.username) {
             throw std::logic_error("The Profile window was asked for without a logged-in user.");
         }
         return next(session, window_profile(*session.username));
     }},
    {WindowState::register_user, [](const Session& session) { return next(session, window_register()); }},
    {WindowState::info, [](const Session& session) { return next(session, window_info()); }},
    {WindowState::admin, [](const Session& session) { return next(session, window_admin_control_panel()); }},
    {WindowState::history, [](const Session& session) { return next(session, window_history()); }},
    {WindowState::users, [](const Session&) { return next(window_users()); }},
    {WindowState::test, [](const Session& session) { return next(session, window_test()); }},
    {WindowState::stats, [](const Session& session) { return next(session, window_stats()); }},
    {WindowState::event, [](const Session& session) { return next(session, window_event()); }},
    {WindowState::settings, [](const Session& session) { return next(session, window_settings()); }},
    {WindowState::items, [](const Session& session) { return next(session, window_items()); }},
    {WindowState::stock, [](const Session& session) { return next(session, window_stock()); }},
    {WindowState::reports, [](const Session& session) { return next(session, window_reports()); }},
};

// The table is read by the state's place in the enum, and every state but the end opens a window.
constexpr bool one_window_per_state() {
    std::size_t index = 0;
    for (const ProgramWindow& window : program_windows) {
        if (static_cast<std::size_t>(window.state) != index++) {
            return false;
        }
    }
    return index == static_cast<std::size_t>(WindowState::exit);
}
static_assert(one_window_per_state());

Session run_window(const Session& session) {
    return program_windows[static_cast<std::size_t>(session.state)].open(session);
}

// A window that cannot open because the books are out of reach says so, and the counter starts over at
// the Welcome window, whose opening reads nothing of them; the next action finds them again.
Session run_window_reporting_lost_books(const Session& session) {
    const std::uint64_t began = get_books_writes();
    try {
        return run_window(session);
    } catch (const std::exception& failure) {
        if (!report_lost_books(failure, began)) {
            throw;
        }
        return {WindowState::welcome, std::nullopt, Mode::user};
    }
}

// The other counters are followed for as long as the windows run.
class FollowedBooks {
  public:
    FollowedBooks() { follow_books_changes(); }
    ~FollowedBooks() { stop_following_books_changes(); }
    FollowedBooks(const FollowedBooks&) = delete;
    FollowedBooks& operator=(const FollowedBooks&) = delete;
};
}  // namespace

void program() {
    WindowState window_state = WindowState::welcome;

    load_font(assets::roboto_regular);
    load_font(assets::roboto_bold);
    // Only tables and multi-line fields use the monospaced font; the first window has neither.
    ui::load_font_when_first_used("Roboto Mono", [] { load_font(assets::roboto_mono_regular); });
    set_gui_options();
    const OpenAudioMixer audio_mixer;

    // A second copy on the same Data folder would write over the first one's changes: it leaves at once.
    init_directory();
    if (!lock_data_folder()) {
        std::cerr << already_running_text << '\n';
        window_popup_general(
            {.title = "Already Running", .text = already_running_text, .button_true = "Okay"});
        return;
    }
    start_storage();  // lost books or a damaged file end the start here, naming what is wrong
    BackupBesideFirstWindow backup;
    const FollowedBooks followed;

    if (is_setup_wizard_due()) {
        if (window_program_setup_wizard()) {
            complete_setup_wizard();
        } else {
            window_state = WindowState::exit;
        }
    }

    Session session{window_state, std::nullopt, Mode::user};
    while (session.state != WindowState::exit) {
        session = run_window_reporting_lost_books(session);
    }
    backup.finish();

    // The last sound (the tick of the last button, or a longer one) is heard whole before the mixer closes;
    // the longest sound lasts 2.2 seconds.
    wait_for_sounds(std::chrono::seconds(3));
}
