#include <sodium.h>

#include <array>
#include <stdexcept>

#include "data/password_hash.h"

std::string attempt_key(std::string_view subject) {
    init_sodium();
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(subject.data());
    if (crypto_generichash(digest.data(), digest.size(), bytes, subject.size(), nullptr, 0) != 0) {
        throw std::runtime_error("The attempt key could not be hashed");
    }
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data());
}
