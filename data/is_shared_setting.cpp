/*
 * Looks settings up in shared_settings; one counts as on the server only when the books are there
 * too.
 */
#include <algorithm>

#include "data/books_server.h"

bool is_shared_setting(std::string_view setting) {
    return std::find(shared_settings.begin(), shared_settings.end(), setting) != shared_settings.end();
}

bool is_setting_on_server(std::string_view setting) {
    return books_form() == BooksForm::server && is_shared_setting(setting);
}
