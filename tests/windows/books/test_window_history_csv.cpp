#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "books/history.h"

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
