/*
 * Gives the text "-" that stands for an empty value.
 */
#include "data/data.h"

std::string get_marker_empty() {
    return "-";
}
