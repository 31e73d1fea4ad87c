/*
 * Starts libsodium once per process; a failed start throws, and the next call tries again.
 */
#include <sodium.h>

#include <stdexcept>

#include "data/password_hash.h"

void init_sodium() {
    static const bool ready = [] {
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium could not be initialised");
        }
        return true;
    }();
    (void)ready;
}
