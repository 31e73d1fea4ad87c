// The stored form of passwords: libsodium's Argon2id string, which names its own parameters and salt.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::string_view password_hash_prefix = "$argon2id$";

// sodium_init once per process; safe to call from any thread, any number of times.
void init_sodium();

// The key of a subject's row in Attempts: libsodium's generic hash of it (BLAKE2b) keyed with the
// database's secret, in hexadecimal.
std::string attempt_key(std::string_view subject, std::span<const std::byte> secret);
