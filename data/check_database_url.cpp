/*
 * Has libpq parse the connection string, without connecting, and throws DatabaseUrlError if it
 * cannot be parsed or carries a non-empty password. Both messages open with the caller's name for
 * the string's source.
 */
#include <libpq-fe.h>

#include <memory>
#include <string>

#include "data/books_server.h"

namespace {

struct OptionsFree {
    void operator()(PQconninfoOption* options) const noexcept { PQconninfoFree(options); }
};
struct MessageFree {
    void operator()(char* message) const noexcept { PQfreemem(message); }
};

}  // namespace

void check_database_url(const std::string& url, std::string_view source) {
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsFree> options(PQconninfoParse(url.c_str(), &error));
    // libpq allocates this text, so it is owned before anything below can throw; it stays null
    // when parsing succeeds or memory runs out.
    const std::unique_ptr<char, MessageFree> message(error);
    if (!options) {
        std::string reason = message ? message.get() : "it could not be read";
        while (!reason.empty() && reason.back() == '\n') {
            reason.pop_back();
        }
        throw DatabaseUrlError(std::string(source) + " is not a connection string libpq can read: " + reason);
    }
    // The array ends at a null keyword. Only what the string itself sets has a value here, so a
    // password from the environment is not seen.
    for (const PQconninfoOption* option = options.get(); option->keyword != nullptr; ++option) {
        if (std::string_view(option->keyword) == "password" && option->val != nullptr &&
            *option->val != '\0') {
            throw DatabaseUrlError(std::string(source) +
                                   " holds a password. Take it out: keep it in ~/.pgpass (mode 0600) or a "
                                   "service file, or use a client certificate.");
        }
    }
}
