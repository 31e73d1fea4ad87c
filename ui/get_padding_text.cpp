// Popup texts are centred, but the glyphs at their ends carry uneven side bearings: these widths balance
// the first and last character so the line looks centred under the icon.
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "ui/popups.h"

namespace {

struct Padding {
    char character;
    int left;
    int right;
};

constexpr int padding_default = 5;  // any character not listed, the space included

constexpr std::array paddings{
    Padding{'A', 8, 8},  Padding{'B', 5, 6},  Padding{'C', 6, 6}, Padding{'D', 5, 6},  Padding{'E', 5, 7},
    Padding{'F', 5, 7},  Padding{'G', 6, 5},  Padding{'H', 3, 4}, Padding{'I', 4, 4},  Padding{'J', 7, 4},
    Padding{'K', 5, 9},  Padding{'L', 5, 7},  Padding{'M', 5, 4}, Padding{'N', 4, 4},  Padding{'O', 6, 6},
    Padding{'P', 4, 7},  Padding{'Q', 6, 6},  Padding{'R', 5, 8}, Padding{'S', 7, 7},  Padding{'T', 8, 7},
    Padding{'U', 6, 6},  Padding{'V', 8, 8},  Padding{'W', 7, 8}, Padding{'X', 7, 7},  Padding{'Y', 8, 8},
    Padding{'Z', 7, 7},  Padding{'a', 6, 6},  Padding{'b', 5, 7}, Padding{'c', 7, 7},  Padding{'d', 7, 5},
    Padding{'e', 7, 7},  Padding{'f', 7, 9},  Padding{'g', 6, 5}, Padding{'h', 5, 5},  Padding{'i', 5, 5},
    Padding{'j', 10, 5}, Padding{'k', 5, 8},  Padding{'l', 5, 5}, Padding{'m', 5, 5},  Padding{'n', 5, 5},
    Padding{'o', 6, 6},  Padding{'p', 5, 6},  Padding{'q', 8, 5}, Padding{'r', 5, 8},  Padding{'s', 6, 6},
    Padding{'t', 9, 7},  Padding{'u', 5, 5},  Padding{'v', 8, 8}, Padding{'w', 7, 7},  Padding{'x', 7, 7},
    Padding{'y', 8, 8},  Padding{'z', 7, 7},  Padding{'0', 6, 6}, Padding{'1', 5, 0},  Padding{'2', 6, 7},
    Padding{'3', 6, 6},  Padding{'4', 7, 8},  Padding{'5', 5, 7}, Padding{'6', 6, 6},  Padding{'7', 7, 7},
    Padding{'8', 6, 6},  Padding{'9', 6, 6},  Padding{'.', 5, 5}, Padding{',', 8, 6},  Padding{'!', 5, 5},
    Padding{'?', 7, 6},  Padding{':', 5, 6},  Padding{';', 8, 6}, Padding{'\'', 6, 6}, Padding{'"', 5, 6},
    Padding{'(', 5, 8},  Padding{')', 8, 6},  Padding{'[', 5, 9}, Padding{']', 9, 5},  Padding{'{', 7, 8},
    Padding{'}', 8, 7},  Padding{'-', 8, 8},  Padding{'_', 9, 8}, Padding{'=', 5, 6},  Padding{'+', 7, 7},
    Padding{'/', 8, 7},  Padding{'\\', 7, 8}, Padding{'|', 4, 5}, Padding{'`', 7, 5},  Padding{'~', 6, 6},
    Padding{'@', 6, 6},  Padding{'#', 6, 8},  Padding{'$', 6, 6}, Padding{'%', 6, 6},  Padding{'^', 7, 7},
    Padding{'&', 6, 8},  Padding{'*', 8, 7},  Padding{'<', 7, 5}, Padding{'>', 5, 7},
};

}  // namespace

int get_padding_text(char character, const std::string& side) {
    const bool left = side == "left";
    if (!left && side != "right") {
        throw std::invalid_argument("get_padding_text: the side must be \"left\" or \"right\", not \"" +
                                    side + "\"");
    }
    for (const Padding& padding : paddings) {
        if (padding.character == character) {
            return left ? padding.left : padding.right;
        }
    }
    return padding_default;
}
