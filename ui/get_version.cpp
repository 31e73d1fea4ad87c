#include "ui/window.h"

std::string get_version() {
    return "v1.9.9";
}
