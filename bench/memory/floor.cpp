// The floor of a table window's memory (store, items, users or history, the first argument): the same rows
// read as the floor reads them and shown in a plain QTableView of the window's table's shape (read from
// the file the second argument names), in the same fonts, until painted; then the process's peak resident
// memory is printed.
#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "assets/assets.h"
#include "bench_floor_tables.h"
#include "peak_rss.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    if (argc != 3) {
        return 1;
    }
    const std::string kind = argv[1];
    const bench::FloorTable* floor_table = kind == "store"     ? &bench::store_floor
                                           : kind == "items"   ? &bench::items_floor
                                           : kind == "users"   ? &bench::users_floor
                                           : kind == "history" ? &bench::history_floor
                                                               : nullptr;
    if (floor_table == nullptr) {
        return 1;
    }
    std::ifstream file(argv[2]);
    std::stringstream text;
    text << file.rdbuf();
    const bench::TableShape shape = bench::TableShape::from_text(text.str());
    for (const assets::EmbeddedAsset* font :
         {&assets::roboto_regular, &assets::roboto_bold, &assets::roboto_mono_regular}) {
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(font->data), static_cast<qsizetype>(font->size)));
    }
    bench::FloorWindow window(*floor_table, shape);
    window.model().set_cells(bench::read_floor_cells(*floor_table));
    window.show_until_painted();
    print_peak_rss_and_end();
}
