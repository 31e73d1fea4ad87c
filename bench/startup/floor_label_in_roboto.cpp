// The floor of any window that shows text: one label in Roboto, which pays the font database's start and the
// loading of the embedded font, as the program does, and links only Qt Widgets and the font's bytes. With
// --stay it stays open, as the program's first window does, for a watch from outside the process.
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>

#include "assets/assets.h"
#include "show_and_end.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const assets::EmbeddedAsset& roboto = assets::roboto_regular;
    QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
        reinterpret_cast<const char*>(roboto.data), static_cast<qsizetype>(roboto.size)));
    QDialog dialog;
    QLabel label(QStringLiteral("Welcome"), &dialog);
    label.setFont(QFont(QStringLiteral("Roboto"), 12));
    if (argc > 1 && QByteArray(argv[1]) == "--stay") {
        dialog.resize(1903, 763);
        dialog.show();
        return QApplication::exec();
    }
    show_and_end(dialog);
}
