#include "data_fixture.h"

namespace {

struct Message {
    std::int64_t priority;
    std::string text;
    bool operator==(const Message&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Message& message) {
    return stream << message.priority << ": " << message.text;
}

std::vector<Message> messages(const std::string& username) {
    std::vector<Message> found;
    for (const Row& row : get_notifications(username)) {
        EXPECT_EQ(row.size(), 4u);
        EXPECT_EQ(row[1], Value{username});
        found.push_back({std::get<std::int64_t>(row[2]), std::get<std::string>(row[3])});
    }
    return found;
}

// What the Users window does for a payment: store the new balance, then tell the user.
void record_payment(const std::string& username, double amount) {
    const double balance = std::get<double>(get_value_table("Users", "Username", username, "Balance"));
    set_value_table("Users", "Username", username, "Balance", balance + amount);
    append_notifications(username, 1, amount);
}

void set_balance(const std::string& username, double balance) {
    set_value_table("Users", "Username", username, "Balance", balance);
    append_notifications(username, 0, balance);
}

}  // namespace

TEST_F(DataStore, BalanceMessagesMergeSoAUserNeverMeetsAPile) {
    insert_user("ann", 1.5);
    insert_user("bob", 0.0);
    append_notifications("bob", 1, 4.0);  // another user's messages stay out of it

    record_payment("ann", 5.0);
    EXPECT_EQ(messages("ann"), (std::vector<Message>{{1, "$5.00 has been added to your balance."}}));

    // The second payment merges the two messages into one that tells the stored balance.
    record_payment("ann", 3.0);
    EXPECT_EQ(messages("ann"), (std::vector<Message>{{0, "Your balance has been set to $9.50."}}));

    record_payment("ann", 2.0);
    EXPECT_EQ(messages("ann"), (std::vector<Message>{{0, "Your balance has been set to $9.50."},
                                                     {1, "$2.00 has been added to your balance."}}));

    set_balance("ann", 10.0);
    EXPECT_EQ(messages("ann"), (std::vector<Message>{{0, "Your balance has been set to $10.00."}}));

    set_balance("ann", -1234.5);
    EXPECT_EQ(messages("ann"), (std::vector<Message>{{0, "Your balance has been set to -$1,234.50."}}));
    EXPECT_EQ(messages("bob"), (std::vector<Message>{{1, "$4.00 has been added to your balance."}}));
}

TEST_F(DataStore, OtherMessagesAreStoredUnchangedAndNeverMerged) {
    insert_user("ann");
    append_notifications("ann", 5, std::string("Welcome back!"));
    append_notifications("ann", 5, std::string("Welcome back!"));
    append_notifications("ann", -1, std::string("First of all"));
    set_balance("ann", 2.0);
    EXPECT_EQ(messages("ann"), (std::vector<Message>{{-1, "First of all"},
                                                     {0, "Your balance has been set to $2.00."},
                                                     {5, "Welcome back!"},
                                                     {5, "Welcome back!"}}));
    EXPECT_TRUE(messages("nobody").empty());

    EXPECT_THROW(append_notifications("ann", 0, std::string("$2.00")), std::invalid_argument);
    EXPECT_THROW(append_notifications("ann", 1, std::string("$2.00")), std::invalid_argument);
    EXPECT_THROW(append_notifications("ann", 2, 2.0), std::invalid_argument);
    EXPECT_EQ(messages("ann").size(), 4u);
}

TEST_F(DataStore, AFailedMergeKeepsTheWaitingMessages) {
    // The server's foreign key refuses a message for no user in the first place.
    SKIP_ON_TEST_SERVER();
    // No such user: the balance read fails, and the delete of the first connection is rolled back.
    append_notifications("ghost", 1, 5.0);
    EXPECT_THROW(append_notifications("ghost", 1, 3.0), std::runtime_error);
    EXPECT_EQ(messages("ghost"), (std::vector<Message>{{1, "$5.00 has been added to your balance."}}));
}
