/*
 * Turns a subject into a keyed hash written as hex, so the same subject and secret give the same
 * key each time. A secret of unsuitable length is refused before hashing.
 */
#include <sodium.h>

#include <array>
#include <stdexcept>

#include "data/password_hash.h"

std::string attempt_key(std::string_view subject, std::span<const std::byte> secret) {
    init_sodium();
    if (secret.size() < crypto_generichash_KEYBYTES_MIN || secret.size() > crypto_generichash_KEYBYTES_MAX) {
        throw std::invalid_argument("The attempt secret has a length the hash cannot be keyed with");
    }
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(subject.data());
    const auto* key = reinterpret_cast<const unsigned char*>(secret.data());
    if (crypto_generichash(digest.data(), digest.size(), bytes, subject.size(), key, secret.size()) != 0) {
        throw std::runtime_error("The attempt key could not be hashed");
    }
    // Each digest byte takes two hex digits and sodium_bin2hex adds a closing zero: 32 bytes need
    // 65 characters.
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data());
}
