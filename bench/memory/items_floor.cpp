// The floor of the Items window's memory: the same rows read by bare SQLite into plain values and shown in
// a plain QTableView over a minimal model that makes a cell's text only when the view asks, in a dialog of
// the window's size, in the same fonts; then the process's peak resident memory is printed.
#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>
#include <cstdlib>

#include "assets/assets.h"
#include "bench_floors.h"
#include "peak_rss.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    for (const assets::EmbeddedAsset* font :
         {&assets::roboto_regular, &assets::roboto_bold, &assets::roboto_mono_regular}) {
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(font->data), static_cast<qsizetype>(font->size)));
    }
    bench::ReloadFloor floor({R"sql(SELECT "ID", "Name", "Price", "Profit", "Stock", "Barcode" FROM Items
                                    ORDER BY "ID")sql",
                              6, 1908, 954});
    print_peak_rss_and_end();
}
