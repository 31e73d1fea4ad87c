#include <sodium.h>

#include <array>
#include <stdexcept>

#include "data/data.h"
#include "data/password_hash.h"

std::string hash_password(const std::string& password) {
    init_sodium();
    std::array<char, crypto_pwhash_STRBYTES> stored{};
    // Interactive limits: a log-in check stays well under a second on the bar's computer.
    if (crypto_pwhash_str_alg(
            stored.data(), password.data(), password.size(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("The password could not be hashed (out of memory)");
    }
    return std::string(stored.data());
}
