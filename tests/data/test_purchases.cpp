// Purchases follow their user and item through the changes of Users and Items, in the change's own
// transaction.
#include <optional>
#include <stdexcept>
#include <string>

#include "data_fixture.h"

namespace {

class Purchases : public DataStore {
  protected:
    void SetUp() override {
        DataStore::SetUp();
        init_purchases();
        insert_user("ann");
        insert_user("bob");
        execute_sql(R"sql(INSERT INTO Items ("ID", "Name") VALUES (1, 'Cola'), (2, 'Chips'))sql");
        append_purchases(10, {.username = "ann", .item_identifier = 1});
        append_purchases(11, {.username = "bob", .item_identifier = 2});
        append_purchases(12, {.username = std::nullopt, .item_identifier = 1});  // a guest's
    }
};

PurchaseParties parties_of(std::int64_t purchase) {
    return get_purchase_parties(purchase).value_or(
        PurchaseParties{.username = "none", .item_identifier = -1});
}

}  // namespace

TEST_F(Purchases, FollowTheItemsIDAndForgetWhatIsDeleted) {
    set_value_table("Items", "Name", std::string("Cola"), "ID", std::int64_t{7});
    EXPECT_EQ(parties_of(10), (PurchaseParties{.username = "ann", .item_identifier = 7}));
    EXPECT_EQ(parties_of(12), (PurchaseParties{.username = std::nullopt, .item_identifier = 7}));

    // A deleted item's ID, and a deleted user's name, may be given again: the purchases no longer name them.
    delete_entry_table("Items", "ID", std::int64_t{2});
    delete_entry_table("Users", "Username", std::string("ann"));
    EXPECT_EQ(parties_of(10), (PurchaseParties{.username = std::nullopt, .item_identifier = 7}));
    EXPECT_EQ(parties_of(11), (PurchaseParties{.username = "bob", .item_identifier = std::nullopt}));

    // Inside a transaction that fails, nothing of it stays: neither the change nor its carrying over.
    EXPECT_THROW(in_transaction([] {
                     set_value_table("Items", "ID", std::int64_t{7}, "ID", std::int64_t{8});
                     throw std::runtime_error("stopped");
                 }),
                 std::runtime_error);
    EXPECT_EQ(parties_of(10).item_identifier, 7);
    EXPECT_EQ(get_purchase_parties(99), std::nullopt);
}

// An ID another item holds is refused, and the purchases keep the ID they had.
TEST_F(Purchases, ARefusedIDChangesNothing) {
    EXPECT_THROW(set_value_table("Items", "ID", std::int64_t{1}, "ID", std::int64_t{2}), DatabaseError);
    EXPECT_EQ(parties_of(10).item_identifier, 1);
    EXPECT_EQ(parties_of(11).item_identifier, 2);
}

// A database from before Purchases: the changes go on, with nothing to carry over.
TEST_F(Purchases, ADatabaseWithoutThemChangesAsBefore) {
    execute_sql("DROP TABLE Purchases");
    set_value_table("Items", "ID", std::int64_t{1}, "ID", std::int64_t{3});
    delete_entry_table("Users", "Username", std::string("ann"));
    EXPECT_EQ(query_value(R"sql(SELECT COUNT(*) FROM Items WHERE "ID" = 3)sql"), Value{std::int64_t{1}});
    EXPECT_EQ(query_value("SELECT COUNT(*) FROM Users"), Value{std::int64_t{1}});
}
