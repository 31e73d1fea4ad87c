#include "app/program.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <chrono>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

#include "data/data.h"
#include "ui/audio_mixer.h"
#include "ui/popups.h"
#include "windows/windows.h"

namespace {

constexpr const char* already_running_text = "The program is already running on this Data folder.";

bool is_setup_wizard_due() {
    const SettingValue value = get_value_setting("Launch Program Setup Wizard");
    if (const bool* launch = std::get_if<bool>(&value)) {
        return *launch;
    }
    throw std::runtime_error(
        "The setting \"Launch Program Setup Wizard\" in Data/Settings.yaml is not true or false.");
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

}  // namespace

void program() {
    std::string window_state = "welcome";
    std::optional<std::string> username;
    std::string mode = "user";

    load_font(assets::roboto_regular);
    load_font(assets::roboto_bold);
    load_font(assets::roboto_mono_regular);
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
    init_storage();
    backup_database();

    if (is_setup_wizard_due()) {
        if (window_program_setup_wizard()) {
            // The password first: a failure between the two writes leaves the wizard due, never skipped.
            set_value_setting("Admin Password", hash_password(get_default_admin_password()));
            set_value_setting("Launch Program Setup Wizard", false);
        } else {
            window_state = "exit";
        }
    }

    while (window_state != "exit") {
        if (window_state == "welcome") {
            WindowResult result = window_welcome();
            window_state = std::move(result.state);
            username = std::move(result.username);
            mode = std::move(result.mode);
        } else if (window_state == "store") {
            WindowResult result = window_store(username, mode);
            window_state = std::move(result.state);
            username = std::move(result.username);
            mode = std::move(result.mode);
        } else if (window_state == "profile") {
            if (!username) {
                throw std::logic_error("The Profile window was asked for without a logged-in user.");
            }
            window_state = window_profile(*username);
        } else if (window_state == "register") {
            window_state = window_register();
        } else if (window_state == "info") {
            window_state = window_info();
        } else if (window_state == "admin") {
            window_state = window_admin_control_panel();
        } else if (window_state == "history") {
            window_state = window_history();
        } else if (window_state == "users") {
            WindowResult result = window_users();
            window_state = std::move(result.state);
            username = std::move(result.username);
            mode = std::move(result.mode);
        } else if (window_state == "test") {
            window_state = window_test();
        } else if (window_state == "stats") {
            window_state = window_stats();
        } else if (window_state == "event") {
            window_state = window_event();
        } else if (window_state == "settings") {
            window_state = window_settings();
        } else if (window_state == "items") {
            window_state = window_items();
        } else {
            throw std::logic_error("Unknown window state \"" + window_state + "\".");
        }
    }

    // Lets the last sound finish before the process ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}
