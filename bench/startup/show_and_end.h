// The end of every start-up timed by bench_startup: the window shown the way a window's first read shows
// it, then the process ends at once, like a user closing it at once would, so that no teardown is counted.
#pragma once

#include <unistd.h>

#include <QCoreApplication>
#include <QDialog>

[[noreturn]] inline void show_and_end(QDialog& dialog) {
    dialog.resize(1903, 763);
    dialog.show();
    dialog.activateWindow();
    QCoreApplication::processEvents();
    _exit(0);
}
