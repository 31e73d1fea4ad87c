// Counters as separate processes on one server's books: buying at once, killed inside a purchase, and the
// server stopped inside one and started again. Each purchase is whole or absent, and the books agree to
// the cent. Skipped without TUCKBOOK_TEST_DATABASE_URL; the server's restart needs
// TUCKBOOK_TEST_SERVER_FOLDER too (the folder scripts/start-test-postgres.sh printed).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "data/operations.h"
#include "data_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int user_count = 10;
constexpr double starting_balance = 50.0;

std::int64_t cents(double amount) {
    return std::llround(amount * 100);
}

std::string user_name(int user) {
    return "user" + std::to_string(user);
}

// Starts a counter: a process of its own, with a connection of its own (this one's is closed first, so
// that none is shared), running `work`; its exit status is 0 when the work ran through.
template <typename Work>
pid_t start_counter(Work&& work) {
    close_database();
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 0;
        try {
            work();
        } catch (...) {
            status = 1;
        }
        ::_exit(status);  // nothing of the parent's (its gtest, its files) is closed twice
    }
    return child;
}

int wait_for(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::int64_t whole(const std::string& sql) {
    return value_whole_number(query_value(sql));
}

// Ten users with the same balance; five items, two with too little stock for what is asked of them.
std::map<std::int64_t, std::int64_t> open_shop() {
    for (int user = 0; user < user_count; ++user) {
        insert_user(user_name(user), starting_balance);
    }
    execute_sql(R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock") VALUES
(1, 'Cola', 1.25, 0.4, 5000), (2, 'Gum', 0.35, 0.1, 5000), (3, 'Chips', 2.1, 0.5, 40),
(4, 'Candy', 0.05, 0.01, 5000), (5, 'Juice', 3.99, 1.0, 25))sql");
    return {{1, 5000}, {2, 5000}, {3, 40}, {4, 5000}, {5, 25}};
}

// What the books say agrees with itself: every History row of a purchase has its record and its request,
// each item's stock fell by what its purchases took, each balance by what its purchases charged, to the
// cent, and no stock is below zero.
void expect_books_agree(const std::map<std::int64_t, std::int64_t>& stock) {
    const std::int64_t rows = whole("SELECT COUNT(*) FROM History");
    EXPECT_EQ(whole("SELECT COUNT(*) FROM Purchases"), rows);
    EXPECT_EQ(whole(R"sql(SELECT COUNT(*) FROM "Purchase Requests")sql"), rows);
    EXPECT_EQ(whole(R"sql(SELECT COUNT(*) FROM History h JOIN Purchases p ON p."Purchase ID" = h."ID"
JOIN "Purchase Requests" r ON r."Purchase ID" = h."ID")sql"),
              rows);
    Connection connection;
    Statement items = connection.prepare(R"sql(SELECT i."ID", i."Stock",
    COALESCE(SUM(h."Old Stock" - h."New Stock"), 0)
FROM Items i LEFT JOIN Purchases p ON p."Item ID" = i."ID" LEFT JOIN History h ON h."ID" = p."Purchase ID"
GROUP BY i."ID", i."Stock" ORDER BY i."ID")sql");
    for (const Row& item : items.rows()) {
        const std::int64_t identifier = value_whole_number(item[0]);
        const std::int64_t left = value_whole_number(item[1]);
        EXPECT_GE(left, 0) << "item " << identifier;
        EXPECT_EQ(stock.at(identifier) - left, value_whole_number(item[2])) << "item " << identifier;
    }
    Statement users = connection.prepare(R"sql(SELECT u."Username", u."Balance", COALESCE(SUM(h."Total"), 0)
FROM Users u LEFT JOIN Purchases p ON p."Username" = u."Username" LEFT JOIN History h ON h."ID" = p."Purchase ID"
GROUP BY u."Username", u."Balance")sql");
    for (const Row& user : users.rows()) {
        EXPECT_EQ(cents(starting_balance) - cents(value_amount(user[1])), cents(value_amount(user[2])))
            << value_text(user[0]);
    }
}

bool purchase_booked(const std::string& request) {
    return whole(R"sql(SELECT COUNT(*) FROM "Purchase Requests" WHERE "Request" = ')sql" + request + "'") ==
           1;
}

// Until the statement gives a true value, for at most ten seconds.
bool wait_until(const std::string& sql) {
    for (int wait = 0; wait < 1000; ++wait) {
        if (value_boolean(another_counter_value(sql))) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A purchase held inside its transaction for a while, after its History row is written: a trigger sleeps
// as its record is written.
void hold_purchases_inside(double seconds) {
    execute_sql(R"sql(CREATE FUNCTION hold() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN PERFORM pg_sleep()sql" +
                std::to_string(seconds) + R"sql(); RETURN NEW; END';
CREATE TRIGGER hold BEFORE INSERT ON Purchases FOR EACH ROW EXECUTE FUNCTION hold())sql");
}

void let_purchases_through() {
    execute_sql("DROP TRIGGER hold ON Purchases; DROP FUNCTION hold()");
}

constexpr const char* purchase_held =
    "SELECT COUNT(*) > 0 FROM pg_stat_activity WHERE wait_event = 'PgSleep' AND datname = current_database() "
    "AND pid <> pg_backend_pid()";

Outcome<PurchaseDone> buy(int user, std::int64_t item, std::int64_t quantity, const std::string& request) {
    return purchase_item({.buyer = Buyer::user,
                          .username = user_name(user),
                          .item_identifier = item,
                          .quantity = quantity,
                          .request = request});
}

// The server as the tests' script started it: pg_ctl on its data folder, as the folder's owner.
int run_pg_ctl(const std::string& folder, const std::vector<std::string>& arguments) {
    std::string pg_ctl = "pg_ctl";
    for (const char* candidate : {"/usr/lib/postgresql/15/bin/pg_ctl", "/usr/local/bin/pg_ctl"}) {
        if (fs::exists(candidate)) {
            pg_ctl = candidate;
            break;
        }
    }
    std::vector<std::string> line;
    struct stat data {};
    const std::string data_folder = folder + "/data";
    if (::geteuid() == 0 && ::stat(data_folder.c_str(), &data) == 0 && data.st_uid != 0) {
        line = {"setpriv", "--reuid=" + std::to_string(data.st_uid), "--regid=" + std::to_string(data.st_gid),
                "--clear-groups", "--"};
    }
    line.push_back(pg_ctl);
    line.insert(line.end(), {"-D", data_folder, "-l", folder + "/server.log", "-w", "-t", "60"});
    line.insert(line.end(), arguments.begin(), arguments.end());
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& argument : line) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (::chdir("/") != 0) {  // the test's folder is its own user's alone
            ::_exit(126);
        }
        const int nothing = ::open("/dev/null", O_WRONLY);
        ::dup2(nothing, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return wait_for(child);
}

class ServerCounters : public DataStore {
  protected:
    void SetUp() override {
        if (!on_test_server()) {
            return;
        }
        DataStore::SetUp();
        init_purchases();
        stock_ = open_shop();
    }
    std::map<std::int64_t, std::int64_t> stock_;
};

}  // namespace

// Four counters, each a process of its own, make 500 purchases each at once on five items and ten users.
// Each counter writes down what it was told; the books hold exactly those purchases, each once, and no
// stock goes below zero. A purchase that failed outright (its retries spent) is absent.
TEST_F(ServerCounters, FourCountersBuyingAtOnceLoseNothingAndBookNothingTwice) {
    SKIP_WITHOUT_TEST_SERVER();
    constexpr int counters = 4;
    constexpr int purchases = 500;
    std::vector<pid_t> children;
    for (int counter = 0; counter < counters; ++counter) {
        children.push_back(start_counter([counter] {
            std::ofstream told("counter-" + std::to_string(counter) + ".txt");
            std::minstd_rand random(static_cast<unsigned>(counter + 1));
            for (int purchase = 0; purchase < purchases; ++purchase) {
                const int user = static_cast<int>(random() % user_count);
                const auto item = static_cast<std::int64_t>(random() % 5 + 1);
                const auto quantity = static_cast<std::int64_t>(random() % 3 + 1);
                const std::string request = "c" + std::to_string(counter) + "-" + std::to_string(purchase);
                try {
                    const Outcome<PurchaseDone> outcome = buy(user, item, quantity, request);
                    if (const auto* done = std::get_if<PurchaseDone>(&outcome)) {
                        told << "done " << request << ' ' << done->history_identifier << ' ' << user << ' '
                             << item << ' ' << quantity << ' ' << cents(done->total) << '\n';
                    } else {
                        told << (std::get<Refusal>(outcome) == Refusal::out_of_stock ? "refused " : "other ")
                             << request << '\n';
                    }
                } catch (const DatabaseError&) {
                    told << "failed " << request << '\n';
                }
            }
            told.flush();
            if (!told) {
                throw std::runtime_error("could not write what the counter was told");
            }
        }));
    }
    for (const pid_t child : children) {
        EXPECT_EQ(wait_for(child), 0);
    }
    std::set<std::int64_t> rows;
    std::map<std::int64_t, std::int64_t> sold;
    std::map<int, std::int64_t> charged;
    int refused = 0;
    int lines = 0;
    std::vector<std::string> failed;
    for (int counter = 0; counter < counters; ++counter) {
        std::ifstream told("counter-" + std::to_string(counter) + ".txt");
        std::string kind;
        std::string request;
        while (told >> kind >> request) {
            ++lines;
            if (kind == "done") {
                std::int64_t row = 0;
                int user = 0;
                std::int64_t item = 0;
                std::int64_t quantity = 0;
                std::int64_t total = 0;
                told >> row >> user >> item >> quantity >> total;
                EXPECT_TRUE(rows.insert(row).second) << "History row " << row << " given to two purchases";
                sold[item] += quantity;
                charged[user] += total;
                EXPECT_EQ(value_text(query_value(
                              R"sql(SELECT "Request" FROM "Purchase Requests" WHERE "Purchase ID" = )sql" +
                              std::to_string(row))),
                          request);
            } else if (kind == "refused") {
                ++refused;
            } else {
                EXPECT_EQ(kind, "failed") << request;
                failed.push_back(request);
            }
        }
    }
    EXPECT_EQ(lines, counters * purchases);
    EXPECT_GT(refused, 0) << "the scarce items ran out";
    for (const std::string& request : failed) {
        EXPECT_FALSE(purchase_booked(request)) << request << " failed yet was booked";
    }
    EXPECT_EQ(whole("SELECT COUNT(*) FROM History"), static_cast<std::int64_t>(rows.size()));
    for (const auto& [item, stock] : stock_) {
        EXPECT_EQ(stock - value_whole_number(get_value_table("Items", "ID", item, "Stock")), sold[item])
            << "item " << item;
    }
    for (int user = 0; user < user_count; ++user) {
        const double balance = value_amount(get_value_table("Users", "Username", user_name(user), "Balance"));
        EXPECT_EQ(cents(starting_balance) - cents(balance), charged[user]) << user_name(user);
    }
    expect_books_agree(stock_);
}

// A counter killed (-9) while its purchase is inside its transaction leaves nothing of it; killed at
// moments drawn at random while it buys, it leaves each purchase whole or absent. The next purchase goes
// through.
TEST_F(ServerCounters, ACounterKilledInsideAPurchaseLeavesItWholeOrAbsent) {
    SKIP_WITHOUT_TEST_SERVER();
    hold_purchases_inside(10);
    const pid_t held = start_counter([] { buy(0, 1, 2, "held"); });
    ASSERT_TRUE(wait_until(purchase_held));
    ::kill(held, SIGKILL);
    EXPECT_EQ(wait_for(held), -1);
    // The server finds the client gone once the sleep is cut short: ended here, as a server would end it.
    another_counter_execute(
        "SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE wait_event = 'PgSleep' AND datname = "
        "current_database()");
    ASSERT_TRUE(
        wait_until("SELECT COUNT(*) = 0 FROM pg_stat_activity WHERE wait_event = 'PgSleep' AND datname = "
                   "current_database()"));
    let_purchases_through();
    EXPECT_FALSE(purchase_booked("held"));
    EXPECT_EQ(whole("SELECT COUNT(*) FROM History"), 0);
    expect_books_agree(stock_);

    std::minstd_rand random(7);
    for (int round = 0; round < 6; ++round) {
        const pid_t buying = start_counter([round] {
            for (int purchase = 0;; ++purchase) {
                buy(purchase % user_count, purchase % 5 + 1, 1,
                    "r" + std::to_string(round) + "-" + std::to_string(purchase));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
        ::kill(buying, SIGKILL);
        wait_for(buying);
        expect_books_agree(stock_);
    }
    EXPECT_GT(whole("SELECT COUNT(*) FROM History"), 0);
    EXPECT_TRUE(std::holds_alternative<PurchaseDone>(buy(1, 1, 1, "after")));
    expect_books_agree(stock_);
}

// The server stopped at once (as by a power cut) while a purchase is inside its transaction: the counter
// is told it failed, the purchase is absent once the server is back, and the same counter process's next
// purchase goes through as soon as the server is back, without a restart.
TEST_F(ServerCounters, TheServerStoppedInsideAPurchaseLeavesItAbsentAndTheNextGoesThrough) {
    SKIP_WITHOUT_TEST_SERVER();
    const char* folder = std::getenv("TUCKBOOK_TEST_SERVER_FOLDER");
    if (folder == nullptr || *folder == '\0') {
        GTEST_SKIP() << "needs TUCKBOOK_TEST_SERVER_FOLDER, the folder of the tests' server";
    }
    // What was committed before the stop is kept: the tests' server commits without waiting for the disk,
    // which a server stopped at once would lose.
    execute_sql("SET synchronous_commit = on");
    ASSERT_TRUE(std::holds_alternative<PurchaseDone>(buy(2, 1, 1, "before")));
    hold_purchases_inside(3);  // long enough to stop the server inside it; the next may meet it too
    // The counter is told its purchase failed, then tries its next one until the server is back, on the
    // connection it opens again by itself.
    const pid_t held = start_counter([] {
        try {
            buy(0, 5, 1, "held");
            ::_exit(2);  // reported done, though the server went away inside it
        } catch (const DatabaseError&) {
        }
        for (int attempt = 0; attempt < 300; ++attempt) {
            try {
                if (std::holds_alternative<PurchaseDone>(buy(0, 5, 1, "after"))) {
                    ::_exit(0);
                }
            } catch (const DatabaseError&) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::_exit(3);
    });
    ASSERT_TRUE(wait_until(purchase_held));
    ASSERT_EQ(run_pg_ctl(folder, {"-m", "immediate", "stop"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // while the counter finds it gone
    ASSERT_EQ(run_pg_ctl(folder, {"start"}), 0);
    let_purchases_through();
    EXPECT_EQ(wait_for(held), 0);

    EXPECT_FALSE(purchase_booked("held"));
    EXPECT_TRUE(purchase_booked("before"));
    EXPECT_TRUE(purchase_booked("after"));
    EXPECT_EQ(whole("SELECT COUNT(*) FROM History"), 2);
    expect_books_agree(stock_);
}
