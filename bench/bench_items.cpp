// Items window benchmarks over 10,000 items, 2,000 of them with a stored picture: opening the Items window
// and the Store, one search keystroke, the refresh after a Save, and the import of a 4,000 x 3,000 JPEG.
// The windows run as they do for the administrator; a wait hook plays the user and times each step from the
// key it sends to the moment the window waits again, with every event handled.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "admin/items.h"
#include "bench_memory.h"
#include "bench_windows.h"
#include "data/data.h"
#include "data/database.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

constexpr int item_count = 10'000;
constexpr int large_item_count = 100'000;  // in a folder of its own, without pictures
constexpr int pictured_every = 5;          // 2,000 pictures
const std::string items_title = ui::main_title("Items");

using bench::Clock;
using bench::next_move;

std::string item_digits(int item) {
    std::string digits = std::to_string(item);
    return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

// A photograph-like picture: smooth shapes with grain, so that neither PNG nor JPEG finds it trivial.
QImage photo_like(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            const int grain = static_cast<int>(noise.bounded(24)) - 12;
            const auto channel = [grain](double value) {
                return std::clamp(static_cast<int>(value) + grain, 0, 255);
            };
            line[x] = qRgb(channel(128 + 100 * std::sin(6 * u + 2 * v)),
                           channel(128 + 100 * std::cos(5 * v - 3 * u)), channel(255 * u * v));
        }
    }
    return picture;
}

QByteArray encoded(const QImage& picture, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, quality);
    return bytes;
}

void fill_database(int count = item_count, bool pictures = true) {
    init_storage();
    append_users("Ann", "Lee", "ann", "secret");
    set_value_table("Users", "Username", Value{std::string("ann")}, "Ask Log Out", Value{std::int64_t{0}});
    const QByteArray picture = encoded(photo_like(406, 406), "PNG");
    const auto* begin = reinterpret_cast<const std::byte*>(picture.constData());
    const Blob blob(begin, begin + picture.size());
    Connection connection;
    Transaction transaction(connection);
    Statement insert = connection.prepare(
        "INSERT INTO Items (\"ID\", \"Name\", \"Price\", \"Profit\", \"Stock\", \"Barcode\", \"Image\") "
        "VALUES (?1, ?2, 1.25, 0.25, 1000, ?3, ?4)");
    for (int item = 1; item <= count; ++item) {
        insert.bind(1, Value{std::int64_t{item}});
        insert.bind(2, Value{"Item " + item_digits(item)});
        insert.bind(3, Value{"BC" + item_digits(item)});
        insert.bind(4, pictures && item % pictured_every == 0 ? Value{blob} : Value{});
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

// Runs the body in the folder of `rows` items: the benchmark's own (a fifth pictured), the large one, or
// one of its own made the first time, without pictures.
template <typename Body>
void at_items(int rows, Body body) {
    bench::at_rows(
        rows, item_count, large_item_count, [](int count) { fill_database(count, false); }, body);
}

// From the call until the window waits, then its closing, at 1,000 to 1,000,000 items, beside the floor.
// What the floor does not do: the item's picture panel, the property and value fields and the buttons,
// about 4.5 ms at any size (8.9 against 4.5 ms at 1,000 items, 14.0 against 9.2 ms at 10,000 in one run),
// which keeps the ratio at 10,000 items near 1.5.
void BM_ItemsOpen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    at_items(rows, [&] {
        bench::measure_opening(state, window_items,
                               bench::OpeningFloor{bench::items_floor, keys::items::table}, rows);
    });
}

void BM_StoreOpen(benchmark::State& state) {
    bench::measure_opening(state, [] { window_store("ann", Mode::user); });
}

void measure_keystroke(benchmark::State& state, const bench::Keystroke& keystroke) {
    bench::measure_keystroke(state, window_items, keys::items::search, keystroke);
}

// "item0421" lists ten items; the last digit leaves one, which is selected and its picture read and shown.
void BM_ItemsKeystrokeSelectsPicturedItem(benchmark::State& state) {
    measure_keystroke(state, {"item0421", '5', true});
}

// The heaviest keystroke: Backspace after a letter no name holds brings all 10,000 items back.
void BM_ItemsKeystrokeWholeList(benchmark::State& state) {
    measure_keystroke(state, {"", 'x', false});
}

// A Save of the stock, from the Confirm of its question until the result's popup is on screen: the write,
// the list read afresh and shown with the edited item highlighted at the top, and the popup.
void BM_ItemsSaveRefresh(benchmark::State& state) {
    static std::int64_t stock = 0;  // the stored stock changes at every Save, across runs too
    Clock::time_point start;
    bool selected = false;
    next_move = [&](ui::Window& window) {
        const std::string title = window.title();
        if (bench::start_clock_at(window, start, "Confirm Item Property") ||
            bench::stop_clock_at(state, window, start, "Item Property Set")) {
            return;
        }
        if (title != items_title) {
            std::string seen = title;
            for (const std::string& text : window.all_texts()) {
                seen += " / " + text;
            }
            state.SkipWithError(("unexpected window: " + seen).c_str());
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        if (!selected) {
            window.set_text(keys::items::property, "Stock");
            window.push_event(keys::items::property);
            window.select_rows(keys::items::table, {4999});  // ID 5000, with a picture
            selected = true;
            return;
        }
        if (!state.KeepRunning()) {
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        auto* value = qobject_cast<QLineEdit*>(window.widget(keys::items::value));
        value->setText(QString::number(2000 + ++stock));
        QTest::keyClick(value, Qt::Key_Return);
    };
    bench::run_window(window_items);
}

// A refused Save (the stock it already has), from Return until the refusal's popup is on screen: no write,
// so what is left is the list read afresh and shown again, and the popup.
void BM_ItemsSaveRefusedRefresh(benchmark::State& state) {
    Clock::time_point start;
    bool selected = false;
    next_move = [&](ui::Window& window) {
        if (bench::stop_clock_at(state, window, start, "Invalid Input")) {
            return;
        }
        if (!selected) {
            window.set_text(keys::items::property, "Stock");
            window.push_event(keys::items::property);
            window.select_rows(keys::items::table, {4999});
            selected = true;
            return;
        }
        if (!state.KeepRunning()) {
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        start = Clock::now();
        QTest::keyClick(window.widget(keys::items::value), Qt::Key_Return);  // the stock as shown: refused
    };
    bench::run_window(window_items);
}

// The picture import alone, from the file's path to the PNG data stored for the item.
void BM_PictureImportJpeg4000x3000(benchmark::State& state) {
    static const bool written = [] {
        QFile file("photo.jpg");
        file.open(QIODevice::WriteOnly);
        file.write(encoded(photo_like(4000, 3000), "JPEG", 90));
        return true;
    }();
    benchmark::DoNotOptimize(written);
    for (auto _ : state) {
        const std::optional<QByteArray> picture = read_item_picture("photo.jpg");
        if (!picture) {
            state.SkipWithError("the photo was refused");
            break;
        }
        benchmark::DoNotOptimize(picture->data());
    }
}

// The list read as both windows read it, against the whole table with its pictures.
void BM_ReadItemListWithoutPictures(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(clean_items(get_data_items()));
    }
}
void BM_ReadItemListWithPictures(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(clean_items(get_data_table("Items")));
    }
}

// The peak resident memory of a process that opens the Items window on 1,000,000 items, up to its first
// wait, against its floor's.
void BM_ItemsPeakMemory(benchmark::State& state) {
    at_items(bench::million_rows, [&] { bench::measure_peak_memory(state, "items"); });
}

}  // namespace

TUCKBOOK_TABLE_WINDOW_BENCHMARKS(BM_ItemsOpen, BM_ItemsPeakMemory);
BENCHMARK(BM_StoreOpen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemsKeystrokeSelectsPicturedItem)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemsKeystrokeWholeList)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemsSaveRefresh)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemsSaveRefusedRefresh)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureImportJpeg4000x3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadItemListWithoutPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadItemListWithPictures)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run_benchmarks(argc, argv, [] {
        bench::in_large_folder([] { fill_database(large_item_count, false); });
        fill_database();
    });
}
