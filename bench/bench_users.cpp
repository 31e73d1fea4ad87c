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
#include "bench_windows.h"
#include "data/data.h"
#include "data/database.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace {

constexpr int user_count = 10'000;
const std::string users_title = ui::main_title("Users");

using bench::Clock;
using bench::next_move;

std::string user_digits(int user) {
    std::string digits = std::to_string(user);
    return std::string(5 - digits.size(), '0') + digits;
}

// User n is "User" with the last name of its five digits and the username "user" and the same digits.
void fill_database() {
    init_storage();
    Connection connection;
    Transaction transaction(connection);
    Statement insert = connection.prepare(
        "INSERT INTO Users (\"First Name\", \"Last Name\", \"Username\", \"Password\", \"Balance\") "
        "VALUES ('User', ?1, ?2, 'unused', ?3)");
    for (int user = 1; user <= user_count; ++user) {
        insert.bind(1, Value{user_digits(user)});
        insert.bind(2, Value{"user" + user_digits(user)});
        insert.bind(3, Value{static_cast<double>(user % 200) - 100.0});
        insert.step();
        insert.reset();
    }
    transaction.commit();
}

QLineEdit* line_of(ui::Window& window, const std::string& key) {
    return qobject_cast<QLineEdit*>(window.widget(key));
}

void run_users() {
    bench::run_window(window_users);
}

// From the call until the first pass is done and the window waits: the list read, cleaned, formatted and
// shown, the window laid out and centred.
void BM_UsersOpen(benchmark::State& state) {
    bench::measure_opening(state, window_users);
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

// A balance set, from the confirmation's Return until "User Property Set" is on screen: the balance and the
// notification written in one transaction, then all 10,000 users read again, the same user selected,
// highlighted and scrolled to the top. The whole list is shown, so the refresh does the most it can.
void BM_UsersSaveRefresh(benchmark::State& state) {
    bool selected = false;
    static int amount = 0;  // counts on across the runs that Google Benchmark makes: each Save changes it
    Clock::time_point start;
    next_move = [&](ui::Window& window) {
        const std::string title = window.title();
        if (bench::start_clock_at(window, start, "Confirm User Property") ||
            bench::stop_clock_at(state, window, start, "User Property Set")) {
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
            // The user in the middle of the list, with the Balance property; the search stays empty.
            auto* table = window.widget(keys::users::table);
            window.select_rows(keys::users::table, {user_count / 2});
            table->setFocus();
            selected = true;
            return;
        }
        if (window.text_of(keys::users::property) != "Balance") {
            auto* choice = qobject_cast<QComboBox*>(window.widget(keys::users::property));
            choice->setCurrentIndex(choice->findText("Balance"));
            emit choice->activated(choice->currentIndex());
            return;
        }
        if (!state.KeepRunning()) {
            QTest::keyClick(window.dialog(), Qt::Key_Escape);
            return;
        }
        QLineEdit* value = line_of(window, keys::users::value);
        value->setText(QString::number(++amount));
        QTest::keyClick(value, Qt::Key_Return);
    };
    run_users();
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

BENCHMARK(BM_UsersOpen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersKeystrokeNarrowing)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersKeystrokeWidening)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersKeystrokeWholeList)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersSaveRefresh)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersSaveRefused)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersReadList)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::run_benchmarks(argc, argv, fill_database);
}
