// The administrator's operations on items and users: what each one writes when done, that each refusal
// writes nothing at all, and that the checks and the payment read the books as stored, not as a window
// read them earlier.
#include <sqlite3.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "data/data_root.h"
#include "data/journal.h"
#include "data/operations_admin.h"
#include "data_fixture.h"

namespace {

class AdminOperations : public DataStore {
  protected:
    void SetUp() override {
        DataStore::SetUp();
        init_purchases();
        insert_user("ann", -4.0, "Ann", "Lee");
        insert_user("bob", 1e308, "Bob", "Jones");
        execute_sql(R"sql(INSERT INTO Items ("ID", "Name", "Price", "Profit", "Stock", "Barcode")
            VALUES (1, 'Cola', 1.25, 0.5, 20, NULL), (2, 'Gum', 0.5, 0.25, 3, '123'))sql");
        append_purchases(10, {.username = "ann", .item_identifier = 1});
    }
};

// Every row of every table an operation may write.
std::vector<Rows> books() {
    std::vector<Rows> tables;
    for (const char* table : {"Users", "Items", "Notifications", "History", "Journal", "Purchases"}) {
        tables.push_back(get_data_table(table));
    }
    return tables;
}

// What an operation gave back, without what it did: its refusal, "taken", or "done".
template <typename... Done>
std::string outcome_of(const std::variant<Done...>& outcome) {
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
        switch (*refusal) {
            case Refusal::out_of_stock:
                return "out_of_stock";
            case Refusal::item_missing:
                return "item_missing";
            case Refusal::user_missing:
                return "user_missing";
            case Refusal::not_finite:
                return "not_finite";
        }
    }
    if constexpr ((std::is_same_v<Done, ValueTaken> || ...)) {
        if (std::holds_alternative<ValueTaken>(outcome)) {
            return "taken";
        }
    }
    return "done";
}

// Every entry, oldest first.
std::vector<JournalEntry> journal() {
    return get_journal_since("", "");
}

// A second connection of its own, as a second counter would have: it writes behind the first one's back.
void write_elsewhere(const std::string& sql) {
    another_counter_execute(sql);
}

const double infinity = std::numeric_limits<double>::infinity();

}  // namespace

TEST_F(AdminOperations, EachRefusalWritesNothing) {
    struct Case {
        const char* what;
        std::function<std::string()> operation;
        const char* refused;
    };
    const std::vector<Case> cases{
        {"a property of an item no one has",
         [] { return outcome_of(set_item_property(9, ItemProperty::stock, Value{std::int64_t{1}})); },
         "item_missing"},
        {"an ID another item holds",
         [] { return outcome_of(set_item_property(1, ItemProperty::id, Value{std::int64_t{2}})); }, "taken"},
        {"a name another item holds, to the letter",
         [] { return outcome_of(set_item_property(1, ItemProperty::name, Value{std::string("Gum")})); },
         "taken"},
        {"a barcode another item holds",
         [] { return outcome_of(set_item_property(1, ItemProperty::barcode, Value{std::string("123")})); },
         "taken"},
        {"a price beyond what a number holds",
         [] { return outcome_of(set_item_property(1, ItemProperty::price, Value{infinity})); }, "not_finite"},
        {"a picture for an item no one has",
         [] { return outcome_of(set_item_picture(9, Blob{std::byte{1}})); }, "item_missing"},
        {"an item no one has deleted", [] { return outcome_of(delete_item(9)); }, "item_missing"},
        {"a name of a user no one is",
         [] {
             return outcome_of(set_user_property("cy", UserProperty::first_name, Value{std::string("C")}));
         },
         "user_missing"},
        {"a balance of a user no one is", [] { return outcome_of(set_user_balance("cy", 5.0)); },
         "user_missing"},
        {"a balance that is no number", [] { return outcome_of(set_user_balance("ann", infinity)); },
         "not_finite"},
        {"a payment of a user no one is", [] { return outcome_of(record_payment("cy", 5.0)); },
         "user_missing"},
        {"a payment that takes the balance past what a number holds",
         [] { return outcome_of(record_payment("bob", 1e308)); }, "not_finite"},
        {"a user no one is deleted", [] { return outcome_of(delete_user("cy")); }, "user_missing"},
        {"a log-in as a user no one is", [] { return outcome_of(log_in_as_user("cy")); }, "user_missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rows> before = books();
        EXPECT_EQ(c.operation(), c.refused);
        EXPECT_EQ(books(), before);
    }
}

// What each operation writes besides its own row: the journal entry, the notification, the History row,
// the purchases that follow the item.
TEST_F(AdminOperations, EachDoneWritesItsChangeWithWhatGoesWithIt) {
    const ItemCreated created = create_item();
    EXPECT_EQ(created.identifier, 3);
    EXPECT_EQ(created.name, "New Item 1");

    // An item keeps its own name and barcode: only another item's holding them refuses them.
    const ItemPropertyOutcome same_name = set_item_property(2, ItemProperty::name, Value{std::string("Gum")});
    ASSERT_TRUE(std::holds_alternative<PropertySet>(same_name));
    EXPECT_EQ(std::get<PropertySet>(same_name).value_old, Value{std::string("Gum")});
    // Any number of items have no barcode.
    EXPECT_EQ(outcome_of(set_item_property(2, ItemProperty::barcode, Value{})), "done");
    EXPECT_EQ(outcome_of(set_item_property(1, ItemProperty::id, Value{std::int64_t{7}})), "done");
    EXPECT_EQ(get_purchase_parties(10), (PurchaseParties{.username = "ann", .item_identifier = 7}));

    const Outcome<PictureSet> added = set_item_picture(7, Blob{std::byte{1}});
    ASSERT_TRUE(std::holds_alternative<PictureSet>(added));
    EXPECT_FALSE(std::get<PictureSet>(added).had_picture);
    ASSERT_TRUE(std::holds_alternative<PictureSet>(set_item_picture(7, std::nullopt)));
    EXPECT_EQ(get_value_table("Items", "ID", Value{std::int64_t{7}}, "Image"), Value{});

    const Outcome<ItemDeleted> deleted = delete_item(7);
    ASSERT_TRUE(std::holds_alternative<ItemDeleted>(deleted));
    EXPECT_EQ(std::get<ItemDeleted>(deleted).stock, 20);
    EXPECT_EQ(get_purchase_parties(10),
              (PurchaseParties{.username = "ann", .item_identifier = std::nullopt}));

    EXPECT_EQ(outcome_of(set_user_property("ann", UserProperty::locked, Value{std::int64_t{1}})), "done");
    const Outcome<BalanceSet> set = set_user_balance("ann", 2.5);
    ASSERT_TRUE(std::holds_alternative<BalanceSet>(set));
    EXPECT_EQ(std::get<BalanceSet>(set).balance_old, -4.0);
    EXPECT_EQ(outcome_of(log_in_as_user("ann")), "done");

    const std::string ann = "Ann Lee (ann)";
    EXPECT_EQ(journal(), (std::vector<JournalEntry>{
                             {journal_admin, "Item Created", "New Item 1 (ID 3)"},
                             {journal_admin, "Name Set", "Gum (ID 2)", "Gum", "Gum"},
                             {journal_admin, "Barcode Set", "Gum (ID 2)", "123"},
                             {journal_admin, "ID Set", "Cola (ID 1)", "1", "7"},
                             {journal_admin, "Picture Added", "Cola (ID 7)"},
                             {journal_admin, "Picture Removed", "Cola (ID 7)"},
                             {journal_admin, "Item Deleted", "Cola (ID 7)", "20"},
                             {journal_admin, "Locked Set", ann, "False", "True"},
                             {journal_admin, "Balance Set", ann, "-$4.00", "$2.50"},
                             {journal_admin, "Logged In As User", ann},
                         }));
    ASSERT_EQ(get_notifications("ann").size(), 1U);
    EXPECT_EQ(get_notifications("ann")[0][3], Value{std::string("Your balance has been set to $2.50.")});

    // The user goes with the messages waiting; the History rows that name the user stay.
    ASSERT_TRUE(std::holds_alternative<PaymentRecorded>(record_payment("ann", 1.0)));
    const Outcome<UserDeleted> gone = delete_user("ann");
    ASSERT_TRUE(std::holds_alternative<UserDeleted>(gone));
    EXPECT_EQ(std::get<UserDeleted>(gone).balance, 3.5);
    EXPECT_EQ(query_value(R"sql(SELECT COUNT(*) FROM Notifications WHERE "Username" = 'ann')sql"),
              Value{std::int64_t{0}});
    EXPECT_EQ(get_data_table("History").size(), 1U);
    EXPECT_EQ(journal().back(), (JournalEntry{journal_admin, "User Deleted", ann, "$3.50"}));
}

TEST_F(AdminOperations, APaymentIsItsHistoryRowAndNotificationAddedToTheStoredBalanceInCents) {
    const Outcome<PaymentRecorded> paid = record_payment("ann", 10.0);
    ASSERT_TRUE(std::holds_alternative<PaymentRecorded>(paid));
    const PaymentRecorded& recorded = std::get<PaymentRecorded>(paid);
    EXPECT_EQ(recorded.balance_old, -4.0);
    EXPECT_EQ(recorded.balance_new, 6.0);
    const Rows history = get_data_table("History");
    ASSERT_EQ(history.size(), 1U);
    // ID, Date, Time, User, Mode, Action, Description, Total, Old Balance, New Balance, Old Stock, New Stock,
    // Profit
    EXPECT_EQ(history[0][0], Value{recorded.history_identifier});
    EXPECT_EQ(Row(history[0].begin() + 3, history[0].end()),
              (Row{std::string("Ann Lee (ann)"), std::string("Admin"), std::string("Payment"),
                   std::string("$10.00 added"), 10.0, -4.0, 6.0, Value{}, Value{}, Value{}}));
    EXPECT_EQ(get_notifications("ann")[0][3], Value{std::string("$10.00 has been added to your balance.")});
    // No journal entry: History records the payment.
    EXPECT_TRUE(journal().empty());

    // In whole cents: 0.20 + 0.10 is 0.30, not 0.30000000000000004.
    insert_user("cy", 0.2);
    ASSERT_TRUE(std::holds_alternative<PaymentRecorded>(record_payment("cy", 0.1)));
    EXPECT_EQ(get_value_table("Users", "Username", Value{std::string("cy")}, "Balance"), Value{0.3});
}

// A second writer changed the books after the window read them: the payment adds to the balance it finds,
// and the checks see the item gone and the value taken, writing nothing.
TEST_F(AdminOperations, WhatChangedBehindTheWindowsBackIsNeitherLostNorWrittenOver) {
    const Value listed = get_value_table("Users", "Username", Value{std::string("ann")}, "Balance");
    ASSERT_EQ(listed, Value{-4.0});
    write_elsewhere(R"sql(UPDATE Users SET "Balance" = -5.25 WHERE "Username" = 'ann')sql");  // a purchase
    const Outcome<PaymentRecorded> paid = record_payment("ann", 10.0);
    ASSERT_TRUE(std::holds_alternative<PaymentRecorded>(paid));
    EXPECT_EQ(std::get<PaymentRecorded>(paid).balance_old, -5.25);
    EXPECT_EQ(get_value_table("Users", "Username", Value{std::string("ann")}, "Balance"), Value{4.75});
    EXPECT_EQ(get_data_table("History")[0][8], Value{-5.25});

    // The window found the name and barcode free; another counter took them before the Save.
    write_elsewhere(R"sql(UPDATE Items SET "Name" = 'Lemonade', "Barcode" = '999' WHERE "ID" = 2)sql");
    std::vector<Rows> before = books();
    EXPECT_EQ(outcome_of(set_item_property(1, ItemProperty::name, Value{std::string("Lemonade")})), "taken");
    EXPECT_EQ(outcome_of(set_item_property(1, ItemProperty::barcode, Value{std::string("999")})), "taken");
    EXPECT_EQ(books(), before);

    // And deleted the item and the user the window still lists.
    write_elsewhere(R"sql(DELETE FROM Items WHERE "ID" = 1; DELETE FROM Users WHERE "Username" = 'bob')sql");
    before = books();
    EXPECT_EQ(outcome_of(set_item_property(1, ItemProperty::stock, Value{std::int64_t{5}})), "item_missing");
    EXPECT_EQ(outcome_of(record_payment("bob", 1.0)), "user_missing");
    EXPECT_EQ(outcome_of(set_user_balance("bob", 1.0)), "user_missing");
    EXPECT_EQ(books(), before);
}
