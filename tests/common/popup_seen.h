// A popup as the window tests expect to see it, for the tables that list the popups a form raises.
#pragma once

#include <string>

namespace tests {

struct Popup {
    std::string title;
    std::string text;
};

}  // namespace tests
