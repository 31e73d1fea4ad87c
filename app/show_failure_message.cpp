#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "app/crash_log.h"
#include "ui/window.h"

namespace {

const char* record_path() {
    const char* path = std::getenv("TUCKBOOK_FAILURE_MESSAGE_RECORD");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

// The window as shown, for the tests: its title, its text and its button, one after the other.
void record(const QMessageBox& box, const QPushButton& button, const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write((box.windowTitle() + "\n" + box.text() + "\n" + button.text() + "\n").toUtf8());
    }
}

}  // namespace

bool has_failure_display() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    if (record_path() != nullptr) {
        return true;
    }
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

void show_failure_message(const FailureMessage& message) {
    try {
        if (!has_failure_display()) {
            return;
        }
        QMessageBox box(QMessageBox::Critical, ui::to_qstring(message.title), ui::to_qstring(message.text));
        QPushButton* button = box.addButton(ui::to_qstring(message.button), QMessageBox::AcceptRole);
        box.setDefaultButton(button);
        box.setEscapeButton(button);
        if (const char* path = record_path()) {
            QTimer::singleShot(0, &box, [&box, button, path] {
                record(box, *button, path);
                button->click();
            });
        }
        box.exec();
    } catch (...) {
        // The report is on standard error and in the log already; the process still exits 1.
    }
}
