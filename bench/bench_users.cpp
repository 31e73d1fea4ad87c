// Users window benchmarks over 10,000 users: opening the window until it waits for the administrator, one
// search keystroke (narrowing to one user, widening again, and the whole list coming back), and a Save
// from the confirmation until its popup is on screen with the list read again. A wait hook plays the
// administrator and times each step from the key it sends to the moment the window waits again, with
// every event handled and the window repainted.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <string>

#include "admin/users.h"
#include "bench_memory.h"
#include "bench_windows.h"
#include "data/data.h"
#include "data/database.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

constexpr int user_count = 10'000;
constexpr int large_user_count = 100'000;
const std::string users_title = ui::main_title("Users");

using bench::Clock;
using bench::next_move;

std::string user_digits(int user) {
    std::string digits = std::to_string(user);
    return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

// User n is "User" with the last name of its five digits and the username "user" and the same digits.
void fill_database(int count = user_count) {
    init_storage();
    Connection connection;
    Transaction transaction(connection);
    Statement insert = connection.prepare(
        "INSERT INTO Users (\"First Name\", \"Last Name\", \"Username\", \"Password\", \"Balance\") "
        "VALUES ('User', ?1, ?2, 'unused', ?3)");
    for (int user = 1; user <= count; ++user) {
        insert.bind(1, Value{user_digits(user)});
        insert.bind(2, Value{"user" + user_digits(user)});
        insert.bind(3, Value{static_cast<double>(user % 200) - 100.0});
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

QLineEdit* line_of(ui::Window& window, ui::Key key) {
    return qobject_cast<QLineEdit*>(window.widget(key));
}

void run_users() {
    bench::run_window(window_users);
}

// Runs the body in the folder of `rows` users: the benchmark's own, the large one, or one of its own made
// the first time.
template <typename Body>
void at_users(int rows, Body body) {
    bench::at_rows(
        rows, user_count, large_user_count, [](int count) { fill_database(count); }, body);
}

// From the call until the first pass is done and the window waits: the list read, cleaned and shown, the
// window laid out and centred; then its closing. At 1,000 to 1,000,000 users, beside the floor.
// What the floor does not do: the selection, search, property and value fields and the buttons, about 5 to
// 6 ms at any size (15.3 against 8.9 ms at 1,000 users, 16.7 against 9.9 ms at 10,000 in one run), which
// keeps the ratio at 10,000 users between 1.5 and 1.7.
void BM_UsersOpen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    at_users(rows, [&] {
        bench::measure_opening(state, window_users,
                               bench::OpeningFloor{bench::users_floor, keys::users::table}, rows);
    });
}

// The peak resident memory of a process that opens the Users window on 1,000,000 users, up to its first
// wait, against its floor's.
void BM_UsersPeakMemory(benchmark::State& state) {
    at_users(bench::million_rows, [&] { bench::measure_peak_memory(state, "users"); });
}

// One search keystroke, the selection checked after each.
void measure_keystroke(benchmark::State& state, const bench::Keystroke& keystroke,
                       const bench::ExpectedSelection& expected) {
    bench::measure_keystroke(state, window_users, keys::users::search, keystroke, expected);
}

// "0421" lists ten users; the next digit leaves one, who is selected.
void BM_UsersKeystrokeNarrowing(benchmark::State& state) {
    measure_keystroke(state, {"0421", '7', true}, {" User 04217 (user04217) ", "None"});
}

// Backspace after that digit: from the one selected user back to ten, the selection dropped.
void BM_UsersKeystrokeWidening(benchmark::State& state) {
    measure_keystroke(state, {"0421", '7', false}, {" User 04217 (user04217) ", "None"});
}

// The heaviest keystroke: Backspace after a letter no name holds shows all 10,000 users again.
void BM_UsersKeystrokeWholeList(benchmark::State& state) {
    measure_keystroke(state, {"", 'x', false}, {"None", "None"});
}

// A Save of the user in the middle of the list, from the confirmation's Return until "User Property Set" is
// on screen: the change and the notification written in one transaction, then the list refreshed with the
// same user selected, highlighted and scrolled to the top. `property` picks the refresh: a balance redraws
// the one row read again, a first name (which can move the user in the sorted list) moves the row read
// again and shows the whole list afresh. The floor is a plain table of the window's shape reading its rows
// afresh and repainting.
void measure_save(benchmark::State& state, const std::string& property) {
    bool selected = false;
    static int amount = 0;  // counts on across the runs that Google Benchmark makes: each Save changes it
    Clock::time_point start;
    double saves = 0;
    bench::TableShape shape;
    next_move = [&](ui::Window& window) {
        const std::string title = window.title();
        if (!shape.valid() && title == users_title) {
            shape = bench::capture_table_shape(window, keys::users::table);
        }
        if (bench::start_clock_at(window, start, "Confirm User Property")) {
            return;
        }
        if (bench::stop_clock_at(state, window, start, "User Property Set")) {
            saves += bench::seconds_since(start);
            return;
        }
        if (title != users_title) {
            state.SkipWithError(("unexpected window: " + title + " " +
                                 (window.all_texts().empty() ? "" : window.all_texts().back()))
                                    .c_str());
            QTest::keyClick(window.dialog(), Qt::Key_Return);
            return;
        }
        if (!selected) {
            // The user in the middle of the list; the search stays empty.
            auto* table = window.widget(keys::users::table);
            window.select_rows(keys::users::table, {user_count / 2});
            table->setFocus();
            selected = true;
            return;
        }
        if (window.text_of(keys::users::property) != property) {
            auto* choice = qobject_cast<QComboBox*>(window.widget(keys::users::property));
            choice->setCurrentIndex(choice->findText(QString::fromStdString(property)));
            emit choice->activated(choice->currentIndex());
            return;
        }
        if (!state.KeepRunning()) {
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        QLineEdit* value = line_of(window, keys::users::value);
        ++amount;
        // A new first name each time: two names in turn.
        value->setText(property == "Balance" ? QString::number(amount)
                                             : QString::fromLatin1(amount % 2 == 0 ? "Usera" : "Userb"));
        QTest::keyClick(value, Qt::Key_Return);
    };
    run_users();
    double floor = 0;
    {
        bench::ReloadFloor reload(bench::users_floor, shape);
        for (int run = 0; run < 20; ++run) {
            floor += reload.reload();
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor / 20 * 1e3;
    state.counters["ratio"] = saves / iterations / (floor / 20);
}

void BM_UsersSaveRefreshOneRow(benchmark::State& state) {
    measure_save(state, "Balance");
}

void BM_UsersSaveRefreshWholeList(benchmark::State& state) {
    measure_save(state, "First Name");
}

// A refused Save, from Return until "Invalid Input" is on screen: nothing written, so this is the refresh
// (all 10,000 users read again and the same user highlighted at the top) and the popup alone.
void BM_UsersSaveRefused(benchmark::State& state) {
    bool selected = false;
    Clock::time_point start;
    next_move = [&](ui::Window& window) {
        const std::string title = window.title();
        if (bench::stop_clock_at(state, window, start, "Invalid Input")) {
            return;
        }
        if (title != users_title) {
            state.SkipWithError(("unexpected window: " + title).c_str());
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        if (!selected) {
            window.select_rows(keys::users::table, {user_count / 2});
            selected = true;
            return;
        }
        if (!state.KeepRunning()) {
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        // The first name as it stands: "The first name entered is already in use."
        start = Clock::now();
        QTest::keyClick(line_of(window, keys::users::value), Qt::Key_Return);
    };
    run_users();
}

// The list as the window reads it (no window), to tell the parts of the opening and the refresh apart.
void BM_UsersReadList(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(format_users_admin(clean_users(get_data_users())));
    }
}

}  // namespace

TUCKBOOK_TABLE_WINDOW_BENCHMARKS(BM_UsersOpen, BM_UsersPeakMemory);
BENCHMARK(BM_UsersKeystrokeNarrowing)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersKeystrokeWidening)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersKeystrokeWholeList)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersSaveRefreshOneRow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersSaveRefreshWholeList)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersSaveRefused)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersReadList)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run_benchmarks(argc, argv, [] {
        bench::in_large_folder([] { fill_database(large_user_count); });
        fill_database();
    });
}
