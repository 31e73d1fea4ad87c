#include "ui/window.h"

// The project's version in CMake, handed to this one file, so the titles always name the built version.
std::string get_version() {
    return "v" TUCKBOOK_VERSION;
}
