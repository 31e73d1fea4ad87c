// What a counter says when the books could not be reached during an action: nothing written, something
// written before the failure, a change whose commit's answer was lost, or such a purchase, looked up by its
// request as often as the user checks again.
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/books_changes.h"
#include "data/data.h"
#include "data/database.h"
#include "testing/test_driver.h"
#include "windows/follow_books.h"

using namespace ui::testing;

TEST(ReportLostBooks, SaysTrulyWhatWasWrittenAndLeavesOtherFailuresAlone) {
    init_storage();
    const DatabaseError lost("The books' server: server closed the connection unexpectedly", SQLITE_IOERR,
                             "08006");
    const DatabaseError unreachable("The books' server could not be reached", SQLITE_CANTOPEN, "08001");
    EXPECT_TRUE(run_script([&] { return report_lost_books(lost, get_books_writes()); },
                           {expect_popup("Connection Lost", connection_lost_text), press(Qt::Key_Return)}));
    EXPECT_TRUE(run_script([&] { return report_lost_books(unreachable, get_books_writes()); },
                           {expect_popup("Connection Lost", connection_lost_text), press(Qt::Key_Return)}));
    EXPECT_TRUE(run_script(
        [&] { return report_lost_books(lost, get_books_writes() - 1); },
        {expect_popup("Connection Lost", connection_lost_after_write_text), press(Qt::Key_Return)}));
    const DatabaseError in_doubt("The books' server: server closed the connection unexpectedly", SQLITE_IOERR,
                                 "08007");
    EXPECT_TRUE(
        run_script([&] { return report_lost_books(in_doubt, get_books_writes()); },
                   {expect_popup("Connection Lost", connection_lost_in_doubt_text), press(Qt::Key_Return)}));
    // Not the books out of reach: not this popup's to report.
    EXPECT_FALSE(run_script(
        [] {
            return report_lost_books(DatabaseError("UNIQUE constraint failed", SQLITE_CONSTRAINT, "23505"),
                                     0);
        },
        {}));
    EXPECT_FALSE(run_script([] { return report_lost_books(std::runtime_error("other"), 0); }, {}));
}

TEST(ReportLostBooks, APurchaseInDoubtIsLookedUpByItsRequestUntilTheBooksAnswer) {
    init_storage();
    const UnresolvedPurchaseError in_doubt("The books' server: server closed the connection unexpectedly",
                                           "0123456789abcdef0123456789abcdef");
    const Step doubt = expect_popup("Connection Lost", purchase_unresolved_text);
    // Later: nothing is looked up, and the popup said the purchase may have been written.
    EXPECT_TRUE(run_script([&] { return report_lost_books(in_doubt, get_books_writes()); },
                           {doubt, press(Qt::Key_Escape)}));
    EXPECT_TRUE(run_script([&] { return report_lost_books(in_doubt, get_books_writes()); },
                           {doubt, press(Qt::Key_Return),
                            expect_popup("Purchase Not Written", "The purchase was not written; try again."),
                            press(Qt::Key_Return)}));
    {
        Connection connection;
        Statement booked = connection.prepare(
            R"sql(INSERT INTO "Purchase Requests" ("Request", "Purchase ID") VALUES (?1, 1))sql");
        booked.bind(1, in_doubt.request());
        booked.step();
    }
    EXPECT_TRUE(run_script(
        [&] { return report_lost_books(in_doubt, get_books_writes()); },
        {doubt, press(Qt::Key_Return),
         expect_popup("Purchase Written", "The purchase was written after all."), press(Qt::Key_Return)}));
}
