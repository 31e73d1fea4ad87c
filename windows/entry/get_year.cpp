#include <string>

#include "windows/windows.h"

// A fixed text, not the clock: the Info text names the year of this release.
std::string get_year() {
    return "2026";
}
