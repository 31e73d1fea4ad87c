#include "data/data.h"

// Set when the program is built (the CMake cache variable TUCKBOOK_DEFAULT_ADMIN_PASSWORD).
std::string get_default_admin_password() {
    return TUCKBOOK_DEFAULT_ADMIN_PASSWORD;
}
