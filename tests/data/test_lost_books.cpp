// What a start does with books it finds missing: it makes them only on a true first start, refuses (and
// writes nothing) where anything shows they existed, makes what it lacks in one transaction, and on whole
// books only reads.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "data/data_root.h"
#include "data/lost_books.h"
#include "data/schema.h"
#include "data_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string settings_text(bool wizard_done) {
    return std::string("Admin Password: '7061'\nGuest Mode Enabled: false\nLaunch Program Setup Wizard: ") +
           (wizard_done ? "false" : "true") + "\nMax User Debt: 30.0\n";
}

// Every file under the folder with its bytes, and every folder: what a refused start must leave as it was.
std::map<std::string, std::string> folder_contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        contents[entry.path().string()] =
            entry.is_regular_file() ? read_text_file(entry.path().string()) : "/";
    }
    return contents;
}

// SQLite's count of committed write transactions, from the file's header.
std::uint32_t change_counter() {
    const std::string header = read_text_file(database_path()).substr(24, 4);
    std::uint32_t counter = 0;
    for (const char byte : header) {
        counter = counter << 8 | static_cast<unsigned char>(byte);
    }
    return counter;
}

enum class Loss { file, empty_file, users_table, later_table };
enum class Sign { none, wizard_done, sound_copy, journal };

const char* loss_name(Loss loss) {
    constexpr const char* names[] = {"missing file", "0-byte file", "missing Users", "missing Attempts"};
    return names[static_cast<int>(loss)];
}
const char* sign_name(Sign sign) {
    constexpr const char* names[] = {"no sign", "wizard done", "sound copy", "journal"};
    return names[static_cast<int>(sign)];
}

// Books as a first start left them (no rows, the wizard still due), then the sign and the loss.
void prepare(Loss loss, Sign sign) {
    init_directory();
    write_text_file(settings_path(), settings_text(false));
    init_storage();
    write_text_file(settings_path(), settings_text(sign == Sign::wizard_done));
    if (sign == Sign::sound_copy) {
        fs::create_directories(backups_folder_path());
        fs::copy_file(database_path(), backups_folder_path() + "/Database 2026-12-30.db");
        write_text_file(backups_folder_path() + "/Database 2026-12-31.db", "newer, but damaged");
    }
    if (sign == Sign::journal && (loss == Loss::users_table || loss == Loss::later_table)) {
        execute_sql(R"sql(INSERT INTO Journal ("Date", "Time", "Who", "Action", "Subject")
                          VALUES ('2026-12-30', '10:00:00', 'Admin', 'Item Created', 'New Item 1 (ID 1)'))sql");
    }
    switch (loss) {
        case Loss::file:
            fs::remove(database_path());
            break;
        case Loss::empty_file:
            fs::resize_file(database_path(), 0);
            break;
        case Loss::users_table:
            execute_sql("DROP TABLE Users");
            break;
        case Loss::later_table:
            execute_sql("DROP TABLE Attempts");
            break;
    }
    if (sign == Sign::journal && (loss == Loss::file || loss == Loss::empty_file)) {
        write_text_file(database_path() + "-journal", "the journal of a write cut short");
    }
}

}  // namespace

TEST(LostBooks, AStartMakesBooksOnlyWhereNoneWereKeptBefore) {
    for (const Loss loss : {Loss::file, Loss::empty_file, Loss::users_table, Loss::later_table}) {
        for (const Sign sign : {Sign::none, Sign::wizard_done, Sign::sound_copy, Sign::journal}) {
            SCOPED_TRACE(std::string(loss_name(loss)) + ", " + sign_name(sign));
            fs::remove_all("Data");
            prepare(loss, sign);
            const bool refused = sign != Sign::none && loss != Loss::later_table;
            const auto before = folder_contents("Data");
            const std::uint32_t counter_before =
                fs::exists(database_path()) && fs::file_size(database_path()) > 0 ? change_counter() : 0;
            if (refused) {
                try {
                    init_storage();
                    ADD_FAILURE() << "the start made books anew";
                } catch (const LostBooksError& error) {
                    const LostPart expected = loss == Loss::file         ? LostPart::database
                                              : loss == Loss::empty_file ? LostPart::empty_database
                                                                         : LostPart::tables;
                    EXPECT_EQ(error.lost(), expected);
                    if (expected == LostPart::tables) {
                        EXPECT_EQ(error.tables(), std::vector<std::string>{"Users"});
                    }
                    const std::string message = error.what();
                    if (sign == Sign::sound_copy) {
                        EXPECT_THAT(message,
                                    testing::HasSubstr("The newest sound copy is Data/Backups/Database "
                                                       "2026-12-30.db: tuckbook --restore 2026-12-30"));
                    } else {
                        EXPECT_THAT(message, testing::HasSubstr("There is no sound copy in Data/Backups"));
                    }
                }
                EXPECT_EQ(folder_contents("Data"), before) << "a refused start made or wrote something";
                continue;
            }
            ASSERT_NO_THROW(init_storage());
            Connection connection;
            EXPECT_TRUE(get_missing_tables(connection).empty());
            EXPECT_NO_THROW(check_database_schema(connection));
            // What was missing is made in one transaction. A brand-new file first takes the mode that lets it
            // give trimmed pages back, which SQLite writes by itself before the first table.
            const bool brand_new = loss == Loss::file || loss == Loss::empty_file;
            EXPECT_EQ(change_counter(), counter_before + (brand_new ? 2 : 1));
            if (brand_new) {
                EXPECT_EQ(query_value("PRAGMA auto_vacuum"), Value{std::int64_t{2}});
            }
            if (sign == Sign::journal) {
                EXPECT_EQ(query_value("SELECT count(*) FROM Journal"), Value{std::int64_t{1}});
            }
        }
    }
}

// A table that another table's rows show were kept, and several missing at once, are named together.
TEST(LostBooks, RowsInTheOtherTablesAreASignAndEveryMissingTableIsNamed) {
    init_directory();
    write_text_file(settings_path(), settings_text(false));
    init_storage();
    insert_user("ann", 4.5);
    execute_sql("DROP TABLE Items; DROP TABLE History");
    const auto before = folder_contents("Data");
    try {
        init_storage();
        ADD_FAILURE() << "the start made books anew";
    } catch (const LostBooksError& error) {
        EXPECT_EQ(error.tables(), (std::vector<std::string>{"Items", "History"}));
        EXPECT_EQ(error.sign(), "its table \"Users\" holds rows");
        EXPECT_THAT(error.what(),
                    testing::HasSubstr("Data/Database.db has no tables \"Items\" and \"History\""));
    }
    EXPECT_EQ(folder_contents("Data"), before);
}

// Whole books are only read at start: not a byte of the file changes and no journal is left.
TEST(LostBooks, AStartOnWholeBooksWritesNothing) {
    init_directory();
    write_text_file(settings_path(), settings_text(false));
    init_storage();
    write_text_file(settings_path(), settings_text(true));
    insert_user("ann", 4.5);
    const auto before = folder_contents("Data");
    start_storage();
    init_storage();
    EXPECT_EQ(folder_contents("Data"), before);
}

// The copy named to put back is the one --restore takes for the newest day that has a sound one: the day's
// own copy before its copies taken before a change, and a damaged copy is passed over with its day.
TEST(LostBooks, TheNewestRestorableCopyIsTheOneRestoreTakes) {
    init_storage();
    fs::create_directories(backups_folder_path());
    const std::string folder = backups_folder_path() + "/";
    for (const char* name :
         {"Database 2026-12-28 0900.db", "Database 2026-12-29 0900.db", "Database 2026-12-29 1700.db",
          "Database 2026-12-30 0800.db", "Database before restore 2027-01-01 101010.db"}) {
        fs::copy_file(database_path(), folder + name);
    }
    write_text_file(folder + "Database 2026-12-30.db", "the day's own copy, damaged");
    const std::optional<RestorableCopy> copy = get_newest_restorable_copy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->path, fs::path(folder + "Database 2026-12-29 1700.db"));
    EXPECT_EQ(copy->day, "2026-12-29");

    fs::remove_all(backups_folder_path());
    EXPECT_FALSE(get_newest_restorable_copy());
}
