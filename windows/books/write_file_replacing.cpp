#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "books/history.h"

namespace {

[[noreturn]] void throw_errno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
    return target.parent_path().empty() ? "." : target.parent_path();
}

[[noreturn]] void refuse(std::errc reason, const std::string& what) {
    throw std::system_error(std::make_error_code(reason), what);
}

// Only a regular file that may be written is replaced: the rename would put a new file in the place of a
// symbolic link (leaving what it points to as it was) or of a file made read-only to keep it, and of a
// device or a folder the program has no business replacing.
void refuse_unreplaceable(const std::filesystem::path& target) {
    struct stat existing {};
    if (lstat(target.c_str(), &existing) != 0) {
        if (errno == ENOENT) {
            return;
        }
        throw_errno("cannot look at " + target.string());
    }
    if (S_ISLNK(existing.st_mode)) {
        refuse(std::errc::operation_not_permitted, target.string() + " is a symbolic link, not replaced");
    }
    if (S_ISDIR(existing.st_mode)) {
        refuse(std::errc::is_a_directory, target.string() + " is a folder");
    }
    if (!S_ISREG(existing.st_mode)) {
        refuse(std::errc::operation_not_permitted, target.string() + " is not a regular file, not replaced");
    }
    // Checked by the mode too: root passes the access check even for a file that no one may write.
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(target.c_str(), W_OK) != 0) {
        refuse(std::errc::permission_denied, target.string() + " is read-only, not replaced");
    }
}

}  // namespace

FileReplacing::FileReplacing(const std::string& path) : target_(path) {
    if (path.empty()) {
        refuse(std::errc::invalid_argument, "no file name was given");
    }
    const std::filesystem::path target(path);
    refuse_unreplaceable(target);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        part_ = (folder_of(target) /
                 ("." + target.filename().string() + "." + std::to_string(random()) + ".part"))
                    .string();
        descriptor_ = open(part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (descriptor_ < 0) {
        throw_errno("cannot create a file beside " + target_);
    }
}

FileReplacing::~FileReplacing() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
    if (!committed_) {
        unlink(part_.c_str());
    }
}

void FileReplacing::write(std::string_view piece) {
    while (!piece.empty()) {
        const ssize_t written = ::write(descriptor_, piece.data(), piece.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw_errno("cannot write " + part_);
        }
        piece.remove_prefix(static_cast<std::size_t>(written));
    }
}

void FileReplacing::commit() {
    // The books hold everyone's names and balances: readable by their owner only, like the Data folder's
    // files, whatever the umask or the mode of a file replaced.
    if (fchmod(descriptor_, S_IRUSR | S_IWUSR) != 0) {
        throw_errno("cannot set the mode of " + part_);
    }
    // On the disk before the rename, so that a crash leaves the old file or the whole new one.
    if (fsync(descriptor_) != 0) {
        throw_errno("cannot write " + part_);
    }
    const int descriptor = std::exchange(descriptor_, -1);
    if (close(descriptor) != 0) {
        throw_errno("cannot write " + part_);
    }
    if (rename(part_.c_str(), target_.c_str()) != 0) {
        throw_errno("cannot replace " + target_);
    }
    committed_ = true;
    // The rename itself reaches the disk with the folder; a folder that cannot be synced (some file
    // systems refuse) still holds the whole new file.
    const int folder = open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

void write_file_replacing(const std::string& path, std::string_view contents) {
    FileReplacing file(path);
    file.write(contents);
    file.commit();
}
