#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "data/data.h"
#include "data/data_root.h"

namespace {

// Kept open while the lock is held: the lock lasts until unlock_data_folder or the end of the process, and
// the kernel lets go of it however the process ends.
int held_descriptor = -1;

}  // namespace

bool lock_data_folder() {
    if (held_descriptor >= 0) {
        return true;
    }
    const std::string path = lock_path();
    const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (opened < 0) {
        throw std::runtime_error(path + " could not be opened: " + std::strerror(errno));
    }
    int result = 0;
    do {
        result = ::flock(opened, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(opened);
        if (error == EWOULDBLOCK) {
            return false;
        }
        throw std::runtime_error(path + " could not be locked: " + std::strerror(error));
    }
    held_descriptor = opened;
    return true;
}

void unlock_data_folder() {
    if (held_descriptor >= 0) {
        ::close(held_descriptor);
        held_descriptor = -1;
    }
}
