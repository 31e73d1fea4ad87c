#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "data/data.h"

namespace {

constexpr const char* lock_path = "Data/Tuckbook.lock";

}  // namespace

bool lock_data_folder() {
    // Opened once and never closed: the lock lasts as long as the process, and the kernel lets go of it
    // however the process ends.
    static int descriptor = -1;
    if (descriptor >= 0) {
        return true;
    }
    const int opened = ::open(lock_path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (opened < 0) {
        throw std::runtime_error(std::string(lock_path) + " could not be opened: " + std::strerror(errno));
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
        throw std::runtime_error(std::string(lock_path) + " could not be locked: " + std::strerror(error));
    }
    descriptor = opened;
    return true;
}
