// Any text either is refused as an amount or reads as a finite number of whole cents, whose own text reads
// back as the same number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double value = 0.0;
    try {
        value = convert_money(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    if (!std::isfinite(value) || round_to_cents(value) != value) {
        __builtin_trap();
    }
    const std::string shown = convert_money(value);
    if (convert_money(shown) != value) {
        __builtin_trap();
    }
    return 0;
}
