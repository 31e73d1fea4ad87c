// The Stock window: the low items first in red, Receive and Count of the selected item written against the
// stored stock, the refusals that write nothing, and the shopping list exported as CSV and as a PDF.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemModel>
#include <QBrush>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "admin/stock.h"
#include "data/database.h"
#include "data/journal.h"
#include "data/operations_admin.h"
#include "data/operations_stock.h"
#include "testing/test_driver.h"
#include "ui/event_keys.h"
#include "ui/window.h"
#include "windows/store/store_fixture.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

namespace key = keys::stock;
const std::string stock_title = ui::main_title("Stock");

// Cola costs $0.90 (price less profit) and stands above its level; Gum is at or below its level with 7 to
// buy; Tea has no level and is never low.
void add_stock_items() {
    // Gum has 3 in stock, which is not above its level of 4, so 10 - 3 = 7 are to be bought. Cola
    // has 20 against a level of 5 and needs none, although it is short of its 24.
    store_fixture::add_items({{.id = 1, .name = "Cola", .price = 1.25, .stock = 20, .profit = 0.35},
                              {.id = 2, .name = "Gum", .price = 0.3, .stock = 3, .profit = 0.1},
                              {.id = 3, .name = "Tea", .price = 1.0, .stock = 7}});
    Connection connection;
    // The levels are written by SQL once the items exist, since each update finds its row by ID.
    // Tea gets no update, so its level and restock number stay unset and appear as "-".
    connection.execute(R"sql(UPDATE Items SET "Reorder Level" = 5, "Restock To" = 24 WHERE "ID" = 1)sql");
    connection.execute(R"sql(UPDATE Items SET "Reorder Level" = 4, "Restock To" = 10 WHERE "ID" = 2)sql");
}

// Reads the stored stock directly and not what the window displays, so a test can tell a real
// write from a mere change on screen.
std::int64_t stock_of(std::int64_t identifier) {
    return value_whole_number(get_value_table("Items", "ID", Value{identifier}, "Stock"));
}

// The rows' backgrounds as the table's model gives them, a colour name or "" for the table's own.
Step expect_backgrounds(const std::vector<std::string>& colours) {
    // The first cell of each row stands for the whole row.
    return check("the rows' backgrounds", [colours](ui::Window& window) {
        const QAbstractItemModel* model = qobject_cast<QTableView*>(window.widget(key::table))->model();
        std::vector<std::string> shown;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QVariant brush = model->index(row, 0).data(Qt::BackgroundRole);
            // An invalid variant means the model sets no background, which is noted as "". A set
            // colour is compared in the "#rrggbb" form that QColor::name gives, so the expected
            // colours have to be in that form too.
            shown.push_back(brush.isValid() ? brush.value<QBrush>().color().name().toStdString() : "");
        }
        // A mismatch is recorded as a failure of the test without leaving the step, so the script
        // carries on.
        EXPECT_EQ(shown, colours);
    });
}

// Checks a popup and then presses Return on it, as one step that fits into a brace list of steps.
// On a question Return means yes, so this serves for confirming as well as for dismissing a
// report.
Step answered(const std::string& title, const std::string& text) {
    return act("the popup " + title, [title, text](ui::Window& window) {
        expect_popup(title, text).action(window);
        press(Qt::Key_Return).action(window);
    });
}

// Binary mode keeps the "\r\n" line ends as they are in the file. A file that cannot be opened
// gives an empty string, which then fails the comparison made by the caller.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives each test a fresh storage with the three items, and a home directory of its own below the
// working directory, so that the folder offered by the save dialog is known and lies outside the
// real home.
class WindowStock : public testing::Test {
  protected:
    void SetUp() override {
        init_storage();
        const char* home = std::getenv("HOME");
        // The value is copied into a string, because the pointer from getenv may no longer hold
        // the old value once setenv has run. The optional keeps "not set" apart from "set but
        // empty".
        home_before_ = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
        std::filesystem::create_directory("home");
        // The path is made absolute since HOME should not depend on the working directory, and
        // since the export test compares the dialog's folder with it.
        home_ = std::filesystem::absolute("home").string();
        setenv("HOME", home_.c_str(), 1);
        add_stock_items();
    }
    // The environment belongs to the whole process, so HOME goes back to what it was for the tests
    // that follow, or is removed if it was not set before.
    void TearDown() override {
        if (home_before_) {
            setenv("HOME", home_before_->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }
    std::string home_;

  private:
    std::optional<std::string> home_before_;
};

}  // namespace

// The whole road: the low item first in red; a delivery of Cola; a count that finds three missing, worth
// $2.70 at cost; a second count after a purchase the window did not see is against the stored stock.
TEST_F(WindowStock, ReceivesAndCountsTheSelectedItemAgainstTheStoredStock) {
    // Cells run ID, name, stock, reorder level, restock number and number to buy. Searching "co"
    // leaves Cola as the single match, which selects it. Return asks to receive the typed quantity
    // and End asks to count it, and nothing is written until the question is confirmed. " 12 "
    // shows that blanks around the number are ignored. After a write the search and quantity are
    // cleared, while Cola stays selected as row 1.
    const WindowState left = run_script(
        window_stock,
        {expect_title(stock_title),
         expect_table_rows(key::table, {{"2", "Gum", "3", "4", "10", "7"},
                                        {"1", "Cola", "20", "5", "24", "-"},
                                        {"3", "Tea", "7", "-", "-", "-"}}),
         expect_backgrounds({ui::colour_red, "", ""}), expect_text(key::selection, "None"),
         type(key::search, "co"), expect_text(key::selection, "Cola"),
         expect_colour(key::selection, ui::colour_green), type(key::quantity, " 12 "), press(Qt::Key_Return),
         expect_popup("Confirm Receive Stock", "Add 12 to the selected item's stock?"), press(Qt::Key_Return),
         answered("Stock Received", "The selected item's stock has been raised from 20 to 32."),
         // Read afresh with the search cleared and Cola still selected.
         expect_table_rows(key::table, {{"2", "Gum", "3", "4", "10", "7"},
                                        {"1", "Cola", "32", "5", "24", "-"},
                                        {"3", "Tea", "7", "-", "-", "-"}}),
         expect_text(key::search, ""), expect_text(key::quantity, ""), expect_selected_rows(key::table, {1}),
         type(key::quantity, "29"), press(Qt::Key_End),
         expect_popup("Confirm Count Stock", "Set the selected item's stock to 29, as counted?"),
         press(Qt::Key_Return),
         answered("Stock Counted", "Counted 29: 3 fewer than expected, a loss of $2.70."),
         act("a purchase at the counter",
             [](ui::Window&) {
                 // The window last read a stock of 29 and is not told of this change. The count of
                 // 30 must therefore be reported as 30 - 27 = 3 more, worth 3 x $0.90 = $2.70, and
                 // not as 1 more.
                 set_value_table("Items", "ID", Value{std::int64_t{1}}, "Stock", Value{std::int64_t{27}});
             }),
         type(key::quantity, "30"), click(key::count), press(Qt::Key_Return),
         answered("Stock Counted", "Counted 30: 3 more than expected, $2.70 found."), press(Qt::Key_Escape)});
    EXPECT_EQ(left, WindowState::admin);
    EXPECT_EQ(stock_of(1), 30);
    // The counts come in the order they were made.
    const Rows counts = get_data_table("Stock Counts");
    ASSERT_EQ(counts.size(), 2u);
    // Cell 4 holds the stock expected at the time of the count: 32 after the delivery, then 27
    // after the purchase. Cell 6 holds the worth of the difference, negative for a loss and
    // positive for a find.
    EXPECT_EQ(counts[0][4], Value{std::int64_t{32}});
    EXPECT_EQ(counts[0][6], Value{-2.70});
    EXPECT_EQ(counts[1][4], Value{std::int64_t{27}});
    EXPECT_EQ(counts[1][6], Value{2.70});
    // The lambda is called on the spot so that the finished list can be const. Each entry is
    // boiled down to its action and the stock before and after.
    const std::vector<std::string> actions = [] {
        std::vector<std::string> found;
        for (const Row& entry : get_data_journal()) {
            found.push_back(value_text(entry[4]) + " " + value_text(entry[6]) + " " + value_text(entry[7]));
        }
        return found;
    }();
    // The journal gives the newest entry first. The purchase was written straight into the table
    // and so has no entry here, but its effect shows in the 27 that the last count started from.
    EXPECT_EQ(actions, (std::vector<std::string>{"Stock Counted 27 30", "Stock Counted 32 29",
                                                 "Stock Received 20 32"}));
}

// Every refusal tells why and writes nothing; a question cancelled writes nothing either.
TEST_F(WindowStock, ARefusedOrCancelledQuantityWritesNothing) {
    // A case may leave out the selection, then types a quantity and presses Return to receive or
    // End to count. The two cases without a selection type a valid 5, so the missing item is the
    // sole reason for a refusal. Zero is refused for a delivery but is not among the refused
    // counts, as a shelf can be empty.
    const struct {
        const char* name;
        bool select;
        std::string typed;
        Qt::Key action;
        std::string title, text;
    } cases[] = {
        {"no item", false, "5", Qt::Key_Return, "Missing Selection",
         "An item must be selected to receive its stock."},
        {"no item counted", false, "5", Qt::Key_End, "Missing Selection",
         "An item must be selected to count its stock."},
        {"blank", true, "  ", Qt::Key_Return, "Incomplete Form", "The quantity must not be left blank."},
        {"a word", true, "five", Qt::Key_Return, "Invalid Input",
         "The quantity received must be a whole number greater than zero."},
        {"a fraction counted", true, "2.5", Qt::Key_End, "Invalid Input",
         "The quantity counted must be a non-negative whole number."},
        {"none received", true, "0", Qt::Key_Return, "Invalid Input",
         "The quantity received must be greater than zero."},
        {"fewer than none", true, "-1", Qt::Key_End, "Invalid Input",
         "The quantity counted must not be negative."},
    };
    // Taken once before all the cases; since none of them may write, the same snapshot still has
    // to match at the very end.
    const Rows items = get_data_table("Items");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Script script;
        if (test.select) {
            // Row 0 is Gum, because low items are listed first.
            script.push_back(click_row(key::table, 0));
        }
        script.push_back(type(key::quantity, test.typed));
        script.push_back(press(test.action));
        script.push_back(answered(test.title, test.text));
        // The popup is already closed by the step before, so this Escape closes the window and
        // lets the next case open a new one.
        script.push_back(press(Qt::Key_Escape));
        run_script(window_stock, script);
    }
    // Here the quantity is valid and differs from the stock of 3, so just the Escape on the
    // question keeps it from being written. The 4 stays in the field for another try.
    run_script(window_stock,
               {click_row(key::table, 0), type(key::quantity, "4"), press(Qt::Key_End),
                expect_popup("Confirm Count Stock", "Set the selected item's stock to 4, as counted?"),
                press(Qt::Key_Escape), expect_text(key::quantity, "4"), press(Qt::Key_Escape)});
    EXPECT_EQ(get_data_table("Items"), items);
    EXPECT_TRUE(get_data_table("Stock Counts").empty());
    EXPECT_TRUE(get_data_journal().empty());
}

// What the books refuse where it is written is told, writes nothing, and the list is read afresh: an item
// deleted since the window read it, a stock past the largest whole number, a difference worth more than a
// number holds.
TEST_F(WindowStock, AWriteTheBooksRefuseIsToldAndWritesNothing) {
    // These quantities pass the window's own checks and are refused after the question has been
    // confirmed, because the stored item was changed in the meantime.
    const struct {
        const char* name;
        // Changes the stored item after it was selected in the window and before the action is
        // asked for.
        std::function<void()> meanwhile;
        std::string typed;
        Qt::Key action;
        std::string title, text;
    } cases[] = {
        {"gone", [] { delete_item(2); }, "5", Qt::Key_Return, "Item Unavailable",
         "The selected item no longer exists."},
        {"gone before its count", [] { delete_item(2); }, "5", Qt::Key_End, "Item Unavailable",
         "The selected item no longer exists."},
        {"too many",
         [] { set_value_table("Items", "ID", Value{std::int64_t{2}}, "Stock", Value{INT64_MAX - 4}); }, "5",
         Qt::Key_Return, "Invalid Input", "The stock cannot hold that many more."},
        {"worth too much",
         [] { set_value_table("Items", "ID", Value{std::int64_t{2}}, "Price", Value{1e308}); }, "0",
         Qt::Key_End, "Invalid Input", "The difference counted is worth more than the books can hold."},
    };
    // Row 0 is Gum with ID 2 in every case. "Too many" leaves room for 4 below the largest whole
    // number and then receives 5. "Worth too much" counts 0 where 3 are expected at a cost of
    // about 1e308 each, and three times that is more than a double holds.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case alters or deletes the item, so the storage is removed and built anew, or the
        // next case would start from a changed Gum.
        std::filesystem::remove_all("Data");
        init_storage();
        add_stock_items();
        // Capturing the case by reference is fine here, as run_script finishes before the loop
        // moves on. The typed quantity must still be in its field after the refusal.
        run_script(window_stock,
                   {click_row(key::table, 0), type(key::quantity, test.typed),
                    act("another window writes meanwhile", [&test](ui::Window&) { test.meanwhile(); }),
                    press(test.action), press(Qt::Key_Return), answered(test.title, test.text),
                    check("the list read afresh",
                          [](ui::Window& window) {
                              // For a deleted item both sides are 2, which a list still holding
                              // the old row would miss with 3.
                              EXPECT_EQ(window.table_rows(key::table).size(), get_stock_lines().size());
                          }),
                    expect_text(key::quantity, test.typed), press(Qt::Key_Escape)});
        EXPECT_TRUE(get_data_table("Stock Counts").empty());
        // Deleting the item leaves an entry of its own, which is allowed. As the newest entry
        // comes first, a stock entry written by the refused action would stand in front and fail
        // this.
        EXPECT_TRUE(get_data_journal().empty() ||
                    value_text(get_data_journal().front()[4]) == "Item Deleted");
    }
}

// The shopping list holds the low items only, names guarded as typed text; the CSV is replaced whole and
// readable by its owner only, and the PDF is one page that pdftoppm renders.
TEST_F(WindowStock, ExportsTheShoppingListAsCsvAndAsOnePagePdf) {
    // A name starting with "=" would be read as a formula by a spreadsheet, so the export has to
    // put an apostrophe before it.
    set_value_table("Items", "ID", Value{std::int64_t{3}}, "Name", Value{std::string("=Tea+1")});
    // Tea's stock is 7 as well, and a stock equal to its level already counts as low. With no
    // restock number there is nothing to subtract from, so its number to buy is "-".
    set_value_table("Items", "ID", Value{std::int64_t{3}}, "Reorder Level", Value{std::int64_t{7}});
    std::filesystem::create_directory("home/Downloads");
    // The old file is far longer than the new list, so any part of it left behind would show up in
    // the comparison.
    std::ofstream("list.csv") << std::string(1000, 'x');
    // F5 exports the CSV and F6 the PDF. The answer for the file dialog is given before the
    // question is confirmed, because the dialog opens right after that; expect_file_dialog then
    // checks what it was opened with. An empty answer stands for a cancelled dialog, after which
    // no report follows.
    run_script(window_stock, {press(Qt::Key_F5), answer_file_dialog("list.csv"),
                              answered("Confirm Export List", "Export the shopping list to a CSV file?"),
                              answered("List Exported", "The CSV file has been saved."),
                              expect_file_dialog("Save As", home_ + "/Downloads", "CSV Files (*.csv)"),
                              click(key::export_pdf), answer_file_dialog("list.pdf"),
                              answered("Confirm Export List", "Export the shopping list to a PDF file?"),
                              answered("List Exported", "The PDF file has been saved."),
                              expect_file_dialog("Save As", home_ + "/Downloads", "PDF Files (*.pdf)"),
                              // A dialog cancelled writes nothing.
                              press(Qt::Key_F6), answer_file_dialog(""), press(Qt::Key_Return),
                              expect_title(stock_title), press(Qt::Key_Escape)});
    // Cola is not low and is left out. Lines end in "\r\n", the last one included.
    EXPECT_EQ(read_file("list.csv"), "Item,To Buy\r\nGum,7\r\n'=Tea+1,-\r\n");
    for (const char* file : {"list.csv", "list.pdf"}) {
        struct stat made {};
        ASSERT_EQ(::stat(file, &made), 0);
        // The mask keeps the permission bits and drops the file type that st_mode also carries.
        // 0600 is reading and writing for the owner and nothing for others.
        EXPECT_EQ(made.st_mode & 0777, 0600u) << file;
    }
    EXPECT_TRUE(read_file("list.pdf").starts_with("%PDF-"));
}

TEST_F(WindowStock, NothingLowIsNothingToExport) {
    // An empty value takes Gum's level away, and with it the one low item, as an item without a
    // level is never low.
    set_value_table("Items", "ID", Value{std::int64_t{2}}, "Reorder Level", Value{});
    // The popup comes straight after the key in both cases, so neither a question nor a file
    // dialog is reached.
    run_script(window_stock,
               {press(Qt::Key_F5),
                answered("No Data Available", "No item is low on stock, so there is nothing to buy."),
                press(Qt::Key_F6),
                answered("No Data Available", "No item is low on stock, so there is nothing to buy."),
                press(Qt::Key_Escape)});
}

// A list of sixty items still fits one page, and the rendered page shows rows of ink down its height.
TEST(ShoppingListPdf, ALongListIsOnePageThatRenders) {
    // The path is empty when the program is not found. The test is then skipped instead of failed,
    // since it depends on a tool that a machine may lack.
    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (renderer.isEmpty()) {
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    }
    // The list is made by hand and passed straight to the PDF function, so this test needs neither
    // a storage nor the fixture.
    std::vector<StockLine> list;
    for (int item = 1; item <= 60; ++item) {
        list.push_back(
            {.identifier = item, .name = "Item " + std::to_string(item), .low = true, .to_buy = item});
    }
    const QByteArray pdf = make_shopping_list_pdf(list, "2027-01-03");
    { std::ofstream("long.pdf", std::ios::binary).write(pdf.constData(), pdf.size()); }
    QProcess render;
    // The stream that wrote the file has gone out of scope by now, so its contents are on disk
    // before pdftoppm reads them. A low resolution of 40 dots per inch is enough to tell ink from
    // paper.
    render.start(renderer, {"-r", "40", "-png", "long.pdf", "page"});
    // Waits up to 30 seconds; it is false as well when the program could not be started.
    ASSERT_TRUE(render.waitForFinished(30000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    // pdftoppm adds the page number to the given name, so the files are found by pattern, and
    // their number is the number of pages.
    const QStringList pages = QDir(".").entryList({"page*.png"});
    ASSERT_EQ(pages.size(), 1) << pages.join(" ").toStdString();
    const QImage page(pages.front());
    // An image that could not be loaded is null and has no pixels to look at.
    ASSERT_FALSE(page.isNull());
    // Ink in the top tenth (the heading) and in the bottom tenth (the last rows), none off the page.
    const auto has_ink = [&page](int from, int to) {
        // Scans the rows from the first up to, but not including, the last, and stops at the first
        // pixel darker than middle grey. Fainter smoothing at the edges of letters does not count
        // as ink.
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 128) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(has_ink(0, page.height() / 10));
    // Looks at the band between eight and nine tenths of the height, above the bottom margin. With
    // a height of 440 that is rows 352 to 395. Multiplying before dividing keeps the whole-number
    // division from losing rows.
    EXPECT_TRUE(has_ink(page.height() * 8 / 10, page.height() * 9 / 10));
}
