// The toolkit's floor: a Qt Widgets program that links nothing else and shows an empty dialog.
#include <QApplication>
#include <QDialog>

#include "show_and_end.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    show_and_end(dialog);
}
