#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "books/history.h"

namespace {

[[noreturn]] void throw_errno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The file being written, removed again unless it was renamed over the target.
class PartFile {
  public:
    explicit PartFile(const std::filesystem::path& target) {
        const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = folder / ("." + target.filename().string() + "." + std::to_string(random()) + ".part");
            descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (descriptor_ >= 0 || errno != EEXIST) {
                break;
            }
        }
        if (descriptor_ < 0) {
            throw_errno("cannot create a file beside " + target.string());
        }
    }
    ~PartFile() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
        if (!renamed_) {
            unlink(path_.c_str());
        }
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    void write_all(std::string_view contents) {
        while (!contents.empty()) {
            const ssize_t written = write(descriptor_, contents.data(), contents.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw_errno("cannot write " + path_.string());
            }
            contents.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // The books hold everyone's names and balances: readable by their owner only, like the Data folder's
    // files, whatever the umask or the mode of a file replaced.
    void keep_private() {
        if (fchmod(descriptor_, S_IRUSR | S_IWUSR) != 0) {
            throw_errno("cannot set the mode of " + path_.string());
        }
    }

    // On the disk before the rename, so that a crash leaves the old file or the whole new one.
    void finish() {
        if (fsync(descriptor_) != 0) {
            throw_errno("cannot write " + path_.string());
        }
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (close(descriptor) != 0) {
            throw_errno("cannot write " + path_.string());
        }
    }

    void rename_over(const std::filesystem::path& target) {
        if (rename(path_.c_str(), target.c_str()) != 0) {
            throw_errno("cannot replace " + target.string());
        }
        renamed_ = true;
    }

  private:
    std::filesystem::path path_;
    int descriptor_ = -1;
    bool renamed_ = false;
};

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

void write_file_replacing(const std::string& path, std::string_view contents) {
    if (path.empty()) {
        refuse(std::errc::invalid_argument, "no file name was given");
    }
    const std::filesystem::path target(path);
    refuse_unreplaceable(target);
    PartFile part(target);
    part.write_all(contents);
    part.keep_private();
    part.finish();
    part.rename_over(target);
    // The rename itself reaches the disk with the folder; a folder that cannot be synced (some file
    // systems refuse) still holds the whole new file.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}
