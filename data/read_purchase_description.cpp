/*
 * Takes a purchase's description apart into quantity, name and price text, or gives nothing if any
 * part doesn't fit.
 */
#include <charconv>

#include "data/refund_rules.h"

std::optional<PurchaseLine> read_purchase_description(const std::string& description) {
    // The name stands between the first " x \"" and the last "\" for ": a name may hold quotes itself.
    const std::string marker = " x \"";
    const std::string price_marker = "\" for ";
    const std::string suffix = " each";
    const std::size_t name_start = description.find(marker);
    const std::size_t name_end = description.rfind(price_marker);
    // The last test keeps the markers from sharing a space: 3 x "Tea" for each has 18 characters
    // where at least 19 are needed.
    if (name_start == std::string::npos || name_start == 0 || name_end == std::string::npos ||
        name_end < name_start + marker.size() || !description.ends_with(suffix) ||
        description.size() < name_end + price_marker.size() + suffix.size()) {
        return std::nullopt;
    }
    PurchaseLine line;
    const char* first = description.data();
    const char* last = first + name_start;
    const auto [end, error] = std::from_chars(first, last, line.quantity);
    // The whole front must be one number of at least 1, so stray characters, zero and overflow are
    // refused.
    if (error != std::errc{} || end != last || line.quantity < 1) {
        return std::nullopt;
    }
    // In 3 x "Tea" for 2.50 each, the markers stand at 1 and 8, so the name is the 3 characters
    // from 5.
    line.name = description.substr(name_start + marker.size(), name_end - name_start - marker.size());
    const std::size_t each_start = name_end + price_marker.size();
    line.each = description.substr(each_start, description.size() - suffix.size() - each_start);
    return line;
}
