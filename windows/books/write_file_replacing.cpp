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
            // 0666 less the umask, as any new file gets; an existing target's own mode is set below.
            descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

    void keep_mode_of(const std::filesystem::path& target) {
        struct stat existing {};
        if (stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
            if (fchmod(descriptor_, existing.st_mode & 07777) != 0) {
                throw_errno("cannot set the mode of " + path_.string());
            }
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

}  // namespace

void write_file_replacing(const std::string& path, std::string_view contents) {
    const std::filesystem::path target(path);
    PartFile part(target);
    part.write_all(contents);
    part.keep_mode_of(target);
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
