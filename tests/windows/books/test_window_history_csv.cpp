#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <system_error>
#include <vector>

#include "books/history.h"
#include "data/database.h"

namespace {

const std::string heading_line =
    "Date,Time,User,Mode,Action,Description,Total,Old Balance,New Balance,Old Stock,New Stock,Profit\r\n";

std::vector<std::string> row_with(const std::string& user, const std::string& description,
                                  const std::string& total = "-") {
    return {"2026-03-01", "09:15:00", user, "Admin", "Event", description,
            total,        "-",        "-",  "-",     "-",     "$1.00"};
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Rows of every kind, their IDs interleaved between History and its archive (a third each in History, the
// archive and the archive as deleted), enough that an export goes out in several pieces: guests without a
// user or balances, typed text a spreadsheet would run, text to quote (commas, quotes, line ends), amounts
// of a thousand dollars and more of either sign, events without stocks.
void add_rows_of_every_kind(int count) {
    const std::string columns = R"sql("ID", "Date", "Time", "User", "Mode", "Action", "Description", "Total",
        "Old Balance", "New Balance", "Old Stock", "New Stock", "Profit")sql";
    const std::string values = R"sql(i, printf('2026-%02d-%02d', 1 + i % 12, 1 + i % 28),
    printf('%02d:%02d:%02d', i % 24, i % 60, i % 59),
    CASE i % 7 WHEN 0 THEN NULL WHEN 1 THEN '=cmd|x (eve)' WHEN 2 THEN 'Lee, Ann (ann)' WHEN 3 THEN '-Bo (bo)'
        ELSE 'Ann Lee (ann)' END,
    CASE i % 7 WHEN 0 THEN 'Guest' ELSE 'User' END,
    CASE i % 5 WHEN 4 THEN 'Event' ELSE 'Purchase' END,
    CASE i % 5 WHEN 0 THEN '2 x "Cola" for $1.50 each' WHEN 1 THEN '@SUM(A1), "x"'
        WHEN 2 THEN 'two' || char(13, 10) || 'lines' WHEN 3 THEN '-$5.00 added' ELSE 'Spoiled ' || i END,
    CASE i % 5 WHEN 4 THEN NULL ELSE i * 1.25 END,
    CASE WHEN i % 7 = 0 THEN NULL ELSE 999.995 - i END,
    CASE WHEN i % 7 = 0 THEN NULL ELSE -1000.0 - i * 0.01 END,
    CASE i % 5 WHEN 4 THEN NULL ELSE i END,
    CASE i % 5 WHEN 4 THEN NULL ELSE i - 2 END,
    CASE i % 5 WHEN 4 THEN -1234.5 ELSE 0.125 END)sql";
    const std::string numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                std::to_string(count) + ") ";
    Connection connection;
    connection.execute(
        (numbers + "INSERT INTO History (" + columns + ") SELECT " + values + " FROM n WHERE i % 3 = 0")
            .c_str());
    connection.execute((numbers + "INSERT INTO \"History Archive\" (" + columns +
                        R"sql(, "Deleted", "Deleted Date", "Deleted Time") SELECT )sql" + values +
                        ", i % 3 = 2, '2026-12-01', '08:00:00' FROM n WHERE i % 3 != 0")
                           .c_str());
}

std::vector<std::string> shown_texts(const Row& row) {
    std::vector<std::string> texts;
    for (std::size_t column = 0; column < history_headings.size(); ++column) {
        texts.push_back(shown_text(row[column], table_layout::history.columns[column].shown));
    }
    return texts;
}

// What an export gave, and in how many pieces.
struct Written {
    std::string text;
    int pieces = 0;
};

template <typename Export>
Written written_by(Export write) {
    Written written;
    write([&written](std::string_view piece) {
        written.text += piece;
        ++written.pieces;
    });
    return written;
}

}  // namespace

TEST(FormatHistoryCsv, NoRowsGiveTheHeadingsAlone) {
    EXPECT_EQ(format_history_csv({}), heading_line);
}

TEST(FormatHistoryCsv, QuotesOnlyFieldsWithCommaQuoteOrLineEnd) {
    struct Case {
        std::string description;
        std::string total;
        std::string written;  // the Description and Total fields as they must appear
    };
    const std::vector<Case> cases{
        {.description = "1 x \"Cola\" for $1.00 each",
         .total = "$999.99",
         .written = "\"1 x \"\"Cola\"\" for $1.00 each\",$999.99"},
        {.description = "Milk, spoiled", .total = "$1,000.00", .written = "\"Milk, spoiled\",\"$1,000.00\""},
        {.description = "two\nlines", .total = "-$1,234.50", .written = "\"two\nlines\",\"-$1,234.50\""},
        {.description = "carriage\rreturn", .total = "-$5.00", .written = "\"carriage\rreturn\",-$5.00"},
        {.description = "plain", .total = "-", .written = "plain,-"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        EXPECT_EQ(format_history_csv({row_with("Ann Lee (ann)", test.description, test.total)}),
                  heading_line + "2026-03-01,09:15:00,Ann Lee (ann),Admin,Event," + test.written +
                      ",-,-,-,-,$1.00\r\n");
    }
}

TEST(FormatHistoryCsv, TypedTextThatWouldRunAsAFormulaGetsAnApostrophe) {
    struct Case {
        std::string field;
        std::string written;
    };
    const std::vector<Case> cases{
        {.field = "=HYPERLINK(1)", .written = "'=HYPERLINK(1)"},
        {.field = "+1", .written = "'+1"},
        {.field = "-2", .written = "'-2"},
        {.field = "@SUM(A1)", .written = "'@SUM(A1)"},
        {.field = "\tTab", .written = "'\tTab"},
        {.field = "\rReturn", .written = "\"'\rReturn\""},
        {.field = "=1,\"2\"", .written = "\"'=1,\"\"2\"\"\""},
        {.field = "Ann = Lee", .written = "Ann = Lee"},
        {.field = "'quoted", .written = "'quoted"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.field);
        EXPECT_EQ(
            format_history_csv({row_with(test.field, "x")}),
            heading_line + "2026-03-01,09:15:00," + test.written + ",Admin,Event,x,-,-,-,-,-,$1.00\r\n");
        EXPECT_EQ(
            format_history_csv({row_with("-", test.field)}),
            heading_line + "2026-03-01,09:15:00,-,Admin,Event," + test.written + ",-,-,-,-,-,$1.00\r\n");
    }
    // The program's own texts stay as shown: the empty marker of a guest, money below zero.
    EXPECT_EQ(format_history_csv({row_with("-", "Refund", "-$5.00")}),
              heading_line + "2026-03-01,09:15:00,-,Admin,Event,Refund,-$5.00,-,-,-,-,$1.00\r\n");
    // A description the program wrote for a negative payment still begins with a minus sign.
    EXPECT_EQ(
        format_history_csv({row_with("Ann Lee (ann)", "-$5.00 added")}),
        heading_line + "2026-03-01,09:15:00,Ann Lee (ann),Admin,Event,'-$5.00 added,-,-,-,-,-,$1.00\r\n");
}

TEST(FormatHistoryCsv, RefusesARowOfAnotherWidth) {
    std::vector<std::string> with_identifier = row_with("-", "x");
    with_identifier.push_back("7");
    EXPECT_THROW(format_history_csv({with_identifier}), std::invalid_argument);
}

// The books hold everyone's names and balances: an export is its owner's alone, whatever the umask and
// whatever the mode of the file it replaces.
TEST(WriteFileReplacing, WritesANewFileOrReplacesAnOldOneWholeReadableByItsOwnerOnly) {
    const mode_t mask = umask(022);
    write_file_replacing("export", "first\r\n");
    EXPECT_EQ(read_file("export"), "first\r\n");
    struct stat created {};
    ASSERT_EQ(stat("export", &created), 0);
    EXPECT_EQ(created.st_mode & 0777, 0600u);

    ASSERT_EQ(chmod("export", 0644), 0);
    write_file_replacing("./export", "second, longer\r\n");
    umask(mask);
    EXPECT_EQ(read_file("export"), "second, longer\r\n");
    struct stat replaced {};
    ASSERT_EQ(stat("export", &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 0777, 0600u);
    EXPECT_EQ(files_in("."), std::vector<std::string>{"export"}) << "no part file is left beside it";
}

// A symbolic link, a file made read-only and anything but a regular file are left as they are: the rename
// would otherwise put a new file in their place. Root may write a read-only file, and is refused too.
TEST(WriteFileReplacing, RefusesALinkAReadOnlyFileAndWhatIsNoFile) {
    std::filesystem::create_directory("folder");
    std::ofstream("folder/kept.csv") << "old";
    std::filesystem::create_symlink("kept.csv", "folder/link.csv");
    std::ofstream("folder/locked.csv") << "locked";
    ASSERT_EQ(chmod("folder/locked.csv", 0444), 0);
    ASSERT_EQ(mkfifo("folder/pipe", 0600), 0);
    for (const std::string path : {"folder/link.csv", "folder/locked.csv", "folder/pipe", ""}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(write_file_replacing(path, "new"), std::system_error);
    }
    EXPECT_TRUE(std::filesystem::is_symlink("folder/link.csv"));
    EXPECT_EQ(read_file("folder/kept.csv"), "old");
    EXPECT_EQ(read_file("folder/locked.csv"), "locked");
    EXPECT_EQ(files_in("folder"), (std::vector<std::string>{"kept.csv", "link.csv", "locked.csv", "pipe"}));
}

TEST(WriteFileReplacing, APathThatCannotBeWrittenThrowsAndLeavesWhatWasThere) {
    std::filesystem::create_directory("folder");
    std::ofstream("folder/kept.csv") << "old";
    for (const std::string path : {"vanished/export.csv", "folder", "folder/", "folder/kept.csv/x"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(write_file_replacing(path, "new"), std::system_error);
        EXPECT_EQ(files_in("folder"), std::vector<std::string>{"kept.csv"});
        EXPECT_EQ(read_file("folder/kept.csv"), "old");
    }
    EXPECT_EQ(files_in("."), std::vector<std::string>{"folder"});
}

// The History window's export, written as the rows are read, holds to the byte what the table's texts
// formatted whole hold, across the pieces it goes out in.
TEST(WriteHistoryCsv, StreamsWhatTheTableShowsNewestFirst) {
    init_storage();
    add_rows_of_every_kind(3000);
    HistoryTableRows table;
    for (const Row& row : arrange_history_admin(get_data_table("History"))) {
        table.push_back(shown_texts(row));
    }
    std::size_t rows = 0;
    const Written written =
        written_by([&rows](const CsvOutput& output) { rows = write_history_csv(output); });
    ASSERT_GT(written.pieces, 1);
    EXPECT_EQ(rows, table.size());
    EXPECT_EQ(written.text, format_history_csv(table));
}

// The command line's export merges the archive into History by ID, newest first: each line is the row's ID,
// its line as the window writes it, and where it stands.
TEST(WriteHistoryCsv, TheWholeHistoryMergesTheArchiveByIdNewestFirst) {
    init_storage();
    add_rows_of_every_kind(3000);
    Rows stored = get_data_table("History");
    std::vector<std::string> places(stored.size(), "Current");
    for (Row& row : get_data_table("History Archive")) {
        places.emplace_back(value_boolean(row[13]) ? "Deleted" : "Archived");
        row.resize(13);  // History's columns
        stored.push_back(std::move(row));
    }
    std::vector<std::size_t> order(stored.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&stored](std::size_t left, std::size_t right) {
        return value_whole_number(stored[left][0]) > value_whole_number(stored[right][0]);
    });
    std::string expected = "ID," + heading_line.substr(0, heading_line.size() - 2) + ",Status\r\n";
    for (const std::size_t index : order) {
        const Rows arranged = arrange_history_admin(Rows{stored[index]});
        const std::string line =
            format_history_csv({shown_texts(arranged.front())}).substr(heading_line.size());
        expected += std::to_string(value_whole_number(stored[index][0])) + "," +
                    line.substr(0, line.size() - 2) + "," + places[index] + "\r\n";
    }
    const Written written = written_by(write_history_ledger_csv);
    ASSERT_GT(written.pieces, 1);
    EXPECT_EQ(written.text, expected);
}
