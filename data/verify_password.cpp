#include <sodium.h>

#include "data/data.h"
#include "data/password_hash.h"

bool verify_password(const std::string& password, const std::string& stored) {
    if (!stored.starts_with(password_hash_prefix)) {
        // Databases and settings files from before hashing hold the password itself.
        return password.size() == stored.size() &&
               sodium_memcmp(password.data(), stored.data(), password.size()) == 0;
    }
    init_sodium();
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}
