/*
 * Replaces the settings file in one step: the lines are rendered to text, written to a temporary
 * file beside the target, synced, and renamed over it, so a reader meets the old content or the
 * new, not a mix. Two guards own the descriptor and the temporary path, so a throw midway closes
 * the one and removes the other. The order matters: the content is synced before the rename and
 * the folder after it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "data/settings_file.h"

namespace {

[[noreturn]] void refuse_write(const std::string& why) {
    throw SettingsError(settings_path() + " could not be written: " + why);
}

// Not copyable, since two owners would close the same number twice, and the second close could hit
// a file opened in between.
class FileDescriptor {
  public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }

  private:
    int descriptor_;
};

// Removes the temporary file unless it has been renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    const std::string& path() const { return path_; }
    // An empty path tells the destructor that nothing is left to remove, so this belongs after a
    // successful rename.
    void keep() { path_.clear(); }

  private:
    std::string path_;
};

// The map is walked in key order, so the lines come out sorted by key.
std::string render(const std::map<std::string, std::string>& lines) {
    std::string content;
    for (const auto& [key, value] : lines) {
        content += setting_line(format_setting_text(key), value);
    }
    return content;
}

// One write may take only part of the text: if 4096 of 5000 bytes are taken, the remaining 904 go
// in the next round. An interrupted call took nothing and is repeated with the same view.
void write_all(int descriptor, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(descriptor, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            refuse_write(std::strerror(errno));
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

void sync_folder(const std::string& folder) {
    // Makes a rename durable; a folder that cannot be synced still holds the new file.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) {
        ::fsync(directory.get());
    }
}

}  // namespace

void write_settings_file(const std::map<std::string, std::string>& lines) {
    write_settings_file(lines, settings_path());
}

// Syncs only the folder, so the file at this path must already be complete and synced, as
// write_settings_file leaves it. It must also be on the same file system, or the rename fails.
void place_settings_file(const std::string& path) {
    const std::filesystem::path target = settings_path();
    if (::rename(path.c_str(), target.c_str()) != 0) {
        refuse_write(std::strerror(errno));
    }
    sync_folder(target.parent_path().string());
}

void write_settings_file(const std::map<std::string, std::string>& lines, const std::string& path) {
    const std::string content = render(lines);
    // Checked before any file is created, so a refusal leaves the existing settings untouched.
    if (content.size() > largest_settings_file) {
        refuse_write("the settings would be larger than " + std::to_string(largest_settings_file / 1024) +
                     " KiB, more than can be read back");
    }
    const std::filesystem::path target = path;
    const std::string folder = target.parent_path().string();

    // The temporary file sits in the same folder, so the rename below replaces the file in one step.
    static std::atomic<unsigned> counter{0};
    std::string temporary_path;
    int descriptor = -1;
    // O_EXCL makes an existing name fail with EEXIST, and the next round tries a new counter
    // value. The process ID keeps processes apart, the counter the threads within one.
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary_path = folder + "/.Settings.yaml." + std::to_string(::getpid()) + "." +
                         std::to_string(counter++) + ".tmp";
        // Readable by its owner only: it holds the admin password's hash. A rewrite keeps what the file had.
        descriptor = ::open(temporary_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno != EEXIST) {
            refuse_write(std::strerror(errno));
        }
    }
    if (descriptor < 0) {
        refuse_write("no free temporary file name");
    }
    FileDescriptor file(descriptor);
    TemporaryFile temporary(temporary_path);

    // The mode is taken from the settings file even when another path is written, so a file later
    // moved in by place_settings_file brings the same permissions.
    struct stat existing {};
    if (::stat(settings_path().c_str(), &existing) == 0) {
        ::fchmod(file.get(), existing.st_mode & 07777);  // a rewrite keeps the file's permissions
    }
    write_all(file.get(), content);
    // The descriptor is released before its close is judged, so the destructor does not close it
    // again if that close fails.
    if (::fsync(file.get()) != 0 || ::close(file.release()) != 0) {
        refuse_write(std::strerror(errno));
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        refuse_write(std::strerror(errno));
    }
    temporary.keep();
    sync_folder(folder);
}
