// File dialogs run in the window loop's own way (shown, then waited on), so the test driver can answer
// them with a path instead.
#include <QApplication>
#include <QFileDialog>
#include <deque>
#include <utility>
#include <vector>

#include "ui/idle.h"
#include "ui/window_internal.h"

namespace {

std::deque<std::string>& answers() {
    static std::deque<std::string> queue;
    return queue;
}

std::vector<ui::FileDialogRequest>& requests() {
    static std::vector<ui::FileDialogRequest> made;
    return made;
}

std::string answered_or_failed(const std::string& title, const std::string& start_folder,
                               const std::string& file_types) {
    requests().push_back({title, start_folder, file_types});
    if (answers().empty()) {
        throw ui::ScriptFailure("a file dialog \"" + title + "\" opened, but the script gave no answer");
    }
    std::string path = answers().front();
    answers().pop_front();
    return path;
}

// A file dialog belongs to the window that opened it: shown transient for it, above it.
QWidget* opening_window() {
    const ui::Window* window = ui::top_window();
    return window != nullptr ? window->top_level() : nullptr;
}

std::string run_dialog(QFileDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // Left idle, the dialog is cancelled, and the window beneath then times out as well.
    while (dialog.isVisible()) {
        if (ui::is_idle_time_up()) {
            dialog.reject();
            break;
        }
        ui::wait_for_input(true);
    }
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

void ui::push_file_dialog_answer(const std::string& path) {
    answers().push_back(path);
}

std::size_t ui::unused_file_dialog_answers() {
    return answers().size();
}

void ui::clear_file_dialog_answers() {
    answers().clear();
    requests().clear();
}

std::vector<ui::FileDialogRequest> ui::take_file_dialog_requests() {
    return std::exchange(requests(), {});
}

std::string ui::get_open_file_path(const std::string& title, const std::string& start_folder,
                                   const std::string& file_types) {
    if (ui::wait_hook() != nullptr) {
        return answered_or_failed(title, start_folder, file_types);
    }
    QFileDialog dialog(opening_window(), to_qstring(title), to_qstring(start_folder), to_qstring(file_types));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return run_dialog(dialog);
}

std::string ui::get_save_file_path(const std::string& title, const std::string& start_folder,
                                   const std::string& file_types, const std::string& default_extension) {
    if (ui::wait_hook() != nullptr) {
        return answered_or_failed(title, start_folder, file_types);
    }
    QFileDialog dialog(opening_window(), to_qstring(title), to_qstring(start_folder), to_qstring(file_types));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(to_qstring(default_extension));
    return run_dialog(dialog);
}
