// The Data folder: who may read it, and that one process at a time has it.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>

#include "data/data_root.h"
#include "data/settings_file.h"
#include "data_fixture.h"

namespace {

unsigned permissions_of(const char* path) {
    struct stat status {};
    EXPECT_EQ(::stat(path, &status), 0) << path;
    return status.st_mode & 07777;
}

// Whether a process of its own (a second copy of the program) can take the Data folder now.
bool another_process_locks() {
    const pid_t child = ::fork();
    if (child == 0) {
        unlock_data_folder();  // the copy of this process's lock state; the lock itself stays with the parent
        ::_exit(lock_data_folder() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(DataFolder, IsMadeForItsOwnerOnlyAndRewritesKeepWhatTheFilesHave) {
    const mode_t previous = ::umask(022);
    init_storage();
    ASSERT_TRUE(lock_data_folder());
    ::umask(previous);
    EXPECT_EQ(permissions_of("Data"), 0700u);
    for (const char* file : {"Data/Settings.yaml", "Data/Database.db", "Data/Tuckbook.lock"}) {
        EXPECT_EQ(permissions_of(file), 0600u) << file;
    }

    // What an owner chose by hand stays through rewrites and a fresh start.
    ::chmod("Data", 0750);
    ::chmod("Data/Settings.yaml", 0640);
    ::chmod("Data/Database.db", 0640);
    set_value_setting("Max User Debt", 12.0);
    in_transaction([] {
        append_items();
        append_items();
    });
    init_storage();
    EXPECT_EQ(permissions_of("Data"), 0750u);
    EXPECT_EQ(permissions_of("Data/Settings.yaml"), 0640u);
    EXPECT_EQ(permissions_of("Data/Database.db"), 0640u);
}

TEST(DataFolder, IsHeldByOneProcessUntilItEndsHoweverItEnds) {
    init_directory();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const char answer = lock_data_folder() ? 'y' : 'n';
        static_cast<void>(::write(ready[1], &answer, 1));
        for (;;) {
            ::pause();
        }
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    const auto open_files = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator{});
    };
    const auto open_before = open_files();
    EXPECT_FALSE(lock_data_folder());
    EXPECT_FALSE(lock_data_folder());  // refused as often as asked, and nothing is left open
    EXPECT_EQ(open_files(), open_before);

    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_TRUE(lock_data_folder());
    EXPECT_TRUE(lock_data_folder());  // the process that holds it may ask again
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(DataFolder, EveryFileFollowsTheChosenFolderAndTheResetGivesTheLockBack) {
    set_data_root("Elsewhere");
    init_storage();
    backup_database();
    ASSERT_TRUE(lock_data_folder());
    for (const char* file : {"Elsewhere/Settings.yaml", "Elsewhere/Database.db", "Elsewhere/Tuckbook.lock",
                             "Elsewhere/Backups"}) {
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    EXPECT_FALSE(std::filesystem::exists("Data"));
    EXPECT_FALSE(another_process_locks());

    reset_data_state();
    EXPECT_EQ(data_root(), std::filesystem::path("Data"));
    set_data_root("Elsewhere");
    EXPECT_TRUE(another_process_locks());  // the reset closed the lock this process held
}
