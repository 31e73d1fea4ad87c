/*
 * Runs the History window through scripted key presses, clicks and dialog answers, and checks what
 * it shows, plays, writes to disk and leaves in the database. Test entries go into the log first.
 * run_script then takes the window function with an ordered list of steps, and its result is
 * compared with the state the window ends in. Checks on sounds use up what has been played, so
 * each list holds only the sounds since the previous check. Paths such as Data/ and home are
 * relative, so the tests depend on the working directory they run in.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QTableView>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/history.h"
#include "data/data.h"
#include "data/database.h"
#include "testing/test_driver.h"
#include "ui/event_keys.h"
#include "ui/play_sound.h"
#include "ui/window.h"
#include "windows/windows.h"

using namespace ui::testing;

namespace {

const std::string history_title = ui::main_title("History");
constexpr ui::Key table = keys::history::table;

// Rows with a fixed date and time, so that the exported file can be compared byte for byte.
void add_entry(const HistoryEntry& entry, const std::string& date, const std::string& time) {
    // The entry is stored first and its Date and Time are overwritten afterwards. The row is found
    // again by the ID in column 0 of the last stored row, so this relies on the table being read
    // oldest first and on nothing else being appended in between.
    append_history(entry);
    const Value identifier = get_data_table("History").back()[0];
    set_value_table("History", "ID", identifier, "Date", Value{date});
    set_value_table("History", "ID", identifier, "Time", Value{time});
}

// A purchase with a comma and quotes in its description, then an event with a line break and no user.
void add_two_entries() {
    // Every optional field is filled here and nearly all are left out in the second entry, so
    // together they cover both a formatted value and the "-" marker in each of the user, total,
    // balance and stock columns.
    add_entry({.user = "Ann Lee (ann)",
               .mode = "User",
               .action = "Purchase",
               .description = "2 x \"Cola, large\" for $1.50 each",
               .total = 3.0,
               .balance_old = 10.0,
               .balance_new = 7.0,
               .stock_old = 12,
               .stock_new = 10,
               .profit = 0.5},
              "2026-03-01", "09:15:00");
    add_entry(
        {.mode = "Admin", .action = "Event", .description = "Spoiled milk\nthrown away", .profit = -1234.5},
        "2026-03-02", "10:00:00");
}

// Events numbered 1 to count: row 0 of the table is the newest, "Event <count>".
void add_numbered_entries(int count) {
    // All the entries are added inside one in_transaction call, although each one takes an append
    // and two updates.
    in_transaction([count] {
        for (int number = 1; number <= count; ++number) {
            add_entry({.mode = "Admin",
                       .action = "Event",
                       .description = "Event " + std::to_string(number),
                       .profit = 1.0},
                      "2026-03-01", "12:00:00");
        }
    });
}

// The twelve cells as the table shows them, without the ID. User, total, balances and stocks were
// never set by add_numbered_entries and so read "-", while the profit of 1.0 reads "$1.00".
std::vector<std::string> numbered_row(int number) {
    return {"2026-03-01", "12:00:00", "-", "Admin", "Event", "Event " + std::to_string(number),
            "-",          "-",        "-", "-",     "-",     "$1.00"};
}

// Records end in a carriage return and line feed, but the line break inside the description stays
// a bare line feed within its quotes. Inner quotes are doubled. "-$1,234.50" is quoted because of
// its thousands comma, while $3.00 has none and stays bare.
const std::string exported_two_entries =
    "Date,Time,User,Mode,Action,Description,Total,Old Balance,New Balance,Old Stock,New Stock,Profit\r\n"
    "2026-03-02,10:00:00,-,Admin,Event,\"Spoiled milk\nthrown away\",-,-,-,-,-,\"-$1,234.50\"\r\n"
    "2026-03-01,09:15:00,Ann Lee (ann),User,Purchase,\"2 x \"\"Cola, large\"\" for $1.50 each\",$3.00,$10.00,"
    "$7.00,12,10,$0.50\r\n";

// Binary mode keeps every line ending as it is on disk, which the byte comparison needs. A file
// that cannot be opened gives an empty string, not an error.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> descriptions_stored() {
    std::vector<std::string> descriptions;
    for (const Row& row : get_data_table("History")) {
        // Column 0 is the ID, so the description, sixth of the shown columns, is at index 6.
        descriptions.push_back(std::get<std::string>(row[6]));
    }
    return descriptions;
}

// These two steps only check that the question is on screen. Each script still has to answer it
// with Return or Escape as a step of its own.
const Step confirm_export_asked = expect_popup("Confirm Export Table", "Export table to a CSV file?");
const Step confirm_delete_asked = expect_popup("Confirm Delete Selection", "Delete the current selection?");

// The home folder is one of the test's own, so that the save dialog's start folder is known.
class WindowHistory : public testing::Test {
  protected:
    void SetUp() override {
        init_storage();
        const char* home = std::getenv("HOME");
        // The value is copied because the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        home_before_ = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
        std::filesystem::create_directory("home");
        // HOME is given as an absolute path, and the same string is kept for comparison with the
        // folder the save dialog starts in.
        home_ = std::filesystem::absolute("home").string();
        setenv("HOME", home_.c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so later tests would otherwise inherit
        // this folder. A variable that was not set before is removed again, which differs from
        // setting it to an empty value.
        if (home_before_) {
            setenv("HOME", home_before_->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }
    std::string home_;

  private:
    // Holds no value when HOME was not set before the test.
    std::optional<std::string> home_before_;
};

}  // namespace

TEST_F(WindowHistory, ShowsEveryEntryNewestFirstWithMarkersAndGoesBack) {
    add_two_entries();
    // Each way of leaving gets a window opened anew on the same two entries, and all three must
    // end in the administrator's state.
    for (const Step& go_back : {press(Qt::Key_Escape), close_window(), click(keys::go_back)}) {
        EXPECT_EQ(run_script(window_history,
                             {expect_title(history_title),
                              expect_table_rows(table, {{"2026-03-02", "10:00:00", "-", "Admin", "Event",
                                                         "Spoiled milk\nthrown away", "-", "-", "-", "-", "-",
                                                         "-$1,234.50"},
                                                        {"2026-03-01", "09:15:00", "Ann Lee (ann)", "User",
                                                         "Purchase", "2 x \"Cola, large\" for $1.50 each",
                                                         "$3.00", "$10.00", "$7.00", "12", "10", "$0.50"}}),
                              expect_selected_rows(table, {}), expect_sounds({"pop"}), go_back}),
                  WindowState::admin);
        // The script has already used up the "pop" of opening, so the one sound left is the "tick"
        // of going back.
        EXPECT_EQ(ui::take_played_sounds(), std::vector<std::string>{"tick"});
    }
}

TEST_F(WindowHistory, AnEmptyLogHasNothingToExportOrDelete) {
    // The sounds follow the steps: a "pop" on opening, then for each of the three refused requests
    // a "tick" for the key or click, a "pop" for the message and a "tick" for closing it. That
    // makes ten in all.
    EXPECT_EQ(
        run_script(
            window_history,
            {expect_table_rows(table, {}), press(Qt::Key_End),
             expect_popup("No Data Available", "There is no data to export."), press(Qt::Key_Return),
             click(keys::history::delete_rows),
             expect_popup("No Data Available", "There are no rows to delete."), press(Qt::Key_Return),
             press(Qt::Key_Delete), expect_popup("No Data Available", "There are no rows to delete."),
             press(Qt::Key_Return), expect_title(history_title),
             expect_sounds({"pop", "tick", "pop", "tick", "tick", "pop", "tick", "tick", "pop", "tick"}),
             press(Qt::Key_Escape)}),
        WindowState::admin);
}

TEST_F(WindowHistory, ExportsEveryRowNewestFirstToThePathAsChosen) {
    add_two_entries();
    // The save dialog is expected to start in this folder when it exists. In the script the
    // dialog's answer is set before the Return that opens it, and what it was opened with is
    // checked afterwards.
    std::filesystem::create_directory("home/Downloads");
    // The highlight does not narrow the export, and the chosen name gets no extension added.
    run_script(window_history,
               {click_row(table, 1, Qt::NoModifier), press(Qt::Key_End), confirm_export_asked,
                answer_file_dialog("history export"), press(Qt::Key_Return),
                expect_popup("Table Exported", "The CSV file has been saved."),
                expect_file_dialog("Save As", home_ + "/Downloads", "CSV Files (*.csv)"),
                expect_sounds({"pop", "click", "tick", "pop", "tick", "pop"}), press(Qt::Key_Return),
                expect_title(history_title), expect_selected_rows(table, {1}), press(Qt::Key_Escape)});
    EXPECT_EQ(read_file("history export"), exported_two_entries);
    EXPECT_FALSE(std::filesystem::exists("history export.csv"));

    // An existing file is replaced whole. Without a Downloads folder the dialog starts at home.
    std::filesystem::remove("home/Downloads");
    // The old content is far longer than the export, so any of it left behind the new text would
    // show in the comparison.
    std::ofstream("old.csv") << std::string(10'000, 'x');
    run_script(window_history,
               {click(keys::history::export_table), confirm_export_asked, answer_file_dialog("old.csv"),
                press(Qt::Key_Return), expect_popup("Table Exported", "The CSV file has been saved."),
                expect_file_dialog("Save As", home_, "CSV Files (*.csv)"), press(Qt::Key_Return),
                press(Qt::Key_Escape)});
    EXPECT_EQ(read_file("old.csv"), exported_two_entries);
}

TEST_F(WindowHistory, CancellingTheQuestionOrTheDialogWritesNothing) {
    add_two_entries();
    // The last "tick" is the Return that agrees to the export. No "pop" follows it, so a cancelled
    // dialog brings up neither a success nor a failure message.
    run_script(window_history,
               {press(Qt::Key_End), confirm_export_asked, press(Qt::Key_Escape), expect_title(history_title),
                press(Qt::Key_End), confirm_export_asked, answer_file_dialog(""), press(Qt::Key_Return),
                expect_title(history_title),
                expect_sounds({"pop", "tick", "pop", "tick", "tick", "pop", "tick"}), press(Qt::Key_Escape)});
    // Counting everything in the working directory also catches a partly written file under some
    // other name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()),
              2)
        << "only Data/ and the home folder are there";
}

TEST_F(WindowHistory, APathThatCannotBeSavedIsReportedAndTheWindowGoesOn) {
    add_two_entries();
    std::filesystem::create_directory("folder");
    std::ofstream("folder/kept.csv") << "old";
    // Neither a symbolic link nor a read-only file is replaced.
    std::filesystem::create_symlink("kept.csv", "folder/link.csv");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // permissions are cut down to reading.
    std::ofstream("folder/locked.csv") << "locked";
    std::filesystem::permissions("folder/locked.csv", std::filesystem::perms::owner_read);
    // In order: a file in a folder that does not exist, a folder itself, a symbolic link and a
    // read-only file. Each one gets a fresh window.
    for (const std::string path :
         {"vanished/history.csv", "folder", "folder/link.csv", "folder/locked.csv"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(run_script(window_history,
                             {press(Qt::Key_End), confirm_export_asked, answer_file_dialog(path),
                              press(Qt::Key_Return),
                              expect_popup("Export Failed", "The CSV file could not be saved."),
                              press(Qt::Key_Return), expect_title(history_title), press(Qt::Key_Escape)}),
                  WindowState::admin);
        EXPECT_EQ(read_file("folder/kept.csv"), "old");
        EXPECT_EQ(read_file("folder/locked.csv"), "locked");
        EXPECT_TRUE(std::filesystem::is_symlink("folder/link.csv"));
        // The three entries are kept.csv, link.csv and locked.csv. A temporary file left by a
        // failed export would make a fourth.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("folder"),
                                std::filesystem::directory_iterator()),
                  3);
    }
}

// A file can be written only so far while this lives (as on a disk that fills up): a write past it fails.
class FileSizeLimit {
  public:
    // Going past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error that the program can handle. The initialiser runs before
    // the body, so the signal is already ignored when the limit drops.
    explicit FileSizeLimit(rlim_t bytes) : signal_before_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &before_);
        // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
        // process could not raise it again and the destructor could not restore the old state.
        const rlimit limit{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: the limit goes back up before the signal gets its former
        // handler.
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_before_);
    }
    // A copy would put the old limit and handler back a second time, possibly while another limit
    // is in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*signal_before_)(int);
};

// An export whose write fails part way is reported, and the file that was there stays as it was, with no
// part of the new one beside it.
TEST_F(WindowHistory, AnExportCutShortLeavesTheOldFile) {
    Connection connection;
    // One statement adds all 3000 rows, which is enough for an export of about 185,000 bytes: most
    // lines take 62 bytes, such as the one for "Event 1234".
    connection.execute(R"sql(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
        INSERT INTO History ("Date", "Time", "Mode", "Action", "Description", "Profit")
        SELECT '2026-03-01', '12:00:00', 'Admin', 'Event', 'Event ' || i, 1.0 FROM n)sql");
    // 98,304 bytes, a little over half of the export, so the write fails with much of the file
    // already out.
    constexpr rlim_t limit = 96 * 1024;
    std::size_t size = 0;
    // The output callback only adds up the lengths of the pieces, which measures the export
    // without writing a file.
    write_history_csv([&size](std::string_view piece) { size += piece.size(); });
    // If the export fitted within the limit nothing would be cut short, so the test stops here
    // instead of going on with a wrong premise.
    ASSERT_GT(size, limit);
    std::filesystem::create_directory("folder");
    std::ofstream("folder/kept.csv") << "old";
    {
        // The limit applies to every file the process writes, so it is confined to this block and
        // lifted before the results are checked.
        const FileSizeLimit limited(limit);
        EXPECT_EQ(run_script(window_history,
                             {press(Qt::Key_End), confirm_export_asked, answer_file_dialog("folder/kept.csv"),
                              press(Qt::Key_Return),
                              expect_popup("Export Failed", "The CSV file could not be saved."),
                              press(Qt::Key_Return), expect_title(history_title), press(Qt::Key_Escape)}),
                  WindowState::admin);
    }
    EXPECT_EQ(read_file("folder/kept.csv"), "old");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator("folder"), std::filesystem::directory_iterator()),
        1);
}

TEST_F(WindowHistory, HighlightSoundsFollowWhetherRowsCameOrOnlyWent) {
    add_numbered_entries(5);
    // The sound depends on how the set of highlighted rows changes. If any row joins it, "click"
    // plays, even when others leave: from {0, 3} to {1}. If rows only leave, "scrape" plays: from
    // {1, 2, 3, 4} to {1, 2}. If nothing changes, as with a second plain click on row 0, "nope"
    // plays. Shift ranges start from the last plain click, here row 1.
    run_script(window_history,
               {
                   expect_sounds({"pop"}),
                   click_row(table, 0, Qt::NoModifier),
                   expect_sounds({"click"}),
                   click_row(table, 0, Qt::NoModifier),
                   expect_sounds({"nope"}),
                   click_row(table, 1, Qt::ControlModifier),
                   click_row(table, 3, Qt::ControlModifier),
                   expect_selected_rows(table, {0, 1, 3}),
                   expect_sounds({"click", "click"}),
                   click_row(table, 1, Qt::ControlModifier),
                   expect_selected_rows(table, {0, 3}),
                   expect_sounds({"scrape"}),
                   // A plain click on another row: it came into the highlight while others went.
                   click_row(table, 1, Qt::NoModifier),
                   expect_selected_rows(table, {1}),
                   expect_sounds({"click"}),
                   click_row(table, 4, Qt::ShiftModifier),
                   expect_selected_rows(table, {1, 2, 3, 4}),
                   expect_sounds({"click"}),
                   click_row(table, 2, Qt::ShiftModifier),
                   expect_selected_rows(table, {1, 2}),
                   expect_sounds({"scrape"}),
                   // A plain click inside the highlight keeps only that row.
                   click_row(table, 2, Qt::NoModifier),
                   expect_selected_rows(table, {2}),
                   expect_sounds({"scrape"}),
                   click_row(table, 2, Qt::ControlModifier),
                   expect_selected_rows(table, {}),
                   expect_sounds({"scrape"}),
                   press(Qt::Key_Escape),
               });
}

TEST_F(WindowHistory, DeletesTheHighlightedRowsByTheirIdentifiers) {
    add_numbered_entries(6);
    // Rows 1 and 4 of the table are the entries 5 and 2.
    run_script(
        window_history,
        {press(Qt::Key_Delete), expect_popup("Missing Selection", "At least one row must be selected."),
         press(Qt::Key_Return), click_row(table, 1, Qt::NoModifier), click_row(table, 4, Qt::ControlModifier),
         press(Qt::Key_Delete), confirm_delete_asked, press(Qt::Key_Escape),
         expect_selected_rows(table, {1, 4}),
         expect_sounds({"pop", "tick", "pop", "tick", "click", "click", "tick", "pop", "tick"}),
         click(keys::history::delete_rows), confirm_delete_asked, press(Qt::Key_Return),
         expect_popup("Selection Deleted", "The selected rows have been deleted."), press(Qt::Key_Return),
         // The table's own echoes of the cleared highlight and the reload are not heard.
         expect_title(history_title),
         expect_table_rows(table, {numbered_row(6), numbered_row(4), numbered_row(3), numbered_row(1)}),
         expect_selected_rows(table, {}), expect_sounds({"tick", "pop", "tick", "pop", "tick"}),
         // The highlight starts afresh: one row is new to it.
         click_row(table, 0, Qt::NoModifier), expect_sounds({"click"}), press(Qt::Key_Escape)});
    // Storage is read oldest first, the reverse of the order on screen.
    EXPECT_EQ(descriptions_stored(), (std::vector<std::string>{"Event 1", "Event 3", "Event 4", "Event 6"}));
    // The remaining rows must keep their IDs and not be renumbered. Storage starts empty, so the
    // IDs equal the event numbers.
    std::vector<std::int64_t> identifiers;
    for (const Row& row : get_data_table("History")) {
        identifiers.push_back(std::get<std::int64_t>(row[0]));
    }
    EXPECT_EQ(identifiers, (std::vector<std::int64_t>{1, 3, 4, 6}));
    // The deleted rows are kept in the archive with their IDs and values, marked as the administrator's.
    const Rows archived = get_data_table("History Archive");
    // The loop below indexes into these rows and expects exactly two, so a different count ends
    // the test here.
    ASSERT_EQ(archived.size(), 2u);
    for (std::size_t row = 0; row < archived.size(); ++row) {
        // The archive is read in ID order, not in the order of clicking: entry 2 comes first
        // although the row of entry 5 was highlighted first.
        const std::int64_t identifier = row == 0 ? 2 : 5;
        EXPECT_EQ(archived[row][0], Value{identifier});
        EXPECT_EQ(archived[row][6], Value{"Event " + std::to_string(identifier)});
        // The columns of History take indexes 0 to 12, and the archive's own columns follow. Index
        // 13 tells a deleted row from one that was merely archived, and is stored as the integer
        // 1.
        EXPECT_EQ(archived[row][13], Value{std::int64_t{1}});
    }
}

// Deleting more than 50 rows first copies the database, so a wrong selection can be undone.
TEST_F(WindowHistory, DeletingMoreThanFiftyRowsIsPrecededByACopy) {
    // The two counts lie on either side of the threshold: 50 rows are deleted without a copy, 51
    // with one.
    for (const int rows : {50, 51}) {
        SCOPED_TRACE(rows);
        // Clears earlier copies, so that any found below were made in this round.
        std::filesystem::remove_all("Data/Backups");
        add_numbered_entries(rows);
        run_script(window_history,
                   {click_row(table, 0, Qt::NoModifier), click_row(table, rows - 1, Qt::ShiftModifier),
                    expect_selected_rows(table,
                                         [rows] {
                                             std::vector<int> all(static_cast<std::size_t>(rows));
                                             // Fills in 0 to rows - 1, the range that the plain
                                             // click on the first row and the Shift click on the
                                             // last one should highlight.
                                             std::iota(all.begin(), all.end(), 0);
                                             return all;
                                         }()),
                    press(Qt::Key_Delete), confirm_delete_asked, press(Qt::Key_Return),
                    expect_popup("Selection Deleted", "The selected rows have been deleted."),
                    press(Qt::Key_Return), press(Qt::Key_Escape)});
        // The next round also depends on this, since it adds its own rows and expects the log to
        // hold no others.
        EXPECT_TRUE(get_data_table("History").empty());
        std::vector<std::filesystem::path> copies;
        // The folder may be missing when no copy was made, and iterating over a missing folder
        // would throw.
        if (std::filesystem::exists("Data/Backups")) {
            for (const auto& entry : std::filesystem::directory_iterator("Data/Backups")) {
                copies.push_back(entry.path());
            }
        }
        ASSERT_EQ(copies.size(), rows > 50 ? 1u : 0u);
        if (rows > 50) {
            // The current database is moved away first, because copy_file refuses to overwrite an
            // existing file by default. Reading History from the copy then shows that it was taken
            // before the deletion, with all 51 rows in it.
            std::filesystem::rename("Data/Database.db", "deleted.db");
            std::filesystem::copy_file(copies.front(), "Data/Database.db");
            EXPECT_EQ(get_data_table("History").size(), 51u);
        }
    }
}

// A copy that cannot be made (here its folder is a file) leaves every row where it was; the window goes on.
TEST_F(WindowHistory, ADeletionWhoseCopyFailsDeletesNothing) {
    // 51 is the smallest count that calls for a copy. With fewer rows the blocked folder would not
    // matter.
    add_numbered_entries(51);
    std::filesystem::remove_all("Data/Backups");
    // A regular file takes the folder's name, so no copy can be put inside it. Whatever was there
    // has to be removed first for the file to be created.
    std::ofstream("Data/Backups") << "not a folder";
    run_script(window_history,
               {click_row(table, 0, Qt::NoModifier), click_row(table, 50, Qt::ShiftModifier),
                press(Qt::Key_Delete), confirm_delete_asked, press(Qt::Key_Return),
                expect_popup("Backup Failed",
                             "The backup before this change could not be made, so nothing was changed."),
                press(Qt::Key_Return),
                expect_selected_rows(table,
                                     [] {
                                         std::vector<int> all(51);
                                         // The highlight stays on rows 0 to 50 after the failure,
                                         // so the user can try again without selecting anew.
                                         std::iota(all.begin(), all.end(), 0);
                                         return all;
                                     }()),
                press(Qt::Key_Escape)});
    EXPECT_EQ(get_data_table("History").size(), 51u);
}

TEST_F(WindowHistory, ThirtyRowsAndTheButtonsFitTheWindow) {
    // More rows than the 30 that should fit, so the last visible row is decided by the height of
    // the table and not by the end of the data.
    add_numbered_entries(40);
    run_script(window_history, {check("the layout fits",
                                      [](ui::Window& window) {
                                          auto* view = qobject_cast<QTableView*>(window.widget(table));
                                          const QRect table_box = view->geometry();
                                          const QRect buttons = window.widget(keys::go_back)->geometry();
                                          EXPECT_EQ(window.size(), (ui::Size{1905, 945}));
                                          EXPECT_LE(table_box.bottom(), buttons.top());
                                          EXPECT_LE(buttons.bottom(), 945);
                                          // The y position is counted from the top of the
                                          // viewport, so height - 1 is its lowest pixel. Rows
                                          // count from 0, which makes row 29 the thirtieth. If the
                                          // rows ended above that pixel, rowAt would give -1.
                                          EXPECT_EQ(view->rowAt(view->viewport()->height() - 1), 29)
                                              << "30 rows show";
                                      }),
                                press(Qt::Key_Escape)});
}
