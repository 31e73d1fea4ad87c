// What one counter hears of another's changes on a server, and a purchase whose commit's answer was lost.
// Each "other counter" is a thread with a connection of its own, as a second program would have. Of the
// server only: on the file nothing listens.
#include <libpq-fe.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "data/books_changes.h"
#include "data/operations.h"
#include "data/operations_admin.h"
#include "data_fixture.h"

namespace {

void on_another_counter(const std::function<void()>& work) {
    test_server_detail::on_another_connection([&] {
        work();
        return 0;
    });
}

// Whether a change is heard within two seconds; one that is heard comes in milliseconds on a local socket.
bool heard_within(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        if (take_books_changes()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

class BooksChanges : public DataStore {
  protected:
    void SetUp() override {
        DataStore::SetUp();
        if (!on_test_server()) {
            return;
        }
        insert_user("ann", 10.0);
        execute_sql(
            R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock") VALUES (1, 'Cola', 1.5, 0.5, 3))sql");
        listen_for_books_changes();
        static_cast<void>(take_books_changes());
    }
    void TearDown() override {
        set_before_commit_hook({});
        close_database();  // listens no more
        DataStore::TearDown();
    }
};

}  // namespace

TEST_F(BooksChanges, ReachAListeningCounterWhenCommittedAndOnlyForTheItemsAndTheUsers) {
    SKIP_WITHOUT_TEST_SERVER();
    const struct {
        const char* change;
        std::function<void()> work;
        bool heard;
    } cases[] = {
        {"a purchase",
         [] {
             purchase_item({.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 1});
         },
         true},
        {"a price", [] { set_item_property(1, ItemProperty::price, 2.0); }, true},
        {"a new item", [] { create_item(); }, true},
        {"an item deleted", [] { delete_item(2); }, true},
        {"a payment", [] { record_payment("ann", 5.0); }, true},
        {"a lock", [] { set_user_property("ann", UserProperty::locked, std::int64_t{1}); }, true},
        {"a statement alone",
         [] { set_value_table("Items", "ID", std::int64_t{1}, "Stock", std::int64_t{9}); }, true},
        {"History alone", [] { append_history({.mode = "Admin", .action = "Event", .description = "x"}); },
         false},
        {"a price rolled back",
         [] {
             Connection connection;
             Transaction transaction(connection);
             set_value_table("Items", "ID", std::int64_t{1}, "Price", 7.0);
         },
         false},
        {"a price that changes no row",
         [] { set_value_table("Items", "ID", std::int64_t{99}, "Price", 7.0); }, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.change);
        on_another_counter(test.work);
        EXPECT_EQ(heard_within(std::chrono::milliseconds(test.heard ? 2000 : 200)), test.heard);
    }
    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{1}, "Price"), Value{2.0});

    // This counter's own change is its windows' own business.
    set_item_property(1, ItemProperty::price, 3.0);
    EXPECT_FALSE(heard_within(std::chrono::milliseconds(200)));
}

// A connection opened again has missed what was told meanwhile: the windows read again once it is back.
TEST_F(BooksChanges, AConnectionOpenedAgainListensAgainAndSaysItMayHaveMissedSome) {
    SKIP_WITHOUT_TEST_SERVER();
    const int socket = get_books_changes_socket();
    ASSERT_GE(socket, 0);
    ::shutdown(socket, SHUT_RDWR);
    EXPECT_FALSE(take_books_changes());  // the connection's end is read, and nothing was heard
    EXPECT_EQ(get_books_changes_socket(), -1);

    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{1}, "Stock"), Value{std::int64_t{3}});
    EXPECT_GE(get_books_changes_socket(), 0);
    EXPECT_TRUE(take_books_changes());
    EXPECT_FALSE(take_books_changes());
    on_another_counter([] { set_item_property(1, ItemProperty::stock, std::int64_t{4}); });
    EXPECT_TRUE(heard_within(std::chrono::milliseconds(2000)));
}

// The connection lost while the COMMIT is on the server (made slow by a deferred trigger): the server
// commits, the counter never hears. Tried again with the server back, the request finds the purchase booked
// and it is booked once; with the server away, the failure says the purchase is unresolved, and the request
// tells once the server is back.
TEST_F(BooksChanges, APurchaseWhoseCommitsAnswerWasLostIsToldByItsRequest) {
    SKIP_WITHOUT_TEST_SERVER();
    execute_sql(R"sql(CREATE FUNCTION slow_commit() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN PERFORM pg_sleep(0.5); RETURN NULL; END')sql");
    execute_sql(R"sql(CREATE CONSTRAINT TRIGGER slow_commit AFTER INSERT ON "Purchase Requests"
DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_commit())sql");
    const std::string server = books_server();
    std::thread cut;
    const auto lose_the_answer = [&cut](bool server_away) {
        set_before_commit_hook([&cut, server_away] {
            cut = std::thread([server_away, socket = get_books_changes_socket()] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // Chosen while the counter waits for its COMMIT, and before it can hear of the cut.
                if (server_away) {
                    choose_books_server("host=/nonexistent/tuckbook connect_timeout=1");
                }
                ::shutdown(socket, SHUT_RD);
            });
        });
    };
    const auto history_rows = [] { return query_value(R"sql(SELECT COUNT(*) FROM History)sql"); };

    lose_the_answer(false);
    const Outcome<PurchaseDone> bought =
        purchase_item({.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 1});
    cut.join();
    ASSERT_TRUE(std::holds_alternative<PurchaseDone>(bought));
    EXPECT_EQ(history_rows(), Value{std::int64_t{1}});
    EXPECT_EQ(get_value_table("Users", "Username", std::string("ann"), "Balance"), Value{8.5});

    lose_the_answer(true);
    std::string request;
    try {
        purchase_item({.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 1});
        ADD_FAILURE() << "the purchase was reported done";
    } catch (const UnresolvedPurchaseError& failure) {
        request = failure.request();
        EXPECT_TRUE(is_lost_books(failure));
    }
    cut.join();
    choose_books_server(server);
    ASSERT_FALSE(request.empty());
    // The commit the counter gave up on ends on the server within its half second.
    for (int wait = 0; wait < 300 && history_rows() != Value{std::int64_t{2}}; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(is_purchase_written(request));
    EXPECT_FALSE(is_purchase_written(request + "0"));
    EXPECT_EQ(history_rows(), Value{std::int64_t{2}});
    EXPECT_EQ(get_value_table("Users", "Username", std::string("ann"), "Balance"), Value{7.0});
}

// A payment knows no request: with its commit's answer lost it is not tried again, which would charge it
// twice once the first commit ends on the server; the failure says it may have been written.
TEST_F(BooksChanges, APaymentWhoseCommitsAnswerWasLostIsNotWrittenTwice) {
    SKIP_WITHOUT_TEST_SERVER();
    execute_sql(R"sql(CREATE FUNCTION slow_commit() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN PERFORM pg_sleep(0.5); RETURN NULL; END')sql");
    execute_sql(R"sql(CREATE CONSTRAINT TRIGGER slow_commit AFTER UPDATE ON "Users"
DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_commit())sql");
    std::thread cut;
    set_before_commit_hook([&cut] {
        cut = std::thread([socket = get_books_changes_socket()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::shutdown(socket, SHUT_RD);
        });
    });
    try {
        record_payment("ann", 2.5);
        ADD_FAILURE() << "the payment was reported done";
    } catch (const DatabaseError& failure) {
        EXPECT_EQ(failure.sqlstate(), commit_answer_lost) << failure.what();
    }
    cut.join();
    const auto balance = [] { return get_value_table("Users", "Username", std::string("ann"), "Balance"); };
    for (int wait = 0; wait < 300 && balance() == Value{10.0}; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // what a second attempt would have written
    EXPECT_EQ(balance(), Value{12.5});
    EXPECT_EQ(query_value(R"sql(SELECT COUNT(*) FROM History)sql"), Value{std::int64_t{1}});
}

// The server ends the session inside the purchase, on every attempt: nothing was written, the failure
// says the books could not be reached, and the next purchase goes through once the server lets it.
TEST_F(BooksChanges, APurchaseLostBeforeItsCommitIsAbsentAndTheNextGoesThrough) {
    SKIP_WITHOUT_TEST_SERVER();
    execute_sql(R"sql(CREATE FUNCTION end_session() RETURNS trigger LANGUAGE plpgsql AS
'BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NEW; END')sql");
    execute_sql(R"sql(CREATE TRIGGER end_session BEFORE INSERT ON "Purchase Requests" FOR EACH ROW
EXECUTE FUNCTION end_session())sql");
    // The purchase sends its commit with its writes, so the counter cannot tell that the server never ran
    // it: the purchase is in doubt, and its request says it was not written.
    std::string request;
    try {
        purchase_item({.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 1});
        ADD_FAILURE() << "the purchase was reported done";
    } catch (const UnresolvedPurchaseError& failure) {
        EXPECT_TRUE(is_lost_books(failure)) << failure.what();
        request = failure.request();
    }
    execute_sql(R"sql(DROP TRIGGER end_session ON "Purchase Requests")sql");
    ASSERT_FALSE(request.empty());
    EXPECT_FALSE(is_purchase_written(request));
    EXPECT_EQ(query_value(R"sql(SELECT COUNT(*) FROM History)sql"), Value{std::int64_t{0}});
    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{1}, "Stock"), Value{std::int64_t{3}});
    EXPECT_TRUE(std::holds_alternative<PurchaseDone>(
        purchase_item({.buyer = Buyer::user, .username = "ann", .item_identifier = 1, .quantity = 1})));
    EXPECT_EQ(get_value_table("Items", "ID", std::int64_t{1}, "Stock"), Value{std::int64_t{2}});
}

// A dead connection on TCP (a cable pulled) is given up on within seconds, unless the URL says otherwise.
TEST_F(BooksChanges, ADeadConnectionIsGivenUpOnWithinSeconds) {
    SKIP_WITHOUT_TEST_SERVER();
    Connection connection;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfo(connection.server_handle()), &PQconninfoFree);
    std::map<std::string, std::string> set;
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        if (option->val != nullptr) {
            set[option->keyword] = option->val;
        }
    }
    EXPECT_EQ(set["connect_timeout"], "5");
    EXPECT_EQ(set["tcp_user_timeout"], "5000");
    EXPECT_EQ(set["keepalives_idle"], "10");
    EXPECT_EQ(set["keepalives_interval"], "2");
    EXPECT_EQ(set["keepalives_count"], "3");
    EXPECT_EQ(query_value("SHOW statement_timeout"), Value{std::string("15s")});
}
